// Object operations on a small realm with real maps: records taken and put
// back field by field, equal objects on one spot, camera classes, groups,
// the script's undo entries counted by a test "editor" table, the selection
// transforms, and grouped script operations through the undo functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/Editor/edObjectEditOps.h"
#include "TOK/Editor/edTupleEditOp.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/World/geObjectGroups.h"

namespace {

using BAS::Point;
using TOK::GameObject;
using ObjectEditOpsTest = EditorRealmFixture;

TEST_F(ObjectEditOpsTest, DeleteAndUndoRoundTrip)
{
    GameObject& a = Add("Building", 1, Point(1000, 1000));
    GameObject& b = Add("Building", 2, Point(1000, 1000));
    GameObject& c = Add("Unit", 3, Point(900, 1200));
    Add("Tree", 4, Point(3000, 3000));
    c.m_gofFlags |= TOK::gofEditorSelection;
    m_pEditor->GetSelection().Append(c.GetHandle());
    // The snapshot holds one "class tag x,y" line per object, so the comparison after Undo needs
    // no reference to an object taken before the delete.
    const std::vector<std::string> before = MapObjects();
    TOK::ObjList list = List({&a, &b, &c});
    EDIT::EditOpPtr pOp = EDIT::CreateDeleteObjectsEditOp(list);
    // Creating the operation already makes one script entry per listed object, before Do has run.
    // Do itself is not needed for the record.
    EXPECT_EQ(Count("made"), 3);
    pOp->Do(m_pRealm);
    Frame();
    EXPECT_EQ(MapObjects(), std::vector<std::string>{"Tree 4 3000,3000"}) << "two equal objects on one spot both go";
    EXPECT_TRUE(m_pEditor->GetSelectedObjects().empty());
    pOp->Undo(m_pRealm);
    EXPECT_EQ(MapObjects(), before) << "class, tag through the script entry, position, selection";
    EXPECT_EQ(Count("applied"), 3);
    // Of the three recorded objects only the Unit was selected, so exactly one must come back
    // selected. It is identified by class rather than by the reference `c`, which dates from
    // before the delete.
    ASSERT_EQ(m_pEditor->GetSelectedObjects().size(), 1u);
    EXPECT_EQ(m_pEditor->GetSelectedObjects()[0]->GetClass(), BAS::StringKey("Unit"));
    EXPECT_NE(m_pEditor->GetSelectedObjects()[0]->m_gofFlags & TOK::gofPermanent, 0u);
    pOp = nullptr;
    EXPECT_EQ(Count("freed"), 3) << "one free per entry when the operation goes";
    EXPECT_EQ(Count("errors"), 0);
}

// A camera in the list is passed over when the operation is created, so two listed objects give
// one script entry and Do leaves the camera on the map, even with the unit on the same spot.
TEST_F(ObjectEditOpsTest, CamerasAreNeverRecorded)
{
    GameObject& camera = Add("Camera", 1, Point(500, 500));
    GameObject& unit = Add("Unit", 2, Point(500, 500));
    TOK::ObjList list = List({&camera, &unit});
    EDIT::EditOpPtr pOp = EDIT::CreateDeleteObjectsEditOp(list);
    pOp->Do(m_pRealm);
    Frame();
    EXPECT_EQ(MapObjects(), std::vector<std::string>{"Camera 1 500,500"});
    EXPECT_EQ(Count("made"), 1);
}

// The full ring runs a, b, c, outside and back to a. Only three members are recorded, so after
// Undo the links must skip the fourth. The list order c, a, b is a rotation of a, b, c and gives
// the same successors.
TEST_F(ObjectEditOpsTest, GroupsComeBackAmongTheRecordedOnly)
{
    GameObject& a = Add("Unit", 1, Point(100, 100));
    GameObject& b = Add("Unit", 2, Point(200, 100));
    GameObject& c = Add("Unit", 3, Point(300, 100));
    GameObject& outside = Add("Unit", 4, Point(400, 100));
    TOK::ObjList ring = List({&a, &b, &c, &outside});
    TOK::GroupObjectList(ring);
    TOK::ObjList list = List({&c, &a, &b});
    EDIT::EditOpPtr pOp = EDIT::CreateDeleteObjectsEditOp(list);
    pOp->Do(m_pRealm);
    Frame();
    pOp->Undo(m_pRealm);
    std::vector<GameObject*> restored;
    TOK::MapObjectList all;
    m_pRealm->m_pMap->CollectAll(all, 0, TOK::kAnyEnumFlags);
    // The object left out of the operation was never deleted, so its address still identifies it
    // and filters it from the map's objects.
    for (GameObject* p : all)
        if (p != &outside) restored.push_back(p);
    ASSERT_EQ(restored.size(), 3u);
    // The order in which the map hands out objects is not relied on. Sorting by x (100, 200, 300)
    // puts the restored objects back in the order a, b, c.
    std::sort(restored.begin(), restored.end(), [](auto* l, auto* r) { return l->m_ptPos.x < r->m_ptPos.x; });
    EDIT::GroupTables& groups = m_pEditor->GetGroupTables();
    EXPECT_EQ(groups.GetNextGroupMember(*restored[0]), restored[1]);
    EXPECT_EQ(groups.GetNextGroupMember(*restored[1]), restored[2]);
    EXPECT_EQ(groups.GetNextGroupMember(*restored[2]), restored[0]) << "the ring closes among the restored";
}

TEST_F(ObjectEditOpsTest, SelectionChangeKeepsTheMaskClean)
{
    GameObject& a = Add("Unit", 1, Point(100, 100));
    GameObject& b = Add("Unit", 2, Point(200, 100));
    TOK::ObjList newSel = List({&b}), oldSel = List({&a});
    // The new selection is the first argument and the old one the second. Nothing is selected
    // beforehand, so Undo selecting `a` shows that the old list comes from the argument and not
    // from what Do found.
    EDIT::EditOpPtr pOp = EDIT::CreateChangeSelectionEditOp(newSel, oldSel);
    EXPECT_EQ(pOp->DirtyFlags(), 0u);
    pOp->Do(m_pRealm);
    EXPECT_EQ(m_pEditor->GetSelectedObjects(), std::vector<GameObject*>{&b});
    pOp->Undo(m_pRealm);
    EXPECT_EQ(m_pEditor->GetSelectedObjects(), std::vector<GameObject*>{&a});
    EXPECT_EQ(a.m_gofFlags & TOK::gofEditorSelection, TOK::gofEditorSelection);
    EXPECT_EQ(b.m_gofFlags & TOK::gofEditorSelection, 0u);
}

TEST_F(ObjectEditOpsTest, TransformsApplyBySelectionPosition)
{
    GameObject& a = Add("Unit", 1, Point(100, 100));
    GameObject& b = Add("Unit", 2, Point(200, 100));
    m_pEditor->GetSelection().Append(a.GetHandle());
    m_pEditor->GetSelection().Append(b.GetHandle());
    a.SetScale(150);
    b.SetScale(50);
    TOK::ObjList list = List({&a, &b});
    // The transform is already applied when the operation is created: the argument carries the old
    // scales, and the current 150 and 50 are what Do must give back after Undo has set both to
    // 100.
    EDIT::EditOpPtr pScale = EDIT::CreateScaleObjectsEditOp(list, {100, 100});
    pScale->Undo(m_pRealm);
    EXPECT_EQ(a.m_nScale, 100);
    EXPECT_EQ(b.m_nScale, 100);
    pScale->Do(m_pRealm);
    EXPECT_EQ(a.m_nScale, 150);
    EXPECT_EQ(b.m_nScale, 50);
    // The selection now reads b, a while the list still reads a, b. The values 10 and 20 therefore
    // go to b and a.
    std::swap(m_pEditor->GetSelection()[0], m_pEditor->GetSelection()[1]);
    // Objects hold angles in sixtieths of a degree, while the operation takes whole degrees, so 10
    // comes back as 600.
    a.SetAngle(90 * 60, 0, 0);
    EDIT::EditOpPtr pRotate = EDIT::CreateRotateObjectsEditOp(list, {10, 20});
    pRotate->Undo(m_pRealm);
    EXPECT_EQ(b.GetAngle(), 10 * 60) << "the selection's order now, not the list's";
    EXPECT_EQ(a.GetAngle(), 20 * 60);
}

TEST_F(ObjectEditOpsTest, GroupedScriptOperationUndoesAndRedoes)
{
    GameObject& a = Add("Unit", 1, Point(100, 100));
    PushLuaGameObject(L, &a);
    lua_setglobal(L, "unit");
    // Each call to `list` builds a fresh table marked as an object list. The tag changes from 1 to
    // 7 between the two calls, so the states at either end of the group differ in that one value.
    Run("local function list() return { userdatatype__ = 'objlist', unit } end\n"
        "editor.BegOperation(list()) unit.tag = 7 editor.EndOperation(list())");
    EXPECT_EQ(m_pEditor->GetUndoQueue().GetDirtyFlags(), 0xFFFFFFFFu);
    Run("editor.Undo()");
    Frame();
    EXPECT_EQ(MapObjects(), std::vector<std::string>{"Unit 1 100,100"}) << "as at BegOperation";
    Run("editor.Redo()");
    Frame();
    EXPECT_EQ(MapObjects(), std::vector<std::string>{"Unit 7 100,100"}) << "as at EndOperation";
}

TEST_F(ObjectEditOpsTest, TheDirtyFunctionsAndTheirArguments)
{
    // Pushing a step, even a pair with no parts, marks the queue dirty and gives the calls below a
    // mask to test.
    m_pEditor->GetUndoQueue().Push(EDIT::CreateTupleEditOp(nullptr, nullptr));
    Run("bad = editor.ClearDirtyFlag('x')");
    EXPECT_EQ(Global("bad"), "0") << "a reader error answers 0";
    Run("flag = editor.GetDirtyFlag(1)");
    EXPECT_EQ(Global("flag"), "true") << "the mask is kept";
    Run("bad = editor.BegOperation(5)");
    EXPECT_EQ(Global("bad"), "0");
    // The argument is a mask of bits. Zero names none, so the answer is false although the queue
    // is still dirty; -1 names all of them, so clearing with it leaves nothing for the last query
    // to find.
    Run("flag = editor.GetDirtyFlag(0)");
    EXPECT_EQ(Global("flag"), "false");
    Run("editor.ClearDirtyFlag(-1) flag = editor.GetDirtyFlag(-1)");
    EXPECT_EQ(Global("flag"), "false");
}

TEST_F(ObjectEditOpsTest, UndoWaitsForAnActiveEditor)
{
    GameObject& a = Add("Unit", 1, Point(100, 100));
    TOK::ObjList list = List({&a});
    EDIT::EditOpPtr pOp = EDIT::CreateDeleteObjectsEditOp(list);
    pOp->Do(m_pRealm);
    Frame();
    // Do was called by hand above, and the push only hands the finished step to the queue for the
    // script to undo.
    m_pEditor->GetUndoQueue().Push(pOp);
    SetEditorVar("EditorState.Active", 0);
    // The editor takes up the changed variable on Reload. The refused Undo must leave the step in
    // the queue, because the second call, after reactivation, restores the unit from it.
    m_pEditor->Reload(false);
    Run("editor.Undo()");
    EXPECT_TRUE(MapObjects().empty());
    SetEditorVar("EditorState.Active", 1);
    m_pEditor->Reload(false);
    Run("editor.Undo()");
    EXPECT_EQ(MapObjects(), std::vector<std::string>{"Unit 1 100,100"});
}

} // namespace
