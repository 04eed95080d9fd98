#include "TOK/Script/luaFileError.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <typeindex>

#include "BAS/Files/fsException.h"
#include "lua.h"

namespace {

struct ErrorName {
    std::type_index type;
    const char* szName;
};

// Scripts compare these names, so they are spelled out rather than taken
// from the compiler's type names.
const ErrorName kFileErrorNames[] = {
    {typeid(BAS::FS::Exception), "Exception"},
    {typeid(BAS::FS::ExNotFound), "ExNotFound"},
    {typeid(BAS::FS::ExFileNotFound), "ExFileNotFound"},
    {typeid(BAS::FS::ExPathNotFound), "ExPathNotFound"},
    {typeid(BAS::FS::ExVolumeNotFound), "ExVolumeNotFound"},
    {typeid(BAS::FS::ExAccessDenied), "ExAccessDenied"},
    {typeid(BAS::FS::ExSharingViolation), "ExSharingViolation"},
    {typeid(BAS::FS::ExDiskFull), "ExDiskFull"},
    {typeid(BAS::FS::ExWriteProtect), "ExWriteProtect"},
    {typeid(BAS::FS::ExNotReady), "ExNotReady"},
    {typeid(BAS::FS::ExNoMoreFiles), "ExNoMoreFiles"},
    {typeid(BAS::FS::ExTooManyOpenFiles), "ExTooManyOpenFiles"},
    {typeid(BAS::FS::ExNoUnicodeTranslation), "ExNoUnicodeTranslation"},
};

} // namespace

std::string LuaFileErrorName(const BAS::Exception& e)
{
    const std::type_index type(typeid(e));
    for (const ErrorName& entry : kFileErrorNames)
        if (entry.type == type)
            return entry.szName;
    return "struct " + BAS::TypeName(typeid(e));
}

int PushLuaFileFailure(lua_State* L, const char* szFileName, const std::string& strErrorName)
{
    const int iError = errno;
    lua_pushnil(L);
    if (szFileName)
        lua_pushfstring(L, "%s: %s", szFileName, strErrorName.c_str());
    else
        lua_pushstring(L, strErrorName.c_str());
    lua_pushinteger(L, iError);
    return 3;
}

int PushLuaFileResult(lua_State* L, const char* szFileName, const std::string& strErrorName)
{
    if (!strErrorName.empty())
        return PushLuaFileFailure(L, szFileName, strErrorName);
    lua_pushboolean(L, 1);
    return 1;
}
