// The auxiliary library's C side: registration, buffers, metatables, loading.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "luaTestState.h"

namespace {

// Tests the luaL functions, mostly from inside C functions that Run calls in protected mode. A
// lambda raises luaL_error when one of its checks fails, so an empty answer means success, and
// tests of an error expect its exact text. The lambdas capture nothing, as only such a lambda
// converts to lua_CFunction, and therefore take everything from L. The file tests use L directly
// and write their scripts into a TempFile, whose destructor cleans up even when an assertion ends
// the test early.
class AuxLibTest : public LuaStateTest {
protected:
  // Runs f protected on an empty frame; answers "" on success, else the error message.
  std::string Run(lua_CFunction f) {
    lua_pushcfunction(L, f);
    int status = lua_pcall(L, 0, 0, 0);
    // The text is copied here because lua_settop below removes the Lua string that owns it.
    std::string msg = status == 0 ? "" : lua_tostring(L, -1);
    lua_settop(L, 0);
    return msg;
  }
};

// A file in a fresh temporary folder, both removed at the end of the test.
struct TempFile {
  // mkdtemp replaces the X characters in place, so this must be a writable array, and it later
  // gives rmdir the real name. It has to stay declared before path, whose initializer uses it.
  char dir[24] = "/tmp/auxlibXXXXXX";
  std::string path;
  explicit TempFile(const char *name) : path(std::string(mkdtemp(dir)) + "/" + name) {}
  ~TempFile() {
    // The file goes first, since rmdir removes only an empty folder.
    remove(path.c_str());
    rmdir(dir);
  }
};

int noop(lua_State *) { return 0; }
// Hands back its first upvalue, which lets a test see what registration attached to the function.
int upvalue(lua_State *L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}
const luaL_Reg kLib[] = {{"f", noop}, {"f", upvalue}, {nullptr, nullptr}};

TEST_F(AuxLibTest, RegisterRecordsTheLibraryAndReportsNameConflicts) {
  EXPECT_EQ(Run([](lua_State *L) {
              luaL_register(L, "a.b", kLib);
              lua_getglobal(L, "a");
              lua_getfield(L, -1, "b");
              lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
              lua_getfield(L, -1, "a.b");
              // The stack holds the library at 1, a at 2, a.b at 3, _LOADED at 4 and its "a.b"
              // entry at 5. Index -3 is therefore a.b, and all three have to be the same table.
              if (!lua_rawequal(L, -1, -3) || !lua_rawequal(L, -1, 1))
                luaL_error(L, "not the same table");
              lua_getfield(L, 1, "f");
              if (lua_tocfunction(L, -1) != upvalue) /* a later entry replaces an earlier one */
                luaL_error(L, "wrong function");
              return 0;
            }),
            "");
  EXPECT_EQ(Run([](lua_State *L) {
              // The global n holds a number, so no table for "sub" can be placed inside it.
              lua_pushinteger(L, 5);
              lua_setglobal(L, "n");
              luaL_register(L, "n.sub", kLib);
              return 0;
            }),
            "name conflict for module 'n.sub'");
}

TEST_F(AuxLibTest, OpenLibCopiesUpvaluesIntoEveryFunction) {
  EXPECT_EQ(Run([](lua_State *L) {
              lua_newtable(L);
              lua_pushliteral(L, "up");
              // Without a library name the functions go into the table that lies below the
              // upvalues on the stack.
              luaI_openlib(L, nullptr, kLib, 1);
              if (lua_gettop(L) != 1) /* the upvalue is popped, the table stays */
                luaL_error(L, "stack %d", lua_gettop(L));
              lua_getfield(L, 1, "f");
              lua_call(L, 0, 1);
              if (std::string(lua_tostring(L, -1)) != "up")
                luaL_error(L, "wrong upvalue");
              return 0;
            }),
            "");
}

TEST_F(AuxLibTest, FindTableAnswersThePartInTheWay) {
  EXPECT_EQ(Run([](lua_State *L) {
              lua_newtable(L);
              // Null means success: the missing tables x, y and z are created and the last one is
              // left on the stack, hence the pop.
              if (luaL_findtable(L, 1, "x.y.z", 0) != nullptr)
                luaL_error(L, "fresh path refused");
              lua_pop(L, 1);
              lua_getfield(L, 1, "x");
              lua_pushinteger(L, 3);
              lua_setfield(L, -2, "w");
              int top = lua_gettop(L);
              // x.w is the number 3, so the walk stops there and answers the rest of the path from
              // that part on, "w.v", leaving the stack height unchanged.
              const char *rest = luaL_findtable(L, 1, "x.w.v", 0);
              if (rest == nullptr || std::string(rest) != "w.v" || lua_gettop(L) != top)
                luaL_error(L, "conflict not reported");
              return 0;
            }),
            "");
}

TEST_F(AuxLibTest, BuffersKeepEveryByteInOrderAcrossSpills) {
  EXPECT_EQ(Run([](lua_State *L) {
              // More than three full buffers, so the contents spill onto the Lua stack several
              // times. Between the buffer calls the stack top therefore belongs to the buffer,
              // apart from a value pushed for luaL_addvalue.
              const int kBytes = 3 * LUAL_BUFFERSIZE + 17;
              luaL_Buffer b;
              luaL_buffinit(L, &b);
              for (int i = 0; i < kBytes; i++)
                luaL_addchar(&b, 'a' + i % 26);
              lua_pushliteral(L, "|value|");
              luaL_addvalue(&b);
              // Longer than one whole buffer, so it can never be held there in one piece.
              std::string big(LUAL_BUFFERSIZE + 5, 'z');
              luaL_addlstring(&b, big.data(), big.size());
              lua_pushlstring(L, big.data(), big.size());
              luaL_addvalue(&b);
              luaL_pushresult(&b);
              size_t len;
              const char *s = lua_tolstring(L, -1, &len);
              std::string expected;
              for (int i = 0; i < kBytes; i++)
                expected += char('a' + i % 26);
              expected += "|value|" + big + big;
              // The explicit length compares all bytes, and a height of 1 shows that the spilled
              // pieces were joined into the single result.
              if (std::string(s, len) != expected || lua_gettop(L) != 1)
                luaL_error(L, "buffer lost bytes");
              return 0;
            }),
            "");
}

TEST_F(AuxLibTest, GsubReplacesPlainTextLeftToRight) {
  EXPECT_EQ(Run([](lua_State *L) {
              // The dot is plain text here, not a pattern, and neighbouring matches are replaced
              // one by one: the final ".." becomes "::::".
              std::string out = luaL_gsub(L, "a.b.c..", ".", "::");
              if (out != "a::b::c::::")
                luaL_error(L, "%s", out.c_str());
              return 0;
            }),
            "");
}

TEST_F(AuxLibTest, MetatablesByNameCheckUserdata) {
  EXPECT_EQ(Run([](lua_State *L) {
              // The first call creates the metatable and answers 1; the second answers 0 and
              // pushes the same table again, so slots 1 and 2 are equal.
              if (luaL_newmetatable(L, "T") != 1 || luaL_newmetatable(L, "T") != 0 || !lua_rawequal(L, -1, -2))
                luaL_error(L, "metatable not kept");
              lua_newuserdata(L, 4);
              lua_pushvalue(L, 1);
              lua_setmetatable(L, -2);
              luaL_checkudata(L, -1, "T");
              // This userdata has no metatable and lies in slot 4, above two metatables and the
              // accepted userdata, which gives the "#4" in the message.
              lua_newuserdata(L, 4);
              luaL_checkudata(L, lua_gettop(L), "T");
              return 0;
            }),
            "bad argument #4 to '?' (T expected, got userdata)");
}

TEST_F(AuxLibTest, LoadFileReportsMissingFilesAndSkipsTheFirstHashLine) {
  EXPECT_EQ(luaL_loadfile(L, "/nonexistent/script.lua"), LUA_ERRFILE);
  EXPECT_STREQ(lua_tostring(L, -1), "cannot open /nonexistent/script.lua: No such file or directory");
  lua_settop(L, 0);

  TempFile file("hash.lua");
  const std::string &path = file.path;
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("#!/bin/luarun\nlocal x = = 1\n", f);
  fclose(f);
  EXPECT_EQ(luaL_loadfile(L, path.c_str()), LUA_ERRSYNTAX);
  EXPECT_EQ(std::string(lua_tostring(L, -1)), path + ":2: unexpected symbol near '='");
}

// A writer for lua_dump: 0 means go on, and a short write answers 1, which stops the dump and
// becomes its result.
int appendToFile(lua_State *, const void *p, size_t size, void *file) {
  return fwrite(p, 1, size, static_cast<FILE *>(file)) == size ? 0 : 1;
}

TEST_F(AuxLibTest, LoadFileReadsBinaryChunksAfterAHashLine) {
  TempFile file("chunk.out");
  const std::string &path = file.path;
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("#!/bin/luarun\n", f);
  ASSERT_EQ(luaL_loadstring(L, "local a, b = ...\nreturn a * b"), 0);
  EXPECT_EQ(lua_dump(L, appendToFile, f), 0);
  fclose(f);
  // Drops the function that was dumped, so the call below can only reach the copy read from the
  // file.
  lua_settop(L, 0);
  ASSERT_EQ(luaL_loadfile(L, path.c_str()), 0) << lua_tostring(L, -1);
  lua_pushinteger(L, 6);
  lua_pushinteger(L, 7);
  lua_call(L, 2, 1);
  EXPECT_EQ(lua_tointeger(L, -1), 42);
}

TEST_F(AuxLibTest, LoadBufferNamesChunks) {
  // The length is passed explicitly, 7 for this text, and a null name shows up as "?".
  EXPECT_EQ(luaL_loadbuffer(L, "x = = 1", 7, nullptr), LUA_ERRSYNTAX);
  EXPECT_STREQ(lua_tostring(L, -1), "[string \"?\"]:1: unexpected symbol near '='");
  EXPECT_EQ(luaL_loadstring(L, "return 6 * 7"), 0);
  lua_call(L, 0, 1);
  EXPECT_EQ(lua_tointeger(L, -1), 42);
}

} // namespace
