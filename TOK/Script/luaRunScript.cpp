#include "TOK/Script/luaRunScript.h"

#include <cstring>
#include <memory>

#include "BAS/Core/crString.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Core/memAlloc.h"
#include "TOK/App/appConsoleQueue.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

// Makes the named global table the environment of the chunk on top. A name
// that is no table replaces the chunk by an error message.
int SetChunkEnvironment(lua_State* L, const char* szEnvironment)
{
    lua_pushstring(L, szEnvironment);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) {
        lua_setfenv(L, -2);
        return 0;
    }
    lua_pop(L, 2);
    lua_pushstring(L, BAS::FormatString("script environment '%s' is no table", szEnvironment).c_str());
    return LUA_ERRRUN;
}

// The error value on top as text to the console; a value that is neither
// string nor number gives an empty text.
void ReportTopError(lua_State* L)
{
    int iType = lua_type(L, -1);
    ReportError(iType == LUA_TSTRING || iType == LUA_TNUMBER ? lua_tostring(L, -1) : "");
}

// Compiles and runs the bytes; on an error reports the message, which is
// left on top.
bool RunChunk(lua_State* L, const char* pBytes, size_t uSize, const char* szName, const char* szEnvironment,
              int iResults)
{
    int iStatus = luaL_loadbuffer(L, pBytes, uSize, szName);
    if (iStatus == 0 && szEnvironment)
        iStatus = SetChunkEnvironment(L, szEnvironment);
    if (iStatus == 0)
        iStatus = lua_pcall(L, 0, iResults, 0);
    if (iStatus == 0)
        return true;
    ReportTopError(L);
    return false;
}

struct GlobalFree {
    void operator()(char* p) const { BAS::GlobalAllocator().Free(p); }
};

} // namespace

bool LuaDoString(lua_State* L, const char* szScript, const char* szEnvironment)
{
    if (RunChunk(L, szScript, std::strlen(szScript), szScript, szEnvironment, 0))
        return true;
    lua_pop(L, 1);
    return false;
}

bool LuaDoFile(lua_State* L, const char* szFile, const char* szEnvironment, bool bPopError)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(BAS::ToLower(szFile).c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
    uint32_t uSize = pFile->GetSize();
    // On the heap: the simulation thread's stack is small.
    std::unique_ptr<char, GlobalFree> pBytes(
        uSize < UINT32_MAX ? static_cast<char*>(BAS::GlobalAllocator().Alloc(uSize + 1)) : nullptr);
    bool bDone;
    if (pBytes) {
        pFile->Read(0, pBytes.get(), uSize);
        pBytes.get()[uSize] = '\0';
        bDone = RunChunk(L, pBytes.get(), uSize, szFile, szEnvironment, LUA_MULTRET);
    } else {
        lua_pushstring(L, BAS::FormatString("not enough memory to read %s", szFile).c_str());
        ReportTopError(L);
        bDone = false;
    }
    if (!bDone && bPopError)
        lua_pop(L, 1);
    return bDone;
}
