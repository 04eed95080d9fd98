// Code that no compiler of ours made, loaded as a binary chunk and as a
// persisted closure: each piece is refused by the code check or raises a
// script error when it runs; neither way reaches outside the state.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/TOK/Script/PlutoState.h"
#include "tests/lua/api/chunk_writer.h"

#include "lopcodes.h"

namespace {

// B = 1 returns B - 1 = 0 values. Both builders append this word, so a case lists only the
// instructions it is about.
constexpr uint32_t kReturn = CREATE_ABC(OP_RETURN, 0, 1, 0);
// The tests compare a case's outcome with this pointer, not with its text, so a case has to name
// the constant instead of spelling the words again.
constexpr const char* kRefused = "bad code";

// The signed offset is stored with MAXARG_sBx added, and counts from the instruction after the
// jump: -1 leads back to the jump itself, 0 to the next instruction, 1 past one.
uint32_t Jump(OpCode op, int a, int offset) { return CREATE_ABx(op, a, offset + MAXARG_sBx); }

// A main function: its code, registers, number constants, and at most one
// nested function (given by its upvalue count) for CLOSURE.
struct Crafted {
    std::vector<uint32_t> code;
    int maxstack = 4;
    std::vector<int32_t> numbers;
    // -1 means no nested function at all; 0 still makes one, with no upvalues.
    int nestedUpvalues = -1;
    bool vararg = true;

    // Like the other setters, this changes the object and returns it, so a case can chain them
    // onto Code(...); the result is copied into the case before the temporary ends.
    Crafted& Registers(int n)
    {
        maxstack = n;
        return *this;
    }
    Crafted& Numbers(std::vector<int32_t> n)
    {
        numbers = std::move(n);
        return *this;
    }
    Crafted& Nested(int upvalues)
    {
        nestedUpvalues = upvalues;
        return *this;
    }
    Crafted& Fixed()
    {
        vararg = false;
        return *this;
    }
};

Crafted Code(std::vector<uint32_t> code)
{
    Crafted c;
    c.code = std::move(code);
    return c;
}

// Writes the case as a binary chunk. AsPersisted must describe the same function, since both tests
// expect the same outcome from a case.
std::string AsChunk(const Crafted& c)
{
    using namespace ChunkWriter;
    Func f;
    // Lua shows a name that starts with = without that sign, which gives the "crafted" in the
    // expected errors.
    f.source = "=crafted";
    f.code = c.code;
    f.code.push_back(kReturn);
    f.lineinfo.assign(f.code.size(), 1);
    f.maxstack = c.maxstack;
    f.vararg = c.vararg ? 2 : 0;
    // The count is kept apart from the constants' bytes, so it has to match the number of entries
    // the loop appends.
    f.constantCount = int32_t(c.numbers.size());
    for (int32_t n : c.numbers) f.constants += numberConstant(n);
    if (c.nestedUpvalues >= 0) {
        Func inner;
        inner.source = "";
        inner.nups = c.nestedUpvalues;
        f.nested.push_back(inner);
    }
    return chunk(f);
}

// Writes the closure record and then its function body field by field: constants, nested
// functions, code, the four bytes, name and line numbers. The order is the format, so a field
// moved or left out shifts everything after it.
std::string AsPersisted(const Crafted& c)
{
    Bytes b;
    // Numbers the records in the order they are written: the main body is 1, two constants would
    // be 2 and 3, and a nested body after them 4.
    int32_t ref = 1;
    b.Record(0, 6).Byte(0).Record(ref++, 9).Int(int32_t(c.numbers.size()));
    for (int32_t n : c.numbers) b.Record(ref++, 3).Int(n);
    if (c.nestedUpvalues >= 0) {
        // The nested body follows the order of the main one: no constants, nothing nested, and one
        // instruction, the return.
        b.Int(1).Record(ref++, 9).Int(0).Int(0).Int(1).Int(int32_t(kReturn));
        b.Byte(uint8_t(c.nestedUpvalues)).Byte(0).Byte(0).Byte(2);
    } else {
        b.Int(0);
    }
    // One more than the case's own words, for the return written after them; the line numbers
    // below use the same count, which is why their loop runs up to and including code.size().
    b.Int(int32_t(c.code.size() + 1));
    for (uint32_t word : c.code) b.Int(int32_t(word));
    b.Int(int32_t(kReturn));
    b.Byte(0).Byte(0).Byte(c.vararg ? 2 : 0).Byte(uint8_t(c.maxstack));
    b.Nil().Text("=crafted").Int(int32_t(c.code.size() + 1));
    for (size_t i = 0; i <= c.code.size(); i++) b.Int(1);
    return b.Int(0).Int(0).s;
}

struct LoadedCodeCase {
    const char* name;
    Crafted code;
    const char* outcome; // kRefused, or the error of its run
};

// GoogleTest finds this overload and shows a failing case by its name; without it the report would
// print the struct's raw bytes.
void PrintTo(const LoadedCodeCase& c, std::ostream* os) { *os << c.name; }

// Registers that a case does not load are nil when it runs. ForLoopLimitNoNumber loads 1 into
// registers 0 and 2 but not 1, so index and step pass and the limit is reported. In
// ForPrepOntoTheLastReturn the jump is word 3 with offset 0, so it lands on word 4, the appended
// return, where no loop end stands. A SETLIST whose C is 0 takes the next word as its batch
// number, so 600 in JumpIntoTheBatchWord is data that no jump may enter.
const LoadedCodeCase kCases[] = {
    // the numeric for's end, reached without its start
    {"ForLoopIndexNoNumber", Code({CREATE_ABC(OP_LOADBOOL, 0, 1, 0), Jump(OP_FORLOOP, 0, -1)}),
     "crafted:1: 'for' initial value must be a number"},
    {"ForLoopLimitNoNumber",
     Code({CREATE_ABx(OP_LOADK, 0, 0), CREATE_ABx(OP_LOADK, 2, 0), Jump(OP_FORLOOP, 0, -1)}).Numbers({1}),
     "crafted:1: 'for' limit must be a number"},
    {"ForLoopStepNoNumber",
     Code({CREATE_ABx(OP_LOADK, 0, 0), CREATE_ABx(OP_LOADK, 1, 0), Jump(OP_FORLOOP, 0, -1)}).Numbers({1}),
     "crafted:1: 'for' step must be a number"},
    // an empty loop whose start goes past the code instead of past its end
    {"ForPrepOntoTheLastReturn",
     Code({CREATE_ABx(OP_LOADK, 0, 0), CREATE_ABx(OP_LOADK, 1, 1), CREATE_ABx(OP_LOADK, 2, 2), Jump(OP_FORPREP, 0, 0)})
         .Numbers({INT32_MIN, 0, 1}),
     kRefused},
    {"ForPrepOntoAnotherLoop", Code({Jump(OP_FORPREP, 0, 0), Jump(OP_FORLOOP, 1, -1)}).Registers(5), kRefused},
    // the generic for's call is copied three slots above its registers
    {"GenericLoopCallAboveTheFrame", Code({CREATE_ABC(OP_TFORLOOP, 0, 0, 1), Jump(OP_JMP, 0, -2)}), kRefused},
    {"SetListOnANonTable", Code({CREATE_ABC(OP_LOADBOOL, 0, 1, 0), CREATE_ABC(OP_SETLIST, 0, 1, 1)}),
     "crafted:1: attempt to index a boolean value"},
    {"SetListBeyondTheIndexRange",
     Code({CREATE_ABC(OP_NEWTABLE, 0, 0, 0), CREATE_ABC(OP_SETLIST, 0, 1, 0), 0xFFFFFFFFu}),
     "crafted:1: table overflow"},
    {"ClosureWordNotAnUpvalue", Code({CREATE_ABx(OP_CLOSURE, 0, 0), CREATE_ABx(OP_LOADK, 0, 0)}).Numbers({1}).Nested(1),
     kRefused},
    {"ClosureWordBeyondTheFrame", Code({CREATE_ABx(OP_CLOSURE, 0, 0), CREATE_ABC(OP_MOVE, 0, 200, 0)}).Nested(1),
     kRefused},
    {"ClosureWordBeyondTheUpvalues", Code({CREATE_ABx(OP_CLOSURE, 0, 0), CREATE_ABC(OP_GETUPVAL, 0, 5, 0)}).Nested(1),
     kRefused},
    {"VarargInAFixedFunction", Code({CREATE_ABC(OP_VARARG, 0, 2, 0)}).Fixed(), kRefused},
    {"OpenVarargNotTaken", Code({CREATE_ABC(OP_VARARG, 0, 0, 0), CREATE_ABC(OP_MOVE, 0, 1, 0)}), kRefused},
    {"OpenCallWithoutAProducer", Code({CREATE_ABC(OP_CALL, 0, 0, 1)}), kRefused},
    {"OpenTailCallWithoutAProducer", Code({CREATE_ABC(OP_TAILCALL, 0, 0, 0), CREATE_ABC(OP_RETURN, 0, 0, 0)}),
     kRefused},
    {"OpenSetListWithoutAProducer", Code({CREATE_ABC(OP_NEWTABLE, 0, 0, 0), CREATE_ABC(OP_SETLIST, 0, 0, 1)}),
     kRefused},
    {"OpenValuesBelowTheCall", Code({CREATE_ABC(OP_VARARG, 0, 0, 0), CREATE_ABC(OP_CALL, 0, 0, 1)}), kRefused},
    {"OpenReturnReachedByAJump",
     Code({Jump(OP_JMP, 0, 1), CREATE_ABC(OP_VARARG, 0, 0, 0), CREATE_ABC(OP_RETURN, 0, 0, 0)}), kRefused},
    {"SkipOverTheOpenProducer",
     Code({CREATE_ABC(OP_LOADBOOL, 0, 0, 1), CREATE_ABC(OP_VARARG, 1, 0, 0), CREATE_ABC(OP_CALL, 0, 0, 1)}), kRefused},
    {"LoadNilBackwards", Code({CREATE_ABC(OP_LOADNIL, 1, 0, 0)}), kRefused},
    {"ConcatOfOneValue", Code({CREATE_ABC(OP_CONCAT, 0, 1, 1)}), kRefused},
    {"GlobalNamedByANumber", Code({CREATE_ABx(OP_GETGLOBAL, 0, 0)}).Numbers({1}), kRefused},
    {"UpvalueBeyondTheClosure", Code({CREATE_ABC(OP_GETUPVAL, 0, 0, 0)}), kRefused},
    {"JumpIntoTheBatchWord", Code({Jump(OP_JMP, 0, 1), CREATE_ABC(OP_SETLIST, 0, 1, 0), 600}), kRefused},
    {"JumpIntoTheUpvalueWords",
     Code({Jump(OP_JMP, 0, 1), CREATE_ABx(OP_CLOSURE, 0, 0), CREATE_ABC(OP_MOVE, 0, 0, 0)}).Nested(1), kRefused},
    {"TestWithoutItsJump", Code({CREATE_ABC(OP_EQ, 0, 0, 0), CREATE_ABC(OP_MOVE, 0, 0, 0)}), kRefused},
};

class LoadedCodeTest : public PlutoTest, public ::testing::WithParamInterface<LoadedCodeCase> {
protected:
    // load sets f, or leaves it nil with the reason in e; answers "ran" or the first error
    std::string LoadAndRun(const std::string& load, const std::string& bytes)
    {
        // The bytes arrive as the chunk's "...", which the load text reads. pcall turns an error
        // of the run into the answer. Code that was accepted and ran without error answers "ran",
        // which no case expects.
        return Eval(load + " if not f then return e end local ran, err = pcall(f) return ran and 'ran' or err", bytes);
    }
};

TEST_P(LoadedCodeTest, RefusedOrRaisedAsABinaryChunk)
{
    EXPECT_EQ(LoadAndRun("local f, e = loadstring(..., '=crafted')", AsChunk(GetParam().code)),
              GetParam().outcome == kRefused ? "crafted: bad code in precompiled chunk" : GetParam().outcome);
}

TEST_P(LoadedCodeTest, RefusedOrRaisedAsAPersistedClosure)
{
    // When unpersist fails, pcall leaves the error in f, so it is copied to e before f is cleared;
    // otherwise LoadAndRun would try to call the message.
    EXPECT_EQ(LoadAndRun("local ok, f = pcall(pluto.unpersist, {}, ...) local e = f if not ok then f = nil end",
                         AsPersisted(GetParam().code)),
              GetParam().outcome == kRefused ? "bad persisted data (bad code)" : GetParam().outcome);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Code, LoadedCodeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CompiledCodeTest : public PlutoTest {};

// Whatever the compiler makes from the script corpus and the sample game
// passes the check both ways; the corpus runs it from the text elsewhere.
TEST_F(CompiledCodeTest, EveryScriptLoadsAsAChunkAndAsAPersistedClosure)
{
    // Each step answers with its own error, and only a failure to compile the text carries the
    // "text: " prefix. The functions are loaded but never called, so the scripts need nothing from
    // the game.
    const char* const kLoadBothWays = "local f, e = loadfile(...) if not f then return 'text: ' .. e end "
                                      "local g, e = loadstring(string.dump(f), '=dumped') if not g then return e end "
                                      "local ok, s = pcall(pluto.persist, {}, f) if not ok then return s end "
                                      "local ok, h = pcall(pluto.unpersist, {}, s) return ok and 'loaded' or h";
    int loaded = 0;
    // Relative paths, so the test depends on its working directory; the iterator throws when a
    // folder does not exist.
    for (const char* folder : {"../lua", "../../bench/lua", "../../data"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".lua") continue;
            const std::string outcome = Eval(kLoadBothWays, entry.path().string());
            // rfind with position 0 matches only at the start, so an error with "text: " further
            // in is still reported.
            if (outcome.rfind("text: ", 0) == 0) continue; // a fixture of a syntax error
            EXPECT_EQ(outcome, "loaded") << entry.path();
            loaded++;
        }
    }
    // If the folders held no usable script, the loop would check nothing and pass.
    EXPECT_GT(loaded, 50);
}

} // namespace
