#pragma once
// Stands in for the shell's special folders, the user name and the module
// file name: the XDG folders of the user, the password database and
// /proc/self/exe. Paths use '/' and carry no trailing separator.
#include <string>

namespace Platform::Shell {

// $XDG_DATA_HOME, else ~/.local/share.
std::string GetDataFolder();
// $XDG_CONFIG_HOME, else ~/.config.
std::string GetConfigFolder();
// The documents and pictures folders from user-dirs.dirs, else ~/Documents
// and ~/Pictures.
std::string GetDocumentsFolder();
std::string GetPicturesFolder();
// Empty when none is known.
std::string GetUserName();
// The running executable's full path; empty when it cannot be read.
std::string GetExecutablePath();

} // namespace Platform::Shell
