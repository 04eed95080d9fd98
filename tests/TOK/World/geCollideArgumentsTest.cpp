// The two forms of the movement collision functions' leading arguments.
#include <gtest/gtest.h>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/World/geCollideArguments.h"

namespace {

using TOK::CollideArguments;

// Lua scripts call two registered functions, which read their arguments into one shared record
// that the test looks at after the script has run. Each call clears the record first, so it shows
// the latest read alone. An empty error string means that the arguments fitted one of the two
// forms.
struct Read {
    CollideArguments args;
    std::string strError;
};

Read s_read;

int ReadCollide(lua_State* L)
{
    // Cleared before reading, so a null position after a failed read cannot be hidden by an
    // earlier success.
    s_read = {};
    s_read.strError = TOK::ReadCollideArguments(L, s_read.args).error;
    return 0;
}

int ReadTeleport(lua_State* L)
{
    s_read = {};
    s_read.strError = TOK::ReadTeleportArguments(L, s_read.args).error;
    return 0;
}

class CollideArgumentsTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        OpenPointLib(L);
        lua_register(L, "ReadCollide", ReadCollide);
        lua_register(L, "ReadTeleport", ReadTeleport);
    }
};

TEST_F(CollideArgumentsTest, BooleanOrClassForm)
{
    // A boolean in fourth place selects the unit class flag and leaves the class name empty; a
    // string there does the reverse. The extra sixth argument does no harm.
    Run("ReadCollide(point(1, 2), 30, point(5, 0), true, true, 'ignored')");
    EXPECT_EQ(s_read.strError, "");
    ASSERT_NE(s_read.args.pPos, nullptr);
    EXPECT_EQ(*s_read.args.pPos, BAS::Point(1, 2));
    EXPECT_EQ(s_read.args.iRadius, 30);
    EXPECT_EQ(*s_read.args.pDelta, BAS::Point(5, 0));
    EXPECT_TRUE(s_read.args.bUseUnitClass);
    EXPECT_TRUE(s_read.args.unitClass.IsEmpty());
    EXPECT_TRUE(s_read.args.bSlide);

    Run("ReadCollide(point(1, 2), 30, point(5, 0), 'Tree', false)");
    EXPECT_EQ(s_read.strError, "");
    EXPECT_FALSE(s_read.args.bUseUnitClass);
    EXPECT_EQ(s_read.args.unitClass, BAS::StringKey("Tree"));
    EXPECT_FALSE(s_read.args.bSlide);

    Run("ReadTeleport(point(1, 2), 30, point(5, 0), 'Tree')");
    EXPECT_EQ(s_read.strError, "");
    EXPECT_EQ(s_read.args.unitClass, BAS::StringKey("Tree"));
}

TEST_F(CollideArgumentsTest, NeitherFormGivesTheClassFormsError)
{
    Run("ReadTeleport(point(1, 2), 30, point(5, 0), 7)");
    EXPECT_NE(s_read.strError.find("strid"), std::string::npos) << s_read.strError;
    EXPECT_EQ(s_read.strError.find("boolean"), std::string::npos) << s_read.strError;
    // The position itself was valid, yet it is not handed out: the arguments are filled in only
    // when a whole form fits.
    EXPECT_EQ(s_read.args.pPos, nullptr) << "nothing kept";
    Run("ReadCollide(point(1, 2), 30, point(5, 0), true, 'x')");
    EXPECT_NE(s_read.strError.find("boolean"), std::string::npos) << "slide: " << s_read.strError;
}

} // namespace
