// Timed placement: what the setters store and keep as the previous
// placement, and the drawn pose the getters work out from the two.
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ObjectFixture.h"
#include "TOK/World/geOrientation.h"
#include "tests/TOK/World/TinyTerrain.h"

namespace {

using namespace TOK;
using BAS::Point;

class PlacementTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        StartSession();
    }

    // The default point has a z of 0. A point given with x and y alone has no z, and the object is
    // then drawn at ground height.
    std::unique_ptr<GameObject> Make(const Point& pt = Point(0, 0, 0))
    {
        auto p = std::unique_ptr<GameObject>(CreateGameObject("CObject"));
        p->PlaceAt(pt);
        return p;
    }

    // Needed before the unique_ptrs of a hung pair run out: a parent destroys its attached
    // children, so a child still hanging would be deleted twice.
    static void Unhang(GameObject& parent, GameObject& child) { parent.RemoveAttach(child); }
};

// Angles are in sixtieths of a degree, so 21600 is a full turn. The object stands at prev, then
// turns to stored from time start over interval, and drawn is the angle expected at time asked.
struct AngleCase {
    int32_t prev, stored, start, interval, asked, drawn;
};

TEST_F(PlacementTest, AngleBlendsTheShortWay)
{
    // First row: 600 - 21000 is -20400, the short way is +1200, and half of that from 21000
    // reaches 21600, drawn as 0. Last row: 10800 * 299999 is 3239989200, more than a signed 32-bit
    // integer holds, and dividing by 300000 truncates to 10799.
    const AngleCase cases[] = {
        {21000, 600, 0, 1000, 500, 0},        // forward through 0
        {0, 10800, 0, 1000, 250, 2700},       // half a turn: the positive way
        {0, -10800, 0, 1000, 250, -2700},     // and the negative way
        {10800, 0, 0, 1000, 250, 8100},       // from 10800 to 0 backwards
        {600, 1200, 100, 1000, 50, 600},      // before the start: previous
        {600, 1200, 100, 1000, 5000, 1200},   // after the end: stored
        {0, 900, 100, -50, 99, 0},            // negative interval: previous before the start
        {0, 900, 100, -50, 100, 900},         // and stored from the start on
        {0, 10800, 0, 300000, 299999, 10799}, // product beyond 32 bits
    };
    for (const AngleCase& c : cases) {
        auto p = Make();
        // An interval of 0 takes effect at once, so the second call finds prev as the angle to
        // blend from.
        p->SetAngle(c.prev, 0, 0);
        p->SetAngle(c.stored, c.start, c.interval);
        EXPECT_EQ(p->GetVisualAngle(c.asked), c.drawn) << c.prev << " -> " << c.stored << " at " << c.asked;
    }
}

TEST_F(PlacementTest, AngleIsStoredAsSignedRemainder)
{
    auto p = Make();
    p->SetAngle(21630, 0, 0);
    EXPECT_EQ(p->GetAngle(), 30);
    p->SetAngle(-30, 0, 0);
    EXPECT_EQ(p->GetAngle(), -30);
    // Half a degree below zero truncates towards zero and does not round down to -1.
    EXPECT_EQ(p->GetVisualAngleDegrees(0), 0);
    p->SetAngle(-5400, 0, 0);
    EXPECT_EQ(p->GetVisualAngleDegrees(0), -90);
    EXPECT_FALSE(p->HasPrevPlacement());
}

struct PosCase {
    Point from, to;
    int32_t start, interval, asked;
    Point drawn;
};

TEST_F(PlacementTest, PositionBlendsLinearly)
{
    // Fractions are cut off: in the last row 100000 * 29999 / 30000 is 99996.67, drawn as 99996,
    // and the product again needs more than 32 bits. In the second row 1000 - 999 leaves 1.
    const PosCase cases[] = {
        {{0, 0, 0}, {1000, 2000, 100}, 0, 1000, 250, {250, 500, 25}},
        {{1000, 1000, 0}, {0, 0, 0}, 0, 1000, 999, {1, 1, 0}},
        {{0, 0, 0}, {1000, 2000, 100}, 100, 1000, 0, {0, 0, 0}},
        {{0, 0, 0}, {1000, 2000, 100}, 100, -5, 100, {1000, 2000, 100}},
        {{0, 0, 0}, {100000, 0, 0}, 0, 30000, 29999, {99996, 0, 0}},
    };
    for (const PosCase& c : cases) {
        auto p = Make(c.from);
        p->SetPos(c.to, c.start, c.interval);
        // The target is stored as soon as SetPos returns; only the drawn position lags behind it.
        EXPECT_EQ(p->m_ptPos, c.to);
        EXPECT_EQ(p->GetVisualPos(c.asked), c.drawn) << c.asked;
    }
}

TEST_F(PlacementTest, InterruptedBlendStartsFromTheDrawnPosition)
{
    auto p = Make(Point(0, 0, 0));
    p->SetPos(Point(1000, 2000, 100), 0, 1000);
    p->SetPos(Point(0, 0, 0), 500, 1000);
    // At 500 the first blend is halfway to (1000, 2000, 100), and that drawn point becomes the new
    // start, so the object does not jump.
    EXPECT_EQ(p->GetEx().m_ptPrevPos, Point(500, 1000, 50));
    // The second blend runs from 500 to 1500, so 1000 is its middle and half of (500, 1000, 50) is
    // left.
    EXPECT_EQ(p->GetVisualPos(1000), Point(250, 500, 25));
    EXPECT_EQ(p->GetVelocity(), Point(-500, -1000, -50));
}

TEST_F(PlacementTest, ImmediateChangeKeepsOrDropsTheRecord)
{
    auto p = Make(Point(0, 0, 0));
    p->SetAngle(5400, 0, 1000);
    p->SetPos(Point(10, 0, 0), 0, 0);
    // Position and angle share one record of the previous placement. The immediate move ends only
    // its own part, and the record stays for the turn.
    EXPECT_TRUE(p->HasPrevPlacement()) << "the turn is still blending";
    EXPECT_EQ(p->GetVisualPos(500), Point(10, 0, 0));
    EXPECT_EQ(p->GetVisualAngle(500), 2700);

    auto q = Make(Point(0, 0, 0));
    q->SetPos(Point(100, 0, 0), 0, 1000);
    EXPECT_EQ(q->GetVelocity(), Point(100, 0, 0));
    q->SetPos(Point(200, 0, 0), 0, 0);
    // Here nothing else was blending, so the immediate move drops the whole record and the
    // velocity with it.
    EXPECT_FALSE(q->HasPrevPlacement());
    EXPECT_EQ(q->GetVelocity(), Point(0, 0, 0));
    EXPECT_EQ(q->GetEx().m_timePosDelta, 0);
}

TEST_F(PlacementTest, ObjectAtRestKeepsTheSharedExtension)
{
    auto p = Make(Point(0, 0, 0));
    p->SetPos(Point(5, 5, 5), 10, 0);
    p->SetAngle(60, 10, 0);
    p->SetAxis(Point(0, 0, 4096), 10, 0);
    EXPECT_TRUE(p->HasDefaultExtension());
    // The start time of 10 must not be written, as it would land in the extension that other
    // objects share.
    EXPECT_EQ(p->GetEx().m_timePos, 0);
}

TEST_F(PlacementTest, GroundFollowedAlongABlendFromNoZ)
{
    Terrain terrain = MakeTerrain(3, 3, {0, 200, 400, 0, 200, 400, 0, 200, 400});
    // The session only borrows this local, so the pointer is cleared at the end of the test,
    // before the terrain goes out of scope.
    m_session.m_pTerrain = &terrain;
    auto p = Make(Point(0, 0));
    p->SetPos(Point(300, 0), 0, 1000);
    EXPECT_FALSE(p->GetEx().m_ptPrevPos.HasZ());
    // The ground rises as fast as x does, so halfway to x = 300 the height is 150.
    EXPECT_EQ(p->GetVisualPos(500), Point(150, 0, 150));
    // A set end height blends from the ground at the start.
    p->SetPos(Point(300, 0, 1000), 1000, 1000);
    // The start has no z and takes the ground height 300 at x = 300. Halfway to 1000 that gives
    // 300 + 350 = 650.
    EXPECT_EQ(p->GetVisualPos(1500), Point(300, 0, 650));
    // Velocity has a z only when both ends have one.
    EXPECT_FALSE(p->GetVelocity().HasZ());
    m_session.m_pTerrain = nullptr;
}

TEST_F(PlacementTest, GroundHeightCacheAndWater)
{
    Terrain terrain = MakeTerrain(2, 2, {100, 100, 100, 100}, {300, 300, 300, 300});
    m_session.m_pTerrain = &terrain;
    auto p = Make(Point(50, 50));
    EXPECT_EQ(p->GetVisualPosNow(), Point(50, 50, 100));
    EXPECT_EQ(p->m_zGroundCache, 100);
    p->m_gofFlags |= gofOnWater;
    // The second list of heights answers for an object on water, and the 100 cached just above
    // must not be returned in its place.
    EXPECT_EQ(p->GetGroundZ(Point(50, 50)), 300);
    m_session.m_bRealm = false;
    // Without a realm there is no ground height, even though the terrain is still set.
    EXPECT_EQ(p->GetGroundZ(Point(50, 50)), BAS::Point::kNoZ);
    m_session.m_bRealm = true;
    m_session.m_pTerrain = nullptr;
}

TEST_F(PlacementTest, AxisIsNormalisedAndSlerped)
{
    auto p = Make();
    p->SetAxis(Point(0, 0, 8192), 0, 0);
    // The fast inverse square root's one Newton step leaves unit axes short.
    EXPECT_EQ(p->GetAxis(), Point(0, 0, 4089));
    p->SetAxis(Point(0, 0, 4096), 0, 0);
    // The upright axis of length 4096 is kept exactly, while the same length along x comes out as
    // 4089 below.
    EXPECT_EQ(p->GetAxis(), Point(0, 0, 4096));
    p->SetAxis(Point(4096, 0, 0), 0, 1000);
    EXPECT_EQ(p->GetVisualAxis(0), Point(0, 0, 4096));
    EXPECT_EQ(p->GetAxis(), Point(4089, 0, 0));
    // Halfway through a quarter turn both parts are scaled by sin 45: 4089 gives 2891 and 4096
    // gives 2896.
    EXPECT_EQ(p->GetVisualAxis(500), Point(2891, 0, 2896));
    EXPECT_EQ(p->GetVisualAxis(1000), Point(4089, 0, 0));
    EXPECT_EQ(p->TimeToAxisInterpolationEnd(), 1000);

    auto q = Make();
    // This differs from SetAngle and SetPos, where a negative interval still shows the previous
    // value before the start time.
    q->SetAxis(Point(4096, 0, 0), 0, -10);
    EXPECT_FALSE(q->HasPrevPlacement()) << "a negative interval is immediate";
    // A zero vector has no length to divide by and stays zero.
    q->SetAxis(Point(0, 0, 0), 0, 0);
    EXPECT_EQ(q->GetAxis(), Point(0, 0, 0));
}

TEST_F(PlacementTest, RotateComposesWithTheStoredOrientation)
{
    auto p = Make();
    p->SetAngle(61, 0, 0);
    p->Rotate(90, Point(0, 0, 4096), 0, 0);
    // Rotate takes degrees, while the stored angle is in sixtieths. A plain sum would be 61 + 5400
    // = 5461; the composition loses the odd sixtieth.
    EXPECT_EQ(p->GetAngle(), 5460);
    EXPECT_EQ(p->GetAxis(), Point(0, 0, 4096));
}

TEST_F(PlacementTest, TimeLeftAndRendererQuestionsFollowTheRoot)
{
    auto parent = Make();
    auto child = Make();
    Hang(*parent, *child, -1);
    m_session.m_tGame = 200;
    parent->SetPos(Point(100, 0, 0), 0, 1000);
    // Setting up leaves change bits on both objects, and these alone would answer the questions
    // below, so they are cleared first.
    child->m_gofFlags &= ~gofAllChanged;
    parent->m_gofFlags &= ~gofAllChanged;
    // The child has no blend of its own: the parent's ends at 1000 and the clock stands at 200,
    // which leaves 800.
    EXPECT_EQ(child->TimeToPosInterpolationEnd(), 800);
    EXPECT_EQ(child->TimeToAngleInterpolationEnd(), 0);
    EXPECT_TRUE(child->IsMovingOrRotating());
    EXPECT_FALSE(child->IsOrientationChanging());
    EXPECT_FALSE(child->IsTransformChanged());
    parent->m_gofFlags |= gofTransformChanged;
    EXPECT_TRUE(child->IsTransformChanged());
    m_session.m_tGame = 5000;
    EXPECT_EQ(child->TimeToPosInterpolationEnd(), 0);
    // The time left is 0 by now, but the answer depends on the record still being there and not on
    // the clock.
    EXPECT_TRUE(parent->IsMovingOrRotating()) << "until the record is reset";
    Unhang(*parent, *child);
}

// What starts on which link of root -> middle -> leaf, and what the leaf answers.
struct ChainCase {
    const char* what;
    int level; // 0 root, 1 middle, 2 leaf
    uint32_t flags;
    bool bRootMoves, bRootTurns;
    bool bMoving, bTurning;
};

TEST_F(PlacementTest, RendererQuestionsClimbTheWholeChain)
{
    // A turning ancestor also moves the leaf, as it swings it round, so those rows expect both
    // answers. A leaf that turns by itself stays where it is and expects only bTurning.
    const ChainCase cases[] = {
        {"at rest", 0, 0, false, false, false, false},
        {"root moves", 0, 0, true, false, true, false},
        {"root turns", 0, 0, false, true, true, true},
        {"root flagged turned", 0, gofOrientChanged, false, false, true, true},
        {"middle flagged moved", 1, gofPosChanged, false, false, true, false},
        {"middle flagged turned", 1, gofOrientChanged, false, false, true, true},
        {"leaf flagged turned", 2, gofOrientChanged, false, false, false, true},
        {"leaf flagged moved", 2, gofPosChanged, false, false, true, false},
    };
    // Falls inside the blends from 0 to 1000 that the root may start below.
    m_session.m_tGame = 200;
    for (const ChainCase& c : cases) {
        std::unique_ptr<GameObject> chain[] = {Make(), Make(), Make()};
        Hang(*chain[0], *chain[1], -1);
        Hang(*chain[1], *chain[2], -1);
        if (c.bRootMoves) chain[0]->SetPos(Point(100, 0, 0), 0, 1000);
        if (c.bRootTurns) chain[0]->SetAngle(600, 0, 1000);
        // Comes after hanging and moving, so that the only change bits left are those the case
        // sets on its own level.
        for (auto& p : chain) p->m_gofFlags &= ~gofAllChanged;
        chain[c.level]->m_gofFlags |= c.flags;
        EXPECT_EQ(chain[2]->IsMovingOrRotating(), c.bMoving) << c.what;
        EXPECT_EQ(chain[2]->IsOrientationChanging(), c.bTurning) << c.what;
        Unhang(*chain[1], *chain[2]);
        Unhang(*chain[0], *chain[1]);
    }
}

TEST_F(PlacementTest, MirroredParentMirrorsTheSpot)
{
    Entity& entity = AddEntity("Hook", false);
    entity.m_nSpots = 1;
    // The array must hold as many spots as m_nSpots says.
    entity.m_pSpots = std::make_unique<EntitySpot[]>(1);
    entity.m_pSpots[0].m_ptPos = Point(100, 0, 50);
    entity.m_pSpots[0].m_nAngle = 30;
    auto parent = Make(Point(1000, 1000, 0));
    parent->BindEntity(BAS::StringKey("Hook"), false);
    auto child = Make();
    Hang(*parent, *child, 0);
    EXPECT_EQ(child->GetVisualPos(0), Point(1100, 1000, 50));
    // The spot's angle is in degrees: 30 * 60 gives 1800.
    EXPECT_EQ(child->GetVisualAngle(0), 1800);
    parent->SetMirrored(true);
    EXPECT_TRUE(parent->m_gofFlags & gofMirrored);
    // Mirroring flips the spot's x offset, so 1000 + 100 becomes 1000 - 100, while y and height
    // stay.
    EXPECT_EQ(child->GetVisualPos(0), Point(900, 1000, 50));
    // The turn is 180 - 30 = 150 degrees, or 9000. Asking at a new time keeps an orientation
    // worked out for time 0 from answering.
    EXPECT_EQ(child->GetVisualAngle(1), 9000) << "180 minus the spot's turn";
    child->m_gofFlags |= gofLockedOrientation;
    child->SetAngle(0, 2, 0);
    EXPECT_EQ(child->GetVisualAngle(2), 0) << "its own orientation";
    Unhang(*parent, *child);
}

TEST_F(PlacementTest, LocalPointsAndOrientationVectors)
{
    // Halved to (50, 15, 0), turned by 30 degrees to (35.8, 37.99).
    EXPECT_EQ(TransformLocalPoint(Point(1000, 1000), 30, Point(0, 0, 4096), 50, Point(100, 30, 0)), Point(1035, 1037));
    // The scale is a percentage and applies to the offset alone: z becomes 5 + 2 * 30 = 65.
    EXPECT_EQ(TransformLocalPoint(Point(0, 0, 5), 0, Point(0, 0, 4096), 200, Point(10, 20, 30)), Point(20, 40, 65));
    Point up;
    int32_t iHeading = -1;
    GetOrientationVectors(90, Point(0, 0, 4096), up, iHeading);
    // The length of up is only bounded from below, because normalising can leave it a little short
    // of 4096.
    EXPECT_TRUE(up.x == 0 && up.y == 0 && up.z > 4000) << up.z;
    EXPECT_EQ(iHeading, 90);
}

TEST_F(PlacementTest, ClockFollowsTheObjectsFlag)
{
    auto p = Make();
    m_session.m_tGame = 10;
    m_session.m_tAnim = 20;
    EXPECT_EQ(p->GetTime(), 10);
    p->m_gofFlags |= gofRealTimeAnim;
    EXPECT_EQ(p->GetTime(), 20);
    g_pGameSession = nullptr;
    EXPECT_EQ(p->GetTime(), 0);
    // Puts a session back before p is destroyed and the base fixture is torn down.
    StartSession();
}

} // namespace
