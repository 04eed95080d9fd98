// The handle metatable is also the io functions' one upvalue: the current
// input and output live in it under "_input" and "_output", so a closed
// current file stays there and is refused by the handle check.
#include "TOK/Script/luaIoLib.h"

#include <cstring>
#include <string>
#include <vector>

#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaFileError.h"
#include "TOK/Script/luaFileHandle.h"
#include "TOK/Script/luaFileRead.h"
#include "TOK/Script/luaFileWrite.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

// These keys share one table with the handle methods, so they must differ from every name in
// kFileMethods.
constexpr const char* kInputKey = "_input";
constexpr const char* kOutputKey = "_output";

// The error name of a failed open, empty on success.
std::string TryOpen(LuaFileHandle& handle, const char* szPath, const char* szMode)
{
    return CatchLuaFileError([&] { OpenLuaFileHandle(handle, szPath, szMode); });
}

// Pushes the stored current file and checks it at index -1.
LuaFileHandle& CurrentFile(lua_State* L, const char* szKey)
{
    // The file is left on top of the stack. Callers that handle a range of arguments must
    // therefore take lua_gettop first, and IoLines relies on finding the file at -1.
    lua_pushstring(L, szKey);
    lua_rawget(L, lua_upvalueindex(1));
    return CheckOpenLuaFile(L, -1);
}

// Flushes the whole file system, not one handle; callers check a handle first only to refuse a
// closed one.
int FlushAll(lua_State* L)
{
    return PushLuaFileResult(L, nullptr, CatchLuaFileError([] { BAS::FSFlush(); }));
}

int CloseFile(lua_State* L, LuaFileHandle& handle)
{
    CloseLuaFileHandle(handle);
    lua_pushboolean(L, 1);
    return 1;
}

// The iterator behind lines. Upvalue 1 is the handle, not the metatable as in the io functions;
// upvalue 2 tells whether to close at the end.
int NextLine(lua_State* L)
{
    // Checked on each step, because the loop body may close the file between two lines.
    LuaFileHandle* pHandle = ToLuaFileHandle(L, lua_upvalueindex(1));
    if (!pHandle || !pHandle->pBlock)
        return luaL_error(L, "file is already closed");
    if (ReadLuaFileLine(L, *pHandle))
        return 1;
    // Reached only at the end of the file. A loop left early keeps its file open until the script
    // closes it or the handle is collected.
    if (lua_toboolean(L, lua_upvalueindex(2)))
        CloseLuaFileHandle(*pHandle);
    // Returning no value gives the generic for a nil, which ends the loop.
    return 0;
}

int PushLines(lua_State* L, int iHandle, bool bCloseAtEnd)
{
    // The closure holds its own reference to the handle, so the file can't be collected while the
    // iterator lives.
    lua_pushvalue(L, iHandle);
    lua_pushboolean(L, bCloseAtEnd);
    lua_pushcclosure(L, NextLine, 2);
    return 1;
}

// io.input and io.output: a name opens the file, a handle must be open.
int SetCurrentFile(lua_State* L, const char* szKey, const char* szMode)
{
    // Without an argument nothing is set and the current file is only answered.
    if (!lua_isnoneornil(L, 1)) {
        // lua_tostring also converts numbers, so 5 opens a file named "5". Other values, handles
        // included, give null and take the else branch.
        if (const char* szPath = lua_tostring(L, 1)) {
            LuaFileHandle* pHandle = NewLuaFileHandle(L);
            const std::string strError = TryOpen(*pHandle, szPath, szMode);
            if (!strError.empty())
                luaL_argerror(L, 1, lua_pushfstring(L, "%s: %s", szPath, strError.c_str()));
        } else {
            CheckOpenLuaFile(L, 1);
            lua_pushvalue(L, 1);
        }
        lua_pushstring(L, szKey);
        // Puts the key under the handle, the order lua_rawset expects. The file that was current
        // is replaced but not closed.
        lua_insert(L, -2);
        lua_rawset(L, lua_upvalueindex(1));
    }
    // Setting and asking both answer the stored value. It isn't checked here, so a closed current
    // file is still returned.
    lua_pushstring(L, szKey);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

int IoOpen(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    const char* szMode = luaL_optstring(L, 2, "r");
    LuaFileHandle* pHandle = NewLuaFileHandle(L);
    const std::string strError = TryOpen(*pHandle, szPath, szMode);
    // A failed open returns its failure to the script, while io.input, io.output and io.lines
    // raise an argument error.
    return strError.empty() ? 1 : PushLuaFileFailure(L, szPath, strError);
}

int IoClose(lua_State* L)
{
    // Only a missing argument means the current output; an explicit nil goes to the handle check.
    if (lua_isnone(L, 1))
        return CloseFile(L, CurrentFile(L, kOutputKey));
    return CloseFile(L, CheckOpenLuaFile(L, 1));
}

int IoRead(lua_State* L)
{
    // Counted before CurrentFile pushes the file, which would otherwise be taken for a format:
    // with two formats the file sits at index 3 and iLast stays 2.
    const int iLast = lua_gettop(L);
    return ReadLuaFileFormats(L, CurrentFile(L, kInputKey), 1, iLast);
}

int IoWrite(lua_State* L)
{
    const int iLast = lua_gettop(L);
    return WriteLuaFileValues(L, CurrentFile(L, kOutputKey), 1, iLast);
}

int IoLines(lua_State* L)
{
    if (lua_isnoneornil(L, 1)) {
        // Called for the checked file it leaves on the stack. The script may go on using the
        // current input, so the iterator doesn't close it.
        CurrentFile(L, kInputKey);
        return PushLines(L, -1, false);
    }
    const char* szPath = luaL_checkstring(L, 1);
    LuaFileHandle* pHandle = NewLuaFileHandle(L);
    const std::string strError = TryOpen(*pHandle, szPath, "r");
    if (!strError.empty())
        luaL_argerror(L, 1, strError.c_str());
    // The script never receives this handle itself, so the iterator closes it at the end.
    return PushLines(L, -1, true);
}

int IoInput(lua_State* L)
{
    return SetCurrentFile(L, kInputKey, "r");
}

int IoOutput(lua_State* L)
{
    return SetCurrentFile(L, kOutputKey, "w");
}

int IoFlush(lua_State* L)
{
    CurrentFile(L, kOutputKey);
    return FlushAll(L);
}

int IoType(lua_State* L)
{
    const LuaFileHandle* pHandle = ToLuaFileHandle(L, 1);
    if (!pHandle)
        lua_pushnil(L);
    else
        lua_pushstring(L, pHandle->pBlock ? "file" : "closed file");
    return 1;
}

int IoPopen(lua_State* L)
{
    return luaL_error(L, "`popen' not supported");
}

int IoTmpfile(lua_State* L)
{
    return luaL_error(L, "`tmpfile' not supported");
}

// Reads only as many arguments as were passed, so the caller's defaults stand for the rest. An
// explicit nil counts as passed. A call without arguments takes the default branch.
LuaReadResult ReadListArguments(lua_State* L, const char*& szFolder, const char*& szPattern, const char*& szMode)
{
    switch (lua_gettop(L)) {
    case 1:
        return LuaArgumentReader(L, szFolder);
    case 2:
        return LuaArgumentReader(L, szFolder, szPattern);
    default:
        return LuaArgumentReader(L, szFolder, szPattern, szMode);
    }
}

// A folder that cannot be listed lists nothing.
int IoListFiles(lua_State* L)
{
    const char* szFolder = nullptr;
    const char* szPattern = "*";
    const char* szMode = "recursive";
    LuaReadResult args = ReadListArguments(L, szFolder, szPattern, szMode);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    std::vector<std::string> paths;
    try {
        // Any mode other than exactly "recursive" selects EnumFiles.
        paths = std::strcmp(szMode, "recursive") == 0 ? BAS::EnumFilesRecursive(szFolder, szPattern)
                                                       : BAS::EnumFiles(szFolder, szPattern);
    } catch (const BAS::Exception&) {
        paths.clear();
    }
    lua_createtable(L, int(paths.size()), 0);
    for (size_t i = 0; i < paths.size(); ++i) {
        lua_pushlstring(L, paths[i].data(), paths[i].size());
        // Lua arrays start at 1, so paths[0] goes to index 1.
        lua_rawseti(L, -2, int(i + 1));
    }
    return 1;
}

int IoExists(lua_State* L)
{
    lua_pushboolean(L, BAS::FSExists(luaL_checkstring(L, 1)));
    return 1;
}

int IoCreatePath(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    const std::string strError = CatchLuaFileError([&] { BAS::FSCreateDir(szPath); });
    if (!strError.empty())
        luaL_error(L, "Error creating path: %s", strError.c_str());
    return 0;
}

int FileRead(lua_State* L)
{
    return ReadLuaFileFormats(L, CheckOpenLuaFile(L, 1), 2, lua_gettop(L));
}

int FileWrite(lua_State* L)
{
    return WriteLuaFileValues(L, CheckOpenLuaFile(L, 1), 2, lua_gettop(L));
}

int FileLines(lua_State* L)
{
    CheckOpenLuaFile(L, 1);
    return PushLines(L, 1, false);
}

// Positions wrap as unsigned 32-bit numbers and are not checked.
int FileSeek(lua_State* L)
{
    static const char* const kWhence[] = {"set", "cur", "end", nullptr};
    LuaFileHandle& handle = CheckOpenLuaFile(L, 1);
    const int iWhence = luaL_checkoption(L, 2, "cur", kWhence);
    // A negative offset becomes a large unsigned number and the addition wraps back: at position
    // 100, -10 turns into 4294967286 and the sum is 90.
    const auto uOffset = static_cast<uint32_t>(luaL_optinteger(L, 3, 0));
    uint32_t uBase = 0;
    // Asking the block for its size runs inside the catch, so a file error there is returned to
    // the script like a failed open.
    const std::string strError = CatchLuaFileError(
        [&] { uBase = iWhence == 0 ? 0 : iWhence == 1 ? handle.uPosition : handle.pBlock->GetSize(); });
    if (!strError.empty())
        return PushLuaFileFailure(L, nullptr, strError);
    handle.uPosition = uBase + uOffset;
    lua_pushinteger(L, static_cast<lua_Integer>(handle.uPosition));
    return 1;
}

int FileFlush(lua_State* L)
{
    CheckOpenLuaFile(L, 1);
    return FlushAll(L);
}

int FileClose(lua_State* L)
{
    return CloseFile(L, CheckOpenLuaFile(L, 1));
}

int FileCollect(lua_State* L)
{
    // Also runs for handles closed earlier or whose open failed, so CloseLuaFileHandle must accept
    // a handle without a block.
    if (LuaFileHandle* pHandle = ToLuaFileHandle(L, 1))
        CloseLuaFileHandle(*pHandle);
    return 0;
}

int FileToString(lua_State* L)
{
    const LuaFileHandle* pHandle = ToLuaFileHandle(L, 1);
    // luaL_argerror doesn't return, so pHandle is non-null below.
    if (!pHandle)
        luaL_argerror(L, 1, "bad file");
    if (pHandle->pBlock)
        lua_pushfstring(L, "file (%p)", pHandle);
    else
        lua_pushliteral(L, "file (closed)");
    return 1;
}

const luaL_Reg kFileMethods[] = {
    {"read", FileRead},   {"write", FileWrite}, {"lines", FileLines},  {"seek", FileSeek},
    {"flush", FileFlush}, {"close", FileClose}, {"__gc", FileCollect}, {"__tostring", FileToString},
    {nullptr, nullptr},
};

const luaL_Reg kIoFunctions[] = {
    {"open", IoOpen},         {"close", IoClose},       {"read", IoRead},           {"write", IoWrite},
    {"lines", IoLines},       {"input", IoInput},       {"output", IoOutput},       {"flush", IoFlush},
    {"type", IoType},         {"popen", IoPopen},       {"tmpfile", IoTmpfile},     {"listfiles", IoListFiles},
    {"exists", IoExists},     {"createpath", IoCreatePath}, {nullptr, nullptr},
};

} // namespace

void RegisterLuaIoLib(lua_State* L)
{
    luaL_newmetatable(L, kLuaFileHandleMetatable);
    lua_pushvalue(L, -1);
    // The metatable is its own __index, so file:read finds its method in the table that also holds
    // __gc and __tostring.
    lua_setfield(L, -2, "__index");
    luaL_register(L, nullptr, kFileMethods);
    // luaI_openlib takes this copy as the upvalue shared by the io functions, which is where
    // CurrentFile and SetCurrentFile look. The original stays on the stack beneath the "io" table.
    lua_pushvalue(L, -1);
    luaI_openlib(L, "io", kIoFunctions, 1);
}
