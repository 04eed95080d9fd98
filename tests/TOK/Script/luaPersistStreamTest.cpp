// The persisted bytes against hand-checked fixtures, and the writer's
// failures with their messages word for word.
#include <ostream>
#include <string>
#include <vector>

#include "tests/TOK/Script/PlutoState.h"

namespace {

// The name selects the stored bytes and also labels the test. The other three are pieces of Lua
// source that the tests paste into larger chunks, so each must be valid where it is inserted.
struct FixtureCase {
    const char* name;
    const char* build;  // a chunk body returning permanents and root
    const char* check;  // a chunk body over v, the value read back with permanents perms
    const char* perms;
};

// named in test output by its name alone
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

// Permanents run in opposite directions: writing maps the object to its key, {[coroutine.yield] =
// 'yield'}, and reading maps the key back to the object, {yield = coroutine.yield}. The coroutine
// case needs both.
const FixtureCase kFixtures[] = {
    {"nil_root", "return {}, nil", "return v == nil", "{}"},
    {"number_root", "return {}, 5", "return v == 5", "{}"},
    {"true_root", "return {}, true", "return v == true", "{}"},
    {"string_twice", "return {}, {'ab', 'ab'}", "return #v == 2 and v[1] == 'ab' and v[2] == 'ab'", "{}"},
    {"closure_upvalue", "return {}, loadstring('local up = 7 return function() return up end', '=closure')()",
     "local n, x = debug.getupvalue(v, 1) return v() == 7 and n == 'up' and debug.getinfo(v, 'S').source == '=closure'",
     "{}"},
    {"coroutine_first_yield",
     "local co = coroutine.create(loadstring('return function() coroutine.yield(1) end', '=co')())\n"
     "coroutine.resume(co)\n"
     "return {[coroutine.yield] = 'yield'}, co",
     "local ok = coroutine.resume(v) return ok and coroutine.status(v) == 'dead'", "{yield = coroutine.yield}"},
};

class PersistFixtureTest : public PlutoTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(PersistFixtureTest, WritesTheFixtureAndReadsItBack)
{
    const FixtureCase& c = GetParam();
    const std::string expected = HexFixture(c.name);
    // Stops here if no bytes were loaded, as comparing against an empty stream would only confuse
    // the result.
    ASSERT_FALSE(expected.empty());
    // The function around build lets it contain several statements and still deliver two values. A
    // nil root stays an explicit second argument to persist.
    EXPECT_EQ(Eval(std::string("local perms, root = (function() ") + c.build + " end)() return pluto.persist(perms, root)"),
              expected);
    // Reads the stored bytes and not the ones just written, so reader and writer are each held to
    // the fixture and cannot agree on a shared mistake.
    EXPECT_EQ(Eval(std::string("local v = pluto.unpersist(") + c.perms + ", ...) " + c.check, expected), "true");
}

// Every cut of a stream is refused, and the state goes on working.
TEST_P(PersistFixtureTest, RefusesEveryShortenedStream)
{
    // The cuts run from no bytes at all up to one byte short of the whole; the full length is left
    // out because it is valid. Each prefix must yield the same reason, so a missing tail may not
    // be mistaken for damaged content.
    const std::string bytes = HexFixture(GetParam().name);
    for (size_t n = 0; n < bytes.size(); n++) {
        EXPECT_EQ(Eval("return pluto.unpersist({yield = coroutine.yield}, ...)", bytes.substr(0, n)),
                  "error: bad persisted data (data ends too soon)")
            << "cut at " << n;
    }
    // Runs a full collection after all the refused reads and then allocates a hundred tables,
    // which would disturb a heap left in a bad state.
    EXPECT_EQ(Eval("collectgarbage() local t = {} for i = 1, 100 do t[i] = {i} end return #t == 100"), "true");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PersistFixtureTest, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

class PersistEdgeTest : public PlutoTest {};

// With t as permanent, v is a new table whose element is 'back'. Without it, c is one copy and
// c[1] another that contains itself, so a root that refers to itself does not come back as a
// single object.
TEST_F(PersistEdgeTest, TheRootIsWrittenInFullEvenWhenPermanent)
{
    // inside itself the root is a permanent when the permanents hold it, else a second copy
    EXPECT_EQ(Eval("local t = {} t[1] = t "
                   "local s = pluto.persist({[t] = 'me'}, t) "
                   "local v = pluto.unpersist({me = 'back'}, s) "
                   "local c = pluto.unpersist({}, pluto.persist({}, t)) "
                   "return v[1] == 'back' and c[1] ~= c and c[1][1] == c[1]"),
              "true");
}

TEST_F(PersistEdgeTest, APermanentMissingOnReadingIsNil)
{
    // The lookup simply yields nil and no error is raised; the neighbouring element is unaffected.
    // Callers therefore have to supply the same keys for reading as they did for writing.
    EXPECT_EQ(Eval("local s = pluto.persist({[print] = 'print'}, {print, 1}) "
                   "local v = pluto.unpersist({}, s) return v[1] == nil and v[2] == 1"),
              "true");
}

TEST_F(PersistEdgeTest, EnvironmentsAndTheGlobals)
{
    // The explicit environment is written once and shared, hence getfenv(v[1]) is the same table
    // as v[3]. The globals are not copied: g gets the reading state's _G, which is why print is
    // found although no permanents were given.
    EXPECT_EQ(Eval("local env = {x = 3} "
                   "local f = loadstring('return x') setfenv(f, env) "
                   "local g = loadstring('return print') "
                   "local v = pluto.unpersist({}, pluto.persist({}, {f, g, env})) "
                   "return getfenv(v[1]) == v[3] and v[1]() == 3 and getfenv(v[2]) == _G and v[2]() == print"),
              "true");
}

TEST_F(PersistEdgeTest, FirstAndLastLinesReadBackAsZero)
{
    EXPECT_EQ(Eval("local f = loadstring('\\n\\nreturn function(a)\\n error(a)\\nend', '=src')() "
                   "local v = pluto.unpersist({}, pluto.persist({}, f)) "
                   "local i = debug.getinfo(v, 'S') "
                   "local ok, msg = pcall(v, 'boom') "
                   "return i.linedefined == 0 and i.lastlinedefined == 0 and msg == 'src:4: boom'"),
              "true");
}

TEST_F(PersistEdgeTest, GetparamsNamesTheLocals)
{
    // The table lists parameters first and then other locals, and the second result counts the
    // parameters alone: 3 names, 2 parameters. With a leading 1 the function is taken from the
    // second argument. Anything but a Lua function gives no results at all, which select('#')
    // tells apart from nil.
    EXPECT_EQ(Eval("local t, n = pluto.getparams(function(a, b) local c end) "
                   "local v = pluto.unpersist({}, pluto.persist({}, function(x, y) local z end)) "
                   "local t2, n2 = pluto.getparams(1, v) "
                   "return n == 2 and #t == 3 and t[1] == 'a' and t[3] == 'c' and n2 == 2 and t2[3] == 'z' "
                   "and select('#', pluto.getparams(print)) == 0 and select('#', pluto.getparams({})) == 0 "
                   "and select('#', pluto.getparams(coroutine.create(function() end))) == 0 "
                   "and select('#', pluto.getparams()) == 0"),
              "true");
}

// While a rebuild function runs, the global holds the very stream being read. It has to be cleared
// after success and after an error alike, or later code would see an old stream and the string
// could not be collected.
TEST_F(PersistEdgeTest, TheBufferGlobalLastsOnlyForTheCall)
{
    // the rebuild function sets a global: its upvalues would be copies
    EXPECT_EQ(Eval("local seen "
                   "local mt = {__persist = function() return function() seenBuffer = __lua_persist_buffer return 1 end end} "
                   "local s = pluto.persist({}, {setmetatable({}, mt)}) "
                   "local v = pluto.unpersist({}, s) "
                   "local ok = pcall(pluto.unpersist, {}, 'xx') "
                   "return seenBuffer == s and v[1] == 1 and not ok and __lua_persist_buffer == nil"),
              "true");
    // A wrong first argument is refused with the caller's position, and the global must be unset
    // after that way out too.
    EXPECT_EQ(Eval("pluto.unpersist(nil, 'x')"), "error: test:1: bad argument #1 to 'unpersist' (table expected, got nil)");
    EXPECT_EQ(Eval("return __lua_persist_buffer == nil"), "true");
    // a number is taken as its text
    EXPECT_EQ(Eval("local ok, e = pcall(pluto.unpersist, {}, 12) return e"), "bad persisted data (data ends too soon)");
}

// The message is compared with the whole error value, so any position prefix has to be written
// into the table as well.
struct FailureCase {
    const char* name;
    const char* code;
    const char* message;
};

// named in test output by its name alone
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Errors raised with level 0 carry no position, so 'mine' and 'perm' show that a script's error
// passes through unchanged. In "PermanentsError" the root holds an inner table because the root
// itself is written without consulting the permanents. In "RunningThread" resume catches the
// error, which is then raised again at level 0 so that its text stays the same.
const FailureCase kWriterFailures[] = {
    {"CFunction", "pluto.persist({}, {print})", "Attempt to persist a C function"},
    {"UserdataWithoutMetatable", "pluto.persist({}, newproxy(false))", "Type not literally persistable by default"},
    {"UserdataWithoutPersist", "pluto.persist({}, newproxy(true))", "Type not literally persistable by default"},
    {"TableForbidden", "pluto.persist({}, setmetatable({}, {__persist = false}))", "Metatable forbade persistence"},
    {"UserdataForbidden", "local u = newproxy(true) getmetatable(u).__persist = false pluto.persist({}, u)", "Metatable forbade persistence"},
    {"PersistNumber", "pluto.persist({}, setmetatable({}, {__persist = 5}))", "__persist not nil, boolean, or function"},
    {"PersistReturnsNumber", "pluto.persist({}, setmetatable({}, {__persist = function() return 3 end}))",
     "__persist function did not return a function"},
    {"PersistFunctionError", "pluto.persist({}, setmetatable({}, {__persist = function() error('mine', 0) end}))", "mine"},
    {"PermanentsError", "pluto.persist(setmetatable({}, {__index = function() error('perm', 0) end}), {{}})", "perm"},
    {"RunningThread",
     "local co = coroutine.create(function() pluto.persist({}, coroutine.running()) end) "
     "local _, e = coroutine.resume(co) error(e, 0)",
     "Can't persist currently running thread"},
    {"PersistNotTable", "pluto.persist(5, 1)", "test:1: bad argument #1 to 'persist' (table expected, got number)"},
    {"PersistNoArguments", "pluto.persist()", "test:1: bad argument #1 to 'persist' (table expected, got nil)"},
    {"UnpersistNotString", "pluto.unpersist({}, {})", "test:1: bad argument #2 to 'unpersist' (string expected, got table)"},
    {"UnpersistNotTable", "pluto.unpersist('x', 'y')", "test:1: bad argument #1 to 'unpersist' (table expected, got string)"},
};

class PersistFailureTest : public PlutoTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PersistFailureTest, RaisesTheMessage)
{
    // The inner pcall returns the message as an ordinary value, so it arrives without the "error:
    // " that Eval puts before an uncaught one.
    EXPECT_EQ(Eval(std::string("local ok, e = pcall(function() ") + GetParam().code + " end) return e"),
              GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Writer, PersistFailureTest, ::testing::ValuesIn(kWriterFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersistEdgeTest, UserdataPersistLiterallyOrThroughARebuild)
{
    // The literal userdata brings its metatable along, tag included, and appearing twice it is
    // still one object after reading. For w the function returned by __persist is stored instead,
    // and reading puts the result of calling it in place of the userdata.
    EXPECT_EQ(Eval("local u = newproxy(true) local mt = getmetatable(u) mt.__persist = true mt.tag = 'mt' "
                   "local w = newproxy(true) getmetatable(w).__persist = function(x) return function() return 'rebuilt' end end "
                   "local v = pluto.unpersist({}, pluto.persist({}, {u, w, u})) "
                   "return type(v[1]) == 'userdata' and getmetatable(v[1]).tag == 'mt' and v[3] == v[1] "
                   "and v[2] == 'rebuilt'"),
              "true");
}

} // namespace

namespace {

// clobbers every slot of the engine frame below the calling function, then collects
const char kClobber[] = "local function clobber() "
                        "for i = 1, 40 do if not debug.getlocal(3, i) then break end debug.setlocal(3, i, 42) end "
                        "collectgarbage() end ";

// A rebuild function runs in the middle of reading and can reach the reader's stack through the
// debug library. Level 1 is clobber, level 2 the rebuild function and level 3 the engine's frame.
// Its slots become 42 and a collection follows, which may free objects that only those slots kept
// alive, so the reader must notice before using them again.
TEST_F(PersistEdgeTest, ARebuildFunctionCannotPullTheReadersSlotsAway)
{
    // The helper is reached through a global, because as an upvalue it would be written into the
    // stream and come back as a copy. The third table leaves work to do after the rebuild call.
    EXPECT_EQ(Eval(std::string(kClobber) +
                   "clobberNow = clobber "
                   "local mt = {__persist = function() return function() clobberNow() return 1 end end} "
                   "local s = pluto.persist({}, {{}, setmetatable({}, mt), {}}) "
                   "return pluto.unpersist({}, s)"),
              "error: bad persisted data (stack changed while reading)");
    EXPECT_EQ(Eval("collectgarbage() return 'usable'"), "usable");
}

// The same attack on the stack while writing, with __persist as level 2 and persist as level 3.
// Here clobber can be a plain upvalue, since __persist is called directly and is not itself
// written.
TEST_F(PersistEdgeTest, APersistFunctionCannotPullTheWritersSlotsAway)
{
    EXPECT_EQ(Eval(std::string(kClobber) +
                   "local mt = {__persist = function() clobber() return function() end end} "
                   "return pluto.persist({}, {{}, setmetatable({}, mt), {}})"),
              "error: Stack changed while persisting");
}

} // namespace
