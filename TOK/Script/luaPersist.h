#pragma once
// Script-state persistence: any graph of script values as one byte stream and
// back. Values the stream cannot carry (engine functions, engine tables) go
// by the keys of a permanents table.
#include <cstddef>

#include "lua.h"

// Writes the value at stack index 2, with the permanents table (value -> key)
// at index 1 and nothing above; leaves the stack as it was. Failures are
// script errors, so call it protected.
void LuaPersist(lua_State* L, lua_Writer writer, void* ud);

// Reads one value with the permanents table (key -> value) at index 1 and
// nothing above; leaves the value at index 2. Any damaged stream is a script
// error, after which the state stays usable.
void LuaUnpersist(lua_State* L, lua_Reader reader, void* ud);

// BufferWriter's growing buffer, allocated through the script allocator; the
// owner releases it with ReleasePersistBuffer.
struct PersistBuffer {
    char* pData = nullptr;
    size_t length = 0;
    size_t capacity = 0;
};
int BufferWriter(lua_State* L, const void* p, size_t size, void* ud);
void ReleasePersistBuffer(lua_State* L, PersistBuffer& buffer);

// StringBufferReader hands out the whole block at once, then the end.
struct PersistBlock {
    const char* pData;
    size_t size;
};
const char* StringBufferReader(lua_State* L, void* ud, size_t* size);

// Opens the script library "pluto" (persist, unpersist, getparams).
int luaopen_pluto(lua_State* L);
