/*
 * Carries the application from its name to the last shutdown step. Init sets up names, folders and
 * the log, publishes the object through g_pApp, and runs InitApplication, whose steps build the
 * global services in order of need. m_bStarted is set as the last step, so an early return makes
 * Init report false. The destructor tests the globals that may be missing rather than m_bStarted,
 * and so also clears up after a start-up that stopped half way.
 */
#include "TOK/App/appGameApp.h"

#include "BAS/Core/crCrashGuard.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crLogPaths.h"
#include "BAS/Core/crReg.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsChangeMonitor.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Core/loc.h"
#include "BAS/Core/xInput.h"
#include "Platform/Process/Debugger.h"
#include "TOK/App/appCrashCallback.h"
#include "TOK/App/appFatalError.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameState.h"
#include "TOK/App/appInGameInterface.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appLastRun.h"
#include "TOK/App/appMounts.h"
#include "TOK/App/appOptions.h"
#include "TOK/App/appSafeMode.h"
#include "TOK/App/appSaveGamePack.h"
#include "TOK/App/appScriptLibraries.h"
#include "TOK/App/appStartupIni.h"
#include "TOK/App/appUserPaths.h"
#include "TOK/App/appUserProfiles.h"
#include "TOK/App/appWatcherIgnore.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaVar.h"
#include "TOK/Script/luaXInputLib.h"

TOK::CGameApp* g_pApp = nullptr;
std::string g_AppName;

namespace TOK {
namespace {

constexpr const char* kAutodone = "Data/TOK/Global/autodone.lua";

// Without a debugger the crash guard reports what escapes; with one the
// debugger sees it where it happens.
void RunMaybeGuarded(BAS::GuardedFunction pfnBody)
{
    if (Platform::IsDebuggerPresent())
        pfnBody();
    else
        BAS::GuardedCall(pfnBody, AppCrashCallback);
}

// The user folder holds the logs and the crash reports.
void SetUpUserFolderAndLog()
{
    // Yields the application data folder, then the registry name, each closed by a separator, so
    // that "logs/" and "crashes/" can simply be appended.
    std::string strFolder = WithPathSeparator(WithPathSeparator(BAS::GetAppDataFolder()) + BAS::GetRegistryAppName());
    BAS::MakeHostFolders(strFolder);
    std::string strLogs = strFolder + "logs/";
    BAS::OpenLogFile(strLogs.c_str(), (strFolder + "crashes/").c_str(), (strLogs + "default.dmp").c_str());
}

// [Engine] XInput = 0 keeps controller input off; a missing key starts it.
void StartControllerInput()
{
    if (g_Config->HasKey("Engine", "XInput") && g_Config->GetInt("Engine", "XInput") == 0)
        return;
    g_pXInput = BAS::CreateXInput(Platform::CreateSdlControllerProvider, &g_Config);
    g_pXInput->Init();
}

void StopControllerInput()
{
    // The pointer is null when the configuration kept controller input off or start-up stopped
    // before reaching it.
    if (!g_pXInput)
        return;
    g_pXInput->Done();
    g_pXInput = nullptr;
}

// A script error goes to the console; a file that cannot be read must not
// keep the rest of shutdown from running.
void RunAutodone()
{
    // There is no script state if start-up stopped before OpenLua or OpenLua failed.
    if (!g_LuaState)
        return;
    try {
        LuaDoFile(g_LuaState, kAutodone, nullptr, true);
    } catch (const BAS::FS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Can't read %s", kAutodone);
    }
}

} // namespace

void LogSkippedStep(const char* szStep)
{
    BAS_LOG(BAS::g_catDebug, "Start-up step skipped, not built yet: %s", szStep);
}

bool CGameApp::Init(const char* szAppName)
{
    g_AppName = szAppName;
    // Has to come before SetUpUserFolderAndLog, which takes the folder's name from the registry
    // name.
    BAS::SetAppKeyName(szAppName);
    SetUpUserFolderAndLog();
    BAS::SetAppCrashCallback(AppCrashCallback);
    g_pApp = this;
    // The lambda captures nothing and reaches the object through g_pApp, which must therefore be
    // set before this call.
    RunMaybeGuarded([] { g_pApp->InitApplication(); });
    return m_bStarted;
}

bool CGameApp::MountPacksAndCheckConfig()
{
    MountPacks(PackFoldersOfCommandLine());
    if (BAS::FSExists("config.ini"))
        return true;
    // Nothing here could run a game; stop before anything reads the missing
    // configuration.
    BAS::ErrorBox("Wrong Folder", "%s", "config.ini not found, are you running in the wrong folder?");
    g_iExitStatus = 1;
    return false;
}

void CGameApp::InitApplication()
{
    // Made before the configuration check, so it exists even if start-up stops there; the
    // destructor deletes it. The creation methods are called from here and not from the
    // constructor, where a derived class's override would not be reached.
    g_pGameState = CreateGameState();
    if (!MountPacksAndCheckConfig())
        return;
    LoadStartupIni();
    g_pVersion = BAS::Version::Load();
    SelectUserPaths();
    RemoveStaleSaveTemporaries("AppData/");
    try {
        g_LuaState = OpenLua();
    } catch (const BAS::ExCritical& error) {
        // The translation table is created further down, so the box may have to use the default
        // texts inside the ids.
        ShowFatalErrorBox(error);
        return;
    }
    DetectSafeMode();
    InitOptions();
    // A second read: the first one ran before the user paths, the script state and the options
    // were set up.
    LoadStartupIni();
    BAS::CreateTranslationTable();
    StartControllerInput();
    RegisterLua();
    LoadUserProfiles();
    RecordLastRun(*g_pVersion, "config.ini", g_AppName.c_str());
    BAS::ReadDebugSettings();
    BAS::FsChangeMonitor::Create(WatcherIgnoreList());
    g_pInGameInterface = CreateInGameInterface();
    m_bStarted = true;
}

void CGameApp::Run()
{
    RunMaybeGuarded(RunGame);
}

void CGameApp::RegisterLua()
{
    RegisterScriptLibraries();
}

GameState* CGameApp::CreateGameState()
{
    // The caller owns the new object. InitApplication keeps this one and the in-game interface in
    // globals that the destructor deletes.
    return new GameState;
}

GameSession* CGameApp::CreateGameSession()
{
    return new GameSession;
}

Realm* CGameApp::CreateRealm(const char* szFolder)
{
    return new Realm(szFolder);
}

InGameInterface* CGameApp::CreateInGameInterface()
{
    return new InGameInterface;
}

CGameApp::~CGameApp()
{
    // Cleared first, so the autodone script already runs without an application object. A derived
    // class's part is gone by now as well, and virtual calls from here would reach only this
    // class's versions.
    g_pApp = nullptr;
    // Needs both the script state and the file system, so it precedes DoneLua and
    // ShutdownGlobalFS.
    RunAutodone();
    delete g_pInGameInterface;
    g_pInGameInterface = nullptr;
    delete g_pGameState;
    g_pGameState = nullptr;
    if (BAS::FsChangeMonitor::Get())
        BAS::FsChangeMonitor::Destroy();
    BAS::Debug::Done();
    if (g_LuaState)
        DoneLua();
    BAS::SetTranslationTable(nullptr);
    // The marker, the user paths and the preloaded packs are dealt with while the global file
    // system still stands; without one there is nothing to undo.
    if (BAS::GetGlobalFS()) {
        DeleteSafeModeMarker();
        UnmountUserPaths();
        ReleasePreloadedPacks();
        BAS::ShutdownGlobalFS();
    }
    StopControllerInput();
    DestroyVarRegistry();
    BAS::StringKey::FreeTable();
}

} // namespace TOK
