#pragma once
// Name parts of engine paths ('/' between names) and joining a folder and a
// name. The two look-ups answer positions inside the given path.
#include <string>
#include <string_view>

namespace BAS {

// The text after the last '/', the path itself when it has none, null for a
// null or empty path.
const char* GetFileName(const char* szPath);

// The text after the last '.' anywhere in the path (a folder's dot counts),
// null when there is none or the path is empty.
const char* GetExtension(const char* szPath);

// folder + '/' + name; no '/' is added when the folder is empty or already
// ends in '/' or '\'.
std::string AppendPath(std::string_view folder, std::string_view name);

} // namespace BAS
