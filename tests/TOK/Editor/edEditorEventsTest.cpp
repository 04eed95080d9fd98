// Mouse and key events played into the editor through the terminal, with a
// brush in every slot that logs its calls and answers a logging operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/Editor/EditorFixture.h"

namespace {

// The log is shared at file level because brushes come from a plain maker function that has no
// access to the fixture. It outlives each test, so the fixture clears it on both sides.
std::vector<std::string> s_calls;
// When false, a release returns no operation, which stands for a stroke that changed nothing worth
// undoing.
bool s_bReleaseGivesOp = true;

// The ",z" suffix makes a height visible in the log, so an expected "100,200" also proves that the
// point carries no z.
std::string Where(const BAS::Point& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y) + (p.HasZ() ? ",z" : "");
}

// Changes nothing and only logs. No "Do" is expected after a stroke, since a released operation is
// queued as already done, and "Undo" appears once the queue is asked to undo.
class NoteOp final : public EDIT::IEditOp, public BAS::CRefCounted {
public:
    void Do(TOK::Realm*) override { s_calls.push_back("Do"); }
    void Undo(TOK::Realm*) override { s_calls.push_back("Undo"); }
};

class LoggingBrush final : public EDIT::IEditBrush, public BAS::CRefCounted {
public:
    void Activate(TOK::Terrain*) override { s_calls.push_back("Activate"); }
    void Deactivate() override { s_calls.push_back("Deactivate"); }
    void Press(const BAS::Point& p) override { s_calls.push_back("Press " + Where(p)); }
    void Drag(const BAS::Point& p) override { s_calls.push_back("Drag " + Where(p)); }
    EDIT::EditOpPtr Release(const BAS::Point& p) override
    {
        s_calls.push_back("Release " + Where(p));
        return s_bReleaseGivesOp ? EDIT::EditOpPtr(new NoteOp) : nullptr;
    }
};

EDIT::EditBrushPtr MakeLoggingBrush() { return EDIT::EditBrushPtr(new LoggingBrush); }

// Event type numbers as the terminal passes them to the mouse handler.
constexpr uint32_t kPosition = 1, kLeftDown = 3, kLeftUp = 4, kRightDown = 5;

class EditorEventsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // The makers are in place before the base fixture starts the editor, so whatever brushes
        // it makes are logging ones. The log is cleared afterwards to drop calls from the
        // start-up.
        for (int32_t i = 0; i < EDIT::kBrushSlotCount; ++i)
            EDIT::SetBrushMaker(static_cast<EDIT::BrushSlot>(i), MakeLoggingBrush);
        EditorFixture::SetUp();
        s_bReleaseGivesOp = true;
        s_calls.clear();
    }

    void TearDown() override
    {
        // The editor goes first, while the logging makers are still set. The makers and the
        // terminal's capture target are global, so both are reset, or the next test would inherit
        // them. Clearing the log last also drops calls made during the teardown.
        EditorFixture::TearDown();
        EDIT::ResetBrushMakers();
        BAS::Terminal::SetMouseCaptureTarget(nullptr);
        s_calls.clear();
    }

    int32_t Mouse(uint32_t uType) { return m_pEditor->OnMouse(Event(uType)); }
    static const BAS::Terminal::MouseEvent* Event(uint32_t uType)
    {
        // The event is static so that the returned pointer stays valid after the call. Each call
        // overwrites it, so only one event can be in use at a time. Its coordinates stay 0,
        // because the brush's point comes from SetCursor.
        static BAS::Terminal::MouseEvent event;
        event = {uType, 0, 0, 0};
        return &event;
    }
    // Returns the calls since the last take and empties the log, so each check sees only its own
    // step.
    std::vector<std::string> Take() { return std::exchange(s_calls, {}); }
    size_t UndoCount() { return static_cast<EDIT::UndoQueue&>(m_pEditor->GetUndoQueue()).GetUndoCount(); }

    FakeWindowSystem m_window;
};

TEST_F(EditorEventsTest, AStrokeGoesToTheBrushAndOntoTheQueue)
{
    Activate(2);
    // Drops the calls made by the activation, leaving just the stroke.
    Take();
    SetCursor(100, 200);
    // A result of 0 means the editor used the event, and 1 means it passes on to the next handler.
    EXPECT_EQ(Mouse(kLeftDown), 0);
    SetCursor(110, 210);
    EXPECT_EQ(Mouse(kPosition), 0);
    EXPECT_TRUE(m_pEditor->IsStrokeInProgress());
    EXPECT_EQ(Mouse(kLeftUp), 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Press 100,200", "Drag 110,210", "Release 110,210"}))
        << "terrain points reach the brush without z";
    EXPECT_FALSE(m_pEditor->IsStrokeInProgress());
    EXPECT_EQ(UndoCount(), 1u);
    m_pEditor->GetUndoQueue().Undo();
    EXPECT_EQ(Take(), std::vector<std::string>{"Undo"});
}

TEST_F(EditorEventsTest, EventsThatPassOn)
{
    struct Case {
        const char* szWhat;
        int32_t iActive, iMode, iType;
        bool bSpace;
    };
    // Each case breaks one condition for a stroke and keeps the others met, so a failure points at
    // that condition.
    const Case kCases[] = {
        {"mode not 0", 1, 2, 2, false},
        {"inactive", 0, 0, 2, false},
        {"space held", 1, 0, 2, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        SetEditorVar("EditorState.Active", c.iActive);
        SetEditorVar("EditorState.Mode", c.iMode);
        SetEditorVar("EditorState.BrushType", c.iType);
        m_pEditor->Reload(false);
        // The key is pressed only after the reload and released at the end of the case, so it is
        // down just for the mouse events.
        if (c.bSpace) m_window.m_keysDown.insert(0x20);
        Take();
        EXPECT_EQ(Mouse(kLeftDown), 1);
        EXPECT_EQ(Mouse(kPosition), 1);
        EXPECT_EQ(Mouse(kLeftUp), 1) << "a release without a stroke";
        EXPECT_EQ(Mouse(kRightDown), 1);
        EXPECT_TRUE(Take().empty());
        m_window.m_keysDown.clear();
    }
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(EditorEventsTest, AnEmptySlotIsNoBrush)
{
    // The null maker has to be set before the activation, since brushes are made then. The slot
    // stays empty and a press passes on.
    EDIT::SetBrushMaker(EDIT::BrushSlot::SetHeight, nullptr);
    Activate(2);
    EXPECT_EQ(m_pEditor->GetCurrentBrush().Get(), nullptr);
    EXPECT_EQ(Mouse(kLeftDown), 1);
}

TEST_F(EditorEventsTest, AReleaseWithoutOperationStillEndsTheStroke)
{
    Activate(3);
    s_bReleaseGivesOp = false;
    Mouse(kLeftDown);
    // The release still counts as used, because it ended a stroke, though nothing reaches the undo
    // queue.
    EXPECT_EQ(Mouse(kLeftUp), 0);
    EXPECT_FALSE(m_pEditor->IsStrokeInProgress());
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(EditorEventsTest, TheTerminalHandsTheStrokeToTheCapturingEditor)
{
    Activate(4);
    Take();
    SetCursor(7, 8);
    // These events go through the terminal instead of straight to the editor, so the test also
    // covers the editor's registration as mouse target.
    BAS::Terminal::DispatchMouseEvent(kLeftDown, 0, 0, 0);
    BAS::Terminal::DispatchMouseEvent(kLeftUp, 0, 0, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Press 7,8", "Release 7,8"}));
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(2, 'A', 'a', 0), 1) << "keys travel on";
}

TEST_F(EditorEventsTest, AReloadMidStrokeLeavesTheMirror)
{
    Activate(2);
    Mouse(kLeftDown);
    // Both changes arrive during a stroke. The reload must ignore them, or the release would go to
    // another brush than the press. They stay in the variables, so the first reload after the
    // release picks them up.
    SetEditorVar("EditorState.BrushType", 5);
    SetEditorVar("EditorState.Active", 0);
    m_pEditor->Reload(false);
    EXPECT_EQ(m_pEditor->GetState().iBrushType, 2);
    EXPECT_TRUE(m_pEditor->IsActive());
    Mouse(kLeftUp);
    m_pEditor->Reload(false);
    EXPECT_EQ(m_pEditor->GetState().iBrushType, 5);
    EXPECT_FALSE(m_pEditor->IsActive());
}

TEST_F(EditorEventsTest, BrushesAreMadeOnceAndRecreatedOnRequest)
{
    Activate(2);
    EXPECT_EQ(Take().size(), 0u) << "no realm: nothing to activate on";
    // Holding this reference keeps the first brush alive, so its address cannot be reused and the
    // pointer comparison below stays meaningful.
    const EDIT::EditBrushPtr pFirst = m_pEditor->GetBrush(EDIT::BrushSlot::SetHeight);
    m_pEditor->Reload(false);
    EXPECT_EQ(m_pEditor->GetBrush(EDIT::BrushSlot::SetHeight).Get(), pFirst.Get());
    m_pEditor->Reload(true);
    const std::vector<std::string> calls = Take();
    // A forced reload deactivates each brush outside the gizmo slots exactly once before replacing
    // it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Deactivate"), EDIT::kNonGizmoSlotCount)
        << "gizmos keep their state";
    EXPECT_NE(m_pEditor->GetBrush(EDIT::BrushSlot::SetHeight).Get(), pFirst.Get());
}

TEST_F(EditorEventsTest, SetMapWithoutRealmKeepsTheHistory)
{
    Activate(2);
    Mouse(kLeftDown);
    Mouse(kLeftUp);
    m_pEditor->SetMap(nullptr);
    EXPECT_EQ(UndoCount(), 1u);
}

TEST_F(EditorEventsTest, TheVisualFollowsTheType)
{
    EXPECT_EQ(EDIT::GetBrushVisual(0), EDIT::BrushVisual::TerrainTypeOutline);
    EXPECT_EQ(EDIT::GetBrushVisual(15), EDIT::BrushVisual::PlaceOutline);
    EXPECT_EQ(EDIT::GetBrushVisual(12), EDIT::BrushVisual::Gizmo);
    EXPECT_EQ(EDIT::GetBrushVisual(1), EDIT::BrushVisual::None);
    // A gizmo type is drawn first, so the None expected for type 8 shows that an update overwrites
    // the last visual.
    Activate(11);
    m_pEditor->Update();
    EXPECT_EQ(m_pEditor->GetLastVisual(), EDIT::BrushVisual::Gizmo) << "gizmos need no terrain";
    Activate(8);
    m_pEditor->Update();
    EXPECT_EQ(m_pEditor->GetLastVisual(), EDIT::BrushVisual::None) << "no terrain: the cursor is nowhere";
}

} // namespace
