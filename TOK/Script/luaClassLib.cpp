#include "TOK/Script/luaClassLib.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaClassNames.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaWorldFunctions.h"
#include "lauxlib.h"

namespace {

// The count of 1 or 2, a text (a number counts as its decimal text) and a
// filter function; the error text, empty when they fit.
std::string CheckClassListArguments(lua_State* L)
{
    const int iCount = lua_gettop(L);
    if (iCount != 1 && iCount != 2)
        return "Invalid number of arguments - 1 or 2 expected, got " + std::to_string(iCount);
    std::string strError;
    if (!lua_isstring(L, 1)) strError += LuaTypeErrorText(L, 1, "string");
    if (iCount == 2 && !lua_isfunction(L, 2)) strError += LuaTypeErrorText(L, 2, "function");
    return strError;
}

// The named classes and their descendants, each once, by name; none before
// start-up has made the class manager.
TOK::ClassList ExpandedClassesByName(const char* szText)
{
    if (!TOK::g_pClassManager) return {};
    TOK::ClassList classes = TOK::ExpandClassListWithDescendants(TOK::ParseClassNameList(szText));
    auto byName = [](BAS::StringKey a, BAS::StringKey b) { return std::string_view(a.c_str()) < b.c_str(); };
    std::sort(classes.begin(), classes.end(), byName);
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    return classes;
}

// Kept are the classes the filter answers true for, exactly; a filter that
// raises ends the filtering with a report, keeping what it kept so far.
std::vector<std::string> FilterClasses(lua_State* L, const TOK::ClassList& classes)
{
    std::vector<std::string> kept;
    for (BAS::StringKey cls : classes) {
        lua_pushvalue(L, 2);
        lua_pushstring(L, cls.c_str());
        if (lua_pcall(L, 1, 1, 0) != 0) {
            const char* szError = lua_tostring(L, -1);
            ReportLuaError(L, std::string(szError ? szError : "") + " while executing filter function");
            lua_pop(L, 1);
            break;
        }
        if (lua_isboolean(L, -1) && lua_toboolean(L, -1)) kept.emplace_back(cls.c_str());
        lua_pop(L, 1);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

int GetClassList(lua_State* L)
{
    const std::string strError = CheckClassListArguments(L);
    if (!strError.empty()) {
        ReportLuaError(L, strError);
        lua_pushstring(L, "");
        return 1;
    }
    const TOK::ClassList classes = ExpandedClassesByName(lua_tostring(L, 1));
    if (lua_gettop(L) == 2) {
        PushLuaStringArray(L, FilterClasses(L, classes));
        return 1;
    }
    std::vector<const char*> names;
    for (BAS::StringKey cls : classes) names.push_back(cls.c_str());
    PushLuaCStringArray(L, names);
    return 1;
}

// Takes no arguments and ignores any.
int ReloadStaticClasses(lua_State*)
{
    TOK::ReloadStaticClassesAndSnapshot();
    return 0;
}

const luaL_Reg* s_pParticleFunctions = nullptr;

void SetFunctions(lua_State* L, const luaL_Reg* pFunctions)
{
    for (const luaL_Reg* p = pFunctions; p->name; ++p) {
        lua_pushstring(L, p->name);
        lua_pushcfunction(L, p->func);
        lua_rawset(L, -3);
    }
}

} // namespace

const luaL_Reg g_LuaClassFunctions[] = {
    {"GetClassList", GetClassList},
    {"ReloadStaticClasses", ReloadStaticClasses},
    {nullptr, nullptr},
};

const luaL_Reg* GetGameParticleFunctions()
{
    return s_pParticleFunctions;
}

void SetGameParticleFunctions(const luaL_Reg* pFunctions)
{
    s_pParticleFunctions = pFunctions;
}

void RegisterClassLib(lua_State* L)
{
    LuaStackRestore restore(L);
    lua_pushstring(L, "game");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, "game");
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    SetFunctions(L, g_LuaClassFunctions);
    if (s_pParticleFunctions)
        SetFunctions(L, s_pParticleFunctions);
}
