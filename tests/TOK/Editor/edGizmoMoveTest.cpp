// The move gizmo: world and local axes, which handle a hand-placed ray
// picks, drags along each axis and plane, the selection moved (an object
// that would leave the terrain stays) or the prefab's point, and the
// script functions with their undo steps.
#include <gtest/gtest.h>

#include <string>

#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "TOK/Editor/edGizmoMoveBrush.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/World/geObjList.h"

namespace {

using Handle = EDIT::GizmoMoveBrush::HandleId;
// Drives the move gizmo through its C++ methods and through the editor's script functions on a
// small realm. Select fills the editor's selection, then rebuilds the gizmo and places its centre;
// rays are built relative to that centre with At. A press picks a handle, drags move the selected
// objects together with the centre, and the release hands back one undo step. Script moves take
// the same effect without a ray and put their steps on the editor's undo queue.
const D3DXVECTOR3 kDown{0, 0, -1};

// Makes the move gizmo the current brush and offers helpers to select objects, aim rays, read the
// hot handles and evaluate Lua.
class MoveGizmo : public EditorRealmFixture {
protected:
    void SetUp() override
    {
        EditorRealmFixture::SetUp();
        SetEditorVar("EditorState.BrushType", 11);
        m_pEditor->Reload(false);
        m_pGizmo = EDIT::GetCurrentGizmoMoveBrush();
        ASSERT_NE(m_pGizmo, nullptr);
    }

    void Select(std::initializer_list<TOK::GameObject*> objects)
    {
        m_pEditor->GetSelection().m_handles.clear();
        for (TOK::GameObject* p : objects) {
            p->m_gofFlags |= TOK::gofEditorSelection;
            m_pEditor->GetSelection().Append(p->GetHandle());
        }
        // The centre is placed last because it depends on the selection, or on the prefab while
        // one is held.
        m_pGizmo->Rebuild(false);
        m_pGizmo->PlaceCentre(m_pEditor->GetPrefab());
    }

    // The gizmo's centre in metres plus an offset.
    D3DXVECTOR3 At(float fX, float fY, float fZ) const
    {
        const D3DXVECTOR3 c = m_pGizmo->GetCentreInMetres();
        return {c.x + fX, c.y + fY, c.z + fZ};
    }

    // Lists the hot handles in the order of HandleId, separated by spaces. The names must stay in
    // the enum's order, as they are looked up by its value.
    std::string Hot() const
    {
        static const char* const kNames[] = {"X", "Y", "Z", "XY", "XZ", "YZ"};
        std::string out;
        for (int i = 0; i < EDIT::GizmoMoveBrush::kHandleCount; ++i)
            if (m_pGizmo->IsHot(static_cast<Handle>(i))) out += std::string(out.empty() ? "" : " ") + kNames[i];
        return out;
    }

    // Runs the expression in Lua and returns its text. A call that returns nothing also reads as
    // "nil", since the local is then nil. The string is copied before the pop, after which Lua may
    // free it.
    std::string Eval(const char* szExpression)
    {
        Run((std::string("local p = ") + szExpression + " result = p and tostring(p) or 'nil'").c_str());
        lua_getglobal(L, "result");
        std::string out = lua_tostring(L, -1);
        lua_pop(L, 1);
        return out;
    }

    // Keys come from here, never from a real window system.
    FakeWindowSystem m_window;
    // Borrowed from the editor. Tests that switch to another brush type go on through the script
    // only and do not use this pointer again.
    EDIT::GizmoMoveBrush* m_pGizmo = nullptr;
};

TEST_F(MoveGizmo, AxesAreTheWorldsOrTheSingleObjectsOwn)
{
    TOK::GameObject& a = Add("Pebble", 1, BAS::Point(3200, 3200, 300));
    TOK::GameObject& b = Add("Pebble", 2, BAS::Point(3600, 3200, 300));
    // Angles count 60 to the degree, so this is a quarter turn, which takes the local X axis to
    // +y.
    a.SetAngle(90 * 60, 0, 0);
    EXPECT_EQ(Eval("editor.GizmoGetMoveAxisX()"), "(100, 0, 0)");
    // The Y handle points towards -y. Its 1 m becomes trunc(-100 + 0.1) = -99 units, while the
    // positive axes give trunc(100.1) = 100.
    EXPECT_EQ(Eval("editor.GizmoGetMoveAxisY()"), "(0, -99, 0)");
    EXPECT_EQ(Eval("editor.GizmoGetMoveAxisZ()"), "(0, 0, 100)");
    Select({&a, &b});
    // With two objects there is no single orientation to follow, so the toggle must leave the
    // world axes in place.
    Run("editor.GizmoMoveToggleLocalCoordinateSystem() assert(not editor.IsGizmoMoveInLocalCoordinateSystem())");
    Select({&a});
    Run("editor.GizmoMoveToggleLocalCoordinateSystem() assert(editor.IsGizmoMoveInLocalCoordinateSystem())");
    EXPECT_EQ(Eval("editor.GizmoGetMoveAxisX()"), "(0, 100, 0)") << "turned a quarter";
    Select({&a, &b});
    // Whatever Rebuild(true) sets up for two objects, the toggle after it must end on the world
    // axes, and X reads (100, 0, 0) again.
    m_pGizmo->Rebuild(true);
    Run("editor.GizmoMoveToggleLocalCoordinateSystem() assert(not editor.IsGizmoMoveInLocalCoordinateSystem())");
    EXPECT_EQ(Eval("editor.GizmoGetMoveAxisX()"), "(100, 0, 0)");

    SetEditorVar("EditorState.BrushType", 7);
    m_pEditor->Reload(false);
    EXPECT_EQ(Eval("editor.GizmoGetMoveAxisX()"), "nil");
    // Counts the returned values, because Eval could not tell no value from nil.
    Run("assert(select('#', editor.IsGizmoMoveInLocalCoordinateSystem()) == 0)");
}

// All cases run on one gizmo, so each Pick must also cool the handles that the case before it made
// hot.
TEST_F(MoveGizmo, RaysPickArrowsFirstThenXYThenTheNearerOfXZAndYZ)
{
    TOK::GameObject& a = Add("Pebble", 1, BAS::Point(3200, 3200, 300));
    Select({&a});
    struct Case {
        const char* szWhat;
        D3DXVECTOR3 eye, direction;
        const char* szHot;
    };
    // The fifth ray crosses y = 0 at about (0.5, 0, 0.47), inside XZ, and only then z = 0 at (0.5,
    // -0.56, 0), inside XY, yet XY wins. The sixth reaches XZ after 1.45 steps and YZ after 1.8,
    // so the nearer one wins; the seventh is its mirror image. The eighth passes the Z shaft at
    // height 2 and the X shaft at x = 2, and both arrows stay hot.
    const Case cases[] = {
        {"down onto the X shaft", At(2, 0, 10), kDown, "X"},
        {"down onto the Y head", At(0, -4.5f, 10), kDown, "Y"},
        {"across the Z shaft", At(10, 0, 2), {-1, 0, 0}, "Z"},
        {"down into the XY quad", At(0.5f, -0.5f, 10), kDown, "XY"},
        {"through XZ, then XY: XY", At(0.5f, 3, 3), {0, -3.5f, -2.95f}, "XY"},
        {"XZ before YZ", At(1.8f, 1.45f, 0.5f), {-1, -1, 0}, "XZ"},
        {"YZ before XZ", At(-1.45f, -1.8f, 0.5f), {1, 1, 0}, "YZ"},
        {"across the X and Z shafts at once", At(-1, 0.05f, 3), {1, 0, -1}, "X Z"},
        {"nothing", At(-3, 3, 10), kDown, ""},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 picked;
        EXPECT_EQ(m_pGizmo->Pick(c.eye, c.direction, false, picked), *c.szHot != 0) << c.szWhat;
        EXPECT_EQ(Hot(), c.szHot) << c.szWhat;
    }
}

TEST_F(MoveGizmo, DragsFollowTheAxisOrPlaneAndReleaseAsOneStep)
{
    struct Case {
        const char* szWhat;
        D3DXVECTOR3 press, to, direction;
        BAS::Point moved;
    };
    // Press and target are offsets in metres from the centre. In XY the ray moves by (1, -2): x
    // gains trunc(100.1) = 100 and y gains trunc(-199.9) = -199, giving 3300 and 3001. With X and
    // Z both hot, the 1 m shift moves the object along X and leaves its height alone.
    const Case cases[] = {
        {"along X", {2, 0, 10}, {5, 0, 10}, kDown, BAS::Point(3500, 3200, 300)},
        // Metres go back to units as trunc(m x 100 + 0.1): -1 m is -99.
        {"along Y", {0, -2, 10}, {0, -3, 10}, kDown, BAS::Point(3200, 3101, 300)},
        {"along Z", {10, 0, 2}, {10, 0, 3}, {-1, 0, 0}, BAS::Point(3200, 3200, 400)},
        {"in XY", {0.5f, -0.5f, 10}, {1.5f, -2.5f, 10}, kDown, BAS::Point(3300, 3001, 300)},
        {"two arrows follow X", {-1, 0.05f, 3}, {0, 0.05f, 3}, {1, 0, -1}, BAS::Point(3300, 3200, 300)},
    };
    for (const Case& c : cases) {
        TOK::GameObject& a = Add("Pebble", 1, BAS::Point(3200, 3200, 300));
        Select({&a});
        ASSERT_TRUE(m_pGizmo->PressAlong(At(c.press.x, c.press.y, c.press.z), c.direction)) << c.szWhat;
        EXPECT_EQ(a.GetEnumFlags() & 0x14u, 0x14u) << "lifted while dragged";
        // Fixed before the first drag, because At follows the centre and the centre moves with the
        // object.
        const D3DXVECTOR3 to = At(c.to.x, c.to.y, c.to.z);
        m_pGizmo->DragAlong(to, c.direction);
        EXPECT_EQ(a.m_ptPos, c.moved) << c.szWhat;
        // The same ray again must add nothing. Had the centre stayed behind, the object would move
        // by the same distance a second time.
        m_pGizmo->DragAlong(to, c.direction);
        EXPECT_EQ(a.m_ptPos, c.moved) << c.szWhat << ": the centre went along";
        // The point given to Release does not count as a last drag: redoing the step below leads
        // to the dragged position.
        EDIT::EditOpPtr pOperation = m_pGizmo->Release(BAS::Point(0, 0));
        ASSERT_NE(pOperation, nullptr);
        EXPECT_FALSE(m_pGizmo->IsHandleHot());
        EXPECT_EQ(a.GetEnumFlags() & 0x14u, 0u);
        pOperation->Undo(m_pRealm);
        EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3200, 300)) << c.szWhat;
        pOperation->Do(m_pRealm);
        EXPECT_EQ(a.m_ptPos, c.moved) << c.szWhat;
        // The next case adds a new object at the starting point, so this one is put out of the
        // way.
        a.PlaceAt(BAS::Point(9000, 9000));
    }
    EXPECT_EQ(m_pGizmo->Release(BAS::Point(0, 0)), nullptr) << "nothing hot, nothing to undo";
}

TEST_F(MoveGizmo, AMissTellsTheScriptAndStartsNoDrag)
{
    Run("editor.GizmoMissed = function(p) missed = tostring(p) end");
    // The point reaches the script as given, with no z in its text.
    m_pGizmo->Press(BAS::Point(700, 800));
    EXPECT_FALSE(m_pGizmo->IsHandleHot());
    EXPECT_EQ(Eval("missed"), "(700, 800)");
}

TEST_F(MoveGizmo, ScriptMovesKeepObjectsOnTheTerrainAndAreUndone)
{
    TOK::GameObject& a = Add("Pebble", 1, BAS::Point(3000, 3000, 900));
    TOK::GameObject& edge = Add("Pebble", 2, BAS::Point(6300, 3000, 900));
    Select({&a, &edge});
    EDIT::IUndoQueue& undo = m_pEditor->GetUndoQueue();
    // The edge object would land at 6300 + 200 = 6500, beyond the 6400 units of the realm. It is
    // held back alone, while the other one still moves.
    Run("editor.GizmoMoveObjects(point(200, 0, 0))");
    EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3000, 900));
    EXPECT_EQ(edge.m_ptPos, BAS::Point(6300, 3000, 900)) << "would leave the terrain: stays";
    // Only the heights change: both objects drop from 900 to the ground at 300.
    Run("editor.SetObjectsOnTerrain()");
    EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3000, 300));
    EXPECT_EQ(edge.m_ptPos, BAS::Point(6300, 3000, 300));
    // The two script calls made one step each, so the first undo brings back the height and the
    // second the x position.
    undo.Undo();
    EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3000, 900));
    undo.Undo();
    EXPECT_EQ(a.m_ptPos, BAS::Point(3000, 3000, 900));
    undo.Redo();
    EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3000, 900));
    // If the empty move made no step of its own, this undo would take back the real move and x
    // would return to 3000.
    Run("editor.GizmoMoveObjects(point(0, 0, 0)) editor.Undo()");
    EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3000, 900)) << "an empty move is one step that changes nothing";

    Run("editor.GizmoMoveObjects(5)");
    EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3000, 900)) << "a bad argument moves nothing";
    SetEditorVar("EditorState.BrushType", 7);
    m_pEditor->Reload(false);
    // Both functions must do nothing once the current brush is not the move gizmo.
    Run("editor.GizmoMoveObjects(point(100, 0, 0)) editor.SetObjectsOnTerrain()");
    EXPECT_EQ(a.m_ptPos, BAS::Point(3200, 3000, 900)) << "another brush is current";
}

TEST_F(MoveGizmo, WhileAPrefabIsHeldItsPointMovesAndNoObject)
{
    TOK::GameObject& a = Add("Pebble", 1, BAS::Point(3000, 3000, 300));
    Select({&a});
    EDIT::Prefab& prefab = m_pEditor->GetPrefab();
    // This flag is what makes the prefab count as held; the gizmo then moves its origin in place
    // of the selection.
    prefab.m_bEmpty = false;
    prefab.m_origin = BAS::Point(1000, 1000, 0);
    Run("editor.GizmoMoveObjects(point(200, -100, 0))");
    // The script's offset is already in units, so y loses exactly 100, without the rounding seen
    // in drags.
    EXPECT_EQ(prefab.m_origin, BAS::Point(1200, 900, 0));
    EXPECT_EQ(a.m_ptPos, BAS::Point(3000, 3000, 300));
    prefab.m_bEmpty = true;
}

} // namespace
