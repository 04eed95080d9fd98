/*
 * Runs the base class script in a single step, then installs the class manager and the grass class
 * source, both of which wait until the script has succeeded. A failure does not return to the
 * loader.
 */
#include "TOK/App/appLuaGameAutorun.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crSystem.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geTerrainGrass.h"
#include "lua.h"

namespace TOK {
namespace {

constexpr const char* kClassScript = "data/TOK/autorun.lua";

[[noreturn]] void EndForBrokenClasses(const std::string& strError)
{
    std::string strText = "Critical error - a base engine Lua class didn't compile: " + strError;
    BAS::ErrorBox("Problem in classes!", "%s", strText.c_str());
    BAS_LOG(BAS::g_catDebug, "%s", strText.c_str());
    // The log is closed first so that the line above is kept; nothing else
    // shuts down on this way out.
    BAS::Debug::Done();
    // _exit skips the flushing that a normal exit does, so buffered C streams are written out
    // here.
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace

void LuaGameAutorun::Step()
{
    lua_State* L = g_LuaState;
    int iTop = lua_gettop(L);
    if (!LuaDoFile(L, kClassScript, nullptr, false)) {
        // Null when the error value is neither a string nor a number.
        const char* szError = lua_tostring(L, -1);
        EndForBrokenClasses(szError ? szError : "");
    }
    // Drops whatever the script left on the stack.
    lua_settop(L, iTop);
    SetClassManager(NewStaticClassManager());
    SetGrassClassSource(OfferGrassClasses);
    m_bDone = true;
}

} // namespace TOK
