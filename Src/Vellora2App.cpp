/*
 * Starts and runs the program. GameMain admits one instance through a named mutex, then drives
 * CVellora2App through Init and Run. The application puts its own render engine factory, script
 * tables, game state and resource log into the engine's start-up. The log has one owner,
 * m_pResourceLog, and g_pResourceLog is a second view of it, so Init, ExchangeSavedData and the
 * destructor update both.
 */
#include "Src/Vellora2App.h"

#include "Src/Vellora2GameState.h"

#include "BAS/Core/crSystem.h"
#include "GFX/Engine/reGfxLib.h"
#include "GFX/Engine/reRenderScriptFunctions.h"
#include "GFX/Particles/parScriptFunctions.h"
#include "GFX/Scene/gfxCameraScriptFunctions.h"
#include "GFX/Textures/txDtmLib.h"
#include "Src/appBoids.h"
#include "Src/appRenderEngineFactory.h"
#include "Src/appConstructionLib.h"
#include "Src/appGameEnumFlags.h"
#include "TOK/App/appResourceLog.h"
#include "TOK/App/appResourceLogLib.h"
#include "Platform/Process/NamedMutex.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appHighScoreLib.h"
#include "TOK/App/appMessageBox.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/App/appScriptLibraries.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaState.h"

namespace {

// The game's own tables; each fills its row when it is built.
constexpr ScriptLibraryRow kGameRows[] = {
    {1, "application", "library game: construction geometry", OpenConstructionFunctions},
    {2, "application", "library HighScore", OpenHighScoreLib},
    {3, "application", "library game: flocking", OpenBoidFunctions},
    {4, "application", "library game: resource log", OpenResourceLogFunctions},
};

} // namespace

CVellora2App::~CVellora2App()
{
    // The global is cleared before the delete so that it does not dangle, and only while it still
    // names this log; another log set there stays.
    if (g_pResourceLog == m_pResourceLog)
        g_pResourceLog = nullptr;
    delete m_pResourceLog;
}

bool CVellora2App::Init(const char* szAppName)
{
    TOK::SetRenderEngineFactory(CreateProgramRenderEngine);
    bool bStarted = CGameApp::Init(szAppName);
    if (bStarted) {
        m_pResourceLog = TOK::CreateResourceLog();
        g_pResourceLog = m_pResourceLog;
    }
    return bStarted;
}

// Exactly the log's own form: no class code, tag or length before it.
void CVellora2App::Persist(BAS::IPersistStream& stream)
{
    if (m_pResourceLog)
        m_pResourceLog->Persist(stream);
}

std::unique_ptr<BAS::IPersistent> CVellora2App::NewSavedData()
{
    // Without a current log the result is an empty pointer.
    return std::unique_ptr<BAS::IPersistent>(m_pResourceLog ? TOK::CreateResourceLog() : nullptr);
}

void CVellora2App::ExchangeSavedData(std::unique_ptr<BAS::IPersistent>& pData)
{
    // NewSavedData made it, so it is a log.
    auto* pOther = static_cast<TOK::IResourceLog*>(pData.release());
    // The incoming log was released first, so reset only hands the old log to the caller, who now
    // owns it. A second call with the same pointer swaps them back.
    pData.reset(m_pResourceLog);
    m_pResourceLog = pOther;
    g_pResourceLog = m_pResourceLog;
}

void CVellora2App::RegisterLua()
{
    SetGameParticleFunctions(GFX::Particles::GetParticleScriptFunctions());
    SetHandedInScriptTable(34, "gfx", GFX::GetGfxLibFunctions());
    SetHandedInScriptTable(25, "DTM", GFX::GetDtmLibFunctions());
    SetHandedInRegistration(22, GFX::RegisterCameraScriptFunctions);
    SetHandedInRegistration(23, GFX::RegisterRenderScriptFunctions);
    RunScriptLibraryRows(g_LuaState, kGameRows);
    CGameApp::RegisterLua();
}

void CVellora2App::RegisterGameEnumFlags(lua_State* L)
{
    ::RegisterGameEnumFlags(L);
}

TOK::GameState* CVellora2App::CreateGameState()
{
    return new CVellora2GameState;
}

int GameMain()
{
    Platform::NamedMutex mutex("Vellora2Mutex");
    if (!mutex.IsOwned())
        return 0;
    BAS::SetMessagePresenter(PresentAppMessageBox);
    CVellora2App app;
    // A failed Init skips Run but still closes the mutex and returns the status.
    if (app.Init("Vellora2"))
        app.Run();
    // The next instance may start while this one shuts down.
    mutex.Close();
    // The status is copied before app's destructor runs, so a later change to it is not returned.
    return g_iExitStatus;
}
