// Spots of objects in the world and the attach tree: children seated on a
// parent's spots, following its placement, coming off it again.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "tests/TOK/ObjectFixture.h"
#include "tests/TOK/World/SpotEntity.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geRenderObj.h"

namespace {

using namespace TOK;
using BAS::Point;
using Objects = std::vector<GameObject*>;

// Seats and spots are tested on the entity Keep, whose six spots in state 0 and one in state 1 are
// numbered straight through, so state 1 begins at index 6. The terrain is level at height 100,
// which tells ground heights apart from a stored z of 0.
class ObjectSpotsTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        RegisterSpotTypes();
        BAS::CreateAsyncRandomGenerator(1);
        // Spots 0, 1: origin; 2: a door; 3: on a bone; 4, 5: flags at equal distance from the origin.
        FillSpotStates(AddEntity("Keep", false),
                       {{{0, Point(0, 0, 0)},
                         {0, Point(10, 0, 0)},
                         {1, Point(100, 0, 0), 30},
                         {3, Point(0, 0, 0), 0, 100, "Spine"},
                         {2, Point(0, 100, 0), 0, 50},
                         {2, Point(0, -100, 0)}},
                        {{1, Point(0, 50, 0), 90}}});
        FillSpotStates(AddEntity("Bare", false), {{}});
        m_terrain = MakeTerrain(9, 9);
        std::fill(m_terrain.m_pHeight.begin(), m_terrain.m_pHeight.end(), uint16_t(100));
        m_session.m_pTerrain = &m_terrain;
        StartSession();
    }

    void TearDown() override
    {
        // Children first: a parent takes its children with it.
        while (!m_objects.empty()) m_objects.pop_back();
        BAS::DestroyAsyncRandomGenerator();
        g_entityTables.m_spotTypes.clear();
        g_entityTables.m_spotTypeMap.clear();
        ObjectFixture::TearDown();
    }

    // A new object, placed unless pt is the invalid point; entity by name.
    GameObject& Make(const Point& pt, const char* szEntity = "Keep")
    {
        m_objects.emplace_back(CreateGameObject("CObject"));
        // The reference stays good while more objects are made, because the vector holds pointers
        // and only these move when it grows.
        GameObject& o = *m_objects.back();
        if (*szEntity) o.BindEntity(BAS::StringKey(szEntity), false);
        o.m_nState = 0;
        if (pt != kInvalidPos) o.PlaceAt(pt);
        return o;
    }

    // Returns a copy, so a list taken before a change can't be altered by it.
    static Objects Children(const GameObject& o) { return o.GetEx().m_attaches; }

    Terrain m_terrain;
    std::vector<std::unique_ptr<GameObject>> m_objects;
};

TEST_F(ObjectSpotsTest, RangesAndRandomSpotsFallBackToTheOrigin)
{
    GameObject& tower = Make(Point(0, 0, 0));
    // The end is exclusive: spots 4 and 5.
    EXPECT_EQ(tower.GetSpotRange(0, SpotTypeId(2)), (SpotRange{4, 6}));
    EXPECT_EQ(tower.GetSpotRange(1, SpotTypeId(2)), (SpotRange{-1, -1})) << "never (0, 0)";
    EXPECT_EQ(tower.GetAllSpotsRange(1), (SpotRange{6, 7}));
    GameObject& bare = Make(Point(0, 0, 0), "Bare");
    GameObject& none = Make(Point(0, 0, 0), "");
    EXPECT_EQ(none.GetSpotRange(0, SpotTypeId(0)), (SpotRange{-1, -1}));

    BAS::g_AsyncRandomGenerator->Seed(7);
    BAS::RandomGenMercenneTwister twin;
    // Seeded like the asynchronous generator and drawn from in step with it, so it foretells each
    // random choice.
    twin.Seed(7);
    m_session.GetSyncRandom().Seed(5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(tower.GetRandomSpot(0, SpotTypeId(3)), 3) << "a range of one";
        // A range of one spot still uses up a number. Without this draw the twin would fall behind
        // and the next comparison would fail.
        twin.Range(3, 4);
        const int32_t iFallback = tower.GetRandomSpot(0, SpotTypeId(7));
        EXPECT_EQ(iFallback, twin.Range(0, 2)) << "the origin spots, from the asynchronous generator";
        // Neither this call nor the next draws a number, since there is no spot to choose from.
        // The twin therefore makes no draw for them.
        EXPECT_EQ(tower.GetRandomSpot(1, SpotTypeId(2)), -1) << "no origin spot either";
        EXPECT_EQ(bare.GetRandomSpot(0, SpotTypeId(1)), -1);
    }
    BAS::RandomGenMercenneTwister session;
    session.Seed(5);
    // The session's generator was seeded with 5 as well, so its first number is still to come only
    // if none of the calls above used it.
    EXPECT_EQ(m_session.GetSyncRandom().Next(), session.Next()) << "the session's sequence is untouched";
}

TEST_F(ObjectSpotsTest, NearestSpotIsFoundInTheLocalFrame)
{
    GameObject& tower = Make(Point(1000, 1000, 0));
    EXPECT_EQ(tower.GetNearestSpot(0, SpotTypeId(2), Point(1000, 1000, 0)), 4) << "a tie: the lower index";
    EXPECT_EQ(tower.GetNearestSpot(0, SpotTypeId(2), Point(1000, 900, 0)), 5);
    tower.SetAngle(5400, 0, 0);
    // After a quarter turn the spot at local (0, -100) lies at world (1100, 1000), exactly the
    // point asked for.
    EXPECT_EQ(tower.GetNearestSpot(0, SpotTypeId(2), Point(1100, 1000, 0)), 5) << "local -y turned onto world +x";
    tower.SetScale(50);
    // Type 7 doesn't exist, so the origin spots are searched. World +y is local +x after the turn,
    // and the point at local (20, 0) is nearer to (10, 0) than to (0, 0).
    EXPECT_EQ(tower.GetNearestSpot(0, SpotTypeId(7), Point(1000, 1020, 0)), 1) << "origin spots, unscaled frame";
    GameObject& mirrored = Make(Point(1000, 1000, 0));
    mirrored.SetMirrored(true);
    // Mirroring flips local x, so the spot at (10, 0) lies at world x 990.
    EXPECT_EQ(mirrored.GetNearestSpot(0, SpotTypeId(0), Point(990, 1000, 0)), 1) << "local (10, 0) mirrored";
    EXPECT_EQ(Make(Point(0, 0, 0), "").GetNearestSpot(0, SpotTypeId(0), Point(0, 0, 0)), -1);
}

class FakeRenderObj : public IRenderObj {
public:
    int32_t GetCurrentLOD() override { return 0; }
    // Puts the spot index and the time into the result, so the test can see which arguments
    // arrived.
    void GetSpotPos(int32_t iSpot, Point& pt, int32_t t) override { pt = Point(iSpot, t, 5); }
    bool GetBoundingBox(Point&, Point&) override { return false; }
    int32_t GetNumVertices() override { return 0; }
    int32_t GetNumTris() override { return 0; }
};

TEST_F(ObjectSpotsTest, SpotPositionsTurnsAndScales)
{
    GameObject& tower = Make(Point(1000, 2000, 300));
    m_log.Take("");
    EXPECT_EQ(tower.GetSpotPos(2), Point(1100, 2000, 300));
    // -1 stands for the object itself and gives its own position. An index out of range gives the
    // same, but is reported.
    EXPECT_EQ(tower.GetSpotPos(-1), Point(1000, 2000, 300));
    EXPECT_EQ(tower.GetSpotPos(99), Point(1000, 2000, 300));
    EXPECT_EQ(tower.GetSpotPos(99), Point(1000, 2000, 300));
    EXPECT_EQ(m_log.Take("Invalid spot").size(), 1u) << "once per entity, never for -1";
    tower.SetScale(50);
    tower.SetAngle(2700, 0, 0);
    // 100 at 50 percent is 50, and at 45 degrees that is 35.4 along each axis, cut to 35.
    EXPECT_EQ(tower.GetSpotPos(2), Point(1035, 2035, 300));
    GameObject& ground = Make(Point(400, 400));
    EXPECT_EQ(ground.GetSpotPos(2), Point(500, 400, 100)) << "the drawn height of the ground";

    Point axis;
    int32_t iDegrees = 0;
    tower.GetSpotRotation(2, axis, iDegrees);
    // The object's 45 degrees plus the door's own 30.
    EXPECT_EQ(iDegrees, 75);
    EXPECT_EQ(axis, Point(0, 0, 4096));
    tower.SetAngle(-90, 0, 0);
    tower.GetSpotRotation(-1, axis, iDegrees);
    // -90 is one and a half degrees below zero and is cut toward zero to -1.
    EXPECT_EQ(iDegrees, -1);
    // The spot's 50 percent of the object's 50 percent. For -1 the object's own scale is the
    // answer.
    EXPECT_EQ(tower.GetSpotWorldScale(4), 25);
    EXPECT_EQ(tower.GetSpotWorldScale(-1), 50);

    EXPECT_EQ(tower.GetSpotVisualPos(3), Point(1000, 2000, 300)) << "no render object: the drawn position";
    m_session.m_tGame = 40;
    tower.SetRenderObj(new FakeRenderObj);
    EXPECT_EQ(tower.GetSpotVisualPos(3), Point(3, 40, 5));
}

// Where the parent stands, and the position and angle its child must get on the door spot. Angles
// are in sixtieths of a degree.
struct SeatCase {
    Point parentPos;
    int32_t iParentAngle;
    int32_t iParentScale;
    Point childPos;
    int32_t iChildAngle;
};

TEST_F(ObjectSpotsTest, AttachSeatsTheChildOnTheSpot)
{
    // The offset of 100 shrinks with the parent's scale and turns with its angle: at 45 degrees it
    // is 70.7 each way, cut to 70. The child's angle is the parent's plus 1800, with full turns
    // taken out, so the last two cases agree. A parent without height gives a child without
    // height.
    const SeatCase cases[] = {
        {{1000, 2000, 300}, 0, 100, {1100, 2000, 300}, 1800},
        {{1000, 2000, 300}, 0, 50, {1050, 2000, 300}, 1800},
        {{1000, 2000}, 0, 100, {1100, 2000}, 1800},
        {{1000, 2000, 300}, 2700, 100, {1070, 2070, 300}, 4500},
        {{1000, 2000, 300}, 21600 + 2700, 100, {1070, 2070, 300}, 4500},
    };
    for (const SeatCase& c : cases) {
        GameObject& parent = Make(c.parentPos);
        parent.SetScale(c.iParentScale);
        parent.SetAngle(c.iParentAngle, 0, 0);
        GameObject& child = Make(Point(5, 5, 5), "");
        parent.Attach(child, 2);
        EXPECT_EQ(child.GetParent(), &parent);
        EXPECT_EQ(child.GetAttachSpot(), 2);
        EXPECT_EQ(child.m_ptPos, c.childPos) << c.iParentAngle << " " << c.iParentScale;
        EXPECT_EQ(child.GetAngle(), c.iChildAngle);
        EXPECT_EQ(child.GetAxis(), Point(0, 0, 4096));
        EXPECT_TRUE(child.GetVisualPos(0).EqualXY(c.childPos)) << "drawn where it is stored";
        // Turning the parent on (past a full turn too) moves the child along.
        parent.SetAngle(c.iParentAngle + 21600 + 5400, 0, 0);
        EXPECT_EQ(child.GetAngle(), (c.iChildAngle + 5400) % 21600);
        const Point drawn = child.GetVisualPos(0);
        // The stored and the drawn position are rounded separately, so they may differ by one.
        EXPECT_NEAR(child.m_ptPos.x, drawn.x, 1) << "the stored seat turned by the angle as given";
        EXPECT_NEAR(child.m_ptPos.y, drawn.y, 1);
    }
}

TEST_F(ObjectSpotsTest, BonesGroundAndFlagsOfTheChild)
{
    GameObject& parent = Make(Point(1000, 1000, 300));
    parent.SetEnumFlags(efVisibleAfterFCR);
    GameObject& rider = Make(Point(0, 0, 0), "");
    // Spot 3 names a bone. Such a child takes the parent's own position and not one worked out
    // from the spot.
    parent.Attach(rider, 3);
    EXPECT_TRUE(rider.IsBoneAttached());
    // The child takes over the parent's visibility flag. Below, the same attachment takes it away
    // from a child that had it when the parent doesn't.
    EXPECT_TRUE(m_main.Flags(rider) & efVisibleAfterFCR);
    parent.SetPos(Point(1200, 1000, 300), 0, 0);
    EXPECT_EQ(rider.m_ptPos, Point(1200, 1000, 300)) << "a bone rider takes the parent's placement";

    GameObject& walker = Make(Point(0, 0, 0), "");
    walker.m_gofFlags |= gofOnGround;
    m_main.SetEnumFlags(walker, efVisibleAfterFCR);
    parent.ClearEnumFlags(efVisibleAfterFCR);
    parent.Attach(walker, 2);
    EXPECT_FALSE(m_main.Flags(walker) & efVisibleAfterFCR);
    // With gofOnGround the child gets only x and y from the spot. The parent's z of 300 plays no
    // part.
    EXPECT_EQ(walker.m_ptPos, Point(1300, 1000)) << "stands on the ground under the spot";
    EXPECT_EQ(walker.GetVisualPos(0), Point(1300, 1000, 100));
    walker.PlaceAt(Point(1300, 1000, 40));
    parent.SetPos(Point(1000, 1000, 500), 0, 0);
    // For a child on the ground, z counts from the terrain. The 40 survives the parent's move to z
    // 500, and the drawn height is 40 + 100.
    EXPECT_EQ(walker.m_ptPos, Point(1100, 1000, 40)) << "keeps its own height above the ground";
    EXPECT_EQ(walker.GetVisualPos(0), Point(1100, 1000, 140));
    walker.DetachFromParent();
    // Without a parent, z is an absolute height again, so the terrain's 100 is added and the
    // object stays where it was drawn.
    EXPECT_EQ(walker.m_ptPos, Point(1100, 1000, 140)) << "the height made absolute again";
    EXPECT_EQ(walker.GetAttachSpot(), -1);
}

TEST_F(ObjectSpotsTest, ListOrderAndRefusedAttachments)
{
    GameObject& parent = Make(Point(1000, 1000, 0));
    GameObject& a = Make(Point(0, 0, 0));
    GameObject& b = Make(Point(0, 0, 0), "");
    GameObject& c = Make(Point(0, 0, 0), "");
    for (GameObject* p : {&a, &b, &c}) parent.Attach(*p, 2);
    parent.Attach(a, 4);
    // Attaching again first removes the child. The last one, c, fills its place, which gives c, b,
    // and then a is added at the end. The order of children is therefore not stable.
    EXPECT_EQ(Children(parent), (Objects{&c, &b, &a})) << "re-attached: to the end";
    EXPECT_EQ(a.GetAttachSpot(), 4);
    EXPECT_EQ(parent.RemoveAttach(c), &c);
    EXPECT_EQ(Children(parent), (Objects{&a, &b})) << "the last fills the gap";

    GameObject& plain = Make(Point(0, 0, 0), "");
    plain.Attach(b, 0);
    // The refused child isn't taken off its present parent either.
    EXPECT_EQ(b.GetParent(), &parent) << "a parent without entity changes nothing";

    m_log.Take("");
    GameObject& grandchild = Make(Point(0, 0, 0));
    a.Attach(grandchild, -1);
    // Both are above the grandchild in the tree, so seating either on it would close a ring. They
    // must keep the parent they had: none for the root, the root for a.
    for (GameObject* p : {&parent, &a}) {
        grandchild.Attach(*p, 0);
        EXPECT_EQ(p->GetParent(), p == &parent ? nullptr : &parent);
    }
    parent.Attach(parent, 0);
    EXPECT_EQ(parent.GetParent(), nullptr);
    EXPECT_EQ(Children(grandchild), Objects{});
    // One report each for the two ancestors and one for attaching the parent to itself.
    EXPECT_EQ(m_log.Take("Attach refused").size(), 3u);
    EXPECT_EQ(parent.GetSpotPos(2), Point(1100, 1000, 0)) << "the tree still ends";
}

TEST_F(ObjectSpotsTest, ChildrenFinishWithTheRoot)
{
    GameObject& root = Make(Point(1000, 1000, 0));
    GameObject& child = Make(Point(0, 0, 0));
    GameObject& grandchild = Make(Point(0, 0, 0), "");
    GameObject& dying = Make(Point(0, 0, 0), "");
    root.Attach(child, 2);
    child.Attach(grandchild, 2);
    root.Attach(dying, 2);
    dying.m_gofFlags |= gofWaitingGC;
    m_session.m_tGame = 5000;
    // Moves over 1000 from time 5000, so the motion ends at 6000.
    root.SetPos(Point(2000, 1000, 0), 5000, 1000);
    EXPECT_EQ(child.GetEx().m_timePosDelta, 0) << "no blend of the root was running yet";
    EXPECT_EQ(root.GetMotionEndTime(), 6000);
    m_session.m_tGame = 5200;
    root.SetAngle(5400, 5200, 0);
    // The turn itself is immediate, but the root's move still has 6000 - 5200 = 800 to run. The
    // children blend over that rest, so that they arrive together with the root.
    EXPECT_EQ(child.GetEx().m_timeAngleDelta, 800);
    EXPECT_EQ(grandchild.GetEx().m_timePosDelta, 800) << "down the whole tree";
    EXPECT_EQ(grandchild.GetMotionEndTime(), 6000);
    // Skipped by both changes of the root: it still has the seat from when it was attached.
    EXPECT_EQ(dying.m_ptPos, Point(1100, 1000, 0)) << "waiting for destruction: left behind";
    m_session.m_tGame = 6000;
    // At the end time itself the motion already counts as over, and 0 means none is running.
    EXPECT_EQ(root.GetMotionEndTime(), 0);
}

TEST_F(ObjectSpotsTest, AlwaysRenderableSpreads)
{
    GameObject& parent = Make(Point(0, 0, 0));
    parent.m_gofFlags |= gofAlwaysRenderable;
    GameObject& child = Make(Point(0, 0, 0), "");
    // Forgets the calls made while setting up, so the count covers the attachment alone.
    m_calls.clear();
    parent.Attach(child, 2);
    EXPECT_TRUE(child.m_gofFlags & gofAlwaysRenderable);
    // Registered exactly once: a second entry for the same child would be an error.
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "main.AddAlwaysRenderable CObject"), 1);

    GameObject& root = Make(Point(0, 0, 0));
    GameObject& lit = Make(Point(0, 0, 0), "");
    lit.m_gofFlags |= gofAlwaysRenderable;
    m_calls.clear();
    root.Attach(lit, 2);
    // The flag also travels upward, from a child to the root it is attached to.
    EXPECT_TRUE(root.m_gofFlags & gofAlwaysRenderable) << "the root takes it through the tree";

    m_session.m_bRealm = false;
    GameObject& mapless = Make(kInvalidPos, "");
    m_calls.clear();
    parent.Attach(mapless, 2);
    // The flag itself spreads even with no realm. Only the registration with the map is left out.
    EXPECT_TRUE(mapless.m_gofFlags & gofAlwaysRenderable);
    EXPECT_EQ(m_calls, std::vector<std::string>{}) << "no map to be registered with";
}

TEST_F(ObjectSpotsTest, PutOnAnotherObjectsSpot)
{
    GameObject& tower = Make(Point(1000, 1000, 0));
    tower.SetAngle(2700, 0, 0);
    GameObject& guest = Make(Point(100, 100, 0), "");
    guest.m_gofFlags |= gofRealTimeAnim;
    m_session.m_tGame = 300;
    m_session.m_tAnim = 7;
    EXPECT_TRUE(SetLocationToObjectSpot(2, tower, guest, 100));
    // The door's offset of 100 at 45 degrees, cut to 70 each way, and an angle of 2700 + 1800. The
    // guest is only placed there, not attached.
    EXPECT_EQ(guest.m_ptPos, Point(1070, 1070, 0));
    EXPECT_EQ(guest.GetAngle(), 4500);
    // The two clocks are set to 300 and 7 to tell them apart, since the guest is flagged for
    // real-time animation.
    EXPECT_EQ(guest.GetEx().m_timePos, 300) << "the game clock, not the object's";
    tower.SetPos(Point(1000, 1560, 0), 0, 0);
    EXPECT_FALSE(SetLocationToObjectSpot(2, tower, guest, 0)) << "y 1630 lies beyond the terrain";
    // A refused placement leaves the guest where it was.
    EXPECT_EQ(guest.m_ptPos, Point(1070, 1070, 0));
}

TEST_F(ObjectSpotsTest, RadiusAndBoundingSphere)
{
    Run("DefineClass('Big', {'CObject'}, {radius = 150}) game.ReloadStaticClasses()");
    std::unique_ptr<GameObject> big(CreateGameObject("Big"));
    big->SetScale(200);
    // The class's radius of 150 at 200 percent, with no entity involved.
    EXPECT_EQ(big->GetRadius(), 300);
    GameObject& tower = Make(Point(0, 0, 0));
    // Written into the entity's own state record, so every object bound to that entity would see
    // it.
    tower.m_pEx->m_pShapeshifterEntity->m_pStates[0].m_nBSphereRadius = 80;
    tower.m_pEx->m_pShapeshifterEntity->m_pStates[0].m_ptBSphereCentre = Point(0, 0, 90);
    tower.SetScale(50);
    EXPECT_EQ(tower.GetRadius(), 40);
    Point centre;
    int32_t iRadius = 0;
    tower.GetBoundingSphere(centre, iRadius);
    // Unlike GetRadius, which gave 80 * 50 / 100 = 40, the bounding sphere ignores the scale:
    // centre and radius are the record's own numbers.
    EXPECT_EQ(centre, Point(0, 0, 90));
    EXPECT_EQ(iRadius, 80);
    GameObject& none = Make(Point(30, 40), "");
    EXPECT_EQ(none.GetRadius(), 0);
    none.GetBoundingSphere(centre, iRadius);
    // With no entity the sphere shrinks to the drawn position, which has the terrain's height of
    // 100.
    EXPECT_EQ(centre, Point(30, 40, 100));
    EXPECT_EQ(iRadius, 0);
}

TEST_F(ObjectSpotsTest, StateChangeReseatsTheDrawnChildAtOnce)
{
    GameObject& keep = Make(Point(1000, 1000, 0));
    GameObject& guard = Make(Point(0, 0, 0), "");
    keep.Attach(guard, 2);
    m_session.m_tGame = 10;
    keep.SetState(1);
    // State 1 has a single spot, index 6 in the numbering that runs across states. The child moves
    // there by the spot's type and not by its old index 2.
    EXPECT_EQ(guard.GetAttachSpot(), 6) << "the new state's spot of the same name";
    // Drawn from the new spot at local (0, 50), turned by 90 degrees, while the stored position
    // below is still that of the old spot.
    EXPECT_EQ(guard.GetVisualPos(10), Point(1000, 1050, 0));
    EXPECT_EQ(guard.GetVisualAngle(11), 5400);
    EXPECT_EQ(guard.m_ptPos, Point(1100, 1000, 0)) << "stored anew only when the parent is placed";
    keep.SetPos(Point(1000, 1001, 0), 10, 0);
    // Placing the parent stores the seat anew: y is 1001 + 50, and the angle is now the spot's
    // 5400.
    EXPECT_EQ(guard.m_ptPos, Point(1000, 1051, 0));
    EXPECT_EQ(guard.GetAngle(), 5400);
}

} // namespace
