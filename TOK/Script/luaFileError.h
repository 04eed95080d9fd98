#pragma once
// The failures of the script io and os functions. Scripts see a failure of
// the file layer as three results: nil, "name: ErrorName" (or the error
// name alone when no file is known) and errno, as Lua 5.1's io does.
#include <string>

#include "BAS/Core/crException.h"

struct lua_State;

// The class name for the file-system family ("ExFileNotFound", "Exception"
// for the base); any other engine exception gives "struct " and its
// qualified name.
std::string LuaFileErrorName(const BAS::Exception& e);

// Runs the call; the error name of the engine exception it threw, or the
// empty text when it returned.
template <typename Call>
std::string CatchLuaFileError(Call&& call)
{
    try {
        call();
    } catch (const BAS::Exception& e) {
        return LuaFileErrorName(e);
    }
    return std::string();
}

// Pushes the three failure results; szFileName may be null. Answers 3.
int PushLuaFileFailure(lua_State* L, const char* szFileName, const std::string& strErrorName);
// True when there is no error, else the failure results.
int PushLuaFileResult(lua_State* L, const char* szFileName, const std::string& strErrorName);
