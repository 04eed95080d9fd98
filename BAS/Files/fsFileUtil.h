#pragma once
// Whole files by path through the global file system, recursive deletion,
// creation times, and two tests that look at the disk directly.
#include <string>

#include "BAS/Core/crDateTime.h"

namespace BAS {

// The content up to its first zero byte. Failures throw.
bool ReadFileToString(const char* szPath, std::string& strText);
// Creates or empties the file and writes exactly the text.
bool WriteStringToFile(const char* szPath, const std::string& strText);
// Moves a file over another in one host rename; both paths must reach disk
// files, else FS::Exception.
void ReplaceFileByRename(const char* szOldPath, const char* szNewPath);
// Cannot remove entries the disk enumeration hides (names beginning with
// '.'); the folder holding them then fails to go.
void DeleteFolderRecursive(const char* szFolder);
// Leaves the time alone when the path has none (a file in a pack).
void GetPathCreationTime(const char* szPath, DateTime& time);

// Relative to the current folder, whatever is mounted.
bool IsDiskFolder(const char* szPath);
// A disk folder with a ".svn" folder in it.
bool IsSubversionFolder(const char* szPath);

} // namespace BAS
