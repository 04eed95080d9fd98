#pragma once
// The folders whose changes the folder-change watcher never hands to the
// scripts: the compiled-shader pack's, below the user folder and in the
// working folder, where the shader cache writes it. The working folder may
// itself lie below a watched folder.
#include <string>
#include <vector>

inline const std::vector<std::string>& WatcherIgnoreList()
{
    static const std::vector<std::string> s_ignore{"AppData/ShaderCache", "write/ShaderCache"};
    return s_ignore;
}
