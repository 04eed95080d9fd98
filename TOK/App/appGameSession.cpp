/*
 * Turns real ticks into the mission's clocks and drives the scripts from them. Advance derives one
 * step per call, adds it unscaled to the local, animation and script clocks, and offers the
 * speed-scaled step to game.Advance, which commits game time through SetGameTime. Script calls run
 * protected and leave the Lua stack as they found it. The realm is a raw pointer that the session
 * owns until DiscardRealm deletes it or ExchangeSaved hands it over.
 */
#include "TOK/App/appGameSession.h"

#include <utility>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crString.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGameApp.h"
#include "TOK/App/appRepeatedError.h"
#include "TOK/App/appSyncRandom.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geMissionScripts.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaVar.h"
#include "lua.h"

namespace TOK {

GameSession* g_pGameSession = nullptr;

namespace {

LuaInt s_varMaxGameTimeDelta("const.MaxGameTimeDelta", nullptr, 1000);
BAS::DebugCategory s_catGameTime("GameTime");

// Carried from advance to advance so that speeds that are no whole multiple
// of 1000 lose nothing; only Advance touches these.
int32_t s_iGameTimeRemainder = 0;
// Set only while game.Advance runs, so a setter that a script keeps and calls outside an advance
// changes nothing.
GameClock* s_pAdvancingClock = nullptr;

// Both run every tick: a broken script would fill the log.
RepeatedErrorReport s_gameAdvanceErrors(ReportError);
RepeatedErrorReport s_scriptAdvanceErrors(ReportMessage);

int SetGameTime(lua_State* L)
{
    if (s_pAdvancingClock)
        s_pAdvancingClock->iGameTime = static_cast<int32_t>(lua_tointeger(L, 1));
    return 0;
}

// An error value may be a table or nil, which gives an empty text. The text is copied because Lua
// may free its string once the stack is restored.
std::string ErrorValueText(lua_State* L)
{
    const char* szText = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    return szText ? szText : "";
}

// An undefined now fails inside lua_pcall, so an error, a missing function and a result that is no
// number all give 0.
int32_t ScriptNow(lua_State* L)
{
    LuaStackRestore restore(L);
    lua_getglobal(L, "now");
    if (lua_pcall(L, 0, 1, 0) != 0 || !lua_isnumber(L, -1))
        return 0;
    return static_cast<int32_t>(lua_tointeger(L, -1));
}

// A file that cannot be read is reported like a script error: the mission
// goes on without it.
void RunMissionScript(void (*pfnRun)(), const char* szWhat)
{
    if (!g_LuaState)
        return;
    LuaStackRestore restore(g_LuaState);
    try {
        pfnRun();
    } catch (const BAS::Exception&) {
        ReportError(BAS::FormatString("Can't read the mission's %s script", szWhat).c_str());
    }
}

// The script gets the target time and the setter and decides how far game time moves. If it fails
// before calling the setter, or there is no game table, game time stands still.
void CallGameAdvance(lua_State* L, GameClock& clock, int32_t iTarget)
{
    LuaStackRestore restore(L);
    lua_getglobal(L, "game");
    if (!lua_istable(L, -1))
        return;
    lua_getfield(L, -1, "Advance");
    lua_pushinteger(L, iTarget);
    lua_pushcfunction(L, SetGameTime);
    s_pAdvancingClock = &clock;
    const int iStatus = lua_pcall(L, 2, 0, 0);
    s_pAdvancingClock = nullptr;
    if (iStatus != 0)
        s_gameAdvanceErrors.Failed(ErrorValueText(L));
    else
        s_gameAdvanceErrors.Succeeded();
}

void CallScriptAdvance(lua_State* L, int32_t iScriptTime)
{
    LuaStackRestore restore(L);
    lua_getglobal(L, "Advance");
    lua_pushinteger(L, iScriptTime);
    if (lua_pcall(L, 1, 0, 0) != 0)
        s_scriptAdvanceErrors.Failed(ErrorValueText(L));
    else
        s_scriptAdvanceErrors.Succeeded();
}

} // namespace

GameSession::GameSession()
    : m_pClock(std::make_unique<GameClock>()), m_pRandom(std::make_unique<BAS::RandomGenMercenneTwister>())
{
    SetSyncRandomGenerator(m_pRandom.get());
}

GameSession::~GameSession()
{
    // Another session may have installed its own generator since; that one stays.
    if (GetSyncRandomGenerator() == m_pRandom.get())
        SetSyncRandomGenerator(nullptr);
}

bool GameSession::StartMission(Realm* pRealm)
{
    ResetGameTime();
    ResetLocalTime();
    ResetAnimTime();
    const int32_t iScriptTime = g_LuaState ? ScriptNow(g_LuaState) : 0;
    m_pClock->Reset(Platform::GetTickCount(), iScriptTime);
    m_pRealm = pRealm;
    RunMissionScript(RunMissionAutorun, "autorun");
    return true;
}

bool GameSession::EndMission()
{
    if (!m_pRealm)
        return true;
    RunMissionScript(RunMissionAutodone, "autodone");
    DiscardRealm();
    return true;
}

void GameSession::DiscardRealm()
{
    // No longer current while it goes: its objects ask the session for
    // their map as they are destroyed, and the realm is half gone by then.
    Realm* pRealm = m_pRealm;
    m_pRealm = nullptr;
    delete pRealm;
}

void GameSession::Advance(uint32_t uTick)
{
    GameClock& clock = *m_pClock;
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is a
    // step of 32.
    int32_t iStep = static_cast<int32_t>(uTick - clock.uRealTick);
    if (iStep > s_varMaxGameTimeDelta.Get())
        iStep = s_varMaxGameTimeDelta.Get();
    if (clock.iTimeStepOverride != 0)
        iStep = clock.iTimeStepOverride;
    lua_State* L = g_LuaState;
    if (!clock.bPaused) {
        // Speed counts in thousandths. At speed 1500 a step of 33 gives 49500: 49 ms now and 500
        // carried over, so the next such step reaches 50000 and gives 50 ms.
        const int32_t iScaled = BAS::Add32(BAS::Mul32(clock.iSpeed, iStep), s_iGameTimeRemainder);
        const int32_t iQuotient = iScaled / 1000;
        s_iGameTimeRemainder = iScaled - iQuotient * 1000;
        if (L)
            CallGameAdvance(L, clock, BAS::Add32(clock.iGameTime, iQuotient));
    }
    if (!clock.bLocalPaused)
        clock.iLocalTime = BAS::Add32(clock.iLocalTime, iStep);
    if (!clock.bAnimPaused)
        clock.iAnimTime = BAS::Add32(clock.iAnimTime, iStep);
    if (L)
        CallScriptAdvance(L, BAS::Add32(clock.iScriptRealTime, iStep));
    // Moves by the step taken and not to uTick, so time cut off by the cap is caught up later:
    // with a cap of 1000, a gap of 3000 leaves 2000 for the following calls.
    clock.uRealTick += static_cast<uint32_t>(iStep);
    clock.iScriptRealTime = BAS::Add32(clock.iScriptRealTime, iStep);
}

void GameSession::Persist(BAS::IPersistStream& stream)
{
    // One sequence serves both reading and writing, so the order of these calls is the stream's
    // layout. The real tick, the script time, the step override and the local and animation pauses
    // are not stored.
    GameClock& clock = *m_pClock;
    stream.Persist(clock.iGameTime);
    stream.Persist(clock.iSpeed);
    stream.Persist(clock.bPaused);
    stream.Persist(clock.iLocalTime);
    stream.Persist(clock.iAnimTime);
    stream.Persist(clock.iAnimBase);
    stream.Persist(clock.iAnimFactor);
    m_pRandom->Persist(stream);
    if (g_pHandleManager)
        g_pHandleManager->Persist(stream);
    if (g_pApp)
        g_pApp->Persist(stream);
    PersistRealm(stream);
}

void GameSession::PersistRealm(BAS::IPersistStream& stream)
{
    BAS::IPersistent* pObject = stream.PersistObject(m_pRealm);
    if (stream.IsWriting() || !pObject)
        return;
    // Another kind of object, or objects that nothing in the realm owns,
    // mean a damaged stream; the stream destroys what it read.
    auto* pRealm = dynamic_cast<Realm*>(pObject);
    if (!pRealm || stream.GetOwnedCount() != 1)
        BAS_THROW(BAS::Persist::Exception);
    // Ends the stream's ownership before the session takes over, so the realm has one owner.
    stream.TakeObject(pRealm);
    m_pRealm = pRealm;
}

void GameSession::ExchangeSaved(SavedParts& parts)
{
    // Contents are swapped, not the pointers to them, so the generator address registered in the
    // constructor stays valid. The old realm passes to the holder of the parts.
    std::swap(*m_pClock, parts.clock);
    std::swap(*m_pRandom, parts.random);
    std::swap(m_pRealm, parts.pRealm);
}

std::string GameSession::GetRealmFolder() const
{
    return m_pRealm ? m_pRealm->m_strFolder : std::string();
}

IMap* GameSession::GetRealmMap(bool bSmallObjects) const
{
    return m_pRealm ? (bSmallObjects ? m_pRealm->m_pSmallMap : m_pRealm->m_pMap).get() : nullptr;
}

Terrain* GameSession::GetRealmTerrain() const
{
    return m_pRealm ? m_pRealm->m_pTerrain.get() : nullptr;
}

} // namespace TOK
