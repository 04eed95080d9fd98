/*
 * Opens and closes the script state together with the pool it lives in. OpenLua checks the
 * configured size, acquires the pool, creates the state and only then sets the panic handler,
 * libraries and hooks. DoneLua writes the profile report first, then closes the state and releases
 * the pool. A count of open states keeps the pool and the statistics sender until the last
 * release. OpenLua only returns the state: the caller must store it in g_LuaState, the one pointer
 * DoneLua closes.
 */
#include "TOK/Script/luaState.h"

#include <memory>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crString.h"
#include "BAS/Core/crScriptHooks.h"
#include "TOK/External/LuaFileSystem/lfs.h"
#include "TOK/External/LuaProfiler/luaProfiler.h"
#include "TOK/External/LuaSocket/luaSocket.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaErrorText.h"
#include "TOK/Script/luaEval.h"
#include "TOK/Script/luaLib.h"
#include "TOK/Script/luaLineHistory.h"
#include "TOK/Script/luaProfileReport.h"
#include "TOK/Script/luaStatsSender.h"
#include "lualib.h"
#include "ltlsf.h"

lua_State* g_LuaState = nullptr;

namespace {

// The engine's globals come last: they replace loaders of base and package.
constexpr LuaLibraryOpener kLibraries[] = {
    {"base", luaopen_base},
    {"table", luaopen_table},
    {"package", luaopen_package},
    {"string", luaopen_string},
    {"profiler", luaopen_profiler},
    {"io", OpenEngineOsIoLib},
    {"debug", luaopen_debug},
    {"lfs", luaopen_lfs},
    {"globals", OpenEngineGlobalsLib},
};

// The open states share the one script pool and the statistics sender.
int32_t g_iOpenStates = 0;
std::unique_ptr<TOK::CLuaStatsSender> g_pStatsSender;

constexpr int32_t kMaxPoolMegabytes = 1024;

void AcquirePool(int32_t iMegabytes)
{
    if (g_iOpenStates == 0) {
        // The sender is made before the pool, so its counters are already installed when the pool
        // is created. Only the first open state sets the pool size; later ones share the pool and
        // their iMegabytes has no effect.
        g_pStatsSender = std::make_unique<TOK::CLuaStatsSender>();
        if (!CreateLuaPool(static_cast<size_t>(iMegabytes) << 20)) {
            // The count has not been raised yet, so after this failure a later call can try again
            // from the start.
            g_pStatsSender.reset();
            BAS_THROW(BAS::ExCritical, BAS::FormatString("Cannot create the script pool of %d MB", iMegabytes));
        }
    }
    ++g_iOpenStates;
}

void ReleasePool()
{
    // A release without an open state returns before the count could go below zero. With two
    // states open, the first release leaves 1 and keeps the pool.
    if (g_iOpenStates == 0 || --g_iOpenStates > 0)
        return;
    ReleaseLuaPool();
    g_pStatsSender.reset();
}

void OpenLibraries(lua_State* L)
{
    for (const LuaLibraryOpener& library : kLibraries) {
        // lua_call is unprotected, so an error in an opener ends in LuaPanic; that is why OpenLua
        // sets the handler first. Results are dropped, and the openers are expected to register
        // their own globals.
        lua_pushcfunction(L, library.pfnOpen);
        lua_call(L, 0, 0);
    }
}

// Opened by the first script that requires it.
void PreloadSocketCore(lua_State* L)
{
    // Needs the package library, so it runs after OpenLibraries. lua_setfield pops the function,
    // and the final pop removes preload and package, which leaves the stack balanced.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_socket_core);
    lua_setfield(L, -2, "socket.core");
    lua_pop(L, 2);
}

// A report that cannot be written must not keep the state from closing.
void WriteProfileReport()
{
    try {
        WriteScriptProfileReport();
    } catch (const BAS::Exception& e) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Script profile report not written: exception thrown at %s(%d)", e.GetFile(),
                      e.GetLine());
    }
}

} // namespace

std::span<const LuaLibraryOpener> GetLuaLibraryOpeners()
{
    return kLibraries;
}

lua_State* OpenLua()
{
    // Without a configuration the size is 0, which fails the range check below like any other bad
    // value.
    int32_t iMegabytes = g_Config ? g_Config->GetInt("Engine", "LuaMemory") : 0;
    if (iMegabytes < 1 || iMegabytes > kMaxPoolMegabytes)
        BAS_THROW(BAS::ExCritical,
                  BAS::FormatString("config.ini (with the files merged over it): [Engine] LuaMemory=%d is outside 1..%d",
                                    iMegabytes, kMaxPoolMegabytes));
    AcquirePool(iMegabytes);
    lua_State* L = lua_newstate();
    if (!L) {
        // Gives back the share just taken; otherwise the count would stay at 1 and the pool would
        // never be released.
        ReleasePool();
        BAS_THROW(BAS::ExCritical, BAS::FormatString("Cannot create the script state in %d MB", iMegabytes));
    }
    lua_atpanic(L, LuaPanic);
    OpenLibraries(L);
    PreloadSocketCore(L);
    // A pause of 100 starts the next collection without waiting for memory to grow, which costs
    // collector time but keeps the heap small.
    lua_gc(L, LUA_GCSETPAUSE, 100);
    CreateScriptProfileRecorder();
    BAS::SetScriptLineHook(LuaSourceLineLookup);
    BAS::SetScriptEvalHook(LuaEvalHook);
    return L;
}

void DoneLua()
{
    WriteProfileReport();
    DestroyScriptProfileRecorder();
    if (g_LuaState) {
        // Closing the state frees its objects into the pool, so this must come before ReleasePool.
        lua_close(g_LuaState);
        g_LuaState = nullptr;
    }
    ReleasePool();
}

int LuaPanic(lua_State* L)
{
    if (BAS::g_catDebug.m_bEnabled) {
        // lua_tostring gives null when the error value is neither a string nor a number, hence the
        // empty text. The back-trace below is printed even when the log category is off.
        const char* szError = lua_tostring(L, -1);
        BAS::LogError(BAS::g_catDebug, "Error while executing Lua code from C++: %s", szError ? szError : "");
    }
    PrintLuaBacktrace(L, 1);
    return 0;
}
