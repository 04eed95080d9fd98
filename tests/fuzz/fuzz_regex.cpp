// Patterns come from scripts and data files: compiling, matching, the
// wildcard conversion and the split helpers take any bytes. Every match
// lies inside the searched text, matches come in order without overlapping,
// and the split pieces never hold more than the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Data/dtRegex.h"

namespace {

bool Inside(const BAS::Regex::Submatch& sub, const std::string& strText)
{
    if (sub.first == nullptr)
        return sub.second == nullptr;
    const char* pBegin = strText.c_str();
    return sub.first >= pBegin && sub.first <= sub.second && sub.second <= pBegin + strText.size();
}

void Exercise(const BAS::RCPtr<BAS::Regex>& pRegex, const std::string& strText)
{
    if (!Inside(pRegex->Find(strText.c_str()), strText))
        __builtin_trap();
    pRegex->IsMatch(strText.c_str());
    BAS::RCPtr<BAS::Regex::MatchResults> pResults = pRegex->Match(strText.c_str(), strText.c_str() + strText.size());
    const char* pFrom = strText.c_str();
    for (uint32_t u = 0; u < pResults->GetCount(); ++u) {
        BAS::RCPtr<BAS::RegexMatch> pMatch = pResults->GetMatch(u);
        for (uint32_t uSub = 0; uSub < pMatch->GetCount(); ++uSub)
            if (!Inside(pMatch->GetSubmatch(uSub), strText))
                __builtin_trap();
        const BAS::Regex::Submatch whole = pMatch->GetSubmatch(0);
        if (whole.first < pFrom)
            __builtin_trap(); // matches come in text order and never overlap
        pFrom = whole.second;
    }
    std::vector<std::string> pieces;
    BAS::SplitRegex(pieces, pRegex, strText);
    if (pieces.empty())
        __builtin_trap();
    size_t uPieceBytes = 0;
    for (const std::string& strPiece : pieces)
        uPieceBytes += strPiece.size();
    if (uPieceBytes > strText.size())
        __builtin_trap();
    BAS::JoinStrings(pieces, ",");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > 2048)
        return 0;
    // First byte: the flags; then the pattern up to a zero byte, then the text.
    const uint32_t uFlags = pData[0];
    const std::string strRest(reinterpret_cast<const char*>(pData) + 1, uSize - 1);
    const size_t uZero = strRest.find('\0');
    const std::string strPattern = strRest.substr(0, uZero);
    const std::string strText = uZero == std::string::npos ? std::string() : strRest.substr(uZero + 1);
    for (const std::string& strExpression : {strPattern, BAS::WildcardToRegex(strPattern)}) {
        try {
            Exercise(BAS::CreateRegex(strExpression.c_str(), uFlags), strText);
        } catch (const BAS::Regex::ExInvalidSyntax&) {
        }
    }
    return 0;
}
