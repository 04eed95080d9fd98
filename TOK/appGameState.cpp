/*
 * Moves a game through a fixed ladder of states: created, initialised, world set, realm loaded,
 * running. Each step up checks the state it starts from, does its work through globals such as
 * g_pGameSession, and changes the state only once that work has succeeded; failures are thrown.
 * End, StopRealm and UnloadWorld each go back down one rung, so a running game passes through them
 * in that order before another world can be set.
 */
#include "TOK/appGameState.h"

#include "BAS/crDebug.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/appGame.h"
#include "TOK/appGameApp.h"
#include "TOK/appGameSession.h"
#include "TOK/appGlobals.h"
#include "TOK/appInGameInterface.h"
#include "TOK/geRealm.h"
#include "TOK/geRealmsBrowser.h"

TOK::GameState* g_pGameState = nullptr;

namespace TOK {

namespace {

// The application makes the realm; without one (tests) it is the engine's.
Realm* CreateRealmFor(const std::string& strFolder)
{
    return g_pApp ? g_pApp->CreateRealm(strFolder.c_str()) : new Realm(strFolder.c_str());
}

} // namespace

GameState::GameState() : m_pBlock(std::make_unique<Block>()) {}

GameState::~GameState() = default;

void GameState::Require(uint32_t uState) const
{
    // The match is exact, not a minimum: SetWorld throws while a realm is loaded just as it does
    // before Init.
    if (m_pBlock->uState != uState)
        BAS_THROW(UnexpectedException);
}

void GameState::Init()
{
    Require(eCreated);
    if (!g_pGameSession)
        BAS_THROW(UnexpectedException);
    if (!g_pGameSession->Init())
        BAS_THROW(InitException);
    m_pBlock->uState = eInitialised;
}

void GameState::Done()
{
    Require(eInitialised);
    if (g_pGameSession && !g_pGameSession->Done())
        BAS_THROW(DoneException);
}

void GameState::SetWorld(const std::string& strFolder)
{
    Require(eInitialised);
    GetDefaultRealmIndex() = 0;
    // No separator is added, so the folder must end in one: "data/" gives "data/realms.xml". A
    // failed load throws before the folder and the new state are stored.
    if (!RealmsBrowser::Load(strFolder + "realms.xml", GetRealmList(), GetDefaultRealmIndex()))
        BAS_THROW(InitException);
    m_pBlock->strWorld = strFolder;
    m_pBlock->uState = eWorldSet;
}

void GameState::UnloadWorld()
{
    Require(eWorldSet);
    GetRealmList().clear();
    GetDefaultRealmIndex() = 0;
    m_pBlock->strWorld.clear();
    m_pBlock->uState = eInitialised;
}

void GameState::StartRealmInfo(const RealmInfo* pInfo)
{
    if (!pInfo)
        BAS_THROW(InitException);
    m_pBlock->pRealm = pInfo;
    Realm* pRealm = nullptr;
    try {
        pRealm = CreateRealmFor(pInfo->m_strFolder);
    } catch (const BAS::ExCritical&) {
        // Critical errors leave unchanged; the handler below turns other BAS exceptions into
        // InitException.
        throw;
    } catch (const BAS::Exception&) {
        // A realm folder that does not load is a realm that does not start.
        BAS_THROW(InitException);
    }
    // The order of the tests matters: StartMission runs only when both a realm and a session
    // exist, and a false result from it counts as a failed start.
    if (!pRealm || !g_pGameSession || !g_pGameSession->StartMission(pRealm))
        BAS_THROW(InitException);
    m_pBlock->uState = eRealmLoaded;
}

void GameState::StartRealm(BAS::StringKey name)
{
    Require(eWorldSet);
    StartRealmInfo(FindRealm(name));
}

void GameState::StartRealmByName(const char* szName)
{
    Require(eWorldSet);
    StartRealmInfo(FindRealmByName(szName));
}

void GameState::StartDefaultRealm()
{
    Require(eWorldSet);
    const RealmInfo* pInfo = GetDefaultRealmInfo();
    if (!pInfo)
        BAS_THROW(InitException);
    StartRealm(pInfo->m_name);
    if (m_pBlock->uState != eRealmLoaded)
        BAS_THROW(UnexpectedException);
}

void GameState::LoadRealmFromSave(const std::string&)
{
    Require(eWorldSet);
    LogSkippedStep("reading a saved game (LoadGameFromFile)");
    BAS_THROW(LoadException);
}

void GameState::StopRealm()
{
    Require(eRealmLoaded);
    // When the mission does not end, this throws with the realm still recorded and the state still
    // eRealmLoaded.
    if (g_pGameSession && !g_pGameSession->EndMission())
        BAS_THROW(DoneException);
    m_pBlock->pRealm = nullptr;
    m_pBlock->uState = eWorldSet;
}

void GameState::Begin()
{
    Require(eRealmLoaded);
    // Game, session and interface are each optional here; the state reaches eRunning without them.
    if (g_pGame)
        AttachRealmToRenderer();
    if (g_pGameSession)
        g_pGameSession->SetRealTime(Platform::GetTickCount());
    if (g_pInGameInterface)
        g_pInGameInterface->Show(true);
    m_pBlock->uState = eRunning;
}

void GameState::End()
{
    Require(eRunning);
    // Undoes Begin in reverse: the interface is hidden before the realm leaves the renderer.
    if (g_pInGameInterface) {
        g_pInGameInterface->Show(false);
        g_pInGameInterface->OnEnd();
    }
    if (g_pGame)
        DetachRealmFromRenderer();
    m_pBlock->uState = eRealmLoaded;
}

void GameState::Load(const std::string&)
{
    Require(eInitialised);
    LogSkippedStep("loading a saved game (OpenSaveGamePack)");
    BAS_THROW(LoadException);
}

void GameState::Save(const std::string&)
{
    LogSkippedStep("saving a game (SaveGameToFile)");
    BAS_THROW(SaveException);
}

} // namespace TOK
