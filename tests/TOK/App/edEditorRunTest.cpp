// The editor through a run of the game on the recording engine: made by the
// factory or not at all, its input target ahead of the key bindings', told
// the realm before the renderer, drawn after the engine's cursor markers,
// shut down with the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TOK/App/GameLoopFixture.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appKeybindings.h"
#include "TOK/App/edEditor.h"

namespace {

std::vector<std::string>* s_pLog = nullptr;

void Log(const std::string& strLine)
{
    if (s_pLog) s_pLog->push_back(strLine);
}

class NotingEditor final : public EDIT::IEditor {
public:
    void MakeCurrent() override
    {
        g_pEditor = this;
        Log("MakeCurrent");
    }
    void Shutdown() override
    {
        g_pEditor = nullptr;
        Log("Shutdown");
    }
    void Update() override { Log("Update"); }
    bool IsActive() const override { return false; }
    void SetMap(TOK::Realm* pRealm) override { Log(pRealm ? "SetMap" : "SetMap without realm"); }
    int32_t OnKey(const BAS::Terminal::KeyEvent*) override
    {
        lua_getglobal(g_LuaState, "bindingRan");
        Log(lua_toboolean(g_LuaState, -1) ? "key after the binding" : "key before the binding");
        lua_pop(g_LuaState, 1);
        return 1;
    }
};

// The engine's own hook, added as it is made, as the real engine adds its
// cursor markers.
class MarkerHook final : public TOK::IRenderHook {
public:
    void OnRender(int32_t iPoint) override
    {
        if (iPoint == TOK::kRenderPointMainPass) Log("markers");
    }
};

class HookedEngine final : public RecordingRenderEngine {
public:
    HookedEngine() { AddHook(&m_markers); }
    void InitMap(TOK::IMap*, TOK::IMap*) override { Log("InitMap"); }
    void RenderMainPass() { CallHooks(TOK::kRenderPointMainPass); }
    MarkerHook m_markers;
};

class EditorRun : public GameLoopFixture {
protected:
    void SetUp() override
    {
        GameLoopFixture::SetUp();
        s_pLog = &m_log;
        g_pRenderEngine = nullptr;
        g_Config->SetInt("HandleManager", "PoolSize", 1024);
        g_Config->SetInt("HandleManager", "AsyncHandles", 512);
        TOK::SetRenderEngineFactory([]() -> TOK::IRenderEngine* { return new HookedEngine; });
    }

    void TearDown() override
    {
        TOK::SetRenderEngineFactory(nullptr);
        SetEditorFactory(nullptr);
        s_pLog = nullptr;
        GameLoopFixture::TearDown();
    }

    void StartGame()
    {
        TOK::InitGameObject();
        TOK::InitGameServices();
    }

    std::vector<std::string> m_log;
};

TEST_F(EditorRun, WithoutAFactoryTheGameKeepsItsOwnGroupTables)
{
    StartGame();
    EXPECT_EQ(m_game.m_pEditor, nullptr);
    EXPECT_EQ(g_pEditor, nullptr);
    ASSERT_NE(m_game.m_pGroupTables, nullptr);
    EXPECT_EQ(g_pGroupTables, m_game.m_pGroupTables.get());
    StartRunning();  // attaches the realm to the renderer
    static_cast<HookedEngine*>(g_pRenderEngine)->RenderMainPass();
    EXPECT_EQ(m_log, (std::vector<std::string>{"InitMap", "markers"}));
    TOK::ShutdownGameObject();
    EXPECT_EQ(g_pGroupTables, nullptr);
}

TEST_F(EditorRun, TheFactorysEditorFollowsTheGameFromStartToShutdown)
{
    SetEditorFactory([]() -> EDIT::IEditor* { return new NotingEditor; });
    StartGame();
    ASSERT_NE(m_game.m_pEditor, nullptr);
    EXPECT_EQ(g_pEditor, m_game.m_pEditor.get());
    EXPECT_EQ(m_game.m_pGroupTables, nullptr) << "the editor keeps the group tables";

    Run("keybindings = { a = function() bindingRan = true end }");
    TOK::SetKeybindingsActive(true);
    BAS::Terminal::DispatchKeyEvent(2, 'A', 'a', 0);
    Run("assert(bindingRan)");

    StartRunning();  // attaches the realm to the renderer
    static_cast<HookedEngine*>(g_pRenderEngine)->RenderMainPass();
    TOK::ShutdownGameObject();
    EXPECT_EQ(m_log, (std::vector<std::string>{"MakeCurrent", "key before the binding", "SetMap", "InitMap", "markers",
                                               "Update", "Shutdown"}));
    EXPECT_EQ(m_game.m_pEditor, nullptr);
    EXPECT_EQ(g_pEditor, nullptr);
}

} // namespace
