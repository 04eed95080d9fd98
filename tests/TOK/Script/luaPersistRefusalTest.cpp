// Damaged and crafted streams: each is refused with its reason, the collector
// runs again and the state stays usable.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/TOK/Script/PlutoState.h"

#include "lstate.h"

namespace {

// In Lua 5.1's layout the low six bits, 0x1E, are the opcode and bit 23 sets B to 1, which means
// no values are returned. It is the shortest body that passes the code check.
constexpr int32_t kReturn = 0x0080001E; // RETURN 0 1

// a prototype record without constants or nested prototypes
Bytes& Proto(Bytes& b, int32_t ref, uint8_t nups, const std::vector<int32_t>& code = {kReturn}, uint8_t registers = 2)
{
    // The two zeros are the counts of constants and nested prototypes. The record ends after the
    // register count; callers append what follows in a function: its upvalues, its environment and
    // then the debug block.
    b.Record(ref, 9).Int(0).Int(0).Int(int32_t(code.size()));
    for (int32_t word : code) b.Int(word);
    return b.Byte(nups).Byte(0).Byte(0).Byte(registers);
}

// a debug block with a source, no lines and no upvalue names, then the local count
Bytes& DebugHead(Bytes& b) { return b.Text("=t").Int(0).Int(0); }

// the root function with n upvalues, up to its prototype
Bytes Function(uint8_t n)
{
    // The count given here must equal the nups byte passed to Proto, or the reader stops with the
    // mismatch that the case "UpvalueCount" provokes.
    Bytes b;
    b.Record(0, 6).Byte(n);
    return b;
}

// the coroutine fixture with one run of bytes replaced
std::string PatchedCoroutine(const std::string& from, const std::string& to)
{
    // Only the first match is replaced, and the replacement may have another length: "NoFrames"
    // puts 4 bytes in place of 16. If the pattern is not found, the check fails and the fixture is
    // returned unchanged.
    std::string s = HexFixture("coroutine_first_yield");
    const size_t at = s.find(ParseHex(from));
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, ParseHex(from).size(), ParseHex(to));
    return s;
}

// Five little-endian words per frame. The cases below vary the second as the function's slot, the
// third as the frame's top, the fourth as the result count and the fifth as the resume position.
const char* const kBodyFrame = "02000000 01000000 04000000 ffffffff 04000000";
const char* const kYieldFrame = "03000000 02000000 18000000 00000000 00000000";
// One status byte, then the base, the top and the error handler. The handler cases use 12 and 24:
// with slots of 8 bytes, 12 ends halfway into slot 1 and 24 is slot 3, which is the top itself.
const char* const kThreadTail = "01 03000000 03000000 00000000";

// The stream is a function so that it is built inside the running test. Fixtures are then not
// read, nor checks made, while static objects are still being set up.
struct RefusalCase {
    const char* name;
    std::function<std::string()> stream;
    const char* reason;
};

// named in test output by its name alone
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Many streams stop right behind the damage. The reader must refuse at that point, for one that
// read on would report "data ends too soon" instead. In "UnknownOpcode" 0x3F is 63, while Lua
// 5.1's opcodes end at 37. In "JumpOutOfCode" the word encodes a jump of 262143 - 131071 = 131072
// instructions within a body of two.
const RefusalCase kRefusals[] = {
    {"Empty", [] { return std::string(); }, "data ends too soon"},
    {"UnknownType", [] { return Bytes().Record(0, 12).s; }, "unknown type code"},
    {"BadSeen", [] { return Bytes().Int(2).Int(0).s; }, "bad record"},
    {"PrototypeAsRoot", [] { return Bytes().Record(0, 9).s; }, "prototype out of place"},
    {"UpvalueAsRoot", [] { return Bytes().Record(0, 10).s; }, "upvalue out of place"},
    {"TableAsPrototype", [] { return Function(0).Record(1, 5).s; }, "prototype expected"},
    {"MissingPrototype", [] { return Function(0).Ref(7).s; }, "prototype expected"},
    {"UpvalueCount", [] { Bytes b = Function(1); return Proto(b, 1, 0).s; }, "upvalue count does not match the prototype"},
    {"UnknownOpcode", [] { Bytes b = Function(0); return Proto(b, 1, 0, {0x3F}).s; }, "bad code"},
    {"NoCode", [] { Bytes b = Function(0); return Proto(b, 1, 0, {}).s; }, "bad code"},
    {"JumpOutOfCode", [] { Bytes b = Function(0); return Proto(b, 1, 0, {int32_t(0xFFFFC016u), kReturn}).s; }, "bad code"},
    {"TableConstant", [] { return Function(0).Record(1, 9).Int(1).Record(2, 5).Int(0).Nil().Nil().s; }, "bad constant"},
    {"NegativeCount", [] { return Function(0).Record(1, 9).Int(-1).s; }, "negative count"},
    {"EnvironmentNumber", [] { Bytes b = Function(0); return Proto(b, 1, 0).Record(2, 3).Int(5).s; },
     "environment is no table"},
    {"LinesOfOtherCode",
     [] { Bytes b = Function(0); return Proto(b, 1, 0).Nil().Text("=t").Int(2).Int(1).Int(1).s; },
     "line information does not fit the code"},
    {"UpvalueNames",
     [] { Bytes b = Function(0); return Proto(b, 1, 0).Nil().Text("=t").Int(0).Int(1).Text("x").s; },
     "upvalue names do not fit the prototype"},
    {"LocalBeyondCode",
     [] { Bytes b = Function(0); Proto(b, 1, 0).Nil(); return DebugHead(b).Int(1).Text("a").Int(0).Int(5).s; },
     "local scope outside the code"},
    {"MoreLocalsThanRegisters",
     [] {
         // Three locals are all alive from instruction 0 to 1, but Proto's default grants only two
         // registers.
         Bytes b = Function(0);
         DebugHead(Proto(b, 1, 0).Nil()).Int(3);
         for (const char* name : {"a", "b", "c"}) b.Text(name).Int(0).Int(1);
         return b.s;
     },
     "more locals than registers"},
    {"NilUpvalue", [] { Bytes b = Function(1); return Proto(b, 1, 1).Nil().s; }, "upvalue expected"},
    {"NumberAsUpvalue", [] { Bytes b = Function(1); return Proto(b, 1, 1).Record(2, 3).Int(1).s; }, "upvalue expected"},
    {"SpecialFlag", [] { return Bytes().Record(0, 5).Int(2).s; }, "bad special flag"},
    {"RebuildNumber", [] { return Bytes().Record(0, 5).Int(1).Record(1, 3).Int(5).s; }, "rebuild function expected"},
    {"PrototypeAsValue",
     [] {
         // The first entry of the table is a proper function whose prototype gets reference 3, and
         // the second entry's value then names 3. The number is known by then, so the reader has
         // to check the kind of a referenced object and not just its existence.
         Bytes b;
         b.Record(0, 5).Int(0).Nil().Record(1, 3).Int(1).Record(2, 6).Byte(0);
         DebugHead(Proto(b, 3, 0).Nil()).Int(0);
         return b.Record(4, 3).Int(2).Ref(3).s;
     },
     "prototype out of place"},
    {"BoxAsValue",
     [] {
         // The same trick with an upvalue: the function's only upvalue is registered as 4, and the
         // second entry then uses 4 as an ordinary value. The two nils are the upvalue's content
         // and the function's environment.
         Bytes b;
         b.Record(0, 5).Int(0).Nil().Record(1, 3).Int(1).Record(2, 6).Byte(1);
         Proto(b, 3, 1, {0x00000004, kReturn}).Record(4, 10).Nil().Nil();
         DebugHead(b).Int(0);
         return b.Record(5, 3).Int(2).Ref(4).s;
     },
     "upvalue out of place"},
    {"EmptyThread", [] { return Bytes().Record(0, 8).Int(0).s; }, "bad thread stack"},
    {"NoFrames", [] { return PatchedCoroutine("03000000 01000000 00000000 15000000", "00000000"); }, "bad thread frames"},
    {"BaseFrameFunction",
     [] { return PatchedCoroutine("01000000 00000000 15000000", "01000000 01000000 15000000"); }, "bad thread frames"},
    {"FrameBelowItsCaller",
     [] { return PatchedCoroutine(kYieldFrame, "03000000 00000000 18000000 00000000 00000000"); },
     "bad thread frames"},
    {"ResumeNotAfterACall",
     [] { return PatchedCoroutine(kBodyFrame, "02000000 01000000 04000000 ffffffff 03000000"); },
     "bad resume position"},
    {"ResumeOutsideTheCode",
     [] { return PatchedCoroutine(kBodyFrame, "02000000 01000000 04000000 ffffffff 63000000"); },
     "bad resume position"},
    {"FrameTopNotItsRegisters",
     [] { return PatchedCoroutine(kBodyFrame, "02000000 01000000 05000000 ffffffff 04000000"); },
     "bad resume position"},
    {"ResultCountOfAnotherCall",
     [] { return PatchedCoroutine(kYieldFrame, "03000000 02000000 18000000 05000000 00000000"); },
     "bad resume position"},
    {"VarargFrameWithoutItsParameters",
     [] { return PatchedCoroutine("1e008000 00000002", "1e008000 00010202"); }, "bad thread frames"},
    {"EngineFunctionWithPosition",
     [] { return PatchedCoroutine(kYieldFrame, "03000000 02000000 18000000 00000000 01000000"); },
     "bad thread frames"},
    {"Status", [] { return PatchedCoroutine(kThreadTail, "09 03000000 03000000 00000000"); }, "bad thread status"},
    {"TopNotTheValues", [] { return PatchedCoroutine(kThreadTail, "01 03000000 02000000 00000000"); }, "bad thread state"},
    {"BaseAboveTop", [] { return PatchedCoroutine(kThreadTail, "01 04000000 03000000 00000000"); }, "bad thread state"},
    {"HandlerBetweenSlots", [] { return PatchedCoroutine(kThreadTail, "01 03000000 03000000 0c000000"); },
     "bad thread state"},
    {"HandlerAboveTop", [] { return PatchedCoroutine(kThreadTail, "01 03000000 03000000 18000000"); },
     "bad thread state"},
};

class PersistRefusalTest : public PlutoTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PersistRefusalTest, RefusesWithItsReason)
{
    // The permanents are the same for every case; the streams made from the coroutine fixture need
    // the key yield, and the others do not use it.
    EXPECT_EQ(Eval("return pluto.unpersist({yield = coroutine.yield}, ...)", GetParam().stream()),
              std::string("error: bad persisted data (") + GetParam().reason + ")");
    // Lua 5.1 stops its collector by setting the threshold to MAX_LUMEM. This must be looked at
    // before the full collection below, which sets a new threshold and would hide a collector left
    // stopped.
    EXPECT_NE(G(L)->GCthreshold, MAX_LUMEM) << "the collector stays stopped";
    // The full collection passes over whatever the refused read had already built, and the
    // coroutine then shows that threads still work.
    EXPECT_EQ(Eval("collectgarbage() local co = coroutine.wrap(function(x) return x + 1 end) return co(1) == 2"),
              "true");
}

// The case name becomes part of the test name, so names must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Streams, PersistRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A coroutine suspended with one open upvalue, shared with a closure it yielded;
// the closure comes first, so the coroutine's list ends with a reference.
class OpenUpvalueRefusalTest : public PlutoTest {
protected:
    // While the coroutine is suspended, x still lives on its stack and f refers to that same slot.
    // The stream must therefore keep the upvalue open and shared, not just copy its value.
    std::string Stream()
    {
        return Eval("local co = coroutine.create(function() local x = 1 "
                    "coroutine.yield(function() x = x + 1 return x end) return x end) "
                    "local _, f = coroutine.resume(co) "
                    "return pluto.persist({[coroutine.yield] = 'yield'}, {f, co})");
    }
};

TEST_F(OpenUpvalueRefusalTest, TheUnchangedStreamResumes)
{
    // Proves the untouched stream good, since refusing damaged copies would mean little otherwise.
    // The closure raises x from 1 to 2 and the resumed coroutine returns 2, so both still share
    // one variable.
    const std::string s = Stream();
    EXPECT_EQ(Eval("local t = pluto.unpersist({yield = coroutine.yield}, ...) "
                   "local a = t[1]() local ok, b = coroutine.resume(t[2]) return a == 2 and ok and b == 2",
                   s),
              "true");
}

TEST_F(OpenUpvalueRefusalTest, RefusesAnUpvalueOpenTwiceOrOutsideTheStack)
{
    const std::string s = Stream();
    // The last 28 bytes are the 8-byte reference, the 4-byte slot, 8 bytes that end the upvalue
    // list and 8 that end the root table. The first 12 of them form one whole list entry.
    const size_t tail = 20 + 8; // reference, slot and the list's end, then the root table's end
    const std::string upvalue = s.substr(s.size() - tail, 12);
    const std::string rest = s.substr(s.size() - tail + 12);
    const std::string head = s.substr(0, s.size() - tail);
    // Repeats the entry ahead of the list's end, so the stream stays well formed and only the
    // second opening of the same upvalue is wrong.
    const std::string twice = head + upvalue + upvalue + rest;
    EXPECT_EQ(Eval("return pluto.unpersist({yield = coroutine.yield}, ...)", twice),
              "error: bad persisted data (upvalue opened twice)");
    std::string beyond = upvalue;
    // Offset 8 skips the reference, so only the slot changes. Slot 50 lies beyond this coroutine's
    // stack.
    beyond.replace(8, 4, Bytes().Int(50).s);
    EXPECT_EQ(Eval("return pluto.unpersist({yield = coroutine.yield}, ...)", head + beyond + rest),
              "error: bad persisted data (bad upvalue slot)");
}

} // namespace

namespace {

class PersistMemoryTest : public PlutoTest {};

// the coroutine's stack is grown for the reading state, whose protected call catches the failure
TEST_F(PersistMemoryTest, ACoroutineTooBigForThePoolIsAMemoryError)
{
    // Raises the third word of the first frame from 21 to 0x007FFFFF, which is 8388607. The
    // failure must surface as Lua's plain memory error and not as a report of bad data.
    const std::string huge = PatchedCoroutine("01000000 00000000 15000000", "01000000 00000000 ffff7f00");
    EXPECT_EQ(Eval("return pluto.unpersist({yield = coroutine.yield}, ...)", huge), "error: not enough memory");
    EXPECT_EQ(Eval("collectgarbage() return 'usable'"), "usable");
}

} // namespace

namespace {

TEST_F(PersistMemoryTest, CountsTooLargeForAnAllocationAreRefused)
{
    const std::string tooBig = "error: memory allocation error: block too big";
    // The length -1 acts as a huge unsigned size, so the allocation refuses it. A constant count
    // of -1 is caught earlier, as "negative count".
    EXPECT_EQ(Eval("return pluto.unpersist({}, ...)", Bytes().Record(0, 4).Int(-1).s), tooBig);
    // 0x7FFFFFFF constants are positive and pass the sign check; only the allocation for that many
    // is refused.
    EXPECT_EQ(Eval("return pluto.unpersist({}, ...)", Bytes().Record(0, 6).Byte(0).Record(1, 9).Int(0x7FFFFFFF).s),
              tooBig);
    EXPECT_EQ(Eval("collectgarbage() return 'usable'"), "usable");
}

} // namespace
