#include "TOK/appGameApp.h"

#include "BAS/crCrashGuard.h"
#include "BAS/crDebug.h"
#include "BAS/crLogFile.h"
#include "BAS/crLogPaths.h"
#include "BAS/crReg.h"
#include "BAS/crStringKey.h"
#include "BAS/crSystem.h"
#include "BAS/fsChangeMonitor.h"
#include "BAS/fsException.h"
#include "BAS/fsGlobal.h"
#include "BAS/loc.h"
#include "BAS/xInput.h"
#include "Platform/Process/Debugger.h"
#include "TOK/appFatalError.h"
#include "TOK/appGlobals.h"
#include "TOK/appLastRun.h"
#include "TOK/appMounts.h"
#include "TOK/appSafeMode.h"
#include "TOK/appScriptLibraries.h"
#include "TOK/appStartupIni.h"
#include "TOK/appUserPaths.h"
#include "TOK/geHandle.h"
#include "TOK/luaRunScript.h"
#include "TOK/luaState.h"
#include "TOK/luaVar.h"
#include "TOK/luaXInputLib.h"

TOK::CGameApp* g_pApp = nullptr;
std::string g_AppName;

namespace TOK {
namespace {

constexpr const char* kAutodone = "Data/TOK/Global/autodone.lua";

// The handle table exists once the game object is set up.
void LogHandleStatsOnCrash()
{
    if (g_pHandleManager)
        g_pHandleManager->LogStats();
}

// Without a debugger the crash guard reports what escapes; with one the
// debugger sees it where it happens.
void RunMaybeGuarded(BAS::GuardedFunction pfnBody)
{
    if (Platform::IsDebuggerPresent())
        pfnBody();
    else
        BAS::GuardedCall(pfnBody, LogHandleStatsOnCrash);
}

// The user folder holds the logs and the crash reports.
void SetUpUserFolderAndLog()
{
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
    if (!g_pXInput)
        return;
    g_pXInput->Done();
    g_pXInput = nullptr;
}

// A script error goes to the console; a file that cannot be read must not
// keep the rest of shutdown from running.
void RunAutodone()
{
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
    BAS::SetAppKeyName(szAppName);
    SetUpUserFolderAndLog();
    g_pApp = this;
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
    return false;
}

void CGameApp::InitApplication()
{
    LogSkippedStep("the game state (CreateGameState)");
    if (!MountPacksAndCheckConfig())
        return;
    LoadStartupIni();
    g_pVersion = BAS::Version::Load();
    SelectUserPaths();
    try {
        g_LuaState = OpenLua();
    } catch (const BAS::ExCritical& error) {
        ShowFatalErrorBox(error);
        return;
    }
    DetectSafeMode();
    LogSkippedStep("the automatic render configuration and the options (InitOptions)");
    LoadStartupIni();
    BAS::CreateTranslationTable();
    StartControllerInput();
    RegisterLua();
    LogSkippedStep("the user profiles (LoadUserProfiles)");
    RecordLastRun(*g_pVersion, "config.ini", g_AppName.c_str());
    BAS::ReadDebugSettings();
    BAS::FsChangeMonitor::Create({"AppData/ShaderCache"});
    LogSkippedStep("the in-game interface (CreateInGameInterface)");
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

void RunGame()
{
    LogSkippedStep("the game run (RunGame: game object, loading, game loop)");
}

CGameApp::~CGameApp()
{
    g_pApp = nullptr;
    RunAutodone();
    if (BAS::FsChangeMonitor::Get())
        BAS::FsChangeMonitor::Destroy();
    BAS::Debug::Done();
    if (g_LuaState)
        DoneLua();
    BAS::SetTranslationTable(nullptr);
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
