/*
 * Turns source text with C-style directives into one flat text for the effect parser. Preprocess
 * runs a Preprocessor over the main file, which takes it line by line: plain lines have their
 * macros expanded, directives change the macros or the stack of #if groups, and an include runs
 * the same steps on the included file. Macros and groups are shared by the whole run, so a macro
 * defined in an include holds after it. Line counts are kept and markers written around includes,
 * so later errors can name the original file and line. The first error is thrown, and Preprocess
 * turns it into a message and an empty output.
 */
#include "Platform/D3DX/EffectPreprocessor.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <algorithm>

#include "Platform/D3DX/EffectText.h"

namespace Platform::D3DX {
namespace {

// Holds a copy of the file name, because the string naming an included file is destroyed while the
// error travels up.
struct ExError {
    std::string strFile;
    uint32_t uLine;
    std::string strText;
};

// One #if group: whether the text around it is live, whether a branch was
// taken already, and whether this branch is live.
struct Conditional {
    bool bOuterLive;
    bool bTaken;
    // Implies bOuterLive, so looking at the innermost group is enough to know whether text is
    // live.
    bool bLive;
    bool bSeenElse;
};

// Integer expressions of #if and #elif after defined() and the macros are
// replaced; names left over count as 0, as C's preprocessor has it.
class ExpressionParser {
public:
    explicit ExpressionParser(std::string_view text) : m_text(text) {}

    // False on a malformed expression; strWhy says why.
    bool Evaluate(int64_t& iValue, std::string& strWhy)
    {
        try {
            // The operators' precedences start at 1, so a minimum of 0 accepts them all.
            iValue = Binary(0);
            SkipBlanks();
            // Something left over, as in "1 2", makes the expression malformed.
            if (m_uPos != m_text.size()) throw std::string("unexpected '" + std::string(1, m_text[m_uPos]) + "' in #if");
            return true;
        } catch (const std::string& why) {
            strWhy = why;
            return false;
        }
    }

private:
    struct Operator {
        std::string_view text;
        int iPrecedence;
    };

    void SkipBlanks()
    {
        while (m_uPos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_uPos]))) ++m_uPos;
    }

    bool Take(std::string_view token)
    {
        SkipBlanks();
        if (m_text.substr(m_uPos, token.size()) != token) return false;
        m_uPos += token.size();
        return true;
    }

    // The binary operator at the cursor, longest first; precedence 0 when none.
    Operator Peek()
    {
        // Two-character operators come before their first characters; otherwise "<=" would be read
        // as "<" and leave a stray "=". The precedences follow C's order, from || as the loosest
        // to * / % as the tightest.
        static const Operator operators[] = {{"||", 1}, {"&&", 2}, {"==", 6}, {"!=", 6}, {"<=", 7}, {">=", 7},
                                             {"<<", 8}, {">>", 8}, {"|", 3},  {"^", 4},  {"&", 5},  {"<", 7},
                                             {">", 7},  {"+", 9},  {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10}};
        SkipBlanks();
        for (const Operator& op : operators)
            if (m_text.substr(m_uPos, op.text.size()) == op.text) return op;
        return {{}, 0};
    }

    // Reads an operand, then takes operators that bind tighter than the minimum. In 8 - 3 - 2 the
    // right side is read with minimum 9, stops at the second minus and yields 3; the loop goes on
    // with 5 - 2 and gives 3, so equal operators group to the left.
    int64_t Binary(int iMinPrecedence)
    {
        int64_t iLeft = Unary();
        for (;;) {
            const Operator op = Peek();
            if (op.iPrecedence == 0 || op.iPrecedence <= iMinPrecedence) return iLeft;
            m_uPos += op.text.size();
            const int64_t iRight = Binary(op.iPrecedence);
            iLeft = Apply(op.text, iLeft, iRight);
        }
    }

    static int64_t Apply(std::string_view op, int64_t a, int64_t b)
    {
        // Shifts to the left, sums, differences and products are done unsigned, where overflow
        // wraps; signed overflow would be undefined.
        const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
        if (op == "||") return a || b;
        if (op == "&&") return a && b;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&") return a & b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        // Shifting by 64 or more is undefined, so the count is masked: 1 << 65 gives 2.
        if (op == "<<") return static_cast<int64_t>(ua << (ub & 63));
        if (op == ">>") return a >> (ub & 63);
        if (op == "+") return static_cast<int64_t>(ua + ub);
        if (op == "-") return static_cast<int64_t>(ua - ub);
        if (op == "*") return static_cast<int64_t>(ua * ub);
        // Just / and % get this far; the other operators have returned.
        if (b == 0) throw std::string("division by zero in #if");
        // The one quotient that overflows wraps as the others do.
        if (a == INT64_MIN && b == -1) return op == "/" ? a : 0;
        return op == "/" ? a / b : a % b;
    }

    // Prefix operators apply to the operand directly after them, so !A == B compares the result of
    // !A with B.
    int64_t Unary()
    {
        if (Take("!")) return !Unary();
        if (Take("~")) return ~Unary();
        if (Take("-")) return static_cast<int64_t>(0 - static_cast<uint64_t>(Unary()));
        if (Take("+")) return Unary();
        if (Take("(")) {
            // The minimum starts again at 0, so loose operators are allowed inside the
            // parentheses.
            const int64_t iValue = Binary(0);
            if (!Take(")")) throw std::string("missing ')' in #if");
            return iValue;
        }
        SkipBlanks();
        if (m_uPos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_uPos]))) return Number();
        if (m_uPos < m_text.size() && IsNameStart(m_text[m_uPos])) {
            while (m_uPos < m_text.size() && IsNameChar(m_text[m_uPos])) ++m_uPos;
            return 0;
        }
        throw std::string(m_uPos < m_text.size() ? "unexpected '" + std::string(1, m_text[m_uPos]) + "' in #if"
                                                 : "#if expression ends early");
    }

    // Reads decimal or 0x digits and then a run of u and l suffixes in either case.
    int64_t Number()
    {
        const size_t uStart = m_uPos;
        int iBase = 10;
        if (m_text.substr(m_uPos, 2) == "0x" || m_text.substr(m_uPos, 2) == "0X") {
            iBase = 16;
            m_uPos += 2;
        }
        uint64_t uValue = 0;
        bool bDigits = false;
        while (m_uPos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_uPos]))) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[m_uPos])));
            const int iDigit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10;
            // In a decimal number the letters a to f end the digits, and the check after the
            // suffixes then refuses 12ab.
            if (iDigit >= iBase) break;
            // Large values wrap modulo 2 to the 64th: 0xFFFFFFFFFFFFFFFF comes back as -1.
            uValue = uValue * static_cast<uint64_t>(iBase) + static_cast<uint64_t>(iDigit);
            bDigits = true;
            ++m_uPos;
        }
        while (m_uPos < m_text.size() && (m_text[m_uPos] == 'u' || m_text[m_uPos] == 'U' || m_text[m_uPos] == 'l' ||
                                          m_text[m_uPos] == 'L'))
            ++m_uPos;
        // Refuses 0x without digits as well as numbers that run into a name. The message includes
        // the character that stopped the reading, if there is one.
        if (!bDigits || (m_uPos < m_text.size() && IsNameChar(m_text[m_uPos])))
            throw std::string("bad number '" + std::string(m_text.substr(uStart, m_uPos - uStart + 1)) + "' in #if");
        return static_cast<int64_t>(uValue);
    }

    std::string_view m_text;
    size_t m_uPos = 0;
};

class Preprocessor {
public:
    Preprocessor(const std::vector<Define>& defines, ID3DXInclude* pInclude, std::string& strOut)
        : m_pInclude(pInclude), m_out(strOut)
    {
        // Of two defines with the same name the later one counts.
        for (const Define& define : defines) m_macros[define.strName] = define.strValue;
    }

    // Calls itself through Line and Include for nested files. The conditionals open on entry
    // belong to the including file, and the count must be the same again at the end.
    void File(std::string_view source, const std::string& strFile, int iDepth)
    {
        const std::string text = StripComments(source);
        const size_t uOuterConditionals = m_conditionals.size();
        m_out += LineMarker(1, strFile);
        uint32_t uLine = 0;
        // The test includes the size itself, so the text after the last newline counts as a line
        // even when empty, and an empty file still gives one line.
        for (size_t uPos = 0; uPos <= text.size();) {
            size_t uEnd = text.find('\n', uPos);
            if (uEnd == std::string::npos) uEnd = text.size();
            ++uLine;
            Line(std::string_view(text).substr(uPos, uEnd - uPos), strFile, uLine, iDepth);
            uPos = uEnd + 1;
        }
        if (m_conditionals.size() != uOuterConditionals) throw ExError{strFile, uLine, "#if without #endif"};
    }

private:
    bool Live() const { return m_conditionals.empty() || m_conditionals.back().bLive; }

    // Writes one line for a line read, empty for directives and skipped text, so that line numbers
    // hold without further markers. An include writes a marker instead.
    void Line(std::string_view line, const std::string& strFile, uint32_t uLine, int iDepth)
    {
        // Expand reports errors without being told the place, so it is kept here. It is set again
        // for each line because an include leaves the pointer at its own name, which is gone
        // afterwards.
        m_pFile = &strFile;
        m_uLine = uLine;
        const size_t uHash = line.find_first_not_of(" \t\r");
        if (uHash == std::string_view::npos || line[uHash] != '#') {
            std::vector<std::string> active;
            if (Live()) m_out += Expand(line, active);
            m_out += '\n';
            return;
        }
        std::string_view rest = line.substr(uHash + 1);
        const std::string directive = TakeName(rest);
        rest = Trim(rest);
        // The code below goes on as if a failed check did not return, so this has to throw.
        auto fail = [&](std::string strText) { throw ExError{strFile, uLine, std::move(strText)}; };
        if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
            const bool bOuter = Live();
            bool bValue = false;
            // In skipped text the condition is not evaluated, so a malformed one is no error
            // there. The group is still pushed, to pair with its #endif.
            if (bOuter) bValue = directive == "if" ? Condition(rest, fail) : Defined(rest, fail) == (directive == "ifdef");
            m_conditionals.push_back({bOuter, bValue, bValue, false});
        } else if (directive == "elif") {
            if (m_conditionals.empty()) fail("#elif without #if");
            Conditional& c = m_conditionals.back();
            if (c.bSeenElse) fail("#elif after #else");
            // The condition is evaluated only while no earlier branch was taken. For #if 0, #elif
            // 1, #elif 1, #else the first #elif goes live and sets bTaken, and the two branches
            // after it stay dead.
            c.bLive = c.bOuterLive && !c.bTaken && Condition(rest, fail);
            c.bTaken = c.bTaken || c.bLive;
        } else if (directive == "else") {
            if (m_conditionals.empty()) fail("#else without #if");
            Conditional& c = m_conditionals.back();
            if (c.bSeenElse) fail("#else after #else");
            c.bSeenElse = true;
            c.bLive = c.bOuterLive && !c.bTaken;
            c.bTaken = true;
        } else if (directive == "endif") {
            if (m_conditionals.empty()) fail("#endif without #if");
            m_conditionals.pop_back();
        } else if (!Live()) {
            // Anything else in a skipped group is text nobody reads.
        } else if (directive == "define") {
            const std::string name = TakeName(rest);
            if (name.empty()) fail("#define needs a name");
            // The rest is not trimmed yet: a parenthesis touching the name makes a function-like
            // macro, while one after a blank belongs to the value.
            if (!rest.empty() && rest.front() == '(') fail("function-like macros are not supported");
            // The value is stored unexpanded, so macros in it are looked up where it is used and
            // may be defined later. A second #define replaces the first.
            m_macros[name] = std::string(Trim(rest));
        } else if (directive == "undef") {
            const std::string name = TakeName(rest);
            if (name.empty()) fail("#undef needs a name");
            m_macros.erase(name);
        } else if (directive == "include") {
            Include(rest, strFile, uLine, iDepth, fail);
            // No newline is added here, since Include has ended with a marker for the next line.
            return;
        } else {
            fail("unknown directive '#" + directive + "'");
        }
        m_out += '\n';
    }

    template <class Fail>
    void Include(std::string_view rest, const std::string& strFile, uint32_t uLine, int iDepth, Fail fail)
    {
        // The opening character decides the closing one; 0 stands for neither and leads to the
        // error below.
        const char close = rest.empty() ? 0 : rest.front() == '<' ? '>' : rest.front() == '"' ? '"' : 0;
        const size_t uClose = close ? rest.find(close, 1) : std::string_view::npos;
        if (uClose == std::string_view::npos || uClose == 1) fail("#include needs a file name in quotes");
        const std::string name(rest.substr(1, uClose - 1));
        // Checked before the file is opened, which also stops a file that includes itself.
        if (iDepth + 1 > kMaxIncludeDepth) fail("includes nest deeper than " + std::to_string(kMaxIncludeDepth));
        const void* pData = nullptr;
        uint32_t uBytes = 0;
        if (!m_pInclude ||
            FAILED(m_pInclude->Open(close == '>' ? D3DXINC_SYSTEM : D3DXINC_LOCAL, name.c_str(), nullptr, &pData, &uBytes)))
            fail("cannot open include file '" + name + "'");
        // Gives the data back on return and also when an error is thrown inside the included file.
        struct Closer {
            ID3DXInclude* pInclude;
            const void* pData;
            ~Closer() { pInclude->Close(pData); }
        } closer{m_pInclude, pData};
        File(std::string_view(static_cast<const char*>(pData), uBytes), name, iDepth + 1);
        m_out += LineMarker(uLine + 1, strFile);
    }

    template <class Fail>
    bool Defined(std::string_view rest, Fail fail)
    {
        const std::string name = TakeName(rest);
        if (name.empty() || !Trim(rest).empty()) fail("#ifdef needs one name");
        return m_macros.count(name) != 0;
    }

    // Answers defined first, then expands macros, then evaluates. Were macros expanded first,
    // defined(A) with A set to 1 would turn into defined(1).
    template <class Fail>
    bool Condition(std::string_view expression, Fail fail)
    {
        // defined X and defined(X) are answered before macros expand.
        std::string replaced;
        for (size_t uPos = 0; uPos < expression.size();) {
            if (!IsNameStart(expression[uPos])) {
                replaced += expression[uPos++];
                continue;
            }
            size_t uEnd = uPos;
            while (uEnd < expression.size() && IsNameChar(expression[uEnd])) ++uEnd;
            const std::string_view word = expression.substr(uPos, uEnd - uPos);
            if (word != "defined") {
                replaced += word;
                uPos = uEnd;
                continue;
            }
            std::string_view rest = expression.substr(uEnd);
            // What was used up is the difference in length. The expression arrives trimmed at its
            // end, so Trim shortens the front alone. In "defined(A) && B" the rest shrinks from 8
            // to 5 characters, and the cursor moves from 7 to 10, just past the parenthesis.
            const size_t uBefore = rest.size();
            rest = Trim(rest);
            const bool bParen = !rest.empty() && rest.front() == '(';
            if (bParen) rest = Trim(rest.substr(1));
            const std::string name = TakeName(rest);
            if (name.empty()) fail("defined needs a name");
            if (bParen) {
                rest = Trim(rest);
                if (rest.empty() || rest.front() != ')') fail("missing ')' after defined");
                rest = rest.substr(1);
            }
            // The blanks keep the digit from joining a neighbouring name or number.
            replaced += m_macros.count(name) ? " 1 " : " 0 ";
            uPos = uEnd + (uBefore - rest.size());
        }
        std::vector<std::string> active;
        const std::string expanded = Expand(replaced, active);
        int64_t iValue = 0;
        std::string strWhy;
        if (!ExpressionParser(expanded).Evaluate(iValue, strWhy)) fail(strWhy);
        return iValue != 0;
    }

    // Replaces the names of macros, outside strings; a macro is not expanded
    // again inside its own expansion.
    std::string Expand(std::string_view text, std::vector<std::string>& active)
    {
        if (m_macros.empty()) return std::string(text);
        std::string out;
        for (size_t uPos = 0; uPos < text.size();) {
            const char c = text[uPos];
            // Copied as it stands, quotes included; without a closing quote the rest of the text
            // is taken as the string.
            if (c == '"') {
                const size_t uEnd = text.find('"', uPos + 1);
                const size_t uStop = uEnd == std::string_view::npos ? text.size() : uEnd + 1;
                out += text.substr(uPos, uStop - uPos);
                uPos = uStop;
            } else if (IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
                size_t uEnd = uPos;
                while (uEnd < text.size() && IsNameChar(text[uEnd])) ++uEnd;
                const std::string word(text.substr(uPos, uEnd - uPos));
                const bool bActive = std::find(active.begin(), active.end(), word) != active.end();
                // A word starting with a digit is copied whole, so the letters in 0xA or 1e5 are
                // not mistaken for macro names.
                auto it = IsNameStart(c) && !bActive ? m_macros.find(word) : m_macros.end();
                if (it == m_macros.end()) {
                    out += word;
                } else {
                    active.push_back(word);
                    // With A defined as B and B as A, the text A expands to B and then to A, which
                    // is active by now and stays. The name is taken off the list afterwards, so a
                    // second A on the line expands again.
                    out += Expand(it->second, active);
                    active.pop_back();
                    // Macros that double at every level would otherwise fill the memory.
                    if (m_out.size() + out.size() > kMaxPreprocessedSize)
                        throw ExError{*m_pFile, m_uLine, "the text grows beyond " +
                                                             std::to_string(kMaxPreprocessedSize) + " bytes"};
                }
                uPos = uEnd;
            } else {
                out += c;
                ++uPos;
            }
        }
        return out;
    }

    ID3DXInclude* m_pInclude;
    std::string& m_out;
    // Borrowed from the File call in progress and valid while one of its lines is handled.
    const std::string* m_pFile = nullptr;
    uint32_t m_uLine = 0;
    std::map<std::string, std::string> m_macros;
    std::vector<Conditional> m_conditionals;
};

} // namespace

// Clears the output first and again on failure, so no partial text is handed out. Messages are
// appended to those the caller has.
bool Preprocess(std::string_view source, const std::string& strFile, const std::vector<Define>& defines,
                ID3DXInclude* pInclude, std::string& strOut, std::string& strMessages)
{
    strOut.clear();
    try {
        Preprocessor(defines, pInclude, strOut).File(source, strFile, 0);
        return true;
    } catch (const ExError& error) {
        strMessages += Message(error.strFile, error.uLine, error.strText);
        strOut.clear();
        return false;
    }
}

// The list ends at an entry with a null Name, and a null list gives no defines. A null Definition
// becomes an empty value, because a std::string cannot be made from a null pointer.
std::vector<Define> DefinesOf(const D3DXMACRO* pDefines)
{
    std::vector<Define> defines;
    for (; pDefines && pDefines->Name; ++pDefines)
        defines.push_back({pDefines->Name, pDefines->Definition ? pDefines->Definition : ""});
    return defines;
}

} // namespace Platform::D3DX
