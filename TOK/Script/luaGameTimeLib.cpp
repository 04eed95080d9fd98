/*
 * Gives scripts a stopwatch over the performance counter, and switches for the session's clocks
 * and speeds. SetPerformanceTimeMarker stores one process-wide counter value; PerformanceTimeAdd
 * adds the ticks since then to one or two slots, and the getters turn ticks into milliseconds.
 * RegisterGameTimeLib has to run before any timing, because it sets the frequency the getters
 * divide by and the slots' start values. The session functions touch the session only when one
 * exists; the getters among them push a default otherwise.
 */
#include "TOK/Script/luaGameTimeLib.h"

#include <cstdint>

#include "BAS/Core/crTicks.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

using TOK::g_pGameSession;

constexpr int kPerformanceSlots = 3000;
// Start value of a slot's minimum, in ticks; the first shorter sample replaces it.
constexpr int64_t kNoMinimum = 0xFFFFFFFFFFll;

// Times are kept in raw counter ticks and converted only when read, so short samples lose nothing
// to rounding.
struct PerformanceSlot {
    int64_t iMax;
    int64_t iMin;
    int64_t iTotal;
};

PerformanceSlot s_slots[kPerformanceSlots];
int64_t s_iMarker = 0;
// Starts at 1 so that a conversion before registration does not divide by zero.
int64_t s_iFrequency = 1;
// Counted pauses; may go below 0, and is kept for the whole process.
int32_t s_iPauseRefs = 0;

// The low 32 bits of the milliseconds, as the script number.
int PushMilliseconds(lua_State* L, int64_t iTicks)
{
    // Multiplying before dividing keeps the fraction: 25000 ticks at 10000000 per second give 2
    // ms, where dividing first would give 0. The product is unsigned because signed overflow would
    // be undefined.
    const int64_t iMs = static_cast<int64_t>(static_cast<uint64_t>(iTicks) * 1000u) / s_iFrequency;
    lua_pushinteger(L, static_cast<int32_t>(static_cast<uint32_t>(iMs)));
    return 1;
}

// The table has no range test for readers; outside it they answer 0.
const PerformanceSlot* SlotOf(lua_State* L, int iIndex)
{
    // A negative index becomes a huge unsigned one, so the single comparison covers both ends.
    const auto uSlot = static_cast<uint32_t>(lua_tointeger(L, iIndex));
    return uSlot < kPerformanceSlots ? &s_slots[uSlot] : nullptr;
}

int SetPerformanceTimeMarker(lua_State*)
{
    s_iMarker = static_cast<int64_t>(BAS::PerformanceCounter());
    return 0;
}

void AddToSlot(uint32_t uSlot, int64_t iElapsed)
{
    if (uSlot >= kPerformanceSlots)
        return;
    PerformanceSlot& slot = s_slots[uSlot];
    if (iElapsed < slot.iMin)
        slot.iMin = iElapsed;
    if (iElapsed > slot.iMax)
        slot.iMax = iElapsed;
    slot.iTotal += iElapsed;
}

int PerformanceTimeAdd(lua_State* L)
{
    // The marker stays where it is, so several adds after one marker all measure from the same
    // start.
    const int64_t iElapsed = static_cast<int64_t>(BAS::PerformanceCounter()) - s_iMarker;
    AddToSlot(static_cast<uint32_t>(lua_tointeger(L, 1)), iElapsed);
    // Without a second argument the slot number is kPerformanceSlots, one past the last, which
    // AddToSlot ignores.
    AddToSlot(lua_gettop(L) > 1 ? static_cast<uint32_t>(lua_tointeger(L, 2)) : kPerformanceSlots, iElapsed);
    return 0;
}

int GetPerformanceTime(lua_State* L)
{
    const PerformanceSlot* pSlot = SlotOf(L, 1);
    return PushMilliseconds(L, pSlot ? pSlot->iTotal : 0);
}

int GetPerformanceTimesMinMax(lua_State* L)
{
    const PerformanceSlot* pSlot = SlotOf(L, 1);
    PushMilliseconds(L, pSlot ? pSlot->iMin : 0);
    // The minimum is pushed first, then the maximum, and the sum answers 2 results. A slot without
    // samples gives its large start value as the minimum.
    return 1 + PushMilliseconds(L, pSlot ? pSlot->iMax : 0);
}

int ResetPerformanceTimes(lua_State*)
{
    for (PerformanceSlot& slot : s_slots)
        slot = {0, kNoMinimum, 0};
    return 0;
}

int GetRealTime(lua_State* L)
{
    return PushLuaInt(L, g_pGameSession ? static_cast<int>(g_pGameSession->GetRealTime()) : 0);
}

int IsPaused(lua_State* L)
{
    return PushLuaBool(L, g_pGameSession && g_pGameSession->IsPaused());
}

// The realm raises its flag first thing when it is destroyed.
int IsShuttingDown(lua_State* L)
{
    const TOK::Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    return PushLuaBool(L, pRealm && pRealm->m_bShuttingDown);
}

template <void (TOK::GameSession::*pfnSet)(bool), bool bValue>
int SetSessionFlag(lua_State*)
{
    if (g_pGameSession)
        (g_pGameSession->*pfnSet)(bValue);
    return 0;
}

int PauseRef(lua_State*)
{
    // The count moves even without a session. After one surplus ResumeRef it stands at -1, so the
    // next PauseRef only brings it to 0 and does not pause.
    if (++s_iPauseRefs >= 1 && g_pGameSession)
        g_pGameSession->SetPaused(true);
    return 0;
}

int ResumeRef(lua_State*)
{
    // Only the resume that brings the count to 0 or below releases the pause: after two PauseRef
    // calls the first ResumeRef leaves 1 and changes nothing. Plain Pause and Resume set the same
    // flag without touching the count.
    if (--s_iPauseRefs <= 0 && g_pGameSession)
        g_pGameSession->SetPaused(false);
    return 0;
}

constexpr luaL_Reg kGameTimeFunctions[] = {
    {"SetPerformanceTimeMarker", SetPerformanceTimeMarker},
    {"PerformanceTimeAdd", PerformanceTimeAdd},
    {"GetPerformanceTime", GetPerformanceTime},
    {"GetPerformanceTimesMinMax", GetPerformanceTimesMinMax},
    {"ResetPerformanceTimes", ResetPerformanceTimes},
    {"GetRealTime", GetRealTime},
    {"IsPaused", IsPaused},
    {"IsShuttingDown", IsShuttingDown},
    {"Pause", SetSessionFlag<&TOK::GameSession::SetPaused, true>},
    {"Resume", SetSessionFlag<&TOK::GameSession::SetPaused, false>},
    {"PauseLocal", SetSessionFlag<&TOK::GameSession::SetLocalPaused, true>},
    {"ResumeLocal", SetSessionFlag<&TOK::GameSession::SetLocalPaused, false>},
    {"PauseAnim", SetSessionFlag<&TOK::GameSession::SetAnimPaused, true>},
    {"ResumeAnim", SetSessionFlag<&TOK::GameSession::SetAnimPaused, false>},
    {"PauseRef", PauseRef},
    {"ResumeRef", ResumeRef},
    {nullptr, nullptr},
};

template <auto pfnStep>
int StepSpeed(lua_State*)
{
    if (g_pGameSession)
        (g_pGameSession->*pfnStep)();
    return 0;
}

int GetTimeFactor(lua_State* L)
{
    return PushLuaInt(L, g_pGameSession ? g_pGameSession->GetSpeed() : TOK::GameClock::kNormalSpeed);
}

int GetAnimTimeFactor(lua_State* L)
{
    return PushLuaInt(L, g_pGameSession ? g_pGameSession->GetAnimFactor() : TOK::GameClock::kNormalAnimFactor);
}

template <void (TOK::GameSession::*pfnSet)(int32_t)>
int SetFactor(lua_State* L)
{
    int iValue = 0;
    LuaReadResult args = LuaArgumentReader(L, iValue);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    if (g_pGameSession)
        (g_pGameSession->*pfnSet)(iValue);
    return 0;
}

} // namespace

const luaL_Reg g_LuaGameSpeedFunctions[] = {
    {"GameSpeedUp", StepSpeed<&TOK::GameSession::SpeedUp>},
    {"GameSpeedDown", StepSpeed<&TOK::GameSession::SpeedDown>},
    {"ToggleHighSpeed", StepSpeed<&TOK::GameSession::ToggleHighSpeed>},
    {"ToggleSpeed", StepSpeed<&TOK::GameSession::ToggleSpeed>},
    {"GetTimeFactor", GetTimeFactor},
    {"SetTimeFactor", SetFactor<&TOK::GameSession::SetSpeed>},
    {"GetAnimTimeFactor", GetAnimTimeFactor},
    {"SetAnimTimeFactor", SetFactor<&TOK::GameSession::SetAnimFactor>},
    {"SetOverrideTimeStep", SetFactor<&TOK::GameSession::SetTimeStepOverride>},
    {nullptr, nullptr},
};

void RegisterGameTimeLib(lua_State* L)
{
    luaI_openlib(L, "game", kGameTimeFunctions, 0);
    lua_pop(L, 1);
    s_iFrequency = static_cast<int64_t>(BAS::PerformanceFrequency());
    // Static storage starts the minimum at 0, which no positive sample could lower, so the slots
    // are reset here.
    ResetPerformanceTimes(L);
}
