// The base library's persistence names: the C functions that scripts reach
// only as iterators must be the ones the name table lists.
#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "luaTestState.h"
#include "lualib.h"

namespace {

class PersistNamesTest : public LuaStateTest {};

// the first value that calling global `name` with an empty table returns
lua_CFunction IteratorOf(lua_State *L, const char *name) {
  lua_getglobal(L, name);
  lua_newtable(L);
  lua_call(L, 1, 1);
  lua_CFunction f = lua_tocfunction(L, -1);
  lua_pop(L, 1);
  return f;
}

TEST_F(PersistNamesTest, NamesTheIteratorsOfIpairsAndPairs) {
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  ASSERT_NE(luaB_persistnames[0].name, nullptr);
  ASSERT_NE(luaB_persistnames[1].name, nullptr);
  EXPECT_EQ(std::string(luaB_persistnames[0].name), "__ipairsaux__");
  EXPECT_EQ(luaB_persistnames[0].func, IteratorOf(L, "ipairs"));
  EXPECT_EQ(std::string(luaB_persistnames[1].name), "__luaB_next__");
  EXPECT_EQ(luaB_persistnames[1].func, IteratorOf(L, "pairs"));
  lua_getglobal(L, "next");
  EXPECT_EQ(luaB_persistnames[1].func, lua_tocfunction(L, -1));
  EXPECT_EQ(luaB_persistnames[2].name, nullptr);
  EXPECT_EQ(luaB_persistnames[2].func, nullptr);
}

} // namespace
