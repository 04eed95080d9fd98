// Registry slots: values the host reads by small integer without pushing a
// key first.
#include "luaTestState.h"

namespace {

class SlotTest : public LuaStateTest {
protected:
  static constexpr int kKeySlot = 2, kMetatableSlot = 1;

  // {key = <userdata with mt>} on the stack, the key and mt in their slots
  void *PushHolder(bool bWithMetatable) {
    lua_pushliteral(L, "payload");
    lua_setslot(L, kKeySlot);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setslot(L, kMetatableSlot);
    const int iMetatable = lua_gettop(L);
    lua_newtable(L);
    void *pBlock = lua_newuserdata(L, sizeof(int));
    if (bWithMetatable) {
      lua_pushvalue(L, iMetatable);
      lua_setmetatable(L, -2);
    }
    lua_setfield(L, -2, "payload");
    lua_remove(L, iMetatable);
    return pBlock;
  }
};

TEST_F(SlotTest, EmptySlotIsToldFromAMissingField) {
  lua_newtable(L);
  EXPECT_EQ(lua_rawgetslot(L, -1, 7), LUA_TNONE);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  lua_pushliteral(L, "name");
  lua_setslot(L, 7);
  EXPECT_EQ(lua_rawgetslot(L, -1, 7), LUA_TNIL);
  lua_pop(L, 1);
  lua_pushinteger(L, 5);
  lua_setfield(L, -2, "name");
  EXPECT_EQ(lua_rawgetslot(L, -1, 7), LUA_TNUMBER);
  EXPECT_EQ(lua_tointeger(L, -1), 5);
}

TEST_F(SlotTest, SlotValuesOutliveCollections) {
  lua_pushstring(L, "kept only by its slot");
  lua_setslot(L, 3);
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_rawgeti(L, LUA_REGISTRYINDEX, 3);
  EXPECT_STREQ(lua_tostring(L, -1), "kept only by its slot");
}

TEST_F(SlotTest, UserdataIsFoundOnlyWithItsMetatable) {
  void *pBlock = PushHolder(true);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), pBlock);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot + 1, kMetatableSlot), nullptr) << "empty key slot";
  lua_pushinteger(L, 1);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), nullptr) << "no table";
  lua_settop(L, 0);
  PushHolder(false);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), nullptr) << "no metatable";
  lua_pushlightuserdata(L, pBlock);
  lua_setfield(L, -2, "payload");
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), nullptr) << "light userdata";
}

} // namespace
