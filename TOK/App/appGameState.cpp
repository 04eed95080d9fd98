/*
 * Carries the game from one state to the next by driving the realm list, the session, the renderer
 * and the save pack in a fixed order. Starting runs SetWorld, a realm start and Begin; stopping
 * runs End, StopRealm and UnloadWorld, the same path backwards. Each single transition writes the
 * new state as its last step, so one that throws leaves the state number where it was. Load joins
 * both paths: it checks the save, ends what runs and starts again from the saved world.
 */
#include "TOK/App/appGameState.h"

#include "BAS/Core/crDebug.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameApp.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appInGameInterface.h"
#include "TOK/App/appKeybindings.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/App/appSaveGameCheck.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveGameInfo.h"
#include "TOK/App/appSaveGamePack.h"
#include "TOK/World/geTerrainException.h"
#include "TOK/World/geListener.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geRealmsBrowser.h"

TOK::GameState* g_pGameState = nullptr;

namespace TOK {

namespace {

// The application makes the realm; without one (tests) it is the engine's.
Realm* CreateRealmFor(const std::string& strFolder)
{
    return g_pApp ? g_pApp->CreateRealm(strFolder.c_str()) : new Realm(strFolder.c_str());
}

// The camera state of the game object; a stand-in without one (tests).
CameraFloats& CameraState()
{
    static CameraFloats s_camera{};
    return g_pGame ? g_pGame->m_cameraState : s_camera;
}

TOK::ICameraController* ActiveCameraController()
{
    return g_pGame ? g_pGame->m_pCameraController.get() : nullptr;
}

// Turns a helper's false into the exception that callers of this class expect.
template <class Exception>
void Need(bool bDone)
{
    if (!bDone) BAS_THROW(Exception);
}

} // namespace

GameState::GameState() : m_pBlock(std::make_unique<Block>()) {}

GameState::~GameState() = default;

void GameState::Require(uint32_t uState) const
{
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

// The state stays initialised afterwards; only the session is ended.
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
    // The load fills the shared realm list and the default index, which is zeroed first so that no
    // index of a former world remains.
    if (!RealmsBrowser::Load(strFolder + "realms.xml", GetRealmList(), GetDefaultRealmIndex()))
        BAS_THROW(InitException);
    m_pBlock->strWorld = strFolder;
    m_pBlock->uState = eWorldSet;
}

void GameState::UnloadWorld()
{
    Require(eWorldSet);
    // The current realm's entry points into this list, so the list may be cleared only when no
    // realm is loaded, which the state check ensures.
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
        // Passed on unchanged, while the handlers below log the error and throw InitException in
        // its place.
        throw;
    } catch (const ExTerrain& error) {
        // A realm folder that does not load is a realm that does not start; the
        // player is told which file and why.
        BAS_LOG_ERROR(BAS::g_catDebug, "Realm %s does not load: %s", pInfo->m_strFolder.c_str(),
                      error.GetMessage().c_str());
        BAS_THROW(InitException);
    } catch (const BAS::Exception& error) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Realm %s does not load: %s", pInfo->m_strFolder.c_str(),
                      BAS::DescribeException(error).c_str());
        BAS_THROW(InitException);
    }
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
    // StartRealm is virtual, so the state it has to reach is checked here.
    if (m_pBlock->uState != eRealmLoaded)
        BAS_THROW(UnexpectedException);
}

void GameState::LoadRealmFromSave(const std::string& strPath)
{
    Require(eWorldSet);
    Need<LoadException>(LoadGameFromFile(strPath.c_str()));
    TakeLoadedRealm();
}

void GameState::TakeLoadedRealm()
{
    // The loaded realm is matched to its list entry by the exact folder text. The pointer kept
    // refers to the list's own element, so the list must not change while the realm is loaded.
    const std::string strFolder = g_pGameSession ? g_pGameSession->GetRealmFolder() : std::string();
    for (const RealmInfo& info : GetRealmList()) {
        if (info.m_strFolder == strFolder) {
            m_pBlock->pRealm = &info;
            m_pBlock->uState = eRealmLoaded;
            return;
        }
    }
    // A realm of no folder of the world cannot start.
    if (g_pGameSession) g_pGameSession->DiscardRealm();
    BAS_THROW(InitException);
}

void GameState::StopRealm()
{
    Require(eRealmLoaded);
    // The sounds of objects are stopped while the objects still exist; EndMission then deletes the
    // realm.
    if (g_pGame && g_pGame->m_pListener)
        g_pGame->m_pListener->StopAllObjectSounds();
    if (g_pGameSession && !g_pGameSession->EndMission())
        BAS_THROW(DoneException);
    m_pBlock->pRealm = nullptr;
    m_pBlock->uState = eWorldSet;
}

void GameState::Begin()
{
    Require(eRealmLoaded);
    if (g_pGame)
        AttachRealmToRenderer();
    // Advance measures its step from this tick, so the time spent loading is not played as game
    // time.
    if (g_pGameSession)
        g_pGameSession->SetRealTime(Platform::GetTickCount());
    if (g_pInGameInterface)
        g_pInGameInterface->Show(true);
    SetKeybindingsActive(true);
    m_pBlock->uState = eRunning;
}

void GameState::End()
{
    Require(eRunning);
    SetKeybindingsActive(false);
    if (g_pInGameInterface) {
        g_pInGameInterface->Show(false);
        g_pInGameInterface->OnEnd();
    }
    if (g_pRenderEngine)
        g_pRenderEngine->DeleteLiveParticles();
    if (g_pGame)
        DetachRealmFromRenderer();
    m_pBlock->uState = eRealmLoaded;
}

void GameState::EndAll()
{
    // Each test reads the state that the line before it left, so a running game drops through all
    // three: 4 to 3, 3 to 2, 2 to 1. From 0 or 1 nothing happens.
    if (GetState() == eRunning) End();
    if (GetState() == eRealmLoaded) StopRealm();
    if (GetState() == eWorldSet) UnloadWorld();
}

void GameState::Load(const std::string& strPath)
{
    if (GetState() == eCreated) BAS_THROW(UnexpectedException);
    SaveGameInfo info;
    SaveGameParts parts;
    if (!CheckSaveGameBeforeLoad(strPath.c_str(), BAS::StringKey(g_AppName.c_str()),
                                 g_pVersion ? g_pVersion->GetVersionText() : "", info, parts) ||
        !CheckVersion(info)) {
        // The pack is unmounted on refusal, whichever of the two tests failed.
        UnmountSaveGamePack();
        BAS_THROW(RefusedException);
    }
    // The whole save has been read; from here on nothing refuses it.
    EndAll();
    // The world must be set before the realm is taken, since the realm's folder is looked up in
    // the list that SetWorld loads.
    SetWorld(info.world);
    Need<LoadException>(parts.game.TakeUp());
    TakeLoadedRealm();
    ApplyCamera(parts.camera, CameraState(), g_pGame);
    Begin();
    // The pause flag is part of the saved clock, so a game saved while paused would otherwise stay
    // paused after loading.
    if (g_pGameSession) g_pGameSession->SetPaused(false);
}

void GameState::Save(const std::string& strPath)
{
    Need<SaveException>(m_pBlock->pRealm != nullptr);
    SaveGameInfo info;
    FillSaveInfo(info);
    Need<SaveException>(OpenSaveGamePack(strPath.c_str(), true));
    // The first part that fails skips the rest, and the pack is then discarded and not committed.
    if (!SaveGameToFile() || !SaveCamera(kSaveCameraPath, CameraState(), ActiveCameraController()) || !WriteSaveGameIni(info)) {
        DiscardSaveGamePack();
        BAS_THROW(SaveException);
    }
    Need<SaveException>(CommitSaveGamePack());
    // The time spent writing the save must not count into the step of the next advance.
    if (g_pGameSession) g_pGameSession->SetRealTime(Platform::GetTickCount());
}

void GameState::FillSaveInfo(SaveGameInfo& info)
{
    info.Reset();
    info.game = BAS::StringKey(g_AppName.c_str());
    info.version = g_pVersion ? g_pVersion->GetVersionText() : "";
    info.sg_version = kSaveGameVersion;
    UseSaveGameVersion(kSaveGameVersion);
    if (const RealmInfo* pRealm = m_pBlock->pRealm) {
        info.realm = pRealm->m_name;
        info.realmText = pRealm->m_strDescription;
    }
    info.world = m_pBlock->strWorld;
}

bool GameState::CheckVersion(const SaveGameInfo& info)
{
    return CheckSaveGameVersion(info, BAS::StringKey(g_AppName.c_str()), g_pVersion ? g_pVersion->GetVersionText() : "");
}

} // namespace TOK
