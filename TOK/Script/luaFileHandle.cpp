#include "TOK/Script/luaFileHandle.h"

#include <cstring>
#include <utility>

#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"
#include "lauxlib.h"
#include "lua.h"

uint32_t LuaFileOpenMode(const char* szMode)
{
    uint32_t uBits = 0;
    if (std::strstr(szMode, "r+"))
        uBits = BAS::FS::omRead | BAS::FS::omWrite;
    else if (std::strchr(szMode, 'r'))
        uBits = BAS::FS::omRead;
    const uint32_t uWrite = BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate;
    if (std::strstr(szMode, "w+"))
        uBits |= BAS::FS::omRead | uWrite;
    else if (std::strchr(szMode, 'w'))
        uBits |= uWrite;
    const uint32_t uAppend = BAS::FS::omWrite | BAS::FS::omCreate;
    if (std::strstr(szMode, "a+"))
        uBits |= BAS::FS::omRead | uAppend;
    else if (std::strchr(szMode, 'a'))
        uBits |= uAppend;
    return uBits;
}

LuaFileHandle* NewLuaFileHandle(lua_State* L)
{
    auto* pHandle = static_cast<LuaFileHandle*>(lua_newuserdata(L, sizeof(LuaFileHandle)));
    *pHandle = {nullptr, 0, false, nullptr, 0, 0};
    luaL_getmetatable(L, kLuaFileHandleMetatable);
    lua_setmetatable(L, -2);
    return pHandle;
}

void OpenLuaFileHandle(LuaFileHandle& handle, const char* szPath, const char* szMode)
{
    uint32_t uMode = LuaFileOpenMode(szMode);
    // The disk creates only new files when asked to create without
    // truncating, so an append to an existing file opens it as it is.
    if ((uMode & BAS::FS::omCreate) && !(uMode & BAS::FS::omTruncate) && BAS::FSExists(szPath))
        uMode &= ~BAS::FS::omCreate;
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::FSOpen(szPath, uMode);
    handle.uPosition = std::strchr(szMode, 'a') ? pBlock->GetSize() : 0;
    handle.bText = std::strchr(szMode, 't') != nullptr;
    handle.pBlock = pBlock.Detach();
}

void CloseLuaFileHandle(LuaFileHandle& handle)
{
    BAS::IBlock* pBlock = std::exchange(handle.pBlock, nullptr);
    handle.uPosition = 0;
    delete[] std::exchange(handle.pWindow, nullptr);
    handle.uWindowLength = 0;
    if (pBlock)
        pBlock->Release();
}

LuaFileHandle* ToLuaFileHandle(lua_State* L, int iIndex)
{
    void* p = lua_touserdata(L, iIndex);
    if (!p || !lua_getmetatable(L, iIndex))
        return nullptr;
    luaL_getmetatable(L, kLuaFileHandleMetatable);
    const bool bHandle = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return bHandle ? static_cast<LuaFileHandle*>(p) : nullptr;
}

LuaFileHandle& CheckOpenLuaFile(lua_State* L, int iIndex)
{
    LuaFileHandle* pHandle = ToLuaFileHandle(L, iIndex);
    if (!pHandle)
        luaL_argerror(L, iIndex, "bad file");
    if (!pHandle->pBlock)
        luaL_argerror(L, iIndex, "attempt to use a closed file");
    return *pHandle;
}
