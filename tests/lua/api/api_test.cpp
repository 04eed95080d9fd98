// The C API's stack discipline, its answers at the edges and its precondition checks.
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lstate.h"
#include "luaTestState.h"

namespace {

// Drives the C API directly and compares what each call returns, leaves on the stack or reports.
// The plain tests work on the fixture's state L and clear it with lua_settop between steps,
// because results are read at fixed or top-relative indices. Coroutines made with lua_newthread
// serve where a call must yield, die or run apart from L. The last part is a table of calls that
// each break one precondition: kChecks feeds them to the parameterised ApiCheck, which runs the
// call in a death test and matches the assertion text.
class ApiTest : public LuaStateTest {
protected:
  // Pushes 1 to n in order, so on an empty frame each value equals its own index.
  void Push(int n) {
    for (int i = 1; i <= n; i++) lua_pushnumber(L, i);
  }
};

TEST_F(ApiTest, SetTopMovesTheFrame) {
  // A negative index counts from the current top: with three values, -1 gives 3 - 1 + 1 = 3 and
  // changes nothing, while -2 gives 3 - 2 + 1 = 2.
  struct {
    int index, top;
  } cases[] = {{0, 0}, {-1, 3}, {-2, 2}, {5, 5}, {1, 1}};
  for (auto &c : cases) {
    lua_settop(L, 0);
    Push(3);
    lua_settop(L, c.index);
    EXPECT_EQ(lua_gettop(L), c.top) << c.index;
  }
  lua_settop(L, 0);
  Push(1);
  // Growing the frame from one value to four must fill the new slots with nil, not leave whatever
  // earlier calls wrote there.
  lua_settop(L, 4);
  EXPECT_TRUE(lua_isnil(L, 4));
}

TEST_F(ApiTest, IndicesAboveTheTopHoldNoValue) {
  Push(2);
  // Index 3 lies above the two pushed values but still under the frame's ceiling, so it may be
  // asked about and answers "none" rather than nil.
  EXPECT_EQ(lua_type(L, 3), LUA_TNONE);
  EXPECT_STREQ(lua_typename(L, lua_type(L, 3)), "no value");
  EXPECT_EQ(lua_touserdata(L, 3), nullptr);
  EXPECT_EQ(lua_tothread(L, 3), nullptr);
  EXPECT_EQ(lua_tocfunction(L, 3), nullptr);
  // Comparisons with an empty slot answer 0 instead of raising an error. The last check, 1 < 2,
  // shows that the 0 does not come from a comparison that fails for everything.
  EXPECT_EQ(lua_rawequal(L, 1, 5), 0);
  EXPECT_EQ(lua_equal(L, 1, 5), 0);
  EXPECT_EQ(lua_lessthan(L, 1, 5), 0);
  EXPECT_EQ(lua_lessthan(L, 1, 2), 1);
}

TEST_F(ApiTest, TypeNames) {
  // The position is the type tag, so the order matters. "userdata" appears twice because light and
  // full userdata have separate tags but share a name.
  const char *names[] = {"nil", "boolean", "userdata", "number", "string", "table", "function", "userdata", "thread"};
  for (int t = LUA_TNIL; t <= LUA_TTHREAD; t++) EXPECT_STREQ(lua_typename(L, t), names[t]);
}

TEST_F(ApiTest, PushesAndConversions) {
  lua_pushstring(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));
  // Any non-zero int is stored as the one true value, so 42 reads back as 1.
  lua_pushboolean(L, 42);
  EXPECT_EQ(lua_toboolean(L, -1), 1);
  // Concatenating no values pushes an empty string; it takes nothing from the stack.
  lua_concat(L, 0);
  EXPECT_STREQ(lua_tostring(L, -1), "");
  lua_pushnumber(L, 5);
  lua_concat(L, 1);
  EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER) << "concatenating one value leaves it";
  lua_pushstring(L, "-");
  lua_pushnumber(L, 7);
  // Joins the 5 left by the one-value concatenation with "-" and 7, converting both numbers to
  // text.
  lua_concat(L, 3);
  EXPECT_STREQ(lua_tostring(L, -1), "5-7");
  // The return value tells whether the pushed thread is the main one: 1 for L, 0 for the coroutine
  // below.
  EXPECT_EQ(lua_pushthread(L), 1);
  lua_State *co = lua_newthread(L);
  EXPECT_EQ(lua_pushthread(co), 0);
  int marker = 0;
  lua_pushlightuserdata(L, &marker);
  EXPECT_EQ(lua_touserdata(L, -1), &marker);
  EXPECT_EQ(lua_topointer(L, -1), &marker);
  EXPECT_TRUE(lua_isuserdata(L, -1));
  void *block = lua_newuserdata(L, 24);
  EXPECT_EQ(lua_touserdata(L, -1), block);
  EXPECT_EQ(lua_objlen(L, -1), 24u);
}

TEST_F(ApiTest, CheckStackRefusesMoreThanTheCLimit) {
  for (int n : {1, 10, 100}) {
    lua_settop(L, 0);
    // Room must be granted before the settop below, since lua_settop only checks that the stack
    // reaches that far and does not grow it.
    ASSERT_TRUE(lua_checkstack(L, 2049 - n - 1));
    lua_settop(L, 2049 - n - 1);
    // The frame may hold 2048 slots, used and requested together. For n = 10, 2038 + 10 = 2048 is
    // granted, but one more value makes 2039 + 10 = 2049 and is refused.
    EXPECT_EQ(lua_checkstack(L, n), 1) << n;
    lua_settop(L, 2049 - n);
    EXPECT_EQ(lua_checkstack(L, n), 0) << n;
    // A refusal must leave the frame as it was.
    EXPECT_EQ(lua_gettop(L), 2049 - n);
  }
}

TEST_F(ApiTest, MetatablesAndEnvironments) {
  lua_pushnumber(L, 1);
  EXPECT_EQ(lua_getmetatable(L, -1), 0);
  lua_newtable(L);
  // Takes the table off the stack and attaches it to the number type, which is why the 99 pushed
  // next finds it too.
  EXPECT_EQ(lua_setmetatable(L, -2), 1);
  lua_pushnumber(L, 99); // every number shares the metatable
  EXPECT_EQ(lua_getmetatable(L, -1), 1);
  lua_settop(L, 0);
  lua_pushnumber(L, 1);
  lua_newtable(L);
  // Numbers have no environment: setting one answers 0, and reading it pushes nil.
  EXPECT_EQ(lua_setfenv(L, 1), 0);
  lua_getfenv(L, 1);
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(ApiTest, DumpAndLoadOutsideScripts) {
  lua_pushcfunction(L, [](lua_State *) { return 0; });
  // The writer returns 0, so the 1 must be the core's own answer for a function that is not
  // written in Lua.
  EXPECT_EQ(lua_dump(L, [](lua_State *, const void *, size_t, void *) { return 0; }, nullptr), 1);
  const char *text = "return +";
  EXPECT_EQ(lua_load(
                L,
                [](lua_State *, void *ud, size_t *size) -> const char * {
                  // The reader hands out the whole text once and clears the caller's pointer, so
                  // the second call returns null, which ends the chunk.
                  const char **t = static_cast<const char **>(ud);
                  const char *piece = *t;
                  *size = piece ? strlen(piece) : 0;
                  *t = nullptr;
                  return piece;
                },
                &text, nullptr),
            LUA_ERRSYNTAX);
  // A null chunk name is shown as "?". rfind from position 0 checks that the message starts with
  // that prefix.
  EXPECT_EQ(std::string(lua_tostring(L, -1)).rfind("[string \"?\"]", 0), 0u) << lua_tostring(L, -1);
}

// A reader over a stream is told how much the loader still wants: nothing
// particular for the first byte, then the rest of each block it reads.
TEST_F(ApiTest, ReaderIsAskedForTheBytesStillWanted) {
  ASSERT_EQ(luaL_loadstring(L, "return 1, 'two'"), 0);
  std::string chunk;
  ASSERT_EQ(lua_dump(L, [](lua_State *, const void *p, size_t n, void *ud) {
    static_cast<std::string *>(ud)->append(static_cast<const char *>(p), n);
    return 0;
  }, &chunk), 0);
  lua_settop(L, 0);
  // The reader's state: the chunk, how far it has been handed out, and the value of *size seen at
  // each call.
  struct Feed {
    const std::string *bytes;
    size_t position = 0;
    std::vector<size_t> asked;
  } feed{&chunk, 0, {}};
  // Here *size carries information both ways: on entry the number of bytes still wanted, on return
  // the number supplied. One byte per call makes the loader come back for the rest of each block.
  lua_Reader oneByteAtATime = [](lua_State *, void *ud, size_t *size) -> const char * {
    Feed *f = static_cast<Feed *>(ud);
    f->asked.push_back(*size);
    if (f->position == f->bytes->size()) return nullptr;
    *size = 1;
    return f->bytes->data() + f->position++;
  };
  ASSERT_EQ(lua_load(L, oneByteAtATime, &feed, "=chunk"), 0) << lua_tostring(L, -1);
  ASSERT_GE(feed.asked.size(), 4u);
  EXPECT_EQ(feed.asked[0], 0u); // the loader looks at the first byte alone
  EXPECT_EQ(feed.asked[1], 11u); // then the rest of the 12-byte header, byte by byte
  EXPECT_EQ(feed.asked[2], 10u);
  // Running the chunk proves that the pieces were put together correctly; the second of its two
  // results is on top.
  lua_call(L, 0, 2);
  EXPECT_STREQ(lua_tostring(L, -1), "two");
}

TEST_F(ApiTest, ErrorValuesOfProtectedCalls) {
  // lua_error raises the value on top, here the argument 7, which must arrive as a number and not
  // be turned into a message.
  lua_pushcfunction(L, [](lua_State *L) { return lua_error(L); });
  lua_pushnumber(L, 7);
  EXPECT_EQ(lua_pcall(L, 1, 0, 0), LUA_ERRRUN);
  EXPECT_EQ(lua_tonumber(L, -1), 7);
  lua_settop(L, 0);
  lua_pushnumber(L, 1); // an error handler that is not a function
  lua_pushcfunction(L, [](lua_State *L) { return lua_error(L); });
  lua_pushnumber(L, 7);
  EXPECT_EQ(lua_pcall(L, 1, 0, 1), LUA_ERRERR);
  EXPECT_STREQ(lua_tostring(L, -1), "error in error handling");
  lua_settop(L, 0);
  lua_pushcfunction(L, [](lua_State *L) {
    lua_newtable(L);
    lua_replace(L, LUA_ENVIRONINDEX);
    return 0;
  });
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), 0) << "a running C function has an environment";
  // A function run by lua_cpcall sits inside a C call that cannot be suspended, so the yield
  // becomes a run-time error.
  EXPECT_EQ(lua_cpcall(L, [](lua_State *L) { return lua_yield(L, 0); }, nullptr), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "attempt to yield across metamethod/C-call boundary");
}

TEST_F(ApiTest, StackOverflowLeavesTheCallArrayAtItsLimit) {
  // The addition keeps the recursive call from being a tail call, so every level needs its own
  // call record until the limit is hit.
  ASSERT_EQ(luaL_loadstring(L, "local function f() return 1 + f() end return f()"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("stack overflow"), std::string::npos);
  // Read after the unwind: the array of call records is back at its normal limit, and the current
  // record is the base one, so no frame of the failed call remains.
  EXPECT_EQ(L->size_ci, LUAI_MAXCALLS);
  EXPECT_EQ(L->ci, L->base_ci);
}

TEST_F(ApiTest, HookThatYieldsSlicesAScriptFunction) {
  lua_State *co = lua_newthread(L);
  ASSERT_EQ(luaL_loadstring(co, "local s = 0 for i = 1, 1000 do s = s + i end return s"), 0);
  // The hook fires after every 50 instructions and yields without values, which cuts a script that
  // contains no yield of its own into slices.
  lua_sethook(co, [](lua_State *L, lua_Debug *) { lua_yield(L, 0); }, LUA_MASKCOUNT, 50);
  int slices = 0;
  int status;
  while ((status = lua_resume(co, 0)) == LUA_YIELD) slices++;
  ASSERT_EQ(status, 0) << lua_tostring(co, -1);
  // The sum 1000 * 1001 / 2 shows that no iteration was lost or repeated across the yields.
  EXPECT_EQ(lua_tonumber(co, -1), 500500);
  EXPECT_GT(slices, 10);
}

TEST_F(ApiTest, CoroutineStatusRules) {
  lua_State *co = lua_newthread(L);
  // Yields all its arguments, so the 5 passed to the first resume comes back as the yielded value.
  lua_pushcfunction(co, [](lua_State *L) { return lua_yield(L, lua_gettop(L)); });
  lua_pushnumber(co, 5);
  EXPECT_EQ(lua_resume(co, 1), LUA_YIELD);
  EXPECT_EQ(lua_status(co), LUA_YIELD);
  EXPECT_EQ(lua_tonumber(co, -1), 5);
  EXPECT_EQ(lua_resume(co, 0), 0);
  lua_State *dead = lua_newthread(L);
  lua_pushcfunction(dead, [](lua_State *L) { return lua_error(L); });
  lua_pushstring(dead, "boom");
  EXPECT_EQ(lua_resume(dead, 1), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(dead, -1), "boom");
  // An error ends a coroutine for good: a further resume reports that instead of running anything.
  EXPECT_EQ(lua_resume(dead, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(dead, -1), "cannot resume dead coroutine");
}

TEST_F(ApiTest, CollectorOptions) {
  // Each setter returns the previous value, so the first call shows the default of 200 and the
  // second the 100 just stored.
  EXPECT_EQ(lua_gc(L, LUA_GCSETPAUSE, 100), 200);
  EXPECT_EQ(lua_gc(L, LUA_GCSETPAUSE, 100), 100);
  EXPECT_EQ(lua_gc(L, LUA_GCSETSTEPMUL, 300), 200);
  EXPECT_EQ(lua_gc(L, LUA_GCSTOP, 0), 0);
  EXPECT_EQ(lua_gc(L, LUA_GCRESTART, 0), 0);
  int finished = 0;
  // A step answers 1 when it completes a collection cycle; the bound keeps the test from hanging
  // if none ever does.
  for (int i = 0; i < 1000 && !finished; i++) finished = lua_gc(L, LUA_GCSTEP, 0);
  EXPECT_EQ(finished, 1);
}

// every failed precondition reaches the assertion report with its condition, lapi and a line
struct CheckCase {
  // Becomes part of the test's name, so it must be unique and consist of letters, digits or
  // underscores.
  const char *name;
  // The asserted expression as the report prints it, with macros already expanded, so rewording a
  // check in the core means changing it here.
  const char *condition;
  void (*call)(lua_State *L);
};

// The calls count on an empty frame: index -1, for example, is out of range only because nothing
// has been pushed.
const CheckCase kChecks[] = {
    {"PositiveIndexAboveCeiling", "idx <= L->ci->top - L->base", [](lua_State *L) { lua_type(L, 1000); }},
    {"ZeroIndex", "idx != 0 && -idx <= L->top - L->base", [](lua_State *L) { lua_type(L, 0); }},
    {"NegativeIndexBelowFrame", "idx != 0 && -idx <= L->top - L->base", [](lua_State *L) { lua_type(L, -1); }},
    {"PushPastCeiling", "L->top < L->ci->top",
     [](lua_State *L) {
       for (int i = 0; i < 100; i++) lua_pushnil(L);
     }},
    {"SetTopPastStack", "idx <= L->stack_last - L->base", [](lua_State *L) { lua_settop(L, 100000); }},
    {"SetTopBelowFrame", "-(idx+1) <= (L->top - L->base)", [](lua_State *L) { lua_settop(L, -2); }},
    {"RemoveNoValue", "(p) != (&luaO_nilobject_)", [](lua_State *L) { lua_remove(L, 1); }},
    {"ReplaceEmpty", "(1) <= (L->top - L->base)", [](lua_State *L) { lua_replace(L, 1); }},
    {"SetFieldOnNoValue", "(t) != (&luaO_nilobject_)",
     [](lua_State *L) {
       // With one value pushed, index 5 is under the ceiling but empty, so the index check passes
       // and the later check for a real value is the one that fires.
       lua_pushnil(L);
       lua_setfield(L, 5, "x");
     }},
    {"RawGetOnNumber", "(((t)->tt) == 5)",
     [](lua_State *L) {
       lua_pushnumber(L, 1);
       lua_pushnumber(L, 1);
       lua_rawget(L, 1);
     }},
    {"RawGetiOnNumber", "(((o)->tt) == 5)",
     [](lua_State *L) {
       lua_pushnumber(L, 1);
       lua_rawgeti(L, 1, 1);
     }},
    {"SetMetatableNotTable", "(((L->top - 1)->tt) == 5)",
     [](lua_State *L) {
       lua_newtable(L);
       lua_pushnumber(L, 1);
       lua_setmetatable(L, 1);
     }},
    {"SetTableOneValue", "(2) <= (L->top - L->base)",
     [](lua_State *L) {
       lua_newtable(L);
       lua_settable(L, 1);
     }},
    {"ClosureMissingUpvalues", "(n) <= (L->top - L->base)",
     [](lua_State *L) { lua_pushcclosure(L, [](lua_State *) { return 0; }, 3); }},
    {"CallWithoutFunction", "(nargs+1) <= (L->top - L->base)", [](lua_State *L) { lua_call(L, 2, 0); }},
    {"CallWithoutRoomForResults", "(nresults) == (-1) || (L->ci->top - L->top >= (nresults) - (nargs))",
     [](lua_State *L) {
       // The nil is not called: the check for room for 100 results comes first.
       lua_pushnil(L);
       lua_call(L, 0, 100);
     }},
    {"PcallHandlerNoValue", "(o) != (&luaO_nilobject_)",
     [](lua_State *L) {
       lua_pushnil(L);
       lua_pcall(L, 0, 0, 5);
     }},
    {"XmoveTooMany", "(n) <= (from->top - from->base)",
     [](lua_State *L) {
       lua_State *co = lua_newthread(L);
       lua_xmove(co, L, 3);
     }},
    {"ErrorWithoutValue", "(1) <= (L->top - L->base)", [](lua_State *L) { lua_error(L); }},
};

class ApiCheck : public LuaStateTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ApiCheck, ReportsTheConditionAndAborts) {
  // Runs each death test in a freshly started process instead of continuing in a fork of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const CheckCase &c = GetParam();
  std::string pattern = "Assertion failed: ";
  for (const char *p = c.condition; *p; p++) {
    // The condition is plain text but is matched as a regular expression, so its special
    // characters are escaped: "(1)" becomes "\(1\)".
    if (strchr("()[]{}.*+?^$|\\", *p)) pattern += '\\';
    pattern += *p;
  }
  // The line number is left open so that edits to the core do not break the match.
  pattern += ", file lapi, line [0-9]+";
  EXPECT_DEATH(c.call(L), pattern);
}

INSTANTIATE_TEST_SUITE_P(Preconditions, ApiCheck, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

} // namespace
