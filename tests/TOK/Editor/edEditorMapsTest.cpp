// Which map a small object is filed in, and whether the editor counts as
// active, over no editor, an inactive and an active one, and Enter and Leave
// either side of a reload; the tables scripts hand in stay through them.
#include <gtest/gtest.h>

#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/World/geCMap.h"

namespace {

using BAS::Point;
using TOK::GameObject;

class EditorMapsTest : public EditorRealmFixture {
protected:
    void SetUp() override
    {
        EditorRealmFixture::SetUp();
        // The only small object in these tests, so the small map's content alone tells where it is
        // filed.
        m_pPebble = &Add("Pebble", 1, Point(300, 400));
    }

    // Finds the pebble by listing the small map instead of asking the object, which makes it a
    // cross-check on GetMap. An empty small map is read as the main map holding it.
    TOK::IMap* Holder()
    {
        TOK::MapObjectList in;
        m_pRealm->m_pSmallMap->CollectAll(in, 0, TOK::kAnyEnumFlags);
        return in.empty() ? m_pRealm->m_pMap.get() : m_pRealm->m_pSmallMap.get();
    }

    // Setting the variable alone has no effect, so the script's reload follows it.
    void SetActive(bool bActive)
    {
        SetEditorVar("EditorState.Active", bActive ? 1 : 0);
        Run("editor.Reload()");
    }

    GameObject* m_pPebble = nullptr;
};

TEST_F(EditorMapsTest, SmallObjectsFollowEnterAndLeaveNotTheActiveFlag)
{
    ASSERT_TRUE(m_pPebble->IsSmallObject());
    EXPECT_TRUE(IsEditorActive());
    EXPECT_EQ(m_pPebble->GetMap(), m_pRealm->m_pSmallMap.get()) << "active, not entered";
    Run("editor.Enter()");
    EXPECT_EQ(Holder(), m_pRealm->m_pMap.get());
    EXPECT_EQ(m_pPebble->GetMap(), m_pRealm->m_pMap.get());
    // Going inactive after Enter leaves the pebble in the main map, and Leave is then ignored.
    // Only after the editor is active again does Leave move it back.
    SetActive(false);
    EXPECT_FALSE(IsEditorActive());
    EXPECT_EQ(m_pPebble->GetMap(), Holder()) << "a reload moves no object";
    Run("editor.Leave()");
    EXPECT_EQ(m_pPebble->GetMap(), Holder()) << "Leave does nothing while inactive";
    SetActive(true);
    Run("editor.Leave()");
    EXPECT_EQ(Holder(), m_pRealm->m_pSmallMap.get());
    EXPECT_EQ(m_pPebble->GetMap(), m_pRealm->m_pSmallMap.get());
    // Moving the pebble files it again, and a leftover entry in the main map would show up in the
    // list below.
    m_pPebble->PlaceAt(Point(310, 400));
    TOK::MapObjectList inMain;
    m_pRealm->m_pMap->CollectAll(inMain, 0, TOK::kAnyEnumFlags);
    EXPECT_TRUE(inMain.empty()) << "filed once, in its own map";
}

TEST_F(EditorMapsTest, EnterPausesAndLeaveResumesOnlyWhatItPaused)
{
    m_session.SetPaused(false);
    Run("editor.Enter()");
    EXPECT_TRUE(m_session.IsPaused());
    Run("editor.Leave()");
    EXPECT_FALSE(m_session.IsPaused());
    // The session is already paused when Enter runs, so Leave has nothing of its own to resume.
    m_session.SetPaused(true);
    Run("editor.Enter() editor.Leave()");
    EXPECT_TRUE(m_session.IsPaused());
}

TEST_F(EditorMapsTest, NoEditorAndShutdown)
{
    m_pEditor->Shutdown();
    EXPECT_FALSE(IsEditorActive());
    EXPECT_EQ(g_pGroupTables, nullptr);
    // With no current editor the script functions still run and do nothing, and the dirty flag
    // reads false.
    Run("editor.Enter() editor.Reload() editor.Undo() flag = editor.GetDirtyFlag(-1)");
    EXPECT_EQ(Global("flag"), "false");
    EXPECT_EQ(m_pPebble->GetMap(), m_pRealm->m_pSmallMap.get());
    // Makes the global group tables point at this editor's tables again after the shutdown cleared
    // them.
    m_pEditor->MakeCurrent();
    EXPECT_EQ(g_pGroupTables, &m_pEditor->GetGroupTables());
}

TEST_F(EditorMapsTest, GroupTablesSurviveEnterLeaveAndReload)
{
    GameObject& a = Add("Unit", 2, Point(100, 100));
    // The unit becomes a group of one led by itself, so its next member is the unit again, and
    // that link must outlast the reloads.
    m_pEditor->GetGroupTables().SetObjectGroup(a, &a);
    Run("editor.Enter() editor.Reload() editor.Leave()");
    m_pEditor->Reload(true);
    EXPECT_EQ(m_pEditor->GetGroupTables().GetNextGroupMember(a), &a);
    m_pEditor->GetGroupTables().SetObjectGroup(a, nullptr);
}

} // namespace
