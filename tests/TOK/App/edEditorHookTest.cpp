// The editor hook as the game sees it: a factory or none, the frame's one
// Update at the main pass, and the two handed-in script rows.
#include <gtest/gtest.h>

#include <memory>

#include "tests/TOK/LuaStateFixture.h"
#include "tests/TOK/TestEditor.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appScriptLibraries.h"
#include "lauxlib.h"

namespace {

// Stays inactive throughout, so the count shows that updates don't depend on IsActive().
class CountingEditor final : public EDIT::IEditor {
public:
    void MakeCurrent() override {}
    void Shutdown() override {}
    void Update() override { ++m_iUpdates; }
    bool IsActive() const override { return false; }
    void SetMap(TOK::Realm*) override {}
    int m_iUpdates = 0;
};

EDIT::IEditor* MakeCountingEditor() { return new CountingEditor; }

TEST(EditorHook, NoFactoryNoEditor)
{
    SetEditorFactory(nullptr);
    EXPECT_EQ(CreateEditor(), nullptr);
    SetEditorFactory(MakeCountingEditor);
    std::unique_ptr<EDIT::IEditor> pEditor(CreateEditor());
    EXPECT_NE(pEditor, nullptr);
    // The factory is process-wide, so it is taken out again before other tests run.
    SetEditorFactory(nullptr);
}

TEST(EditorHook, ActiveMeansSetAndActive)
{
    EXPECT_FALSE(IsEditorActive());
    TestEditor editor(false);
    // An editor that exists but is inactive counts the same as none.
    EXPECT_FALSE(IsEditorActive());
    editor.m_bActive = true;
    EXPECT_TRUE(IsEditorActive());
}

TEST(EditorHook, TheRenderHookUpdatesOncePerFrameAtTheMainPass)
{
    TOK::Game game;
    g_pGame = &game;
    auto* pEditor = new CountingEditor;
    // The game owns the editor from here. The raw pointer stays good for reading the count because
    // the game lives until the end of the test.
    game.m_pEditor.reset(pEditor);
    TOK::Game::GameRenderHook hook;
    // Runs through render points 0 to 15, so an update at a second point would raise the count to
    // 2.
    for (int32_t iPoint = 0; iPoint < 16; ++iPoint) hook.OnRender(iPoint);
    EXPECT_EQ(pEditor->m_iUpdates, 1);
    // The game is a local object, so the global must let go of it before it is destroyed.
    g_pGame = nullptr;
}

int Marker(lua_State* L)
{
    lua_pushinteger(L, 84);
    return 1;
}

// The null pair ends the list, as luaL_register expects.
const luaL_Reg kEditorFunctions[] = {{"Marker", Marker}, {nullptr, nullptr}};

void RegisterTables(lua_State* L)
{
    lua_pushinteger(L, 36);
    lua_setglobal(L, "row36");
}

using EditorRows = LuaStateFixture;

TEST_F(EditorRows, RowsThirtyFiveAndSixRunWhatIsHandedIn)
{
    std::vector<ScriptLibraryRow> rows;
    for (const ScriptLibraryRow& row : GetScriptLibraryRows())
        if (row.iStep == 35 || row.iStep == 36) rows.push_back(row);
    // Fatal, because the rest of the test needs both rows.
    ASSERT_EQ(rows.size(), 2u);
    RunScriptLibraryRows(L, rows);
    Run("before = tostring(editor) .. tostring(row36)");
    // Both globals are still nil, and tostring turns each into "nil".
    EXPECT_EQ(Global("before"), "nilnil") << "skipped without a hand-in";
    SetHandedInScriptTable(35, "editor", kEditorFunctions);
    SetHandedInRegistration(36, RegisterTables);
    RunScriptLibraryRows(L, rows);
    Run("after = editor.Marker() .. ' ' .. row36");
    EXPECT_EQ(Global("after"), "84 36");
    // What was handed in outlives this test's script state, so both rows are emptied again.
    SetHandedInScriptTable(35, "editor", nullptr);
    SetHandedInRegistration(36, nullptr);
}

} // namespace
