/*
 * Tests whether a name may serve as a world folder, and builds or recognises such folder paths.
 */
#include "TOK/World/geWorldNames.h"

#include <algorithm>
#include <cctype>

namespace TOK {

namespace {

constexpr std::string_view kWorldsFolder = "missions/";

bool IsUnsafeCharacter(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

} // namespace

bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && std::none_of(name.begin(), name.end(), IsUnsafeCharacter);
}

// Joins any name unchecked; test it with IsPlainName first.
std::string WorldFolderOf(std::string_view name)
{
    return std::string(kWorldsFolder) + std::string(name) + '/';
}

bool IsWorldFolder(std::string_view folder)
{
    // The data mixes the cases of its folder names.
    const auto sameLetter = [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); };
    // The length test also keeps the comparison inside the folder text.
    if (folder.size() <= kWorldsFolder.size() + 1 || !folder.ends_with('/') ||
        !std::equal(kWorldsFolder.begin(), kWorldsFolder.end(), folder.begin(), sameLetter))
        return false;
    return IsPlainName(folder.substr(kWorldsFolder.size(), folder.size() - kWorldsFolder.size() - 1));
}

} // namespace TOK
