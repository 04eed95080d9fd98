#pragma once
// Host-path helpers of the log file and the crash files, which work before
// and after the engine's file systems exist.
#include <cstddef>
#include <string>

namespace BAS {

// Paths of the debug settings hold at most this many characters.
inline constexpr size_t kDebugPathCapacity = 1023;

std::string CappedPath(std::string strPath);
std::string WithTrailingSlash(std::string strFolder);
bool HostPathExists(const std::string& strPath);
// Creates the folder and its parents; true when the folder exists afterwards.
bool MakeHostFolders(const std::string& strFolder);
// Replaces the target; false when the copy failed.
bool CopyHostFile(const std::string& strSource, const std::string& strTarget);
// stem + extension, or the first of stem-1, stem-2, ... + extension that
// does not exist yet.
std::string FirstFreeName(const std::string& strStem, const char* szExtension);

} // namespace BAS
