#pragma once
// The frame of every engine function that scripts call: an argument reader
// checks the count, reads each argument through its per-value reader and
// collects the error text of every argument that does not fit, in order.
// A function with a non-empty error reports it and returns no results:
//
//     int iX, iY;
//     const char* szName;
//     LuaReadResult args = LuaArgumentReader(L, iX, iY, szName);
//     if (!args.error.empty()) {
//         ReportLuaError(args.L, args.error);
//         return 0;
//     }
//
// The out value's type picks the reader: int number, bool boolean, const
// char* string, BAS::StringKey string key, BAS::Point* point, BAS::Box*
// box, TOK::GameObject* game object, the vectors and the map their lists.
#include <string>
#include <string_view>

#include "TOK/Script/luaValueReaders.h"
#include "lua.h"

struct LuaReadResult {
    std::string error;
    lua_State* L;
};

// True when the running call has exactly iExpected arguments; else the
// count message replaces the result's error.
bool CheckLuaArgumentCount(lua_State* L, int iExpected, LuaReadResult& result);

// Shows the located message as a console error and a back-trace from the
// caller's caller. Raises no script error; the stack is left as found.
void ReportLuaError(lua_State* L, std::string_view message);

namespace LuaArgumentKind {

inline std::string ReadValue(lua_State* L, int i, int& out) { return ReadLuaNumber(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, bool& out) { return ReadLuaBool(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, const char*& out) { return ReadLuaString(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, BAS::StringKey& out) { return ReadLuaStrId(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, BAS::Point*& out) { return ReadLuaPoint(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, BAS::Box*& out) { return ReadLuaBox(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, TOK::GameObject*& out) { return ReadLuaGameObject(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, std::vector<int>& out) { return ReadLuaNumberVector(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, std::vector<std::string>& out)
{
    return ReadLuaStringVector(L, i, out);
}
inline std::string ReadValue(lua_State* L, int i, std::vector<BAS::Point>& out) { return ReadLuaPointVector(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, std::map<int, int>& out) { return ReadLuaIntMap(L, i, out); }
inline std::string ReadValue(lua_State* L, int i, std::vector<TOK::GameObject*>& out)
{
    return ReadLuaObjListArg(L, i, out);
}

template <typename Out>
void Read(LuaReadResult& result, int i, Out& out)
{
    result.error += ReadValue(result.L, i, out);
}

// Numbers are the most frequent arguments by far: a fitting one is stored
// without building a text; the full reader makes the error text otherwise.
inline void Read(LuaReadResult& result, int i, int& out)
{
    if (lua_type(result.L, i) == LUA_TNUMBER)
        out = static_cast<int>(lua_tointeger(result.L, i));
    else
        result.error += ReadLuaNumber(result.L, i, out);
}

// Objects are read on every method call: the error text too is only made
// for one that does not fit.
inline void Read(LuaReadResult& result, int i, TOK::GameObject*& out)
{
    out = ToLuaGameObject(result.L, i);
    if (!out) result.error += ReadLuaGameObject(result.L, i, out);
}

// Reads argument i into each out value in turn; every argument is read,
// also after one has failed.
template <typename... Outs>
void ReadAll(LuaReadResult& result, Outs&... outs)
{
    int i = 0;
    (Read(result, ++i, outs), ...);
}

} // namespace LuaArgumentKind

// Reads arguments 1..n, whatever follows them.
template <typename... Outs>
LuaReadResult LuaLeadingArgumentReader(lua_State* L, Outs&... outs)
{
    LuaReadResult result{std::string(), L};
    LuaArgumentKind::ReadAll(result, outs...);
    return result;
}

// Reads exactly n arguments; another count gives the count message alone.
template <typename... Outs>
LuaReadResult LuaArgumentReader(lua_State* L, Outs&... outs)
{
    constexpr int kCount = static_cast<int>(sizeof...(Outs));
    LuaReadResult result{std::string(), L};
    if (lua_gettop(L) == kCount || CheckLuaArgumentCount(L, kCount, result))
        LuaArgumentKind::ReadAll(result, outs...);
    return result;
}
