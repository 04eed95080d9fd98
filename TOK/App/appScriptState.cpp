#include "TOK/App/appScriptState.h"

#include <cstring>
#include <memory>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appPermanents.h"
#include "TOK/App/appPersistHandles.h"
#include "TOK/Script/luaClassTables.h"
#include "TOK/Script/luaPersist.h"
#include "TOK/Script/luaStackRestore.h"
#include "lauxlib.h"

namespace {

constexpr uint32_t kStreamChunk = 4096;

// The registry key of the saved copy between its read and its take-up.
char s_savedCopyKey = 0;

// Clears the stream global on every way out.
class StreamScope {
public:
    StreamScope(BAS::IPersistStream*& pGlobal, BAS::IPersistStream& stream) : m_pGlobal(pGlobal)
    {
        m_pGlobal = &stream;
    }
    ~StreamScope() { m_pGlobal = nullptr; }
    StreamScope(const StreamScope&) = delete;
    StreamScope& operator=(const StreamScope&) = delete;

private:
    BAS::IPersistStream*& m_pGlobal;
};

// The persistence hands over each field alone; the stream gets them in
// chunks, the same bytes in the same order.
struct StreamWriter {
    BAS::IPersistStream* pStream;
    uint32_t uUsed = 0;
    char buffer[kStreamChunk];

    void Flush()
    {
        if (uUsed != 0) pStream->PersistBytes(buffer, uUsed);
        uUsed = 0;
    }
};

int WriteStream(lua_State*, const void* p, size_t size, void* ud)
{
    auto* pWriter = static_cast<StreamWriter*>(ud);
    if (size > kStreamChunk - pWriter->uUsed) {
        pWriter->Flush();
        if (size >= kStreamChunk) {
            pWriter->pStream->PersistBytes(const_cast<void*>(p), static_cast<uint32_t>(size));
            return 1;
        }
    }
    std::memcpy(pWriter->buffer + pWriter->uUsed, p, size);
    pWriter->uUsed += static_cast<uint32_t>(size);
    return 1;
}

// The script part is the rest of the stream.
std::string ReadScriptPart(BAS::IPersistStream& stream)
{
    constexpr uint32_t kPiece = 1 << 16;
    std::string strBytes;
    for (uint32_t uRead = kPiece; uRead == kPiece;) {
        const size_t uUsed = strBytes.size();
        strBytes.resize(uUsed + kPiece);
        uRead = stream.PersistBytesUpTo(strBytes.data() + uUsed, kPiece);
        strBytes.resize(uUsed + uRead);
    }
    return strBytes;
}

// Stack: permanents, root, the writer as light userdata.
int PersistProtected(lua_State* L)
{
    auto* pWriter = static_cast<StreamWriter*>(lua_touserdata(L, 3));
    lua_settop(L, 2);
    LuaPersist(L, WriteStream, pWriter);
    pWriter->Flush();
    return 0;
}

// Stack: permanents, the bytes as light userdata; answers the root.
int UnpersistProtected(lua_State* L)
{
    void* pBlock = lua_touserdata(L, 2);
    lua_settop(L, 1);
    LuaUnpersist(L, StringBufferReader, pBlock);
    return 1;
}

// Leaves the root or the error on the stack above the permanents.
int Unpersist(lua_State* L, int iPermanents, const std::string& strState)
{
    PersistBlock block{strState.data(), strState.size()};
    lua_settop(L, iPermanents);
    lua_pushcfunction(L, UnpersistProtected);
    lua_pushvalue(L, iPermanents);
    lua_pushlightuserdata(L, &block);
    return lua_pcall(L, 2, 1, 0);
}

void LogScriptError(lua_State* L, const char* szWhat)
{
    const std::string strLine = std::string(szWhat) + ": " + (lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)");
    BAS_LOG_ERROR(BAS::g_catDebug, "%s", strLine.c_str());
    ReportError(strLine.c_str());
}

// Calls the function on top below its arguments; an error is logged and
// otherwise ignored.
void CallHook(lua_State* L, int nArgs, const char* szName)
{
    if (lua_isnil(L, -1 - nArgs)) return;
    if (lua_pcall(L, nArgs, 0, 0) != 0) LogScriptError(L, szName);
}

void CallGameHook(lua_State* L, const char* szName)
{
    LuaStackRestore restore(L);
    PushLuaGameField(L, szName);
    CallHook(L, 0, szName);
}

void CallGlobalHook(lua_State* L, const char* szName)
{
    LuaStackRestore restore(L);
    lua_getglobal(L, szName);
    CallHook(L, 0, szName);
}

void RegisterPermanentsGlobal(lua_State* L, PermanentsDirection direction, const char* szGlobal)
{
    PushNewPermanentsTable(L, direction);
    lua_setglobal(L, szGlobal);
}

// The permanents global with the classes added on top; false when the
// registration never made it.
bool PushPermanents(lua_State* L, PermanentsDirection direction, const char* szGlobal)
{
    lua_getglobal(L, szGlobal);
    if (!lua_istable(L, -1)) {
        BAS_LOG_ERROR(BAS::g_catDebug, "No permanents table %s", szGlobal);
        return false;
    }
    AddClassPermanents(L, direction);
    return true;
}

} // namespace

void RegisterPersistenceTables(lua_State* L)
{
    lua_register(L, "GetCObjectFromPersistHandle", LuaGetCObjectFromPersistHandle);
    lua_register(L, "GetObjectPersistHandle", LuaGetObjectPersistHandle);
    RegisterPermanentsGlobal(L, PermanentsDirection::Save, kPermanentsSaveGlobal);
    RegisterPermanentsGlobal(L, PermanentsDirection::Load, kPermanentsLoadGlobal);
}

bool SaveScriptState(lua_State* L, BAS::IPersistStream& stream)
{
    LuaStackRestore restore(L);
    CallGameHook(L, "OnSave");
    StreamScope scope(g_pSavingStream, stream);
    char head[8] = {};
    std::memcpy(head, kScriptPartTag, sizeof kScriptPartTag);
    stream.PersistBytes(head, sizeof head);
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_pushcfunction(L, PersistProtected);
    if (!PushPermanents(L, PermanentsDirection::Save, kPermanentsSaveGlobal)) return false;
    lua_pushliteral(L, "game");
    lua_rawget(L, LUA_GLOBALSINDEX);
    auto pWriter = std::make_unique<StreamWriter>();
    pWriter->pStream = &stream;
    lua_pushlightuserdata(L, pWriter.get());
    if (lua_pcall(L, 3, 0, 0) != 0) {
        LogScriptError(L, "Saving the script state failed");
        return false;
    }
    return true;
}

bool ReadScriptState(lua_State* L, BAS::IPersistStream& stream)
{
    LuaStackRestore restore(L);
    StreamScope scope(g_pLoadingStream, stream);
    char head[8];
    stream.PersistBytes(head, sizeof head);
    if (std::memcmp(head, kScriptPartTag, sizeof kScriptPartTag) != 0) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Loading the script state failed: no script part");
        return false;
    }
    if (!PushPermanents(L, PermanentsDirection::Load, kPermanentsLoadGlobal)) return false;
    const int iPermanents = lua_gettop(L);
    const std::string strState = ReadScriptPart(stream);
    // Read beside the running game, which stays whole should the read fail.
    // What it left as garbage may make the room: then the read runs out of
    // memory, and after a full collection it runs again.
    int iResult = Unpersist(L, iPermanents, strState);
    if (iResult == LUA_ERRMEM) {
        lua_settop(L, iPermanents);
        lua_gc(L, LUA_GCCOLLECT, 0);
        iResult = Unpersist(L, iPermanents, strState);
    }
    if (iResult != 0) {
        LogScriptError(L, "Loading the script state failed");
        return false;
    }
    // The copy of "game" replaces it key by key.
    if (!lua_istable(L, -1)) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Loading the script state failed: the saved game is no table");
        return false;
    }
    lua_pushlightuserdata(L, &s_savedCopyKey);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return true;
}

void DropScriptState(lua_State* L)
{
    lua_pushlightuserdata(L, &s_savedCopyKey);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool TakeScriptState(lua_State* L)
{
    LuaStackRestore restore(L);
    lua_pushlightuserdata(L, &s_savedCopyKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    DropScriptState(L);
    const int iSaved = lua_gettop(L);
    if (!PushPermanents(L, PermanentsDirection::Load, kPermanentsLoadGlobal)) return false;
    lua_getglobal(L, "ClearLuaNonPermanent");
    lua_insert(L, -2);
    CallHook(L, 1, "ClearLuaNonPermanent");
    lua_getglobal(L, "ApplySavedGameTable");
    lua_pushvalue(L, iSaved);
    if (lua_pcall(L, 1, 0, 0) != 0) {
        LogScriptError(L, "ApplySavedGameTable");
        return false;
    }
    CallGlobalHook(L, "GlobalOnLoad");
    CallGameHook(L, "OnLoad");
    return true;
}

bool LoadScriptState(lua_State* L, BAS::IPersistStream& stream)
{
    return ReadScriptState(L, stream) && TakeScriptState(L);
}
