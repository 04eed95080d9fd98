// Times cross to scripts as 32-bit numbers: the host's 64-bit time_t is cut
// on the way out and sign-extended on the way in.
#include "TOK/Script/luaOsLib.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaFileError.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

// The cast keeps the low 32 bits, so the tick starts again from 0 after about 49.7 days.
uint32_t SteadyTick()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

LuaTickSource g_pfnTick = SteadyTick;
uint32_t g_uStartTick = 0;
// Tells whether g_uStartTick counts; a flag is needed because 0 is a valid start tick.
bool g_bStartSet = false;

int OsClock(lua_State* L)
{
    const uint32_t uStart = g_bStartSet ? g_uStartTick : BAS::GetProcessStartTick();
    // Unsigned subtraction stays right when the tick wraps once: a start of 0xFFFFFF00 and a tick
    // of 0x100 give 512.
    const uint32_t uElapsed = g_pfnTick() - uStart;
    // Integer division drops the part second: 12345 ms answers 12000.
    lua_pushinteger(L, static_cast<lua_Integer>(uElapsed / 1000 * 1000));
    return 1;
}

void SetField(lua_State* L, const char* szKey, int iValue)
{
    lua_pushinteger(L, iValue);
    lua_setfield(L, -2, szKey);
}

void PushDateTable(lua_State* L, const std::tm& time)
{
    lua_createtable(L, 0, 9);
    SetField(L, "sec", time.tm_sec);
    SetField(L, "min", time.tm_min);
    SetField(L, "hour", time.tm_hour);
    SetField(L, "day", time.tm_mday);
    // tm counts months, weekdays and days of the year from 0 and years from 1900, while scripts
    // see January, Sunday and the first day as 1.
    SetField(L, "month", time.tm_mon + 1);
    SetField(L, "year", time.tm_year + 1900);
    SetField(L, "wday", time.tm_wday + 1);
    SetField(L, "yday", time.tm_yday + 1);
    // A negative tm_isdst means unknown and reads as false here.
    lua_pushboolean(L, time.tm_isdst > 0);
    lua_setfield(L, -2, "isdst");
}

// strftime answers 0 both for an empty result and for one that does not
// fit. A character appended to the format makes the result non-empty: it
// is that character alone exactly when the result was empty.
bool FitsDateBuffer(const char* szFormat, const std::tm& time)
{
    const std::string strMarked = std::string(szFormat) + '\x01';
    char szMark[2];
    // Two bytes hold the mark and its terminator. An empty result gives length 1; anything longer
    // does not fit and gives 0.
    return std::strftime(szMark, sizeof szMark, strMarked.c_str(), &time) == 1;
}

int OsDate(lua_State* L)
{
    const char* szFormat = luaL_optstring(L, 1, "%c");
    // -1 stands for the present time, so a script passing -1 itself also gets the current date.
    const int32_t iTime = lua_isnoneornil(L, 2) ? -1 : static_cast<int32_t>(luaL_checkinteger(L, 2));
    const std::time_t t = iTime == -1 ? std::time(nullptr) : std::time_t(iTime);
    std::tm time{};
    bool bConverted;
    // A leading '!' asks for UTC and is skipped before the format is compared, so "!*t" gives a
    // UTC table.
    if (szFormat[0] == '!') {
        ++szFormat;
        bConverted = gmtime_r(&t, &time) != nullptr;
    } else {
        bConverted = localtime_r(&t, &time) != nullptr;
    }
    if (!bConverted) {
        lua_pushnil(L);
    } else if (std::strcmp(szFormat, "*t") == 0) {
        PushDateTable(L, time);
    } else {
        char szText[256];
        const size_t uLength = std::strftime(szText, sizeof szText, szFormat, &time);
        // Length 0 is an error only when the text did not fit. An empty format, or one such as
        // "%p" in a locale without day halves, answers an empty string.
        if (uLength == 0 && szFormat[0] != '\0' && !FitsDateBuffer(szFormat, time))
            return luaL_error(L, "`date' format too long");
        lua_pushlstring(L, szText, uLength);
    }
    return 1;
}

int OsDifftime(lua_State* L)
{
    const auto t2 = std::time_t(static_cast<int32_t>(luaL_checkinteger(L, 1)));
    const auto t1 = std::time_t(static_cast<int32_t>(luaL_optinteger(L, 2, 0)));
    // Two 32-bit times can lie 2^32 - 1 apart: the difference is cut to 32
    // bits as script arithmetic cuts it, not converted out of range.
    const auto iSeconds = static_cast<int64_t>(std::difftime(t2, t1));
    // For example 2147483647 against -2147483648 differs by 4294967295, which reaches the script
    // as -1.
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<int32_t>(iSeconds)));
    return 1;
}

// Saved games carry script code, so a player's game must not start a
// shell: only a developer's may.
int OsExecute(lua_State* L)
{
    const char* szCommand = luaL_checkstring(L, 1);
    if (!g_bDeveloper)
        return luaL_error(L, "os.execute is only available in developer mode");
    lua_pushinteger(L, std::system(szCommand));
    return 1;
}

int OsExit(lua_State* L)
{
    // Does not return: static destructors and atexit handlers run, but objects on the C++ stack
    // are not unwound.
    std::exit(static_cast<int>(luaL_optinteger(L, 1, EXIT_SUCCESS)));
}

int OsGetenv(lua_State* L)
{
    const char* szValue = std::getenv(luaL_checkstring(L, 1));
    if (szValue)
        lua_pushstring(L, szValue);
    else
        lua_pushnil(L);
    return 1;
}

int OsRemove(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    return PushLuaFileResult(L, szPath, CatchLuaFileError([&] { BAS::FSDelete(szPath); }));
}

int OsRename(lua_State* L)
{
    const char* szOldPath = luaL_checkstring(L, 1);
    const char* szNewPath = luaL_checkstring(L, 2);
    return PushLuaFileResult(L, szOldPath, CatchLuaFileError([&] { BAS::FSRename(szOldPath, szNewPath); }));
}

int OsSetlocale(lua_State* L)
{
    // Runs parallel to kNames, since the option's index picks the category; a change to one needs
    // the same change in the other.
    static const int kCategories[] = {LC_ALL, LC_COLLATE, LC_CTYPE, LC_MONETARY, LC_NUMERIC, LC_TIME};
    static const char* const kNames[] = {"all", "collate", "ctype", "monetary", "numeric", "time", nullptr};
    if (!lua_isnoneornil(L, 1) && !lua_isstring(L, 1))
        luaL_argerror(L, 1, "string expected");
    // Nil or no argument gives a null pointer here, which makes setlocale report the current
    // locale without changing it. Any other text changes it for the whole process.
    const char* szLocale = lua_tostring(L, 1);
    const int iCategory = luaL_checkoption(L, 2, "all", kNames);
    const char* szResult = std::setlocale(kCategories[iCategory], szLocale);
    if (szResult)
        lua_pushstring(L, szResult);
    else
        lua_pushnil(L);
    return 1;
}

// Reads one field of the table on top of the stack and leaves the stack as it was. A negative
// default marks the field as required: its absence raises a script error.
int DateField(lua_State* L, const char* szKey, int iDefault)
{
    lua_getfield(L, -1, szKey);
    const bool bNumber = lua_isnumber(L, -1);
    const int iValue = bNumber ? static_cast<int>(lua_tointeger(L, -1)) : iDefault;
    lua_pop(L, 1);
    if (!bNumber && iDefault < 0)
        luaL_error(L, "field `%s' missing in date table", szKey);
    return iValue;
}

// The tm form of a field counted from iBase; false when it leaves int.
bool RebaseField(int iValue, int iBase, int& iOut)
{
    // Widened first, as the smallest int less 1900 would overflow in 32 bits.
    const int64_t iRebased = int64_t(iValue) - iBase;
    if (iRebased < INT32_MIN || iRebased > INT32_MAX)
        return false;
    iOut = int(iRebased);
    return true;
}

int OsTime(lua_State* L)
{
    std::time_t t;
    if (lua_isnoneornil(L, 1)) {
        t = std::time(nullptr);
    } else {
        luaL_checktype(L, 1, LUA_TTABLE);
        // Extra arguments are cut off so that the table is on top, where DateField looks for it.
        lua_settop(L, 1);
        std::tm time{};
        time.tm_sec = DateField(L, "sec", 0);
        time.tm_min = DateField(L, "min", 0);
        time.tm_hour = DateField(L, "hour", 12);
        time.tm_mday = DateField(L, "day", -1);
        const bool bMonth = RebaseField(DateField(L, "month", -1), 1, time.tm_mon);
        const bool bYear = RebaseField(DateField(L, "year", -1), 1900, time.tm_year);
        lua_getfield(L, 1, "isdst");
        // A missing isdst reads as 0, so mktime takes the fields as standard time instead of
        // working out daylight saving itself.
        time.tm_isdst = lua_toboolean(L, -1);
        lua_pop(L, 1);
        // mktime carries surplus fields over, so day 32 of January becomes 1 February. A month or
        // year that left int skips it and answers nil through the -1 below.
        t = bMonth && bYear ? std::mktime(&time) : std::time_t(-1);
    }
    if (t == std::time_t(-1))
        lua_pushnil(L);
    else
        lua_pushinteger(L, static_cast<lua_Integer>(static_cast<int32_t>(t)));
    return 1;
}

int OsTmpname(lua_State* L)
{
    return luaL_error(L, "`tmpname' not supported");
}

const luaL_Reg kOsFunctions[] = {
    {"clock", OsClock},     {"date", OsDate},     {"difftime", OsDifftime},   {"execute", OsExecute},
    {"exit", OsExit},       {"getenv", OsGetenv}, {"remove", OsRemove},       {"rename", OsRename},
    {"setlocale", OsSetlocale}, {"time", OsTime}, {"tmpname", OsTmpname},     {nullptr, nullptr},
};

} // namespace

void RegisterLuaOsLib(lua_State* L)
{
    luaL_register(L, "os", kOsFunctions);
    // luaL_register leaves the table on the stack.
    lua_pop(L, 1);
}

// Tick and start must come from the same clock, as OsClock subtracts one from the other.
void SetLuaOsClock(LuaTickSource pfnTick, uint32_t uStartTick)
{
    g_pfnTick = pfnTick;
    g_uStartTick = uStartTick;
    g_bStartSet = true;
}

void ResetLuaOsClock()
{
    g_pfnTick = SteadyTick;
    // With the flag down OsClock takes the process start tick, and the old g_uStartTick is no
    // longer read.
    g_bStartSet = false;
}
