#pragma once
// After a crash: the log takes a ".crash" name and is copied into the crash
// folder, in a subfolder named after the function that faulted.
#include <string>

namespace BAS {

// folder + '/' + user name + '-' + base + extension, or the first free name
// with "-1", "-2", ... before the extension.
std::string CrashFileName(const std::string& strFolder, const std::string& strBase, const char* szExtension);

// Renames the closed log file and copies it; answers the copy's path, empty
// when nothing was copied.
std::string StoreCrashFiles();

// Every character a file name cannot hold on Windows becomes '_', so crash
// folders read alike on every platform.
std::string CrashFolderName(const std::string& strFunction);

} // namespace BAS
