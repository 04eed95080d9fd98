// Debug interface: activation records, locals, function info and hooks.
#include <string>
#include <vector>

#include "comp_support.h"

namespace {

// Runs short scripts and checks what Lua's debug API reports about stack levels, locals, function
// values and hook events. C functions registered as script globals, and a hook, write what they
// observe into file-level vectors, which a test compares once the script has returned. SetUp
// empties both vectors, and a test that records several times in a row clears g_events itself
// between runs. The defaulted equality and the stream operator of Level let one assertion compare
// a whole stack and print it on failure.
struct Level {
  std::string what, source, name, namewhat;
  int currentline, linedefined;
  bool operator==(const Level &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Level &l) {
  return os << "{" << l.what << ", " << l.source << ", " << l.name << ", " << l.namewhat << ", "
            << l.currentline << ", " << l.linedefined << "}";
}

std::vector<Level> g_levels;
std::vector<std::string> g_events;

int probeStack(lua_State *L) {
  g_levels.clear();
  lua_Debug ar;
  // Level 0 is the running function, here probeStack itself, and higher numbers lead outwards to
  // the main chunk. lua_getstack answers 0 past the outermost level, which ends the loop.
  for (int level = 0; lua_getstack(L, level, &ar); level++) {
    EXPECT_EQ(lua_getinfo(L, "Sln", &ar), 1);
    // The texts are copied because ar is filled again for the next level. name is null when Lua
    // finds no name for the function, and a std::string must not be built from null.
    g_levels.push_back({ar.what, ar.short_src, ar.name ? ar.name : "", ar.namewhat, ar.currentline,
                        ar.linedefined});
  }
  return 0;
}

// Lists the locals of the caller, then sets the first one to 99.
int probeLocals(lua_State *L) {
  g_events.clear();
  lua_Debug ar;
  // Level 1 is the script code that called this function; level 0 would be probeLocals.
  EXPECT_EQ(lua_getstack(L, 1, &ar), 1);
  for (int n = 1;; n++) {
    // A found local has its value pushed; past the last one the answer is null and nothing is
    // pushed, so the pop belongs only to the found case.
    const char *name = lua_getlocal(L, &ar, n);
    if (!name) break;
    // lua_tostring turns a number into a string in its stack slot. That slot is a pushed copy, so
    // the caller's local stays a number.
    g_events.push_back(std::string(name) + "=" + (lua_isnumber(L, -1) ? lua_tostring(L, -1) : luaL_typename(L, -1)));
    lua_pop(L, 1);
  }
  lua_pushinteger(L, 99);
  // lua_setlocal pops the value, assigns it to local 1 and answers that local's name.
  EXPECT_STREQ(lua_setlocal(L, &ar, 1), "x");
  lua_pushinteger(L, 0);
  EXPECT_EQ(lua_setlocal(L, &ar, 50), nullptr); /* no such local: the value is popped all the same */
  return 0;
}

void recordHook(lua_State *L, lua_Debug *ar) {
  // Indexed by the event code, so the order has to follow the LUA_HOOK constants from LUA_HOOKCALL
  // = 0 to LUA_HOOKTAILRET = 4.
  static const char *const names[] = {"call", "return", "line", "count", "tail return"};
  std::string event = names[ar->event];
  if (ar->event == LUA_HOOKLINE) event += " " + std::to_string(ar->currentline);
  if (ar->event == LUA_HOOKCALL) {
    // A line event arrives with currentline filled in, but what must be asked for with "S" while
    // the hook runs.
    lua_getinfo(L, "S", ar);
    event += std::string(" ") + ar->what;
  }
  g_events.push_back(event);
}

class DebugInterface : public CompilerTest {
 protected:
  void SetUp() override {
    // The base class creates m_pL, so it has to run before anything is registered.
    CompilerTest::SetUp();
    lua_register(m_pL, "probe", probeStack);
    lua_register(m_pL, "locals", probeLocals);
    g_levels.clear();
    g_events.clear();
  }
};

TEST_F(DebugInterface, StackLevelsNameTheirFunctions) {
  const struct {
    const char *script;
    std::vector<Level> levels;
  } cases[] = {
      {"local function inner() probe() end\n"
       "function outer() inner() end\n"
       "outer()",
       {{"C", "[C]", "probe", "global", -1, -1},
        {"Lua", "t", "inner", "upvalue", 1, 1},
        {"Lua", "t", "outer", "global", 2, 2},
        {"main", "t", "", "", 3, 0}}},
      /* b runs in a's frame: it has no name, and a's lost frame is a level of its own */
      {"function b() probe() end\n"
       "function a() return b() end\n"
       "a()",
       {{"C", "[C]", "probe", "global", -1, -1},
        {"Lua", "t", "", "", 1, 1},
        {"tail", "(tail call)", "", "", -1, -1},
        {"main", "t", "", "", 3, 0}}},
      /* a generic for calls its hidden generator local */
      {"local t = {f = probe}\n"
       "for k in t.f do end",
       {{"C", "[C]", "(for generator)", "local", -1, -1}, {"main", "t", "", "", 2, 0}}},
      {"local t = {f = probe}\n"
       "t.f()",
       {{"C", "[C]", "f", "field", -1, -1}, {"main", "t", "", "", 2, 0}}},
  };
  for (const auto &c : cases) {
    // Stops at a failed script, since g_levels could otherwise still hold the stack of the case
    // before.
    ASSERT_EQ(run(c.script), "") << c.script;
    EXPECT_EQ(g_levels, c.levels) << c.script;
  }
}

// The scope of inner is closed before locals() runs, so it is not listed. t becomes active only
// after its statement, so the table under construction shows up as a temporary. The write of 99
// from C is seen by the script's last line.
TEST_F(DebugInterface, LocalsAndTemporariesOfALevel) {
  ASSERT_EQ(run("local x, y = 10, 20\n"
                "do local inner = 'gone' end\n"
                "local t = {locals()}\n"
                "result = x"),
            "");
  EXPECT_EQ(g_events, (std::vector<std::string>{"x=10", "y=20", "(*temporary)=table"}));
  lua_getglobal(m_pL, "result");
  EXPECT_EQ(lua_tointeger(m_pL, -1), 99);
}

TEST_F(DebugInterface, InfoOfAFunctionValue) {
  ASSERT_EQ(load("local up = 1\n"
                 "return function(a)\n"
                 "  local b = a + up\n"
                 "\n"
                 "  return b\n"
                 "end",
                 "=fn"),
            "");
  ASSERT_EQ(lua_pcall(m_pL, 0, 1, 0), 0);
  lua_Debug ar;
  // The '>' option pops the function it inspects; this copy keeps the original on the stack for
  // the comparison below.
  lua_pushvalue(m_pL, -1);
  ASSERT_EQ(lua_getinfo(m_pL, ">SuLf", &ar), 1);
  EXPECT_STREQ(ar.what, "Lua");
  EXPECT_STREQ(ar.source, "=fn");
  EXPECT_EQ(ar.linedefined, 2);
  EXPECT_EQ(ar.lastlinedefined, 6);
  EXPECT_EQ(ar.nups, 1);
  /* the function first, then the table of lines with code */
  ASSERT_TRUE(lua_istable(m_pL, -1));
  EXPECT_TRUE(lua_rawequal(m_pL, -2, -3));
  std::vector<int> lines;
  for (int line = 1; line <= 7; line++) {
    lua_rawgeti(m_pL, -1, line);
    if (lua_toboolean(m_pL, -1)) lines.push_back(line);
    lua_pop(m_pL, 1);
  }
  EXPECT_EQ(lines, (std::vector<int>{3, 5, 6}));
  lua_pop(m_pL, 2);

  lua_pushcfunction(m_pL, probeStack);
  ASSERT_EQ(lua_getinfo(m_pL, ">Sl", &ar), 1);
  EXPECT_STREQ(ar.what, "C");
  EXPECT_STREQ(ar.short_src, "[C]");
  EXPECT_EQ(ar.currentline, -1);
  lua_pushvalue(m_pL, -1);
  EXPECT_EQ(lua_getinfo(m_pL, ">X", &ar), 0); /* invalid option */
}

TEST_F(DebugInterface, HookStateAndEvents) {
  EXPECT_EQ(lua_gethook(m_pL), nullptr);
  // No script runs while the hook is switched on and off here, so g_events is still empty when the
  // line events are recorded.
  lua_sethook(m_pL, recordHook, LUA_MASKLINE | LUA_MASKCOUNT, 5);
  EXPECT_EQ(lua_gethook(m_pL), recordHook);
  EXPECT_EQ(lua_gethookmask(m_pL), LUA_MASKLINE | LUA_MASKCOUNT);
  EXPECT_EQ(lua_gethookcount(m_pL), 5);
  lua_sethook(m_pL, recordHook, 0, 5); /* a mask of 0 turns the hook off */
  EXPECT_EQ(lua_gethook(m_pL), nullptr);
  EXPECT_EQ(lua_gethookmask(m_pL), 0);

  ASSERT_EQ(load("local x = 0\n"
                 "for i = 1, 2 do\n"
                 "  x = x + i\n"
                 "end"),
            "");
  lua_sethook(m_pL, recordHook, LUA_MASKLINE, 0);
  ASSERT_EQ(lua_pcall(m_pL, 0, 0, 0), 0);
  lua_sethook(m_pL, nullptr, 0, 0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"line 1", "line 2", "line 3", "line 2", "line 3",
                                                "line 2", "line 4"}));

  g_events.clear();
  ASSERT_EQ(load("local a = 1 local b = 2"), "");
  // With a count of 1 the hook fires for each instruction, so the number of events equals the
  // number of instructions run.
  lua_sethook(m_pL, recordHook, LUA_MASKCOUNT, 1);
  ASSERT_EQ(lua_pcall(m_pL, 0, 0, 0), 0);
  lua_sethook(m_pL, nullptr, 0, 0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"count", "count", "count"})); /* two LOADKs, RETURN */

  g_events.clear();
  ASSERT_EQ(load("local function f() return 1 end\n"
                 "local function g() return f() end\n"
                 "g()"),
            "");
  lua_sethook(m_pL, recordHook, LUA_MASKCALL | LUA_MASKRET, 0);
  ASSERT_EQ(lua_pcall(m_pL, 0, 0, 0), 0);
  lua_sethook(m_pL, nullptr, 0, 0);
  /* main, g, then f in g's frame: f's return also reports g's lost frame */
  EXPECT_EQ(g_events, (std::vector<std::string>{"call main", "call Lua", "call Lua", "return",
                                                "tail return", "return"}));
}

}  // namespace
