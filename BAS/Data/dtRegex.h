#pragma once
// Perl-syntax regular expressions with their matches. An expression is
// immutable once built; matches are copies that point into the searched
// text, which the caller keeps alive while it uses them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Core/crException.h"
#include "BAS/Core/crRefCount.h"

namespace BAS {

class Regex : public virtual IRefCounted {
public:
    class ExInvalidSyntax : public Exception {};
    // Begin and end in the searched text; both null for a group that took
    // no part in the match.
    using Submatch = std::pair<const char*, const char*>;
    class Match;
    class MatchResults;

    // Every match in text order; matches never overlap.
    virtual RCPtr<MatchResults> Match(const char* szText) = 0;
    virtual RCPtr<MatchResults> Match(const char* pBegin, const char* pEnd) = 0;
    virtual const std::string& GetPattern() = 0;
    // The first match, or two nulls.
    virtual Submatch Find(const char* szText) = 0;
    virtual bool IsMatch(const char* szText) = 0;
};

// One match: entry 0 is the whole match, then the groups in the order of
// their opening parentheses.
class Regex::Match : public virtual IRefCounted {
public:
    virtual uint32_t GetCount() = 0;
    // Throws std::out_of_range for an index not below GetCount.
    virtual Submatch GetSubmatch(uint32_t uIndex) = 0;
};

class Regex::MatchResults : public virtual IRefCounted {
public:
    virtual uint32_t GetCount() = 0;
    // A new copy of the stored match; std::out_of_range past the end.
    virtual RCPtr<class Regex::Match> GetMatch(uint32_t uIndex) = 0;
};

using RegexMatch = class Regex::Match;

// Flag bits of CreateRegex; others are ignored.
inline constexpr uint32_t rfIgnoreCase = 0x1;
inline constexpr uint32_t rfMultiLine = 0x2; // ^ and $ at line breaks
inline constexpr uint32_t rfSingleLine = 0x4; // . matches a line break
inline constexpr uint32_t rfExtended = 0x8;   // blanks in the pattern ignored

// Throws Regex::ExInvalidSyntax for a pattern that does not compile.
RCPtr<Regex> CreateRegex(const char* szPattern, uint32_t uFlags);
// All matches of a pattern, ignoring case.
RCPtr<Regex::MatchResults> MatchRegex(const char* szPattern, const char* szText);
std::string GetSubmatchString(const Regex::Submatch& submatch);
// As atoi.
int GetSubmatchInt(const Regex::Submatch& submatch);
// '*' any run, '?' one character, '.' a literal dot, anchored at both ends;
// every other character keeps its meaning in the expression.
std::string WildcardToRegex(const std::string& strWildcard);
// The pieces between matches; a text without a match is one piece.
void SplitRegex(std::vector<std::string>& out, RCPtr<Regex> pRegex, const std::string& strText);
std::string JoinStrings(const std::vector<std::string>& pieces, const std::string& strSeparator);

} // namespace BAS
