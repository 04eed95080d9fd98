// The public headers compile as C and the C caller works against the core.
#include "luaTestState.h"

extern "C" int LuaCClientRun(lua_State *L);

namespace {

TEST_F(LuaStateTest, CallerWrittenInC) { EXPECT_EQ(LuaCClientRun(L), 0); }

} // namespace
