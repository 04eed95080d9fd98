#pragma once
// Text operations on engine paths; nothing here touches a file system.
#include <string>

namespace BAS {

// At the last '/': the folder before it and the name after it. Without '/'
// the folder is empty.
void SplitPath(const std::string& strPath, std::string& strFolder, std::string& strName);
// Cuts after the last separator ('/' or '\'), which stays; a trailing
// separator is dropped first. False when no separator is left to cut at.
bool RemoveLastPathComponent(std::string& strPath);
// Takes out doubled slashes, /./ and /../ in one pass. A /. or /.. at the
// very end, and a leading ./ or ../, stay.
void CollapsePath(std::string& strPath);

} // namespace BAS
