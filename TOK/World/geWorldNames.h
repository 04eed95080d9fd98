#pragma once
// World and realm names come from files a player may have been given
// (config.ini, a save's savegame.ini, a world's realms.xml) and each becomes
// a folder of the data: only a plain name may reach a path, never one that
// climbs out of the data or names another place.
#include <string>
#include <string_view>

namespace TOK {

// Not empty, no folder separator, not "." or "..", no drive (':') and no
// control character.
bool IsPlainName(std::string_view name);

// "missions/NAME/", the folder of the world of that name.
std::string WorldFolderOf(std::string_view name);

// True for a world folder "missions/NAME/" of a plain name.
bool IsWorldFolder(std::string_view folder);

} // namespace TOK
