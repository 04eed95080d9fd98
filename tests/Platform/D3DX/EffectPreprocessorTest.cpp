// The preprocessor: conditionals, defines and includes, each output line
// where its source line stood, and errors with file and line.
#include <gtest/gtest.h>

#include "Platform/D3DX/EffectPreprocessor.h"
#include "tests/Platform/D3DX/MemoryInclude.h"

using Platform::D3DX::Define;
using Platform::D3DX::Preprocess;

namespace {

// The output's lines that are neither markers nor empty, joined by "|".
std::string Lines(const std::string& strOut)
{
    std::string strLines;
    size_t uPos = 0;
    while (uPos < strOut.size()) {
        // A last line without a newline runs to the end of the text; uPos then lies past the size
        // and ends the loop.
        size_t uEnd = strOut.find('\n', uPos);
        if (uEnd == std::string::npos) uEnd = strOut.size();
        std::string line = strOut.substr(uPos, uEnd - uPos);
        uPos = uEnd + 1;
        // rfind from position 0 tests for a prefix only. Blank lines must go before the trimming
        // below, which needs a character that is not a space.
        if (line.find_first_not_of(' ') == std::string::npos || line.rfind("#line ", 0) == 0) continue;
        line = line.substr(line.find_first_not_of(' '));
        // Only the outer spaces go, and those inside stay: "  a  b " gives "a  b". Spacing within
        // a line is therefore part of what a case expects.
        strLines += (strLines.empty() ? "" : "|") + line.substr(0, line.find_last_not_of(' ') + 1);
    }
    return strLines;
}

// One row of the table. Nothing says whether it should succeed: the text in szExpected decides,
// since a failure yields the message and a success the joined lines.
struct Case {
    const char* szName;
    const char* szSource;
    std::vector<Define> defines;
    const char* szExpected; // the lines, or the message when it fails
};

const Case kCases[] = {
    {"plain text passes", "a b\nc", {}, "a b|c"},
    {"comments go", "a // x\n/* y\n z */ b", {}, "a|b"},
    {"defines expand, not in strings", "#define X 4\nX \"X\" XY", {}, "4 \"X\" XY"},
    {"the define list comes first", "V", {{"V", "7"}}, "7"},
    {"undef removes", "#define X 1\n#undef X\nX", {}, "X"},
    {"nested expansion, no self loop", "#define A B\n#define B A\nA", {}, "A"},
    {"ifdef and else", "#ifdef D\nyes\n#else\nno\n#endif", {{"D", "1"}}, "yes"},
    {"ifndef", "#ifndef D\nyes\n#endif", {}, "yes"},
    {"if arithmetic", "#if (2 + 3) * 4 == 20 && !(1 > 2)\nyes\n#endif", {}, "yes"},
    {"elif chain takes the first true", "#if 0\na\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif", {}, "b"},
    {"defined in both forms", "#if defined(A) && defined B\nyes\n#endif", {{"A", ""}, {"B", ""}}, "yes"},
    {"unknown names are 0", "#if FOO\na\n#else\nb\n#endif", {}, "b"},
    {"macros in conditions", "#if LEVEL >= 2\nhigh\n#endif", {{"LEVEL", "3"}}, "high"},
    {"hex and shifts", "#if (0x10 >> 2) == 4 && (1 << 3) == 8\nyes\n#endif", {}, "yes"},
    {"skipped groups ignore their directives", "#if 0\n#bogus\n#include \"none\"\n#endif\nok", {}, "ok"},
    {"nested groups", "#if 1\n#if 0\na\n#else\nb\n#endif\n#endif", {}, "b"},
    {"include", "#include \"a.fh\"\nafter", {}, "from a|after"},
    {"unknown directive", "x\n#pragma once", {}, "main.fx(2): error: unknown directive '#pragma'\n"},
    {"function-like macro", "#define F(x) x", {}, "main.fx(1): error: function-like macros are not supported\n"},
    {"missing endif", "#if 1\nx", {}, "main.fx(2): error: #if without #endif\n"},
    {"stray endif", "#endif", {}, "main.fx(1): error: #endif without #if\n"},
    {"else twice", "#if 1\n#else\n#else\n#endif", {}, "main.fx(3): error: #else after #else\n"},
    {"division by zero", "#if 1 / 0\n#endif", {}, "main.fx(1): error: division by zero in #if\n"},
    {"bad expression", "#if 1 +\n#endif", {}, "main.fx(1): error: #if expression ends early\n"},
    {"missing include", "\n#include \"none.fh\"", {}, "main.fx(2): error: cannot open include file 'none.fh'\n"},
    {"error inside an include names it", "#include \"bad.fh\"", {}, "bad.fh(2): error: #endif without #if\n"},
    {"doubling macros are bounded",
     "#define A0 x x\n#define A1 A0 A0\n#define A2 A1 A1\n#define A3 A2 A2\n#define A4 A3 A3\n#define A5 A4 A4\n"
     "#define A6 A5 A5\n#define A7 A6 A6\n#define A8 A7 A7\n#define A9 A8 A8\n#define B0 A9 A9\n#define B1 B0 B0\n"
     "#define B2 B1 B1\n#define B3 B2 B2\n#define B4 B3 B3\n#define B5 B4 B4\n#define B6 B5 B5\n#define B7 B6 B6\n"
     "#define B8 B7 B7\n#define B9 B8 B8\n#define C0 B9 B9\n#define C1 C0 C0\n#define C2 C1 C1\n#define C3 C2 C2\nC3",
     {},
     "main.fx(25): error: the text grows beyond 1048576 bytes\n"},
    {"self include is bounded", "#include \"self.fh\"", {}, "self.fh(1): error: includes nest deeper than 32\n"},
};

class EffectPreprocessorCase : public ::testing::TestWithParam<Case> {};

TEST_P(EffectPreprocessorCase, GivesTheLinesOrTheMessage)
{
    const Case& c = GetParam();
    // Every case gets the same three files: a plain one, one whose second line is a stray #endif,
    // and one that includes itself.
    MemoryInclude include({{"a.fh", "from a"}, {"bad.fh", "ok\n#endif"}, {"self.fh", "#include \"self.fh\""}});
    std::string strOut, strMessages;
    const bool bOk = Preprocess(c.szSource, "main.fx", c.defines, &include, strOut, strMessages);
    // On success strMessages is not looked at, and on failure strOut is not.
    EXPECT_EQ(bOk ? Lines(strOut) : strMessages, c.szExpected);
    // Checked after failures too: an error deep in nested includes, such as the self include at
    // its limit, must still close each file on the way out.
    EXPECT_EQ(include.m_iOpen, 0) << "every open include is closed";
}

INSTANTIATE_TEST_SUITE_P(Table, EffectPreprocessorCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names
                             // and needs them unique, so "if arithmetic" becomes "if_arithmetic".
                             // Two cases whose names differ only in punctuation would collide.
                             std::string name = info.param.szName;
                             // The cast matters because isalnum is undefined for a negative char.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(EffectPreprocessor, KeepsLinesAndMarksEachChangeOfFile)
{
    MemoryInclude include(std::map<std::string, std::string>{{"inc.fh", "i1\ni2"}});
    std::string strOut, strMessages;
    ASSERT_TRUE(Preprocess("m1\n#include \"inc.fh\"\nm3", "main.fx", {}, &include, strOut, strMessages));
    EXPECT_EQ(strOut, "#line 1 \"main.fx\"\nm1\n#line 1 \"inc.fh\"\ni1\ni2\n#line 3 \"main.fx\"\nm3\n");
}

} // namespace
