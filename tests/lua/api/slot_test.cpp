// Registry slots: values the host reads by small integer without pushing a
// key first.
#include "luaTestState.h"

namespace {

// Checks the calls that keep a key or a metatable in a numbered registry slot and then read tables
// through it: one field, several fields, a path of nested tables, a member with its metatable, and
// userdata told by metatable. Each test fills the slots it needs on the state L, then compares the
// result of the call with what is left on the stack. Two kinds of absence are kept apart
// throughout: LUA_TNONE for a slot without a key, LUA_TNIL for a key without a value. Slot numbers
// stand for different keys from test to test, and some tests need a slot that was never filled.
class SlotTest : public LuaStateTest {
protected:
  static constexpr int kKeySlot = 2, kMetatableSlot = 1;

  // {key = <userdata with mt>} on the stack, the key and mt in their slots
  void *PushHolder(bool bWithMetatable) {
    // lua_setslot takes the value off the stack, so this pair leaves the stack as it was.
    lua_pushliteral(L, "payload");
    lua_setslot(L, kKeySlot);
    lua_newtable(L);
    // The slot takes this copy; the original stays on the stack for lua_setmetatable below.
    lua_pushvalue(L, -1);
    lua_setslot(L, kMetatableSlot);
    // An absolute index, because the pushes that follow shift every negative one.
    const int iMetatable = lua_gettop(L);
    lua_newtable(L);
    void *pBlock = lua_newuserdata(L, sizeof(int));
    // The metatable slot is filled either way, so a failed lookup with false is due to the
    // userdata and not to an empty slot.
    if (bWithMetatable) {
      lua_pushvalue(L, iMetatable);
      lua_setmetatable(L, -2);
    }
    lua_setfield(L, -2, "payload");
    // Leaves the holder table as the one new value on the stack. The userdata lives on as its
    // field, which keeps pBlock valid while the holder is reachable.
    lua_remove(L, iMetatable);
    return pBlock;
  }
};

TEST_F(SlotTest, EmptySlotIsToldFromAMissingField) {
  lua_newtable(L);
  // With no key in the slot the answer is LUA_TNONE, yet a nil is still pushed, so the caller pops
  // one value in either case.
  EXPECT_EQ(lua_rawgetslot(L, -1, 7), LUA_TNONE);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  lua_pushliteral(L, "name");
  lua_setslot(L, 7);
  // Now the slot has a key but the table has no such field, which is LUA_TNIL.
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
  // The string was popped by lua_setslot, so at this full collection the slot is what refers to
  // it.
  lua_gc(L, LUA_GCCOLLECT, 0);
  // Reads the slot as a plain integer key of the registry: slot n is registry[n].
  lua_rawgeti(L, LUA_REGISTRYINDEX, 3);
  EXPECT_STREQ(lua_tostring(L, -1), "kept only by its slot");
}

TEST_F(SlotTest, UserdataIsFoundOnlyWithItsMetatable) {
  void *pBlock = PushHolder(true);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), pBlock);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot + 1, kMetatableSlot), nullptr) << "empty key slot";
  // Puts a number on top, so index -1 no longer names a table; the lookup must answer null and not
  // raise an error.
  lua_pushinteger(L, 1);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), nullptr) << "no table";
  // Clearing the stack leaves the slots filled; PushHolder then overwrites both.
  lua_settop(L, 0);
  PushHolder(false);
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), nullptr) << "no metatable";
  // The old address serves here as a bare pointer value and is never dereferenced, so it does not
  // matter whether its block has been collected.
  lua_pushlightuserdata(L, pBlock);
  lua_setfield(L, -2, "payload");
  EXPECT_EQ(lua_rawgetudata(L, -1, kKeySlot, kMetatableSlot), nullptr) << "light userdata";
}

TEST_F(SlotTest, PathReadsRawStepsAndStopsAtANonTable) {
  lua_pushliteral(L, "outer");
  lua_setslot(L, 2);
  lua_pushliteral(L, "inner");
  lua_setslot(L, 3);
  // The steps are slot numbers, not keys: "outer" first, then "inner". The count passed with the
  // path says how many of them are taken.
  const int path[] = {2, 3};
  // t = {outer = {inner = {[4] = "four", [-9] = "far"}}}, outer's __index a table with [4]
  lua_newtable(L);
  const int t = lua_gettop(L);
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "four");
  lua_rawseti(L, -2, 4);
  lua_pushliteral(L, "far");
  // A negative index shows that the last step reads any integer key, not just those from 1 up.
  lua_rawseti(L, -2, -9);
  lua_setfield(L, -2, "inner");
  lua_newtable(L);
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_setfield(L, t, "outer");
  const struct { int n, i, type; const char *text; } cases[] = {
    {2, 4, LUA_TSTRING, "four"}, {2, -9, LUA_TSTRING, "far"}, {2, 5, LUA_TNIL, nullptr},
    {1, 4, LUA_TNIL, nullptr},  // outer[4] is raw: its __index is not asked
    {0, 1, LUA_TNIL, nullptr},
  };
  for (const auto &c : cases) {
    // {2, 4} reads t.outer.inner[4], {1, 4} stops one table earlier at t.outer[4], and {0, 1}
    // takes no step and reads t[1].
    EXPECT_EQ(lua_rawgetslotpathi(L, t, path, c.n, c.i), c.type) << c.n << " " << c.i;
    if (c.text) {
      EXPECT_STREQ(lua_tostring(L, -1), c.text);
    }
    EXPECT_EQ(lua_gettop(L), t + 1) << "one value pushed";
    lua_settop(L, t);
  }
  lua_getfield(L, t, "outer");
  // Replaces the inner table by a number, so the second step lands on something that cannot be
  // indexed.
  lua_pushinteger(L, 5);
  lua_setfield(L, -2, "inner");
  lua_settop(L, t);
  EXPECT_EQ(lua_rawgetslotpathi(L, t, path, 2, 1), LUA_TNIL) << "a number is no step";
  lua_settop(L, t);
  // Slot 9 has no key, so the path itself is incomplete: LUA_TNONE, where a missing value gave
  // LUA_TNIL.
  const int unfilled[] = {2, 9};
  EXPECT_EQ(lua_rawgetslotpathi(L, t, unfilled, 2, 1), LUA_TNONE);
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(SlotTest, MemberIsReadFromTheTableThenItsMetatableOnly) {
  lua_pushliteral(L, "radius");
  lua_setslot(L, 2);
  // Leaves a new table on top; a radius of 0 means the field is left out.
  const auto pushWithRadius = [this](int iRadius) {
    lua_newtable(L);
    if (iRadius == 0) return;
    lua_pushinteger(L, iRadius);
    lua_setfield(L, -2, "radius");
  };
  // The stack is empty here, so base is index 1 and class index 2. The metatable column below uses
  // these indices, with 0 for none.
  pushWithRadius(1);  // base
  pushWithRadius(2);  // class, whose __index is base
  lua_pushvalue(L, 1);
  lua_setfield(L, 2, "__index");
  const struct { const char *name; int ownRadius; int metatable; int type; int value; } cases[] = {
    {"own", 3, 2, LUA_TNUMBER, 3}, {"inherited", 0, 2, LUA_TNUMBER, 2},
    {"other metatable", 0, 1, LUA_TNUMBER, 1}, {"bare", 0, 0, LUA_TNIL, 0},
  };
  for (const auto &c : cases) {
    pushWithRadius(c.ownRadius);
    if (c.metatable) {
      lua_pushvalue(L, c.metatable);
      lua_setmetatable(L, -2);
    }
    EXPECT_EQ(lua_rawgetmember(L, -1, 2), c.type) << c.name;
    // For "bare" the value on top is nil, which lua_tointeger turns into 0.
    EXPECT_EQ(lua_tointeger(L, -1), c.value) << c.name;
    lua_settop(L, 2);
  }
  // neither the metatable's own metatable nor any __index is asked
  lua_newtable(L);
  lua_newtable(L);
  // The inner call gives table 2 to the middle table, the outer one gives the middle table to the
  // object. The radius of 2 is thus two metatables away and must not be found.
  lua_pushvalue(L, 2);
  lua_setmetatable(L, -2);
  lua_setmetatable(L, -2);
  EXPECT_EQ(lua_rawgetmember(L, -1, 2), LUA_TNIL) << "deep";
  EXPECT_EQ(lua_rawgetmember(L, 2, 9), LUA_TNONE);
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(SlotTest, SeveralFieldsAreReadRawInSlotOrder) {
  // Slots 2 to 5 get these in order; "b" is stored twice to show that slots need not hold distinct
  // keys.
  const char *const names[] = {"b", "a", "missing", "b"};
  for (int i = 0; i < 4; i++) {
    lua_pushstring(L, names[i]);
    lua_setslot(L, 2 + i);
  }
  // t = {a = 1, b = "two"} whose __index would answer every key
  lua_newtable(L);
  const int t = lua_gettop(L);
  lua_pushinteger(L, 1);
  lua_setfield(L, t, "a");
  lua_pushliteral(L, "two");
  lua_setfield(L, t, "b");
  lua_newtable(L);
  lua_pushvalue(L, t);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, t);
  const int slots[] = {2, 3, 4, 5};
  // The result is the number of values pushed, the first slot's value lowest: t + 1 holds b, t + 2
  // holds a.
  EXPECT_EQ(lua_rawgetslots(L, t, slots, 4), 4);
  ASSERT_EQ(lua_gettop(L), t + 4);
  EXPECT_STREQ(lua_tostring(L, t + 1), "two");
  EXPECT_EQ(lua_tointeger(L, t + 2), 1);
  EXPECT_TRUE(lua_isnil(L, t + 3)) << "raw: the metatable is not asked";
  EXPECT_STREQ(lua_tostring(L, t + 4), "two") << "a key twice";
  lua_settop(L, t);
  EXPECT_EQ(lua_rawgetslots(L, t, slots, 0), 0);
  EXPECT_EQ(lua_gettop(L), t);
  // The empty slot stands between two filled ones, so the value already found for "b" must not
  // stay on the stack either.
  const int unfilled[] = {2, 9, 3};
  EXPECT_EQ(lua_rawgetslots(L, t, unfilled, 3), LUA_TNONE);
  EXPECT_EQ(lua_gettop(L), t + 1) << "one nil in place of the values";
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(SlotTest, NewUserdataTakesTheMetatableOfItsSlot) {
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setslot(L, 2);
  const int mt = lua_gettop(L);
  void *pBlock = lua_newuserdataslot(L, sizeof(int), 2);
  EXPECT_EQ(lua_touserdata(L, -1), pBlock);
  // lua_getmetatable pushes nothing when there is none, so the comparison below needs this to have
  // succeeded.
  ASSERT_TRUE(lua_getmetatable(L, -1));
  EXPECT_TRUE(lua_rawequal(L, -1, mt));
  lua_settop(L, 0);
  lua_newuserdataslot(L, sizeof(int), 3);
  EXPECT_FALSE(lua_getmetatable(L, -1)) << "empty slot";
  // A slot holding something other than a table is treated like an empty one: the userdata is made
  // without a metatable.
  lua_pushinteger(L, 1);
  lua_setslot(L, 3);
  lua_newuserdataslot(L, sizeof(int), 3);
  EXPECT_FALSE(lua_getmetatable(L, -1)) << "no table";
}

} // namespace
