// The game's own enum flags join the engine's in "const".
#include "Src/appGameEnumFlags.h"
#include "tests/TOK/LuaStateFixture.h"

namespace {

class GameEnumFlagsTest : public LuaStateFixture {};

TEST_F(GameEnumFlagsTest, FlagsAreMembersOfConst)
{
    RegisterGameEnumFlags(L);
    Run("marker = const.efMarker; forbid = const.efUnderConstructionForbid; p3 = const.efPlayerFlag3;"
        "global = tostring(efMarker)");
    EXPECT_EQ(Global("marker"), "67108864");
    EXPECT_EQ(Global("forbid"), "16777216");
    EXPECT_EQ(Global("p3"), "-2147483648");
    EXPECT_EQ(Global("global"), "nil");
}

} // namespace
