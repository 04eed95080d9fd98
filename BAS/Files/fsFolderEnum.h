#pragma once
// Walking whole folder trees of the global file system, and searching them
// with wildcard patterns.
#include <string>
#include <vector>

#include "BAS/Files/fs.h"

namespace BAS {

// Depth first: a folder's entries come before the folder itself, which is
// shown once its own enumerator is used up. The starting folder is never
// shown. A folder that cannot be enumerated throws from the Next that
// reaches it.
RCPtr<FS::IEnum> CreateFolderEnum(const char* szFolder);

// The paths of the entries directly in the folder, or anywhere below it,
// whose names match the wildcard in any case; folders are listed too. In
// the order of the enumeration.
std::vector<std::string> EnumFiles(const char* szFolder, const char* szPattern);
std::vector<std::string> EnumFilesRecursive(const char* szFolder, const char* szPattern);
std::vector<std::string> CollectMatches(RCPtr<FS::IEnum> pEnum, const char* szPattern);

} // namespace BAS
