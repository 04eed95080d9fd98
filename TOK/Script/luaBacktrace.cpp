#include "TOK/Script/luaBacktrace.h"

#include <cstring>
#include <string>

#include "BAS/Core/crDebug.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaLineHistory.h"
#include "lua.h"

// The script side of the line history. The engine sets no hook of its own:
// lines are recorded while a script hook passes its events on to
// LuaLineDebugHook.
namespace {

// A line of the remote debugger's own script stands for the line it stopped at.
constexpr const char* kRemoteDebuggerChunk = "@data/tok/external/remdebug/engine.lua";
constexpr int kRemoteDebuggerLine = 161;

// Appended to by LuaBacktraceDump's printer; lives until the process ends.
std::string g_strDumpBuffer;

// An event name that is no string (null here) has no letter.
char EventLetter(const char* szEvent)
{
    if (!szEvent)
        return '\0';
    if (std::strcmp(szEvent, "line") == 0)
        return 'l';
    if (std::strcmp(szEvent, "call") == 0)
        return 'c';
    if (std::strcmp(szEvent, "return") == 0 || std::strcmp(szEvent, "tail return") == 0)
        return 'r';
    return '\0';
}

// Level 0 is this function and level 1 the script hook that called it.
void RecordExecutingLine(lua_State* L)
{
    lua_Debug ar;
    if (!lua_getstack(L, 2, &ar) || !lua_getinfo(L, "Sl", &ar))
        return;
    if (ar.currentline == kRemoteDebuggerLine && ar.source && std::strcmp(ar.source, kRemoteDebuggerChunk) == 0) {
        if (!lua_getstack(L, 4, &ar) || !lua_getinfo(L, "Sl", &ar))
            return;
    }
    RecordLuaLine(ar.source, ar.currentline);
}

// LuaLineDebugHook(hook, event, line, mask): records a line event, then
// passes the event to the hook when its mask asks for it.
int LuaLineDebugHook(lua_State* L)
{
    const char* szEvent = nullptr;
    const char* szMask = nullptr;
    int iLine = 0;
    ReadLuaString(L, 2, szEvent);
    ReadLuaNumber(L, 3, iLine);
    ReadLuaString(L, 4, szMask);
    char cLetter = EventLetter(szEvent);
    if (cLetter == 'l')
        RecordExecutingLine(L);
    if (lua_isfunction(L, 1) && cLetter != '\0' && szMask && std::strchr(szMask, cLetter)) {
        lua_settop(L, 3);
        lua_call(L, 2, 0);
    }
    return 0;
}

void LogBacktraceLine(const char* szLine)
{
    if (BAS::g_catDebug.m_bEnabled)
        BAS::Log(BAS::g_catDebug, "%s", szLine);
}

void AppendDumpLine(const char* szLine)
{
    g_strDumpBuffer += szLine;
    g_strDumpBuffer += '\n';
}

// LuaBacktrace(n): the last n recorded lines to the log.
int LuaBacktrace(lua_State* L)
{
    int iCount = 0;
    LuaReadResult args = LuaArgumentReader(L, iCount);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    LuaSourceLineLookup(iCount, LogBacktraceLine);
    return 0;
}

// LuaBacktraceDump(n): the last n recorded lines as one text.
int LuaBacktraceDump(lua_State* L)
{
    int iCount = 0;
    LuaReadResult args = LuaArgumentReader(L, iCount);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    g_strDumpBuffer.clear();
    LuaSourceLineLookup(iCount, AppendDumpLine);
    lua_pushlstring(L, g_strDumpBuffer.data(), g_strDumpBuffer.size());
    return 1;
}

} // namespace

void RegisterBacktraceLib(lua_State* L)
{
    lua_register(L, "LuaLineDebugHook", LuaLineDebugHook);
    lua_register(L, "LuaBacktrace", LuaBacktrace);
    lua_register(L, "LuaBacktraceDump", LuaBacktraceDump);
}
