#pragma once
// Finding host names without regard to case, as Windows does. An exact match
// is tried first; otherwise each name of the path is looked up in its folder
// ignoring ASCII case. What a search finds is cached, checked on use, and
// dropped when this process deletes or renames the file.
#include <string>

namespace Platform::NameCase {

enum class Found { Exact, OtherCase, NewName, MissingFolder };

// The stored spelling of the path in strReal. NewName: every folder exists
// and the last name does not, so strReal is where a new entry would go, in
// the case given. MissingFolder: a folder on the way does not exist.
// bExactTried: the caller has just failed to find the path as spelled.
Found Resolve(const char* szPath, std::string& strReal, bool bExactTried = false);

// Forgets what was found at this host path and below it.
void Forget(const std::string& strReal);

} // namespace Platform::NameCase
