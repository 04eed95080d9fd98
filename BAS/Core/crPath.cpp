/*
 * Finds name parts by searching back for the last separator and returns pointers into the caller's
 * string; only the join allocates.
 */
#include "BAS/Core/crPath.h"

#include <cstring>

namespace BAS {

const char* GetFileName(const char* szPath)
{
    if (!szPath || !*szPath)
        return nullptr;
    const char* pSlash = std::strrchr(szPath, '/');
    // A path ending in '/' gives an empty string, not null.
    return pSlash ? pSlash + 1 : szPath;
}

const char* GetExtension(const char* szPath)
{
    if (!szPath)
        return nullptr;
    const char* pDot = std::strrchr(szPath, '.');
    return pDot ? pDot + 1 : nullptr;
}

std::string AppendPath(std::string_view folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        path += '/';
    path += name;
    return path;
}

} // namespace BAS
