#pragma once
// The script side of "savegame.rlm": after the session's part, the bytes
// "LUA" and a zero, 4 reserved bytes, then the script table "game" persisted
// with the save permanents. Around it the script hooks run in a fixed
// order: game.OnSave before writing; after reading, once the saved copy is
// taken up, ClearLuaNonPermanent, ApplySavedGameTable, GlobalOnLoad and
// game.OnLoad.
#include <cstdint>

struct lua_State;

namespace BAS {
class IPersistStream;
}

inline constexpr char kScriptPartTag[4] = {'L', 'U', 'A', '\0'};

// The last script-library registration step: the persist-handle functions
// and both permanents tables as globals.
void RegisterPersistenceTables(lua_State* L);

// False, after the error is reported, when the script state cannot be
// written or read: a value without a name in the permanents, a damaged or
// missing script part, a failing stream, an error in ApplySavedGameTable.
// A failed load may leave the script state cleared by ClearLuaNonPermanent.
bool SaveScriptState(lua_State* L, BAS::IPersistStream& stream);
bool LoadScriptState(lua_State* L, BAS::IPersistStream& stream);
// LoadScriptState's two halves. The read leaves the running script state
// as it was and keeps the saved copy in the registry (false after the
// error is reported); the take-up clears the running game and puts the
// copy in its place. DropScriptState lets a copy go untaken. One copy at
// a time.
bool ReadScriptState(lua_State* L, BAS::IPersistStream& stream);
bool TakeScriptState(lua_State* L);
void DropScriptState(lua_State* L);
