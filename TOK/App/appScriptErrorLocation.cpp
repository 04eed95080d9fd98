/*
 * Tries two patterns anchored at the start of the text, "(12)" before ":12", and cuts the first
 * match off the text. Without a match the arguments stay as they were.
 */
#include "TOK/App/appScriptErrorLocation.h"

#include "BAS/Data/dtRegex.h"

namespace {

// The lazy name ends at the first ".lua" that the line follows.
const char* const kLocationPatterns[] = {
    R"re(^([\s\w\d\\/]+?\.lua)\((\d+)\))re",
    R"re(^([\s\w\d\\/]+?\.lua):(\d+))re",
};

BAS::RCPtr<BAS::Regex>& LocationRegex(size_t uIndex)
{
    // Both patterns are compiled once, at the first call.
    static BAS::RCPtr<BAS::Regex> s_apRegex[] = {
        BAS::CreateRegex(kLocationPatterns[0], 0),
        BAS::CreateRegex(kLocationPatterns[1], 0),
    };
    return s_apRegex[uIndex];
}

} // namespace

bool ParseScriptErrorLocation(std::string& strText, std::string& strFile, int& iLine)
{
    for (size_t i = 0; i < std::size(kLocationPatterns); ++i) {
        BAS::RCPtr<BAS::Regex::MatchResults> pResults = LocationRegex(i)->Match(strText.c_str());
        if (pResults->GetCount() == 0)
            continue;
        BAS::RCPtr<BAS::RegexMatch> pMatch = pResults->GetMatch(0);
        strFile = BAS::GetSubmatchString(pMatch->GetSubmatch(1));
        iLine = BAS::GetSubmatchInt(pMatch->GetSubmatch(2));
        // The submatches point into strText, so file and line are taken before the erase.
        // "dir/a.lua:12: oops" loses 12 characters and becomes ": oops".
        strText.erase(0, pMatch->GetSubmatch(0).second - strText.c_str());
        return true;
    }
    return false;
}
