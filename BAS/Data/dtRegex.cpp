// Regular expressions over PCRE2 in byte mode: patterns and texts are taken
// byte by byte, so any text can be searched, valid UTF-8 or not. An empty
// match is stepped over by one byte, so a search always ends.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "BAS/Data/dtRegex.h"

#include <pcre2.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "BAS/Core/crDebug.h"

namespace BAS {

DebugCategory g_catRegex("Regex");

namespace {

using Submatches = std::vector<Regex::Submatch>;

// One match: index 0 is the whole match, the others are the groups. The submatches are pointers
// into the searched text, so the text must outlive them. An index past the end throws
// std::out_of_range.
class CMatch : public Regex::Match, public CRefCounted {
public:
    explicit CMatch(Submatches submatches) : m_submatches(std::move(submatches)) {}
    uint32_t GetCount() override { return static_cast<uint32_t>(m_submatches.size()); }
    Regex::Submatch GetSubmatch(uint32_t uIndex) override { return m_submatches.at(uIndex); }

private:
    Submatches m_submatches;
};

class CMatchResults : public Regex::MatchResults, public CRefCounted {
public:
    explicit CMatchResults(std::vector<Submatches> matches) : m_matches(std::move(matches)) {}
    uint32_t GetCount() override { return static_cast<uint32_t>(m_matches.size()); }
    // The match gets its own copy of the pointers, so it may outlive the result list, though not
    // the text.
    RCPtr<RegexMatch> GetMatch(uint32_t uIndex) override { return new CMatch(m_matches.at(uIndex)); }

private:
    std::vector<Submatches> m_matches;
};

struct CodeDeleter {
    void operator()(pcre2_code* pCode) const { pcre2_code_free(pCode); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* pData) const { pcre2_match_data_free(pData); }
};

// A compiled pattern. Both Match forms, Find and IsMatch go through Search, which creates its
// match data anew for each call, so no state is left over from one search to the next.
class CPcreRegex : public Regex, public CRefCounted {
public:
    CPcreRegex(const char* szPattern, uint32_t uFlags) : m_strPattern(szPattern)
    {
        uint32_t uOptions = 0;
        if (uFlags & rfIgnoreCase)
            uOptions |= PCRE2_CASELESS;
        if (uFlags & rfMultiLine)
            uOptions |= PCRE2_MULTILINE;
        if (uFlags & rfSingleLine)
            uOptions |= PCRE2_DOTALL;
        if (uFlags & rfExtended)
            uOptions |= PCRE2_EXTENDED;
        int iError;
        PCRE2_SIZE uErrorOffset;
        m_pCode.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(szPattern), PCRE2_ZERO_TERMINATED, uOptions,
                                    &iError, &uErrorOffset, nullptr));
        // Throwing here means that a regex object which exists always has compiled code; no other
        // method tests for it.
        if (!m_pCode)
            BAS_THROW(ExInvalidSyntax);
    }

    RCPtr<MatchResults> Match(const char* szText) override { return Match(szText, szText + std::strlen(szText)); }

    // Takes the text by its bounds, so it needs no terminator and may contain NUL bytes.
    RCPtr<MatchResults> Match(const char* pBegin, const char* pEnd) override
    {
        std::vector<Submatches> matches;
        size_t uLength = static_cast<size_t>(pEnd - pBegin);
        size_t uOffset = 0;
        Submatches submatches;
        // The end itself is a legal start, since an empty match can stand there. "a*" on "baa"
        // finds an empty match at 0, "aa" from 1 to 3 and an empty one at 3; the offset then
        // becomes 4 and the loop ends.
        while (uOffset <= uLength && Search(pBegin, uLength, uOffset, submatches)) {
            // The end and the empty test are taken before the submatches are moved into the list,
            // which leaves the vector unusable until Search fills it again.
            size_t uMatchEnd = static_cast<size_t>(submatches[0].second - pBegin);
            bool bEmpty = submatches[0].first == submatches[0].second;
            matches.push_back(std::move(submatches));
            uOffset = bEmpty ? uMatchEnd + 1 : uMatchEnd;
        }
        return new CMatchResults(std::move(matches));
    }

    const std::string& GetPattern() override { return m_strPattern; }

    Submatch Find(const char* szText) override
    {
        Submatches submatches;
        if (!Search(szText, std::strlen(szText), 0, submatches))
            return {nullptr, nullptr};
        return submatches[0];
    }

    // An empty match has a non-null start, so it counts as a match too.
    bool IsMatch(const char* szText) override { return Find(szText).first != nullptr; }

private:
    // The whole text is passed along with the offset, so '^' and lookbehind see what stands before
    // the starting point. Submatches are changed only on success.
    bool Search(const char* pSubject, size_t uLength, size_t uOffset, Submatches& submatches) const
    {
        std::unique_ptr<pcre2_match_data, MatchDataDeleter> pData(
            pcre2_match_data_create_from_pattern(m_pCode.get(), nullptr));
        int iResult = pcre2_match(m_pCode.get(), reinterpret_cast<PCRE2_SPTR>(pSubject), uLength, uOffset, 0,
                                  pData.get(), nullptr);
        // Negative results are both "no match" and matching errors, and both answer false. Zero
        // would mean too few offset slots, but the match data is sized from the pattern.
        if (iResult <= 0)
            return false;
        uint32_t uGroups = 0;
        pcre2_pattern_info(m_pCode.get(), PCRE2_INFO_CAPTURECOUNT, &uGroups);
        const PCRE2_SIZE* pVector = pcre2_get_ovector_pointer(pData.get());
        submatches.clear();
        // The result is one more than the highest group that took part, so later groups must not
        // be read from it as set. For "(a)|(b)" on "a" it is 2 and group 2 gets a null pair; on
        // "b" it is 3 and group 1 is marked unset. The count is thus the same for every match of a
        // pattern.
        for (uint32_t i = 0; i <= uGroups; ++i) {
            bool bSet = i < static_cast<uint32_t>(iResult) && pVector[2 * i] != PCRE2_UNSET;
            submatches.emplace_back(bSet ? pSubject + pVector[2 * i] : nullptr,
                                    bSet ? pSubject + pVector[2 * i + 1] : nullptr);
        }
        return true;
    }

    std::string m_strPattern;
    std::unique_ptr<pcre2_code, CodeDeleter> m_pCode;
};

} // namespace

RCPtr<Regex> CreateRegex(const char* szPattern, uint32_t uFlags)
{
    return new CPcreRegex(szPattern, uFlags);
}

RCPtr<Regex::MatchResults> MatchRegex(const char* szPattern, const char* szText)
{
    // The pattern is compiled on each call; keep a regex from CreateRegex for repeated use. The
    // results do not refer to the regex, so it may go away here, but they do point into the text.
    return CreateRegex(szPattern, rfIgnoreCase)->Match(szText);
}

std::string GetSubmatchString(const Regex::Submatch& submatch)
{
    // A group that took no part and one that matched nothing both give the empty text; tell them
    // apart by the null pointer.
    if (!submatch.first || submatch.first == submatch.second)
        return "";
    return std::string(submatch.first, submatch.second);
}

int GetSubmatchInt(const Regex::Submatch& submatch)
{
    // The copy provides the terminator that atoi needs, as a submatch usually ends in the middle
    // of the text. An unset group gives 0.
    return std::atoi(GetSubmatchString(submatch).c_str());
}

// The anchors make the pattern cover the whole name: "*.tx?" becomes "^.*\.tx.$".
std::string WildcardToRegex(const std::string& strWildcard)
{
    std::string strRegex = "^";
    for (char c : strWildcard) {
        switch (c) {
        case '*': strRegex += ".*"; break;
        case '?': strRegex += '.'; break;
        case '.': strRegex += "\\."; break;
        default: strRegex += c; break;
        }
    }
    strRegex += '$';
    return strRegex;
}

// There is always one piece more than there are separators, so the empty text gives one empty
// piece. "a,b,,c" split at "," gives "a", "b", "" and "c".
void SplitRegex(std::vector<std::string>& out, RCPtr<Regex> pRegex, const std::string& strText)
{
    out.clear();
    const char* szText = strText.c_str();
    // The start of the piece being collected. It moves only past a real separator, while the
    // search position also steps over empty matches, so the bytes stepped over stay in the piece.
    size_t uPiece = 0;
    size_t uSearch = 0;
    while (uSearch <= strText.size()) {
        Regex::Submatch match = pRegex->Find(szText + uSearch);
        if (!match.first)
            break;
        size_t uBegin = static_cast<size_t>(match.first - szText);
        size_t uEnd = static_cast<size_t>(match.second - szText);
        // An empty match splits nothing; look again one byte on.
        if (uBegin == uEnd) {
            uSearch = uBegin + 1;
            continue;
        }
        out.push_back(strText.substr(uPiece, uBegin - uPiece));
        uPiece = uSearch = uEnd;
    }
    // The rest after the last separator; empty when the text ends with one. The start is never
    // beyond the text's size, so substr does not throw.
    out.push_back(strText.substr(uPiece));
}

// Empty pieces keep their separators: "a", "" and "b" joined with "," give "a,,b". No pieces give
// the empty text.
std::string JoinStrings(const std::vector<std::string>& pieces, const std::string& strSeparator)
{
    std::string strJoined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            strJoined += strSeparator;
        strJoined += pieces[i];
    }
    return strJoined;
}

} // namespace BAS
