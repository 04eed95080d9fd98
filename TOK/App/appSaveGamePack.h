#pragma once
// The save file: an "LZIS" page-compressed block (a plain block pool is read
// too) holding a block pool with one pack, mounted as "AppData/Save" while
// open, so the engine writes and reads a save's entries under fixed names.
//
// A new save is written whole beside its path, under the path + ".tmp" (no
// "*.sav" search finds it), and only a complete, flushed file replaces the
// old one, in one rename: a failed or killed save leaves the old file as it
// was.
#include <string>

#include "BAS/Files/blk.h"

struct lua_State;

inline constexpr const char* kSaveMount = "AppData/Save";
inline constexpr const char* kSaveTempSuffix = ".tmp";
// A smaller file cannot be a save.
inline constexpr uint32_t kMinSaveFileSize = 1025;

// The file block of the mounted save; null when none is mounted.
extern BAS::RCPtr<BAS::IBlock> g_SaveFileBlock;

// Unmounts a previous save, then opens the save file and mounts its pack.
// Creating makes a new, empty pack in the temporary file instead, to be
// finished by CommitSaveGamePack or DiscardSaveGamePack. False, with nothing
// mounted, when the file is missing, too small or damaged.
bool OpenSaveGamePack(const char* szPath, bool bCreate);
// Unmounts and releases the save; a save being created is discarded.
bool UnmountSaveGamePack();
// Writes the created pack out, replaces the save file by it and mounts the
// new file for reading. False, with the temporary file deleted and the old
// save untouched, when that fails or no save is being created.
bool CommitSaveGamePack();
// Drops the save being created and deletes its temporary file.
void DiscardSaveGamePack();

// Deletes the temporary files of saves that never finished ("*.sav.tmp",
// "*.save.tmp") from the folder, which ends in '/'; start-up calls it.
void RemoveStaleSaveTemporaries(const char* szFolder);

// Script functions: OpenAndMountSaveFile(path) -> boolean, and
// UnmountSaveFile().
int LuaOpenAndMountSaveFile(lua_State* L);
int LuaUnmountSaveFile(lua_State* L);
