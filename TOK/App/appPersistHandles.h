#pragma once
// The persist streams of a save or load in progress, and the two script
// functions that turn game objects into the stream's object numbers and
// back, for script persistence code that refers to engine objects.
struct lua_State;

namespace BAS {
class IPersistStream;
}

// Set only while the script table is written or read back.
extern BAS::IPersistStream* g_pSavingStream;
extern BAS::IPersistStream* g_pLoadingStream;

// GetObjectPersistHandle(object userdata) -> the object's number in the
// writing stream, -2 when it holds none.
int LuaGetObjectPersistHandle(lua_State* L);
// GetCObjectFromPersistHandle(number) -> a "TOK.object" userdata of the
// game object read under that number, its payload null past the ones read.
int LuaGetCObjectFromPersistHandle(lua_State* L);
