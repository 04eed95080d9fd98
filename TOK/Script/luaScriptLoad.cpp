/*
 * Loads scripts through the global file system and gives them to Lua. LoadScriptFile is the common
 * step: it opens the file, feeds it to lua_load through ReadPiece and leaves one value on top, the
 * compiled chunk or an error message. LuaLoadFile answers that value, LuaDoFile runs the chunk or
 * raises the message, and LuaScriptSearcher first looks for the file along a search path.
 */
#include "TOK/Script/luaScriptLoad.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "BAS/Files/fsGlobal.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaFileError.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

constexpr uint32_t kPieceSize = 32768;
constexpr uint32_t kOpenShared = BAS::FS::omRead | BAS::FS::omShareRead;

// Hands the parser the block in pieces. The parser runs protected, so a
// failure of the file layer is kept here and the parser is told the file
// ended.
struct BlockReader {
    BAS::RCPtr<BAS::IBlock> pBlock;
    uint32_t uPosition = 0;
    // Lua reads a piece until it asks for the next one, so the buffer has to live as long as the
    // reader.
    std::unique_ptr<char[]> pPiece = std::make_unique<char[]>(kPieceSize);
    std::string strError;
};

// A null answer with size 0 tells lua_load that the input has ended. A file of 70000 bytes arrives
// as pieces of 32768, 32768 and 4464 bytes.
const char* ReadPiece(lua_State*, void* pData, size_t* pSize)
{
    auto& reader = *static_cast<BlockReader*>(pData);
    *pSize = 0;
    if (!reader.strError.empty())
        return nullptr;
    try {
        const uint32_t uSize = reader.pBlock->GetSize();
        if (reader.uPosition >= uSize)
            return nullptr;
        const uint32_t uCount = std::min(kPieceSize, uSize - reader.uPosition);
        reader.pBlock->Read(reader.uPosition, reader.pPiece.get(), uCount);
        reader.uPosition += uCount;
        *pSize = uCount;
        return reader.pPiece.get();
    } catch (const BAS::Exception& e) {
        // The exception stops here because it must not unwind through the Lua parser's own frames;
        // LoadScriptFile looks at the text afterwards.
        reader.strError = LuaFileErrorName(e);
    }
    return nullptr;
}

// The leading @ tells Lua that the chunk comes from a file, so its messages show the name as one.
// Only A to Z are lowered: Scripts/Main.lua becomes @scripts/main.lua.
std::string ChunkName(const char* szFileName)
{
    std::string strName = "@";
    for (const char* p = szFileName; *p; ++p)
        strName += (*p >= 'A' && *p <= 'Z') ? char(*p - 'A' + 'a') : *p;
    return strName;
}

// The failure of reading replaces whatever the load left above the name.
int FileError(lua_State* L, int iNameIndex, const std::string& strError)
{
    lua_settop(L, iNameIndex);
    // The + 1 skips the @. The name may leave the stack only after the message has been formatted
    // from it.
    lua_pushfstring(L, "cannot read %s: %s", lua_tostring(L, iNameIndex) + 1, strError.c_str());
    lua_remove(L, iNameIndex);
    return LUA_ERRFILE;
}

} // namespace

int LoadScriptFile(lua_State* L, const char* szFileName)
{
    const std::string strChunkName = ChunkName(szFileName);
    lua_pushlstring(L, strChunkName.data(), strChunkName.size());
    const int iNameIndex = lua_gettop(L);
    BlockReader reader;
    reader.strError = CatchLuaFileError([&] { reader.pBlock = BAS::FSOpen(szFileName, kOpenShared); });
    if (!reader.strError.empty())
        return FileError(L, iNameIndex, reader.strError);
    const int iStatus = lua_load(L, ReadPiece, &reader, strChunkName.c_str());
    // This comes before the status counts: a script cut off by a read failure may still compile,
    // or fail with a misleading syntax error.
    if (!reader.strError.empty())
        return FileError(L, iNameIndex, reader.strError);
    lua_remove(L, iNameIndex);
    return iStatus;
}

// Answers the chunk without running it, or nil and the message.
int LuaLoadFile(lua_State* L)
{
    const char* szFileName = nullptr;
    LuaReadResult args = LuaArgumentReader(L, szFileName);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    if (LoadScriptFile(L, szFileName) == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int LuaDoFile(lua_State* L)
{
    const char* szFileName = nullptr;
    LuaReadResult args = LuaArgumentReader(L, szFileName);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    if (LoadScriptFile(L, szFileName) != 0)
        return lua_error(L);
    const int iBase = lua_gettop(L);
    lua_call(L, 0, LUA_MULTRET);
    // The results replace the chunk from iBase on. With the chunk at 2 and three results the top
    // is 4, and 4 - 2 + 1 gives 3.
    return lua_gettop(L) - iBase + 1;
}

// Answers the loaded chunk, or a text listing the files tried, which require adds to its own
// error. The first file that exists decides: if it fails to load, an error is raised and later
// templates are not tried.
int LuaScriptSearcher(lua_State* L)
{
    const char* szModule = luaL_checkstring(L, 1);
    const std::string strName = luaL_gsub(L, szModule, ".", "/");
    lua_getfield(L, LUA_ENVIRONINDEX, "path");
    const char* szPath = lua_tostring(L, -1);
    if (!lua_isstring(L, -1))
        luaL_error(L, "'package.%s' must be a string", "path");
    std::string strTried;
    std::string strFile;
    for (const char* p = szPath; *p;) {
        while (*p == ';')
            ++p;
        const char* szEnd = std::strchr(p, ';');
        if (!szEnd)
            szEnd = p + std::strlen(p);
        if (szEnd == p)
            break;
        std::string strCandidate(p, szEnd);
        // The search goes on behind the inserted name, so a question mark within the name is not
        // replaced again. For module a.b the template lib/?.lua gives lib/a/b.lua.
        for (size_t uAt = 0; (uAt = strCandidate.find('?', uAt)) != std::string::npos; uAt += strName.size())
            strCandidate.replace(uAt, 1, strName);
        p = szEnd;
        if (BAS::FSExists(strCandidate.c_str())) {
            strFile = std::move(strCandidate);
            break;
        }
        strTried += "\n\tno file '" + strCandidate + "'";
    }
    if (strFile.empty()) {
        lua_pushlstring(L, strTried.data(), strTried.size());
        return 1;
    }
    if (LoadScriptFile(L, strFile.c_str()) != 0)
        luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", szModule, strFile.c_str(),
                   lua_tostring(L, -1));
    return 1;
}
