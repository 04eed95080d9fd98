// The selection brush carrying objects: moves with grab offsets and the
// map's margin, copies with their groups, turns, rotations free and in
// steps, scaling from the cursor's height, the final snap, and each
// release as one undo step that gives the objects back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/TOK/Editor/SelectionRealmFixture.h"
#include "tests/TOK/World/SpotEntity.h"
#include "TOK/Editor/edSelectionList.h"
#include "TOK/Editor/edSelectionTransforms.h"
#include "TOK/World/geObjectGroups.h"

namespace {

// Checks the transform arithmetic on its own, then carries, copies, turns, rotates, scales and
// snaps objects through the brush and compares positions, headings and scales. Keys and pick are
// set before Press because they choose the mode there; drags then move the carried objects and
// Release sets them down and returns one operation. The brush does not queue that operation
// itself, so tests pass it to Push before they use Undo or Redo. The last test throws seeded
// random strokes at all of this and checks the rules that hold between strokes.
constexpr int32_t kCaps = 0x14;
// The two flags go on and off together: a carried object must have both and one set down must have
// neither, so the tests compare the masked value with kLifted or with 0.
constexpr uint32_t kLifted = TOK::efNoSurfaces | TOK::efNoGeometricSurf;

TEST(SelectionTransformMath, BearingsStepsAndClamps)
{
    const BAS::Point o(1000, 1000);
    struct Bearing {
        BAS::Point to;
        int32_t iDegrees;
    };
    // Bearings are 0 along x and 90 along y. To the left of the origin they run on past 180, so
    // (0, 0) gives 225 and not -135, while to the lower right they are negative. The target (2000,
    // 1) lies at about -44.97 degrees and is cut to -44. A target on the origin itself has no
    // direction and gives 0.
    for (const Bearing& c : {Bearing{BAS::Point(2000, 1000), 0}, Bearing{BAS::Point(1000, 2000), 90},
                             Bearing{BAS::Point(0, 1000), 180}, Bearing{BAS::Point(0, 0), 225},
                             Bearing{BAS::Point(0, 2000), 135}, Bearing{BAS::Point(2000, 1), -44},
                             Bearing{o, 0}})
        EXPECT_EQ(EDIT::BearingDegrees(o, c.to), c.iDegrees) << c.to.x << "," << c.to.y;
    // Steps go down to the next multiple of 45 and then wrap into 0..359. So -1 goes to -45 and
    // reads 315, and -46 goes to -90 and reads 270; cutting towards zero would give 0 for -1.
    for (const auto& [iIn, iOut] : {std::pair{0, 0}, {44, 0}, {45, 45}, {359, 315}, {-1, 315}, {-46, 270}, {405, 45}})
        EXPECT_EQ(EDIT::Snap45(iIn), iOut) << iIn;
    // The reach widens the margin of 1000 on each side: the low limit is 1000 + 250 = 1250, the
    // high one 6400 - 1 - 1000 - 250 = 5149. The height passes through unchanged.
    EXPECT_EQ(EDIT::ClampToMapReach(BAS::Point(-5, 9000, 7), 250, 6400, 6400), BAS::Point(1250, 5149, 7));
    EXPECT_EQ(EDIT::ClampToMapMargin(BAS::Point(3000, 999), 6400, 6400), BAS::Point(3000, 1000));
    // Here the low limit would be 6000 and the high one 6400 - 1 - 1000 - 5000 = 399, so the two
    // cross and the result depends on which is applied last.
    EXPECT_EQ(EDIT::ClampToMapReach(BAS::Point(3000, 3000), 5000, 6400, 6400), BAS::Point(399, 399))
        << "too small a map: the far limit wins";
}

TEST(SelectionTransformMath, TheScaleFactorFollowsTheCursorWithinTheLimits)
{
    struct Case {
        float fY, fStart, fFactor;
    };
    // The cursor's height runs from -1 at the top to 1 at the bottom. From the start the factor
    // climbs evenly to 300 at the top and falls evenly to 30 at the bottom, so halfway up from 0
    // it is 200. A start on an edge leaves no room that way, and the factor must stay 100 instead
    // of dividing by zero.
    for (const Case& c : {Case{-1.0f, 0.0f, 300.0f}, Case{0.0f, 0.0f, 100.0f}, Case{1.0f, 0.0f, 30.0f},
                          Case{-0.5f, 0.0f, 200.0f}, Case{0.5f, 0.5f, 100.0f}, Case{1.0f, 1.0f, 100.0f},
                          Case{-1.0f, -1.0f, 100.0f}, Case{-2.0f, -1.0f, 100.0f}})
        EXPECT_FLOAT_EQ(EDIT::ScaleFactor(c.fY, c.fStart), c.fFactor) << c.fY << " from " << c.fStart;
    struct Limit {
        int32_t iMax, iSaved;
        float fFactor;
        int32_t iPercent;
    };
    // The lower limit is the inverse of the upper: a maximum of 200 gives 50 and one of 400 gives
    // 25, so 50 at a factor of 30 would be 15 and is raised to 25. A maximum of 0 or below counts
    // as 200. Fractions are cut: 70 at 99 percent is 69.3 and gives 69.
    for (const Limit& c : {Limit{200, 100, 300.0f, 200}, Limit{200, 100, 30.0f, 50}, Limit{400, 100, 300.0f, 300},
                           Limit{400, 100, 30.0f, 30}, Limit{400, 50, 30.0f, 25}, Limit{0, 100, 300.0f, 200},
                           Limit{-7, 100, 30.0f, 50}, Limit{200, 250, 100.0f, 200}, Limit{200, 70, 99.0f, 69}}) {
        SetEditorVar("const.MaxScale", c.iMax);
        EXPECT_EQ(EDIT::ScaledPercent(c.iSaved, c.fFactor), c.iPercent) << c.iMax << " " << c.iSaved;
    }
    // There is no fixture here to reset the variable, so the test leaves it at 200 whichever row
    // ran last.
    SetEditorVar("const.MaxScale", 200);
}

// Adds an entity with two snap spots and the helpers for pushing, undoing and measuring. The
// filter is widened because Piece makes objects of class CObject, which a filter of Object alone
// would not let the brush pick.
class TransformRealm : public SelectionRealm {
protected:
    void SetUp() override
    {
        SelectionRealm::SetUp();
        RegisterSpotTypes();
        // The pieces below are of the engine's own class.
        m_pBrush->m_filter = {BAS::StringKey("Object"), BAS::StringKey("CObject")};
        // Snap spots a metre either side of the origin.
        TOK::Entity& wall = AddEntity("WallPiece", false);
        FillSpotStates(wall, {{{0, BAS::Point(0, 0, 0)}, {1, BAS::Point(100, 0, 0)}, {2, BAS::Point(-100, 0, 0)}}});
        // Both ends carry the same name because spots are matched by name; that lets the left end
        // of one piece meet the right end of another.
        wall.m_pSpots[1].m_name = BAS::StringKey("SnapEnd");
        wall.m_pSpots[2].m_name = BAS::StringKey("SnapEnd");
    }

    // The placed object belongs to the map and the fixture deletes it, so a test must not. It is
    // snappable, which the drop at the end of a move needs.
    TOK::GameObject& Piece(const BAS::Point& pt)
    {
        TOK::GameObject& o = *TOK::CreateGameObject("CObject");
        o.BindEntity(BAS::StringKey("WallPiece"), false);
        // State 0 is the only one the entity's spots were filled for.
        o.m_nState = 0;
        o.PlaceAt(pt);
        o.SetEnumFlags(TOK::efEditorSnappable);
        return o;
    }

    // Pushed as the editor does, then undone and redone with the frames
    // that free what was taken away.
    void Push(const EDIT::EditOpPtr& pOperation)
    {
        // A missing operation fails the test and is not pushed. The assertion leaves only this
        // helper, so the calling test still runs on.
        ASSERT_NE(pOperation, nullptr);
        m_pEditor->GetUndoQueue().Push(pOperation);
    }
    void Undo()
    {
        m_pEditor->GetUndoQueue().Undo();
        Frame();
    }
    void Redo()
    {
        m_pEditor->GetUndoQueue().Redo();
        Frame();
    }

    // Leaves out the height, which is not what the comparisons of positions are about.
    static BAS::Point Flat(const TOK::GameObject& o) { return BAS::Point(o.m_ptPos.x, o.m_ptPos.y); }
    // Whole degrees about the vertical, 0..359.
    static int32_t Heading(const TOK::GameObject& o)
    {
        // Angles are in sixtieths of a degree. A turn about an axis that points down is the
        // opposite turn about one that points up, so 90 degrees about such an axis counts as -90.
        const int32_t iDegrees = (o.GetAxis().z < 0 ? -o.GetAngle() : o.GetAngle()) / 60;
        // The remainder of a negative number is negative in C++, so 360 is added and the remainder
        // taken again: -90 becomes 270.
        return (iDegrees % 360 + 360) % 360;
    }
};

TEST_F(TransformRealm, AMoveCarriesThePickAtItsGrabOffsetInsideTheMarginAsOneStep)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    Add("Rock", 2, BAS::Point(4000, 4000));
    Pick(&a);
    // Pressed 100 beside the object on both axes; that offset has to stay between cursor and
    // object for the whole stroke.
    m_pBrush->Press(BAS::Point(2100, 2100));
    EXPECT_EQ(m_pBrush->GetMode(), EDIT::SelectObjectsBrush::kMove);
    EXPECT_TRUE(a.m_gofFlags & TOK::gofEditorCursorObj);
    EXPECT_EQ(a.GetEnumFlags() & kLifted, kLifted) << "its surfaces lifted while carried";
    struct Step {
        BAS::Point to, at;
    };
    // Each target is the cursor less the grab offset, then clamped: 50 - 100 is below the margin
    // and becomes 1000, and 9000 - 100 is cut to 6400 - 1 - 1000 = 5399. The last step repeats the
    // first to show that clamping has not eaten into the offset.
    for (const Step& s : {Step{BAS::Point(3100, 2600), BAS::Point(3000, 2500)}, Step{BAS::Point(50, 50), BAS::Point(1000, 1000)},
                          Step{BAS::Point(9000, 9000), BAS::Point(5399, 5399)},
                          Step{BAS::Point(3100, 2600), BAS::Point(3000, 2500)}}) {
        m_pBrush->Drag(s.to);
        EXPECT_EQ(Flat(a), s.at) << s.to.x;
    }
    Push(m_pBrush->Release(BAS::Point(3100, 2600)));
    EXPECT_EQ(m_pEditor->GetCursorObjects().Size(), 0u);
    EXPECT_FALSE(a.m_gofFlags & TOK::gofEditorCursorObj);
    EXPECT_EQ(a.GetEnumFlags() & kLifted, 0u) << "set down again";
    EXPECT_EQ(Selection(), "1") << "dropped into the selection";
    const std::vector<std::string> after{"Rock 1 3000,2500 selected", "Rock 2 4000,4000"};
    EXPECT_EQ(MapObjects(), after);
    Undo();
    EXPECT_EQ(MapObjects(), (std::vector<std::string>{"Rock 1 2000,2000", "Rock 2 4000,4000"}));
    // The rock was not selected before the press, so the undo empties the selection as well as
    // moving it back.
    EXPECT_EQ(Selection(), "");
    Redo();
    EXPECT_EQ(MapObjects(), after);
}

TEST_F(TransformRealm, AnAttachedObjectKeepsTheCarrierFurtherFromTheEdge)
{
    TOK::GameObject& carrier = Piece(BAS::Point(3000, 3000, 300));
    TOK::GameObject& flag = *TOK::CreateGameObject("CObject");
    carrier.Attach(flag, 1);
    // The flag hangs on spot 1, which is 100 from the carrier's origin. Doubling the carrier's
    // scale doubles that distance, and an object with nothing attached reaches 0.
    EXPECT_EQ(EDIT::AttachReach(carrier), 100);
    carrier.SetScale(200);
    EXPECT_EQ(EDIT::AttachReach(carrier), 200);
    EXPECT_EQ(EDIT::AttachReach(flag), 0);
    Pick(&carrier);
    m_pBrush->Press(BAS::Point(3000, 3000));
    m_pBrush->Drag(BAS::Point(0, 6400));
    // With a reach of 200 the limits are 1000 + 200 = 1200 and 6400 - 1 - 1000 - 200 = 5199.
    EXPECT_EQ(Flat(carrier), BAS::Point(1200, 5199));
    m_pBrush->Release(BAS::Point(0, 6400));
    // The fixture deletes each object of the map once.
    flag.DetachFromParent();
}

TEST_F(TransformRealm, ACopyCarriesClonesAndEachGroupIsClonedOnceIntoANewGroup)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    TOK::GameObject& b = Add("Rock", 2, BAS::Point(2500, 2000));
    TOK::GameObject& c = Add("Rock", 3, BAS::Point(4000, 4000));
    Group({&a, &b});
    Select({&a, &b, &c});
    Keys({kCtrl});
    Pick(&a);
    m_pBrush->Press(BAS::Point(2000, 2000));
    m_pBrush->Drag(BAS::Point(2000, 3000));
    Push(m_pBrush->Release(BAS::Point(2000, 3000)));
    // Clones keep the id of their original, so each id shows up twice, 1000 apart along y. Both
    // members of the group were selected, yet it is cloned once: six objects, not eight. Only the
    // clones end up selected.
    EXPECT_EQ(MapObjects(), (std::vector<std::string>{"Rock 1 2000,2000", "Rock 1 2000,3000 selected",
                                                      "Rock 2 2500,2000", "Rock 2 2500,3000 selected",
                                                      "Rock 3 4000,4000", "Rock 3 4000,5000 selected"}));
    const std::vector<TOK::GameObject*> clones = m_pEditor->GetSelectedObjects();
    ASSERT_EQ(clones.size(), 3u);
    // GroupMembers gives the others of a group and leaves out the object asked about, so a group
    // of two yields one entry.
    EXPECT_EQ(EDIT::GroupMembers(*clones[0]), std::vector<TOK::GameObject*>{clones[1]}) << "the clones' own group";
    EXPECT_EQ(EDIT::GroupMembers(a), std::vector<TOK::GameObject*>{&b}) << "the originals keep theirs";
    EXPECT_FALSE(clones[2]->IsGrouped());
    Undo();
    EXPECT_EQ(MapObjects(), (std::vector<std::string>{"Rock 1 2000,2000 selected", "Rock 2 2500,2000 selected",
                                                      "Rock 3 4000,4000 selected"}));

    // A click without a drag still made copies; its step takes them away.
    Keys({kCtrl});
    // The undo put all three originals back into the selection, so this click copies all three and
    // not just c: 3 + 3 = 6.
    Pick(&c);
    m_pBrush->Press(BAS::Point(4000, 4000));
    Push(m_pBrush->Release(BAS::Point(4000, 4000)));
    EXPECT_EQ(MapObjects().size(), 6u);
    Undo();
    EXPECT_EQ(MapObjects().size(), 3u);
}

TEST_F(TransformRealm, AClickWithoutADragOnlyChangesTheSelection)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    Select({&a});
    Pick(&a);
    m_pBrush->Press(BAS::Point(2000, 2000));
    // A click returns an operation too. The object left the selection when it was picked up, so
    // the release has to put it back as well as set it down.
    Push(m_pBrush->Release(BAS::Point(2000, 2000)));
    EXPECT_EQ(MapObjects(), std::vector<std::string>{"Rock 1 2000,2000 selected"});
    EXPECT_EQ(a.GetEnumFlags() & kLifted, 0u);
    Undo();
    EXPECT_EQ(MapObjects(), std::vector<std::string>{"Rock 1 2000,2000 selected"}) << "the same selection";
}

TEST_F(TransformRealm, ATurnFacesEachObjectTowardsTheCursor)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    Select({&a});
    Keys({kLeftShift, kLeftAlt});
    Pick(nullptr);
    m_pBrush->Press(BAS::Point(3000, 2000));
    EXPECT_EQ(m_pBrush->GetMode(), EDIT::SelectObjectsBrush::kTurn);
    m_pBrush->Drag(BAS::Point(2000, 3000));
    EXPECT_EQ(Heading(a), 90);
    // Release takes its own point as the last position of the cursor: the drag left the heading at
    // 90, and (1000, 2000) lies at 180 from the object.
    Push(m_pBrush->Release(BAS::Point(1000, 2000)));
    EXPECT_EQ(Heading(a), 180);
    EXPECT_EQ(a.GetAngle() % 60, 0) << "whole degrees";
    Undo();
    EXPECT_EQ(Heading(a), 0);
    Redo();
    EXPECT_EQ(Heading(a), 180);
}

TEST_F(TransformRealm, ALockedSelectionTurnsAndIsSetDownAndUndoneInItsOwnOrder)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    TOK::GameObject& b = Add("Rock", 2, BAS::Point(2000, 4000));
    TOK::GameObject& c = Add("Rock", 3, BAS::Point(2000, 3000));
    Group({&a, &b});
    // Three different headings, so that a value given back to the wrong object shows.
    a.SetAngle(10 * 60, 0, 0);
    b.SetAngle(30 * 60, 0, 0);
    c.SetAngle(20 * 60, 0, 0);
    // The group brings b in right after a, so the carried order differs.
    Select({&a, &c, &b});
    m_pBrush->m_bLocked = true;
    Keys({kLeftShift, kLeftAlt});
    Pick(nullptr);
    m_pBrush->Press(BAS::Point(5000, 3000));
    m_pBrush->Drag(BAS::Point(5000, 6000));
    Push(m_pBrush->Release(BAS::Point(5000, 6000)));
    // The list keeps the order it was selected in, although the objects were carried as a, b, c.
    EXPECT_EQ(Selection(), "132");
    for (TOK::GameObject* p : {&a, &b, &c}) {
        EXPECT_EQ(p->GetEnumFlags() & kLifted, 0u) << "set down although it stayed selected";
        EXPECT_FALSE(p->m_gofFlags & TOK::gofEditorCursorObj);
    }
    Undo();
    // Values saved in carried order but handed back in list order would swap b and c and read 10,
    // 20, 30.
    EXPECT_EQ(std::vector<int32_t>({Heading(a), Heading(b), Heading(c)}), std::vector<int32_t>({10, 30, 20}));
}

TEST_F(TransformRealm, ARotationTurnsTheSelectionAboutItsPivot)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    TOK::GameObject& b = Add("Rock", 2, BAS::Point(4000, 2000));
    Select({&a, &b});
    Keys({kLeftAlt});
    Pick(nullptr);
    m_pBrush->Press(BAS::Point(4000, 2000));
    // The pivot lies midway between the two objects, so the press at (4000, 2000) starts at
    // bearing 0.
    EXPECT_EQ(m_pBrush->GetPivot(), BAS::Point(3000, 2000, 0));
    m_pBrush->Drag(BAS::Point(3000, 3000));
    // The cursor has gone from 0 to 90 about (3000, 2000). That takes a from 1000 left of the
    // pivot to 1000 below it in y, and b from the right to 1000 above.
    EXPECT_EQ(Flat(a), BAS::Point(3000, 1000));
    EXPECT_EQ(Flat(b), BAS::Point(3000, 3000)) << "b follows the cursor";
    EXPECT_EQ(Heading(b), 90);
    // Only the cursor's bearing counts, not its distance: it is 4000 from the pivot, yet b stays
    // 1000 away and ends at (2000, 2000), half a turn from where it began.
    m_pBrush->Drag(BAS::Point(-1000, 2000));
    EXPECT_EQ(Flat(b), BAS::Point(2000, 2000));
    EXPECT_EQ(Flat(a), BAS::Point(4000, 2000));
    Push(m_pBrush->Release(BAS::Point(3000, 3000)));
    const std::vector<std::string> after{"Rock 1 3000,1000 selected", "Rock 2 3000,3000 selected"};
    EXPECT_EQ(MapObjects(), after);
    Undo();
    EXPECT_EQ(MapObjects(), (std::vector<std::string>{"Rock 1 2000,2000 selected", "Rock 2 4000,2000 selected"}));
    Redo();
    EXPECT_EQ(MapObjects(), after);
}

TEST_F(TransformRealm, SteppedRotationKeepsTheFirstHeadingOnMultiplesOf45)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    TOK::GameObject& b = Add("Rock", 2, BAS::Point(4000, 2000));
    // 10 degrees is off the steps, so the check right after the press fails unless the press
    // itself brings the first object onto a multiple of 45.
    a.SetAngle(10 * 60, 0, 0);
    Select({&a, &b});
    Keys({kCaps});
    Pick(nullptr);
    m_pBrush->Press(BAS::Point(3500, 2700));
    EXPECT_EQ(m_pBrush->GetMode(), EDIT::SelectObjectsBrush::kRotate45);
    EXPECT_EQ(Heading(a) % 45, 0);
    // One point in each quadrant about the pivot (3000, 2000), at bearings of roughly 87, 171, 267
    // and -14. None is a multiple of 45, so an unstepped rotation would show.
    for (const BAS::Point& to : {BAS::Point(3100, 3900), BAS::Point(1000, 2300), BAS::Point(2900, 100), BAS::Point(5000, 1500)}) {
        m_pBrush->Drag(to);
        EXPECT_EQ(Heading(a) % 45, 0) << to.x << "," << to.y;
    }
    m_pBrush->Release(BAS::Point(5000, 1500));
    EXPECT_EQ(Heading(a) % 45, 0);
}

TEST_F(TransformRealm, ScalingFollowsTheCursorHeightWithinTheLimits)
{
    // Scaling reads the cursor's height from the terminal and not from the points given to Press
    // and Drag. It therefore needs a window, and those points can stay the same throughout.
    ASSERT_TRUE(BAS::RenderWindow::Init("test", 0, 800, 600, 0));
    BAS::Terminal::SetActive(true);
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(2000, 2000));
    TOK::GameObject& big = Add("Rock", 2, BAS::Point(3000, 2000));
    big.SetScale(250);
    Select({&a, &big});
    Keys({kLeftShift});
    Pick(&a);
    // Set before the press, because the height at that moment is the start that stands for a
    // factor of 100.
    BAS::Terminal::SetCursorPosRel(0.0f, 0.0f);
    m_pBrush->Press(BAS::Point(2000, 2000));
    EXPECT_EQ(m_pBrush->GetMode(), EDIT::SelectObjectsBrush::kScale);
    EXPECT_EQ(big.m_nScale, 200) << "a scale above the limit comes down to it";
    struct Step {
        float fY;
        int32_t iMax, iA, iBig;
    };
    // Each step works from the scales saved at the press, so rounding and limits do not build up.
    // The big object counts from its 250, not from the 200 it was brought down to: 30 percent of
    // it is 75, and 65 percent is 162.5, cut to 162. With a maximum of 200 the first object's 30
    // is raised to 50.
    for (const Step& s : {Step{-1.0f, 200, 200, 200}, Step{-1.0f, 400, 300, 400}, Step{1.0f, 400, 30, 75},
                          Step{1.0f, 200, 50, 75}, Step{-0.5f, 200, 200, 200}, Step{0.5f, 200, 65, 162}}) {
        SetEditorVar("const.MaxScale", s.iMax);
        BAS::Terminal::SetCursorPosRel(0.0f, s.fY);
        m_pBrush->Drag(BAS::Point(2000, 2000));
        EXPECT_EQ(std::pair(int32_t(a.m_nScale), int32_t(big.m_nScale)), std::pair(s.iA, s.iBig)) << s.fY << " " << s.iMax;
    }
    Push(m_pBrush->Release(BAS::Point(2000, 2000)));
    Undo();
    // Undo gives back 250, the scale from before the press, although that lies above the limit.
    EXPECT_EQ(std::pair(int32_t(a.m_nScale), int32_t(big.m_nScale)), std::pair(100, 250));
    Redo();
    EXPECT_EQ(std::pair(int32_t(a.m_nScale), int32_t(big.m_nScale)), std::pair(65, 162));

    // Pressed at the bottom edge there is no room below: the factor stays.
    BAS::Terminal::SetCursorPosRel(0.0f, 1.0f);
    Pick(&a);
    m_pBrush->Press(BAS::Point(2000, 2000));
    m_pBrush->Drag(BAS::Point(2000, 2000));
    EXPECT_EQ(a.m_nScale, 65);
    m_pBrush->Release(BAS::Point(2000, 2000));
    BAS::Terminal::Done();
}

TEST_F(TransformRealm, ASingleDroppedObjectSnapsUnlessShiftIsHeld)
{
    Piece(BAS::Point(2000, 2000, 300));
    TOK::GameObject& dropped = Piece(BAS::Point(3000, 3000, 300));
    for (const bool bShift : {false, true}) {
        // The first pass left the object snapped to its neighbour, so it is put back for the
        // second.
        dropped.PlaceAt(BAS::Point(3000, 3000, 300));
        Select({});
        Keys({});
        Pick(&dropped);
        m_pBrush->Press(BAS::Point(3000, 3000));
        m_pBrush->Drag(BAS::Point(2250, 2030));
        // Shift goes down only after the press. Held earlier it would have added the object to the
        // selection instead of carrying it, so this shows that the snap looks at the key on
        // release.
        if (bShift) Keys({kLeftShift});
        m_pBrush->Release(BAS::Point(2250, 2030));
        // The left end lies at (2150, 2030) and the neighbour's right end at (2100, 2000), so the
        // snap moves the piece by (-50, -30).
        EXPECT_EQ(Flat(dropped), bShift ? BAS::Point(2250, 2030) : BAS::Point(2200, 2000)) << bShift;
    }
}

TEST_F(TransformRealm, RandomStrokesKeepTheRulesAndUndoGivesTheMapBack)
{
    const std::vector<std::set<int32_t>> keySets = {{},          {kCtrl},     {kLeftShift},        {kLeftAlt},
                                                   {kCaps},      {kRightShift}, {kLeftShift, kLeftAlt},
                                                   {kLeftShift, kCtrl}};
    // Cuts the nine characters of " selected" and sorts again, as the order may change without
    // them. Only the objects are compared with the start, not which of them are selected.
    const auto withoutSelection = [](std::vector<std::string> objects) {
        for (std::string& o : objects)
            if (o.ends_with(" selected")) o.resize(o.size() - 9);
        std::sort(objects.begin(), objects.end());
        return objects;
    };
    for (const uint32_t uSeed : {1u, 2u, 3u}) {
        std::vector<TOK::GameObject*> objects;
        for (int i = 0; i < 5; ++i) objects.push_back(&Add("Rock", i, BAS::Point(1500 + 700 * i, 2000 + 300 * i)));
        Group({objects[1], objects[2]});
        const std::vector<std::string> start = withoutSelection(MapObjects());
        std::mt19937 random(uSeed);
        // Gives 500 to 5899, past the margin's 1000 and 5399 on both sides, so some strokes meet
        // the clamps.
        const auto coordinate = [&] { return static_cast<int32_t>(random() % 5400) + 500; };
        int iSteps = 0;
        for (int iStroke = 0; iStroke < 30; ++iStroke) {
            m_window.m_keysDown = keySets[random() % keySets.size()];
            m_pBrush->m_bLocked = random() % 4 == 0;
            // Collected anew for each stroke, because copying adds objects to the map.
            TOK::MapObjectList all;
            m_pRealm->m_pMap->CollectAll(all, 0, TOK::kAnyEnumFlags);
            // No pick in about a third of the strokes. The check for an empty map comes before the
            // remainder by its size, which would otherwise divide by zero.
            Pick(random() % 3 == 0 || all.empty() ? nullptr : all[random() % all.size()]);
            m_pBrush->Press(BAS::Point(coordinate(), coordinate()));
            for (uint32_t n = random() % 3; n > 0; --n) m_pBrush->Drag(BAS::Point(coordinate(), coordinate()));
            // Not every stroke yields an operation, so only those pushed are counted; the undo
            // loop below must take back exactly that many.
            if (EDIT::EditOpPtr pOperation = m_pBrush->Release(BAS::Point(coordinate(), coordinate()))) {
                Push(pOperation);
                ++iSteps;
            }
            Frame();
            EXPECT_EQ(m_pEditor->GetCursorObjects().Size(), 0u);
            all.clear();
            m_pRealm->m_pMap->CollectAll(all, 0, TOK::kAnyEnumFlags);
            for (TOK::GameObject* p : all) {
                // Between strokes the object's flag and the editor's list must agree, and nothing
                // may still be carried or lifted.
                EXPECT_EQ((p->m_gofFlags & TOK::gofEditorSelection) != 0, EDIT::IsListed(m_pEditor->GetSelection(), *p))
                    << "seed " << uSeed << " stroke " << iStroke;
                EXPECT_FALSE(p->m_gofFlags & TOK::gofEditorCursorObj);
                EXPECT_EQ(p->GetEnumFlags() & kLifted, 0u) << "seed " << uSeed << " stroke " << iStroke;
            }
        }
        for (; iSteps > 0; --iSteps) Undo();
        EXPECT_EQ(withoutSelection(MapObjects()), start) << "seed " << uSeed;
        TOK::MapObjectList left;
        m_pRealm->m_pMap->CollectAll(left, 0, TOK::kAnyEnumFlags);
        // The next seed starts from an empty map, and the list is then cleared so that it holds no
        // handles to deleted objects.
        for (TOK::GameObject* p : left) delete p;
        m_pEditor->GetSelection().m_handles.clear();
        m_pBrush->m_bLocked = false;
    }
}

} // namespace
