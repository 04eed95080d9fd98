#pragma once
// What the path functions and the folder listing share: reading a host
// entry's facts, and finding an existing entry in any case.
#include <string>

#include "Platform/Files/Files.h"

namespace Platform::Detail {

// The facts of an existing host path as spelled; false with errno.
bool StatExact(const std::string& strPath, FileInfo& info);

// The stored spelling of an existing entry; false with errno ENOENT when the
// last name is missing and ENOTDIR when a folder on the way is.
bool FindExisting(const char* szPath, std::string& strReal, bool bExactTried = false);

} // namespace Platform::Detail
