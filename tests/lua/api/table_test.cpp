// Tables and strings through the C API, with a look at where entries live.
#include <string>

#include "luaTestState.h"
#include "lobject.h"
#include "lstate.h"
#include "ltable.h"

namespace {

// Drives tables and strings through the C API and then looks into the Lua internals to see where
// the entries ended up. Tests build a table on the stack with SetInt or plain pushes, and TopTable
// gives the Table behind it for checks of the array size. Failing operations run through ErrorOf,
// which turns the raised error into text to compare. The last tests cover string identity, message
// formatting and the display names of chunks.
class TableTest : public LuaStateTest {
protected:
  // Reads the top value as a table without asking its type, so call it only while the table is on
  // top.
  Table *TopTable() { return hvalue(L->top - 1); }

  // Needs the table on top: the two pushes move it to -3, and lua_rawset pops both again.
  void SetInt(int key, int value) {
    lua_pushnumber(L, key);
    lua_pushnumber(L, value);
    lua_rawset(L, -3);
  }

  // runs f protected and answers the error text, or "" on success
  std::string ErrorOf(lua_CFunction f) {
    // On failure lua_cpcall leaves one error message on the stack. It is copied before the pop,
    // since the popped string may be collected.
    if (lua_cpcall(L, f, nullptr) == 0) return "";
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(TableTest, SequentialKeysFillTheArrayPart) {
  lua_newtable(L);
  for (int i = 1; i <= 100; i++) SetInt(i, i);
  SetInt(-5, 1);
  SetInt(0, 1);
  Table *t = TopTable();
  // The array part grows in powers of two, so 100 keys in a row need 128 places; -5 and 0 fall
  // outside it and go to the hash part.
  EXPECT_GE(t->sizearray, 100);
  EXPECT_LE(t->sizearray, 128);
  EXPECT_EQ(lua_objlen(L, -1), 100u);
  for (int key : {-5, 0}) {
    TValue k;
    setnvalue(&k, key);
    EXPECT_FALSE(ttisnil(luaH_get(t, &k)));
    // Compares addresses: the number lookup and the general one must reach the same entry, not
    // just equal values.
    EXPECT_EQ(luaH_getnum(t, key), luaH_get(t, &k));
  }
}

TEST_F(TableTest, SparseKeyStaysInTheHashPart) {
  lua_newtable(L);
  SetInt(1, 1);
  SetInt(2, 2);
  SetInt(1000000, 3);
  lua_pushnumber(L, 4);
  lua_rawseti(L, -2, 3); // forces a rehash with all three keys counted
  SetInt(4, 4);
  Table *t = TopTable();
  // An array size is chosen only if more than half of it would be in use. Keys 1 to 4 justify 4
  // places, while a single key at 1000000 justifies nothing near its size.
  EXPECT_LE(t->sizearray, 8);
  lua_rawgeti(L, -1, 1000000);
  EXPECT_EQ(lua_tonumber(L, -1), 3);
  lua_pop(L, 1);
  EXPECT_EQ(lua_objlen(L, -1), 4u);
}

TEST_F(TableTest, BorderOfTablesWithHoles) {
  lua_newtable(L);
  SetInt(1, 1);
  SetInt(2, 2);
  SetInt(1000000, 3);
  // Any n with t[n] set and t[n + 1] nil is a border, so 1000000 would be one too; the length
  // found here is the near one, 2.
  EXPECT_EQ(lua_objlen(L, -1), 2u);
}

TEST_F(TableTest, ClearingFieldsDuringTraversalKeepsIt) {
  lua_newtable(L);
  for (int i = 1; i <= 20; i++) {
    lua_pushfstring(L, "k%d", i);
    lua_pushnumber(L, i);
    lua_rawset(L, -3);
  }
  int seen = 0;
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    lua_pop(L, 1);
    // One copy of the key is used up by lua_rawset, the other stays for the next lua_next. With
    // the copy and the nil pushed, the table is at -4.
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, -4); // clear the field just visited
    seen++;
  }
  EXPECT_EQ(seen, 20);
  // Starting again from nil finds no entry left, although the cleared keys may still occupy their
  // nodes.
  lua_pushnil(L);
  EXPECT_EQ(lua_next(L, -2), 0);
}

TEST_F(TableTest, ErrorsOfTableOperations) {
  EXPECT_EQ(ErrorOf([](lua_State *L) {
              lua_newtable(L);
              lua_pushnumber(L, 1);
              lua_pushnumber(L, 1);
              lua_rawset(L, -3);
              lua_pushstring(L, "absent");
              // "absent" was never a key of the table, so there is no place to continue from.
              lua_next(L, -2);
              return 0;
            }),
            "invalid key to 'next'");
  EXPECT_EQ(ErrorOf([](lua_State *L) {
              lua_newtable(L);
              lua_pushnil(L);
              lua_pushnumber(L, 1);
              lua_settable(L, -3);
              return 0;
            }),
            "table index is nil");
}

TEST_F(TableTest, IndexingChainsAndLoops) {
  // 99 tables each with the next as __index still answer; a table indexing itself loops
  EXPECT_EQ(ErrorOf([](lua_State *L) {
              lua_newtable(L);
              lua_pushnumber(L, 42);
              lua_setfield(L, -2, "answer");
              for (int i = 0; i < 98; i++) {
                lua_newtable(L); // the new front of the chain
                lua_newtable(L); // its metatable
                // The stack holds the old front, the new front and its metatable, so -3 is the old
                // front.
                lua_pushvalue(L, -3);
                lua_setfield(L, -2, "__index");
                lua_setmetatable(L, -2);
                // Drops the old front from the stack; the new metatable's __index keeps it alive.
                // Each round thus ends with one table, and 98 rounds on top of the first make 99.
                lua_remove(L, -2);
              }
              lua_getfield(L, -1, "answer");
              // Raises an error, so that a wrong answer shows up as text where "" is expected.
              if (lua_tonumber(L, -1) != 42) lua_pushstring(L, "chain lost"), lua_error(L);
              return 0;
            }),
            "");
  EXPECT_EQ(ErrorOf([](lua_State *L) {
              lua_newtable(L);
              lua_pushvalue(L, -1);
              lua_setfield(L, -2, "__index");
              lua_pushvalue(L, -1);
              lua_setmetatable(L, -2);
              // The lookup misses and goes on to __index, which is the same table again, until
              // Lua's limit on such steps ends it.
              lua_getfield(L, -1, "missing");
              return 0;
            }),
            "loop in gettable");
}

TEST_F(TableTest, EqualTextsAreOneString) {
  lua_pushstring(L, "hello world");
  lua_pushliteral(L, "hello ");
  lua_pushliteral(L, "world");
  lua_concat(L, 2);
  lua_pushfstring(L, "%s %s", "hello", "world");
  // Equal addresses show that the pushed, the concatenated and the formatted text share one string
  // object.
  EXPECT_EQ(gcvalue(L->top - 1), gcvalue(L->top - 2));
  EXPECT_EQ(gcvalue(L->top - 2), gcvalue(L->top - 3));
  EXPECT_TRUE(lua_rawequal(L, -1, -3));
}

TEST_F(TableTest, FormattedMessages) {
  // The pushed strings stay on the stack until the test ends, which keeps the pointers in the
  // table valid.
  struct {
    const char *expected;
    const char *pushed;
  } cases[] = {
      {"a5b", lua_pushfstring(L, "a%db", 5)},
      {"-3", lua_pushfstring(L, "%f", -3.9)},
      {"x(null)y", lua_pushfstring(L, "x%sy", static_cast<const char *>(nullptr))},
      {"%!", lua_pushfstring(L, "%%%c", '!')},
      {"%q", lua_pushfstring(L, "%q")},
  };
  for (auto &c : cases) EXPECT_STREQ(c.pushed, c.expected);
}

TEST(ChunkId, DisplayNames) {
  std::string longFile(70, 'f');
  std::string longLine(50, 'l');
  struct {
    std::string source, shown;
  } cases[] = {
      {"=stdin", "stdin"},
      {"=" + std::string(70, 'x'), std::string(59, 'x')},
      {"@short.lua", "short.lua"},
      {"@" + longFile, "..." + longFile.substr(70 - 52)},
      {"return 1", "[string \"return 1\"]"},
      {"line one\nline two", "[string \"line one...\"]"},
      {"a\rb", "[string \"a...\"]"},
      {longLine, "[string \"" + longLine.substr(0, 43) + "...\"]"},
  };
  // The 70 x's are cut to 59, which with the closing zero fill 60 bytes. A long file name keeps
  // its end, a long source its beginning, and a source text is cut at its first line break.
  for (auto &c : cases) {
    char out[LUA_IDSIZE];
    luaO_chunkid(out, c.source.c_str(), LUA_IDSIZE);
    EXPECT_EQ(out, c.shown) << c.source;
  }
}

} // namespace
