// Memory streams for the persist writer and reader: a growing buffer in the
// script pool, and one block read in place.
#include "TOK/Script/luaPersist.h"

#include <cstring>

#include "lmem.h"

int BufferWriter(lua_State* L, const void* p, size_t size, void* ud)
{
    PersistBuffer& buffer = *static_cast<PersistBuffer*>(ud);
    if (size > buffer.capacity - buffer.length) {
        // reserve ahead: growing by exactly each field would copy the whole buffer per field
        size_t capacity = buffer.capacity < 256 ? 256 : buffer.capacity;
        while (capacity - buffer.length < size) capacity *= 2;
        buffer.pData = static_cast<char*>(luaM_realloc_(L, buffer.pData, buffer.capacity, capacity));
        buffer.capacity = capacity;
    }
    if (size == 4) // most fields: a copy of known size stays one move
        std::memcpy(buffer.pData + buffer.length, p, 4);
    else
        std::memcpy(buffer.pData + buffer.length, p, size);
    buffer.length += size;
    return 0;
}

void ReleasePersistBuffer(lua_State* L, PersistBuffer& buffer)
{
    luaM_freemem(L, buffer.pData, buffer.capacity);
    buffer = PersistBuffer{};
}

const char* StringBufferReader(lua_State*, void* ud, size_t* size)
{
    PersistBlock& block = *static_cast<PersistBlock*>(ud);
    const char* p = block.pData;
    *size = block.size;
    block.size = 0;
    return p;
}
