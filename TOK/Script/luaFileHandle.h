#pragma once
// A script's open file: a userdata with the metatable "TFileHandle" over a
// block of the global file system. The handle keeps no buffer: every read
// and write goes to the block at the handle's position, which is never
// clamped to the size, so a position past either end reads as the end.
#include <cstdint>

#include "BAS/Files/blk.h"

struct lua_State;

inline constexpr const char* kLuaFileHandleMetatable = "TFileHandle";

// Lines are cut from a window of the file read ahead. Nothing else can
// change the file meanwhile: io's handles share it with no other open, and
// the handle's own writes drop the window.
struct LuaFileHandle {
    BAS::IBlock* pBlock; // one reference; null once closed
    uint32_t uPosition;
    bool bText; // "\r\n" also ends a line
    char* pWindow;       // kLuaFileWindowSize bytes once lines are read
    uint32_t uWindowStart;
    uint32_t uWindowLength;
};

inline constexpr uint32_t kLuaFileWindowSize = 65536;

// The open-mode bits of an io mode string; letters are found anywhere in
// it and their bits ORed together.
uint32_t LuaFileOpenMode(const char* szMode);

// Pushes a closed handle with its metatable.
LuaFileHandle* NewLuaFileHandle(lua_State* L);
// Opens the file into a closed handle; "a" in the mode starts at the end,
// "t" sets the text flag. Throws what the file layer throws.
void OpenLuaFileHandle(LuaFileHandle& handle, const char* szPath, const char* szMode);
void CloseLuaFileHandle(LuaFileHandle& handle);

// The handle at the index, or null when the value is no file handle.
LuaFileHandle* ToLuaFileHandle(lua_State* L, int iIndex);
// An open handle, else the argument error "bad file" or "attempt to use a
// closed file" for that index.
LuaFileHandle& CheckOpenLuaFile(lua_State* L, int iIndex);
