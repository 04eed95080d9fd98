#pragma once
// The format version of the save being read or written, which persistent
// classes read during Persist. The game session owns it and installs its
// reader; without one, saves take the newest form these classes know.
#include <cstdint>

namespace TOK {

// Version 2 added the scene's cubemap, version 3 the grass class table.
inline constexpr uint32_t kNewestSaveGameVersion = 3;

using SaveGameVersionReader = uint32_t (*)();

void SetSaveGameVersionReader(SaveGameVersionReader pfnReader);
uint32_t GetSaveGameVersion();

} // namespace TOK
