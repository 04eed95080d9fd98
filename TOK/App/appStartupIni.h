#pragma once
// The merged configuration g_Config, rebuilt from the ini files of the
// global file system, each later one winning key by key:
// "config.ini" < "AppData/options.ini" < "developer.ini" < "user.ini" < the
// file of the first "-ini=" argument. A [System] Developer of "user.ini"
// that is present and not true leaves "developer.ini" out.
#include <string>

void LoadStartupIni();

// "yes", "1" or "true" in any letter case; a missing value is false.
bool IsIniTrue(const char* szValue);
// The file named by the first argument that begins with "-ini=" (any case),
// ".ini" appended unless it ends so; empty when there is no such argument.
std::string StartupIniArgument();
