/*
 * Checks the regex wrapper: matching with flags, submatches, searching, wildcard conversion,
 * splitting and joining. A pattern is compiled once by CreateRegex, which throws on bad syntax,
 * and is then run over texts. Submatches are pairs of pointers into the caller's text, so that
 * text must stay alive and unchanged while they are in use.
 */
#include "BAS/Data/dtRegex.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace BAS;

namespace {

std::vector<std::string> AllMatches(const char* szPattern, uint32_t uFlags, const char* szText)
{
    // The regex is a temporary and is gone after this line, while the results are still read
    // below.
    RCPtr<Regex::MatchResults> pResults = CreateRegex(szPattern, uFlags)->Match(szText);
    std::vector<std::string> matches;
    for (uint32_t i = 0; i < pResults->GetCount(); ++i)
        matches.push_back(GetSubmatchString(pResults->GetMatch(i)->GetSubmatch(0)));
    return matches;
}

TEST(Regex, FlagsChangeWhatMatches)
{
    struct Case {
        const char* szPattern;
        uint32_t uFlags;
        const char* szText;
        std::vector<std::string> matches;
    };
    // Without rfMultiLine the anchors see the whole text, so the line break prevents a match. For
    // "x*" on "axxb" there are four matches: empty before a, "xx", empty before b and empty at the
    // end.
    const Case cases[] = {
        {"ab", 0, "AB ab", {"ab"}},
        {"ab", rfIgnoreCase, "AB ab", {"AB", "ab"}},
        {"^\\w+$", 0, "one\ntwo", {}},
        {"^\\w+$", rfMultiLine, "one\ntwo", {"one", "two"}},
        {"a.b", 0, "a\nb", {}},
        {"a.b", rfSingleLine, "a\nb", {"a\nb"}},
        {"a b # comment", rfExtended, "ab a b", {"ab"}},
        {"\\d+", 0, "12 x 345 6", {"12", "345", "6"}},
        {"x*", 0, "axxb", {"", "xx", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllMatches(c.szPattern, c.uFlags, c.szText), c.matches) << c.szPattern;
}

TEST(Regex, SubmatchesPointIntoTheText)
{
    const char* szText = "512.0 mb";
    // The pattern says MB and the text mb, so matching without flags given ignores case.
    RCPtr<Regex::MatchResults> pResults = MatchRegex("^(\\d+)\\.\\d+ MB", szText);
    ASSERT_EQ(pResults->GetCount(), 1u);
    RCPtr<RegexMatch> pMatch = pResults->GetMatch(0);
    ASSERT_EQ(pMatch->GetCount(), 2u);
    // The same address as the text itself, which shows that nothing was copied.
    EXPECT_EQ(pMatch->GetSubmatch(1).first, szText);
    EXPECT_EQ(GetSubmatchInt(pMatch->GetSubmatch(1)), 512);
    // The count of 2 includes the whole match at index 0, so 2 is the first index out of range.
    EXPECT_THROW(pMatch->GetSubmatch(2), std::out_of_range);

    // A group that takes no part answers two nulls.
    pMatch = CreateRegex("(a)|(b)", 0)->Match("b")->GetMatch(0);
    // A group that did not take part still counts, so later groups keep their numbers.
    ASSERT_EQ(pMatch->GetCount(), 3u);
    EXPECT_EQ(pMatch->GetSubmatch(1), (Regex::Submatch{nullptr, nullptr}));
    EXPECT_EQ(GetSubmatchString(pMatch->GetSubmatch(2)), "b");
    EXPECT_EQ(GetSubmatchString(pMatch->GetSubmatch(1)), "");
}

TEST(Regex, FindAndIsMatch)
{
    RCPtr<Regex> pRegex = CreateRegex("(\\w+)\\((\\d+)\\)", 0);
    EXPECT_EQ(pRegex->GetPattern(), "(\\w+)\\((\\d+)\\)");
    const char* szText = "error in file(12): x";
    Regex::Submatch found = pRegex->Find(szText);
    EXPECT_EQ(GetSubmatchString(found), "file(12)");
    EXPECT_TRUE(pRegex->IsMatch(szText));
    EXPECT_FALSE(pRegex->IsMatch("nothing here"));
    // No match is told by two nulls, which an empty match would not give.
    EXPECT_EQ(pRegex->Find("nothing here"), (Regex::Submatch{nullptr, nullptr}));
    std::string strRange = "file(1) file(2)";
    // The end pointer stops after "file(1)", so the second one is out of reach.
    EXPECT_EQ(pRegex->Match(strRange.data(), strRange.data() + 7)->GetCount(), 1u);
}

TEST(Regex, BadPatternsThrowInvalidSyntax)
{
    // The error comes from creating the regex, before any text is matched.
    for (const char* szPattern : {"(a", "a)", "[z-a]", "*x"})
        EXPECT_THROW(CreateRegex(szPattern, 0), Regex::ExInvalidSyntax) << szPattern;
}

TEST(Regex, WildcardsBecomeAnchoredExpressions)
{
    struct Case {
        const char* szWildcard;
        const char* szName;
        bool bMatches;
    };
    // The dot is literal, so "a.parxxml" fails, and the anchors refuse the extra ".bak". A
    // question mark takes exactly one character, and "*.*" needs a dot in the name.
    const Case cases[] = {
        {"*.par.xml", "a.par.xml", true},   {"*.par.xml", "a.parxxml", false},
        {"*.par.xml", "a.par.xml.bak", false}, {"a?c", "abc", true},
        {"a?c", "aXc", true},               {"a?c", "abbc", false},
        {"*.*", "name.ext", true},          {"*.*", "name", false},
        {"*.XML", "x.xml", true},
    };
    for (const Case& c : cases) {
        // Ignoring case comes from the flag given here, not from the converted pattern; the
        // "*.XML" row depends on it.
        RCPtr<Regex> pRegex = CreateRegex(WildcardToRegex(c.szWildcard).c_str(), rfIgnoreCase);
        EXPECT_EQ(pRegex->IsMatch(c.szName), c.bMatches) << c.szWildcard << " " << c.szName;
    }
    EXPECT_EQ(WildcardToRegex("*.par.xml"), "^.*\\.par\\.xml$");
}

TEST(Regex, SplitAndJoin)
{
    struct Case {
        const char* szPattern;
        const char* szText;
        std::vector<std::string> pieces;
    };
    // Empty text gives one empty piece, not zero pieces. Empty matches do not split, so "x*"
    // leaves "ab" whole.
    const Case cases[] = {
        {",", "a,,b", {"a", "", "b"}},
        {",", "", {""}},
        {",", "abc", {"abc"}},
        {",", ",a", {"", "a"}},
        {"\\s*;\\s*", "x ; y;z", {"x", "y", "z"}},
        {"x*", "ab", {"ab"}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards: the call replaces the contents and does not
        // append.
        std::vector<std::string> pieces{"left over"};
        SplitRegex(pieces, CreateRegex(c.szPattern, 0), c.szText);
        EXPECT_EQ(pieces, c.pieces) << c.szPattern << " on " << c.szText;
    }
    // Empty pieces keep their separators, which makes joining the reverse of splitting at a fixed
    // text.
    EXPECT_EQ(JoinStrings({"a", "", "b"}, "-"), "a--b");
    EXPECT_EQ(JoinStrings({}, "-"), "");
    EXPECT_EQ(JoinStrings({"one"}, "-"), "one");
}

} // namespace
