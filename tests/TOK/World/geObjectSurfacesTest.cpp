// Object surfaces in the realm's grids: the world triangles of a pose, what
// each kind stamps and in which order, the triangles left out (map edges,
// the blockpass height band), the flags and suspended edits that stop it,
// and clearing, which must give the grids back as the ground and the
// neighbours make them, through the cache wherever the object has gone.
#include <string>
#include <vector>

#include "tests/TOK/World/SurfaceFixture.h"
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/Script/luaObjectPushers.h"

namespace {

using namespace TOK;
using BAS::Box;
using BAS::Point;

// Places objects with hand-made surface triangles in a realm and compares its passability, tile
// type and visible height grids with the expected ones. A test makes an entity from local
// triangles, poses and places an object, then reads single cells through PassAt or compares whole
// grids with a saved copy. The objects of a test share these grids, so what one leaves behind
// would show in the next check; loops therefore destroy their object before the next round.
constexpr int32_t kGround = 300;

// Flattens the triangles to three corners each, in order, so that a plain list of points can be
// compared. The triangle's value is lost here and has to be checked apart.
std::vector<Point> Corners(const std::vector<SurfaceTriangle>& triangles)
{
    std::vector<Point> out;
    for (const SurfaceTriangle& t : triangles) out.insert(out.end(), t.m_corners, t.m_corners + 3);
    return out;
}

// The grids as stamping the world triangles of one kind by hand gives them.
void StampByHand(Terrain& terrain, int32_t iKind, uint8_t uValue, const std::vector<Point>& corners)
{
    std::vector<StampTriangle> triangles;
    // Takes the corners in threes; an empty list gives no triangles, and one or two left-over
    // corners are ignored.
    for (size_t i = 0; i + 2 < corners.size(); i += 3) triangles.push_back({corners[i], corners[i + 1], corners[i + 2]});
    const auto n = static_cast<int32_t>(triangles.size());
    const std::vector<uint8_t> values(triangles.size(), uValue);
    // For the passability stamps the first number is the bits kept and the second the bits set. A
    // gate on a blocked cell gives (0x8 & 0x7) | 0x1 = 0x1, while blockpass keeps all four low
    // bits and adds 0x8. Collision falls to the default and leaves the grids alone.
    switch (iKind) {
    case skTerrain: Terrain::StampTrianglesTiles(n, triangles.data(), terrain, values.data(), false); break;
    case skBridgeArc: Terrain::StampTrianglesPassability(n, triangles.data(), terrain, 0x7, 0x2); break;
    case skBridgeColumn: Terrain::StampTrianglesPassability(n, triangles.data(), terrain, 0x7, 0x6); break;
    case skBlockPass: Terrain::StampTrianglesPassability(n, triangles.data(), terrain, 0xF, 0x8); break;
    case skGate: Terrain::StampTrianglesPassability(n, triangles.data(), terrain, 0x7, 0x1); break;
    case skHeight: Terrain::StampTrianglesVisibleHeights(n, triangles.data(), terrain, false); break;
    default: break;
    }
}

class ObjectSurfacesTest : public SurfaceFixture {};

// A pose: mirroring, scale, whole degrees of the angle; the world triangle
// and exactly the stamp of its kind; clearing gives the grids back.
TEST_F(ObjectSurfacesTest, EachKindStampsItsWorldTriangleAndClearsIt)
{
    struct Case {
        const char* szName;
        LocalSurface surface;
        int32_t iMinutes;
        int32_t iScale;
        bool bMirrored;
        std::vector<Point> world;
    };
    // The expected corners follow from mirroring x, scaling, turning and adding the position: the
    // mirrored 400 becomes 3200 - 400 = 2800. Scaling and turning drop fractions, so 501 * 150 /
    // 100 = 751 and 231 * cos 60 = 115. A corner without z lies on the ground at 300, and a local
    // z is added to it, as in 300 + 10 = 310.
    const Case cases[] = {
        {"terrain", {skTerrain, 4, Point(-300, -300), Point(300, -300), Point(300, 300)}, 0, 100, false,
         {Point(2900, 2900, kGround), Point(3500, 2900, kGround), Point(3500, 3500, kGround)}},
        {"blockpass mirrored", {skBlockPass, 1, Point(100, 0), Point(400, 0), Point(100, 300)}, 0, 100, true,
         {Point(3100, 3200, kGround), Point(2800, 3200, kGround), Point(3100, 3500, kGround)}},
        {"gate scaled: 101 x 150 / 100 = 151",
         {skGate, 0, Point(101, 0), Point(501, 0), Point(101, 401)}, 0, 150, false,
         {Point(3351, 3200, kGround), Point(3951, 3200, kGround), Point(3351, 3801, kGround)}},
        // The turn's sine part carries the approximate unit axis: 231 x
        // sin 60 = 200.05 gives 199.
        {"bridge arc turned 60 degrees and 59 minutes: whole degrees",
         {skBridgeArc, 0, Point(0, 0), Point(231, 0), Point(0, 231)}, 3659, 100, false,
         {Point(3200, 3200, kGround), Point(3315, 3399, kGround), Point(3001, 3315, kGround)}},
        {"bridge column with heights", {skBridgeColumn, 0, Point(0, 0, 10), Point(300, 0, 20), Point(0, 300, 30)}, 0,
         100, false, {Point(3200, 3200, 310), Point(3500, 3200, 320), Point(3200, 3500, 330)}},
        {"height", {skHeight, 0, Point(0, 0, 100), Point(400, 0, 100), Point(0, 400, 100)}, 0, 100, false,
         {Point(3200, 3200, 400), Point(3600, 3200, 400), Point(3200, 3600, 400)}},
        {"collision stamps nothing", {skCollision, 0, Point(0, 0), Point(300, 0), Point(0, 300)}, 0, 100, false,
         {Point(3200, 3200, kGround), Point(3500, 3200, kGround), Point(3200, 3500, kGround)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeEntity(c.szName, {c.surface});
        GameObject& o = Make(c.szName);
        o.SetScale(c.iScale);
        o.SetMirrored(c.bMirrored);
        o.SetAngle(c.iMinutes, 0, 0);
        // The pose is complete before this, so the first stamp is already made with the final
        // scale, mirroring and angle.
        o.PlaceAt(Point(3200, 3200));
        std::vector<SurfaceTriangle> world;
        o.GetWorldSurfaces(c.surface.iKind, world);
        EXPECT_EQ(Corners(world), c.world);
        ASSERT_EQ(world.size(), 1u);
        EXPECT_EQ(world[0].m_value, c.surface.uValue);

        // Inside the fixture the plain name Terrain is the accessor for the realm's grids, so the
        // type needs its namespace.
        TOK::Terrain expected = m_base;
        // Stamps the corners written in the case, not those the object returned, so an error in
        // the object's transform cannot hide in the expectation.
        StampByHand(expected, c.surface.iKind, c.surface.uValue, c.world);
        EXPECT_EQ(Terrain().m_pPass, expected.m_pPass);
        EXPECT_EQ(Terrain().m_pTypeShown, expected.m_pTypeShown);
        EXPECT_EQ(Terrain().m_pVisibleHeight, expected.m_pVisibleHeight);
        o.ClearSurfaces(kAllSurfaceKinds);
        EXPECT_TRUE(GridsAreBase());
        Destroy(o);
    }
}

TEST_F(ObjectSurfacesTest, GatesOpenTheirOwnBlockAndArcsBringBlockpass)
{
    // Two blockpass triangles make an 800 wide square, and the gate lies on its lower edge. The
    // gate has to be stamped after the block: in that order the cell ends as 0x1, in the other the
    // block would add its bit again and leave 0x9.
    MakeEntity("Walled", {{skBlockPass, 1, Point(-400, -400), Point(400, -400), Point(400, 400)},
                          {skBlockPass, 1, Point(-400, -400), Point(400, 400), Point(-400, 400)},
                          {skGate, 0, Point(-100, -400), Point(100, -400), Point(0, -200)}});
    PlaceNew("Walled", Point(3200, 3200));
    EXPECT_EQ(PassAt(3200, 3500) & 0x9, 0x8) << "blocked inside";
    EXPECT_EQ(PassAt(3200, 2850) & 0x9, 0x1) << "the gate clears the block";

    MakeEntity("Bridge", {{skBridgeArc, 0, Point(-400, -100), Point(400, -100), Point(400, 100)},
                          {skBlockPass, 1, Point(-400, 200), Point(400, 200), Point(400, 400)}});
    GameObject& bridge = Make("Bridge");
    // Writing the position directly stamps nothing, so the grids show just what the ApplySurfaces
    // call below adds.
    bridge.m_ptPos = Point(1200, 1200);
    // The mask names the arc alone. The blockpass triangle lies apart from the arc, so its cell
    // can be checked on its own.
    bridge.ApplySurfaces(1u << skBridgeArc);
    EXPECT_EQ(PassAt(1500, 1200) & 0xA, 0x2) << "the arc";
    EXPECT_EQ(PassAt(1550, 1500) & 0x8, 0x8) << "an arc brings the blockpass along";
}

// The lowest corner below h + max and the highest above h - min: a ground
// following blockpass lies at h and counts.
TEST_F(ObjectSurfacesTest, BlockpassStampsOnlyInTheHeightBandAroundTheGround)
{
    struct Case {
        const char* szName;
        int32_t z0, z1;
        int32_t iMax;
        bool bStamped;
    };
    const int32_t kNone = Point::kNoZ;
    // The ground h is 300 and the lower margin stays at its default of 10. Fifty above fails
    // because 350 is not below 310, and 15 below fails because 285 is not above 290. A triangle
    // from 300 to 330 passes, since its lowest corner is in the band. A maximum of -1 turns the
    // test off.
    const Case cases[] = {
        {"on the ground", kNone, kNone, 10, true},
        {"all 50 above", 50, 50, 10, false},
        {"from the ground to 30 above", 0, 30, 10, true},
        {"all 15 below", -15, -15, 10, false},
        {"all 5 below", -5, -5, 10, true},
        {"all 50 above, band off", 50, 50, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        g_varIgnoreHeightHackMax.Set(c.iMax);
        // Two corners take z0 and the third z1, which lets one triangle reach from inside the band
        // to above it.
        MakeEntity(c.szName, {{skBlockPass, 1, Point(0, 0, c.z0), Point(400, 0, c.z0), Point(0, 400, c.z1)}});
        GameObject& o = PlaceNew(c.szName, Point(3200, 3200));
        EXPECT_EQ((PassAt(3250, 3250) & 0x8) != 0, c.bStamped);
        Destroy(o);
        EXPECT_TRUE(GridsAreBase());
    }
}

TEST_F(ObjectSurfacesTest, TrianglesReachingPastTheMapAreLeftOut)
{
    MakeEntity("Edge", {{skBlockPass, 1, Point(0, 0), Point(400, 0), Point(0, 400)}});
    // The corner lands on x = 6400, the first position outside the map. The triangle is dropped
    // whole and not clipped: the cell checked next is well inside it and stays open.
    PlaceNew("Edge", Point(6400 - 400, 3200));
    EXPECT_EQ(PassAt(6100, 3250) & 0x8, 0) << "a corner at x = W";
    PlaceNew("Edge", Point(6400 - 401, 1200));
    EXPECT_EQ(PassAt(6100, 1250) & 0x8, 0x8) << "a corner at W - 1";
}

TEST_F(ObjectSurfacesTest, EnumFlagsAndSuspendedEditsStopStamping)
{
    MakeEntity("Block", {{skBlockPass, 1, Point(0, 0), Point(400, 0), Point(0, 400)}});
    GameObject& none = Make("Block");
    // The flag must be set before PlaceAt, which is the call that would stamp.
    none.SetEnumFlags(efNoSurfaces);
    none.PlaceAt(Point(3200, 3200));
    EXPECT_TRUE(GridsAreBase()) << "efNoSurfaces";

    GameObject& o = PlaceNew("Block", Point(1200, 1200));
    // A full copy of the grids, against which the calls that must do nothing are compared.
    const TOK::Terrain stamped = Terrain();
    o.SetEnumFlags(efNoSurfaces);
    o.ClearSurfaces(kAllSurfaceKinds);
    EXPECT_EQ(Terrain().m_pPass, stamped.m_pPass) << "nor clears";
    o.ClearEnumFlags(efNoSurfaces);
    o.ClearSurfaces(0);
    EXPECT_EQ(Terrain().m_pPass, stamped.m_pPass) << "an empty mask";

    m_pRealm->m_bPassEditsSuspended = true;
    o.ClearSurfaces(kAllSurfaceKinds);
    // A suspended move neither clears the old place nor stamps the new one, so the object and its
    // stamps are now apart.
    o.PlaceAt(Point(2000, 2000));
    EXPECT_EQ(Terrain().m_pPass, stamped.m_pPass) << "suspended";
    m_pRealm->m_bPassEditsSuspended = false;
    // Brings the object back over the stamps left at (1200, 1200), so that the last clearing finds
    // them.
    o.PlaceAt(Point(1200, 1200));
    o.ClearSurfaces(kAllSurfaceKinds);
    EXPECT_TRUE(GridsAreBase());
}

// Clearing re-stamps the neighbours' kinds in the area, all but heights.
TEST_F(ObjectSurfacesTest, ClearingLeavesTheNeighboursStampsButNotTheirHeights)
{
    MakeEntity("Yard", {{skTerrain, 4, Point(-300, -300), Point(300, -300), Point(300, 300)},
                        {skBlockPass, 1, Point(-300, -300), Point(300, -300), Point(300, 300)},
                        {skGate, 0, Point(-300, -300), Point(0, -300), Point(0, 0)},
                        {skHeight, 0, Point(-300, -300, 50), Point(300, -300, 50), Point(300, 300, 50)}});
    GameObject& neighbour = PlaceNew("Yard", Point(3400, 3200));
    // The grids with the neighbour alone, which is what removing the second object has to restore
    // for passability and tile types.
    const TOK::Terrain alone = Terrain();
    // Stands 200 to the left of the neighbour, so their 600 wide triangles overlap and clearing
    // one cuts into the other's stamps.
    GameObject& o = PlaceNew("Yard", Point(3200, 3200));
    // Makes sure the second object changed something; otherwise the equality after Destroy would
    // prove nothing.
    EXPECT_NE(Terrain().m_pPass, alone.m_pPass);
    Destroy(o);
    EXPECT_EQ(Terrain().m_pPass, alone.m_pPass);
    EXPECT_EQ(Terrain().m_pTypeShown, alone.m_pTypeShown);
    EXPECT_NE(Terrain().m_pVisibleHeight, alone.m_pVisibleHeight) << "the neighbour's heights are not stamped again";
    Destroy(neighbour);
    EXPECT_EQ(Terrain().m_pPass, m_base.m_pPass);
    EXPECT_EQ(Terrain().m_pTypeShown, m_base.m_pTypeShown);
    EXPECT_EQ(Terrain().m_pVisibleHeight, m_base.m_pVisibleHeight);
}

// The cache holds what was stamped: clearing in mid-blend takes it out
// wherever the drawn pose is; without the cache the drawn pose is cleared.
TEST_F(ObjectSurfacesTest, ClearingInMidBlendClearsWhatTheCacheHolds)
{
    MakeEntity("Block", {{skBlockPass, 1, Point(0, 0), Point(400, 0), Point(0, 400)}});
    for (const bool bCache : {true, false}) {
        SCOPED_TRACE(bCache ? "cache" : "no cache");
        g_varObjSurfaceCache.Set(bCache);
        m_session.m_tGame = 0;
        GameObject& o = PlaceNew("Block", Point(1200, 1200));
        // The 1000 is the blend time. The stamp goes to the end position at once, while the drawn
        // pose is still on its way.
        o.SetPos(Point(3200, 3200), 0, 1000);
        EXPECT_EQ(PassAt(3250, 3250) & 0x8, 0x8) << "stamped at the end position";
        // Half the blend has passed, so the drawn pose is between the two positions and away from
        // the stamp.
        m_session.m_tGame = 500;
        o.ClearSurfaces(kAllSurfaceKinds);
        // With the cache the stamped triangle itself is removed. Without it the clearing works at
        // the drawn pose, and the block at (3200, 3200) stays.
        EXPECT_EQ(GridsAreBase(), bCache);
        EXPECT_EQ(PassAt(3250, 3250) & 0x8, bCache ? 0 : 0x8);
        Destroy(o);
        // The round without the cache leaves its stamp behind, so the terrain is put back by hand.
        Terrain() = m_base;
    }
}

TEST_F(ObjectSurfacesTest, TheCacheAnswersUntilTheNextClearing)
{
    MakeEntity("Block", {{skBlockPass, 1, Point(0, 0), Point(400, 0), Point(0, 400)}});
    GameObject& o = PlaceNew("Block", Point(1200, 1200));
    // A direct write to the position goes past the clearing and stamping, so the cached triangle
    // no longer matches the pose.
    o.m_ptPos = Point(2000, 2000);
    std::vector<SurfaceTriangle> world;
    o.GetWorldSurfaces(skBlockPass, world);
    EXPECT_EQ(world[0].m_corners[0], Point(1200, 1200, kGround)) << "the stamped triangle";
    g_varObjSurfaceCache.Set(0);
    world.clear();
    o.GetWorldSurfaces(skBlockPass, world);
    EXPECT_EQ(world[0].m_corners[0], Point(2000, 2000, kGround)) << "the drawn pose";
    g_varObjSurfaceCache.Set(1);
    // The mask names a kind this entity does not even have, yet the cached blockpass goes too.
    o.ClearSurfaces(1u << skCollision);
    world.clear();
    o.GetWorldSurfaces(skBlockPass, world);
    EXPECT_EQ(world[0].m_corners[0], Point(2000, 2000, kGround)) << "a clearing drops every kind";
    // Puts the object back over the cells that PlaceNew stamped, as the direct write had moved no
    // stamps.
    o.m_ptPos = Point(1200, 1200);
}

// An edit between two objects' positions reaches the one whose surfaces
// overhang into it: the extent is taken against the box.
TEST_F(ObjectSurfacesTest, ReapplyingAnEditedBoxReachesAnOverhangingNeighbour)
{
    Entity& e = MakeEntity("Lean", {{skBlockPass, 1, Point(0, 0), Point(800, 0), Point(0, 800)}});
    const Box saved = g_EntitySurfaceExtent;
    // The extent is a global that tells how far surfaces may reach from an object's position. It
    // is set to this entity's box for the call and restored before the last check, so that other
    // tests don't inherit it.
    g_EntitySurfaceExtent = e.m_boxSurfaces;
    PlaceNew("Lean", Point(1000, 1000));
    // The object's position (1000, 1000) is outside this box, but its triangle covers it: the cell
    // at (1250, 1150) is only 250 and 150 from the right-angled corner, whose sides are 800 long.
    const Box edit(Point(1200, 1100), Point(1300, 1200));
    // Removes the block from the box, so the bit seen at the end can come only from the reapplied
    // surfaces.
    Terrain().EditPassBox(edit, false);
    EXPECT_EQ(PassAt(1250, 1150) & 0x8, 0);
    ReapplySurfaces(edit, m_pRealm, 1u << skBlockPass);
    g_EntitySurfaceExtent = saved;
    EXPECT_EQ(PassAt(1250, 1150) & 0x8, 0x8);
}

TEST_F(ObjectSurfacesTest, ATerrainDecalIsPlacedOnTheGround)
{
    Entity& e = MakeEntity("Decal", {{skTerrain, 4, Point(0, 0), Point(400, 0), Point(0, 400)}});
    // Set before the object is placed, because placing is what drops the height of 900. The
    // position then has no z, and the triangle is found at the ground's 300.
    e.m_pDefaultState->m_bTerrainDecal = true;
    GameObject& o = PlaceNew("Decal", Point(3200, 3200, 900));
    EXPECT_EQ(o.m_ptPos, Point(3200, 3200));
    std::vector<SurfaceTriangle> world;
    o.GetWorldSurfaces(skTerrain, world);
    EXPECT_EQ(world[0].m_corners[0], Point(3200, 3200, kGround));
}

// The object core stamps through its hooks: a move clears where the object
// was and stamps where it is, on a slope too.
TEST_F(ObjectSurfacesTest, MovesThroughTheHooksLeaveNothingBehind)
{
    // Heights rise by 10 a column along x, from 200 to 520, and are the same in each row.
    for (int32_t j = 0; j < 33; ++j)
        for (int32_t i = 0; i < 33; ++i) Terrain().m_pHeight[size_t(j * 33 + i)] = uint16_t(200 + 10 * i);
    Settle();
    MakeEntity("Yard", {{skTerrain, 4, Point(-300, -300), Point(300, -300), Point(300, 300)},
                        {skBlockPass, 1, Point(-300, -300), Point(300, -300), Point(300, 300)},
                        // Low enough for the tiles' slope limit at its edges.
                        {skHeight, 0, Point(-300, -300, 20), Point(300, -300, 20), Point(300, 300, 20)}});
    GameObject& o = PlaceNew("Yard", Point(1200, 1200));
    // Each of these four calls changes the pose of an object already stamped, so each has to clear
    // the old triangles before it stamps the new ones.
    o.SetPos(Point(2400, 1600), 0, 0);
    o.SetAngle(3600, 0, 0);
    o.SetScale(130);
    o.SetMirrored(true);
    GameObject& fresh = PlaceNew("Yard", Point(2400, 1600));
    fresh.SetAngle(3600, 0, 0);
    fresh.SetScale(130);
    fresh.SetMirrored(true);
    // Both objects have the same pose here, so their passability and type stamps should coincide.
    // Anything the moved one left behind, or stamped elsewhere, would be in this copy and missing
    // from the single object compared at the end.
    const TOK::Terrain twice = Terrain();
    Destroy(fresh);
    Destroy(o);
    EXPECT_TRUE(GridsAreBase());
    GameObject& again = PlaceNew("Yard", Point(2400, 1600));
    again.SetAngle(3600, 0, 0);
    again.SetScale(130);
    again.SetMirrored(true);
    EXPECT_EQ(Terrain().m_pPass, twice.m_pPass) << "the moved object stamped as a fresh one";
    EXPECT_EQ(Terrain().m_pTypeShown, twice.m_pTypeShown);
}

TEST_F(ObjectSurfacesTest, ScriptMethodsStampAndClearAndReportBadArguments)
{
    RegisterObjectScriptFunctions(L);
    MakeEntity("Block", {{skBlockPass, 1, Point(0, 0), Point(400, 0), Point(0, 400)}});
    GameObject& o = Make("Block");
    // The flag is up just while the object is placed, so it gets its position without a stamp and
    // the script calls start from clean grids.
    o.SetEnumFlags(efNoSurfaces);
    o.PlaceAt(Point(1200, 1200));
    o.ClearEnumFlags(efNoSurfaces);
    PushLuaGameObject(L, &o);
    lua_setglobal(L, "obj");
    // The entity has a blockpass triangle and no terrain one, so this mask selects nothing of it.
    Run("g_CObjectFuncs.ApplySurfaces(obj, const.asTerrain)");
    EXPECT_TRUE(GridsAreBase()) << "only the kinds of the mask";
    Run("g_CObjectFuncs.ApplySurfaces(obj)");
    EXPECT_EQ(PassAt(1250, 1250) & 0x8, 0x8) << "every kind without a mask";
    Run("g_CObjectFuncs.ClearSurfaces(obj, 0)");
    EXPECT_EQ(PassAt(1250, 1250) & 0x8, 0x8);
    m_log.Take("");
    // One call has a bad mask and the other a number for an object; both must report, which makes
    // the two lines counted next.
    Run("g_CObjectFuncs.ClearSurfaces(obj, 'x')\ng_CObjectFuncs.ApplySurfaces(5)");
    EXPECT_EQ(m_log.Take("expected").size(), 2u);
    Run("g_CObjectFuncs.ClearSurfaces(obj)");
    EXPECT_TRUE(GridsAreBase());
}

TEST_F(ObjectSurfacesTest, TheEngineVariablesAreRegistered)
{
    for (const auto& [szName, iValue] : {std::pair{"const.ObjSurfaceCache", 1}, std::pair{"const.IgnoreHeightHackMax", 10},
                                         std::pair{"const.IgnoreHeightHackMin", 10}}) {
        // The cast gives null for a variable of another type and passes on a null, so the
        // assertion covers both a wrong type and a missing name.
        auto* pVar = dynamic_cast<LuaInt*>(FindVar(szName));
        ASSERT_NE(pVar, nullptr) << szName;
        EXPECT_EQ(pVar->Get(), iValue) << szName;
    }
}

} // namespace
