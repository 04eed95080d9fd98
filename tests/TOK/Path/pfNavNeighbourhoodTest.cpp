// The neighbourhood rebuild on hand-made bucket contents, and its invariants
// on generated meshes cut by obstacles and wings.
#include <gtest/gtest.h>

#include "BAS/Core/crRandom.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavNeighbourhood.h"
#include "TOK/Path/pfNavObstacles.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfNavWings.h"
#include "tests/TOK/Path/NavFixture.h"
#include "tests/TOK/Path/NavOracle.h"

namespace {

using TOK::NavPoint;
using TOK::NavPolygon;

// Cells of 5 x 5 vertices: 62.5 wide, 62.5 high.
constexpr float kCell = 62.5f;

// Exercises the rebuild that numbers polygons, fits their shared borders together and links them
// across edges. The hand-made cases start from a generated mesh without water, swap the contents
// of two adjoining buckets, force a rebuild and read ids, corners and links back. The last test
// runs random lakes, obstacle boxes and wings through one set of invariants after each stage. Ids
// and links are valid only after a rebuild, and the rebuild acts only while the shared dirty flag
// is set.
class NavNeighbourhood : public NavFixture {
protected:
    TOK::NavMesh& Dry()
    {
        TOK::GenerateRealmNavMeshes(Realm(std::vector<std::string>(5, ".....")), false);
        return TOK::GetNavMesh(0);
    }
    void Rebuild(TOK::NavMesh& mesh)
    {
        // Polygons pushed directly into a bucket do not raise the flag, and without it
        // RebuildNeighbourhood() returns with the old ids and links in place.
        TOK::Nav().m_bNeighbourhoodDirty = true;
        TOK::RebuildNeighbourhood(mesh);
    }
    // Bucket 0 and bucket 16, its neighbour along x, each holding these rings.
    TOK::NavMesh& TwoBuckets(const std::vector<NavRing>& left, const std::vector<NavRing>& right, int32_t iRightKind = 16)
    {
        TOK::NavMesh& mesh = Dry();
        // Only these two buckets are replaced. The others keep their generated polygon, so with
        // one ring on the left the first right-hand polygon gets id 16: one id for bucket 0 and
        // fifteen for buckets 1 to 15.
        mesh.m_current[0].clear();
        mesh.m_current[16].clear();
        for (const NavRing& ring : left)
            mesh.m_current[0].push_back(NavPolygonOf(ring, 0));
        for (const NavRing& ring : right)
            mesh.m_current[16].push_back(NavPolygonOf(ring, iRightKind));
        Rebuild(mesh);
        return mesh;
    }
    static bool Linked(const NavPolygon& p, const NavPolygon& q)
    {
        // Links are keyed by polygon id and stored on both sides, so a link known to one polygon
        // only does not count.
        return p.m_neighbours.count(q.m_iId) && q.m_neighbours.count(p.m_iId);
    }
};

TEST_F(NavNeighbourhood, FreshBucketsAreLinkedInBucketOrder)
{
    TOK::NavMesh& mesh = Dry();
    const NavPolygon& first = mesh.m_current[0][0];
    const NavPolygon& above = mesh.m_current[1][0];
    const NavPolygon& right = mesh.m_current[16][0];
    EXPECT_EQ(first.m_iId, 0);
    EXPECT_EQ(above.m_iId, 1);
    // Bucket numbers run along y first, 16 to a column, so the step to the next cell along x is
    // 16. With one polygon per bucket the id equals the bucket number.
    EXPECT_EQ(right.m_iId, 16);
    // Corners run (0,0), (w,0), (w,h), (0,h): edge 1 faces +x, edge 2 faces +y.
    EXPECT_EQ(first.m_neighbours, (std::map<int32_t, int32_t>{{1, 2}, {16, 1}}));
    // The neighbour stores its own edge, not the one seen from the first polygon: the cell above
    // is entered through its bottom edge 0, the cell to the right through its left edge 3.
    EXPECT_EQ(above.m_neighbours.at(0), 0);
    EXPECT_EQ(right.m_neighbours.at(0), 3);
    EXPECT_EQ(first.m_edgeNeighbours.at(1), std::vector<int32_t>{16});
    EXPECT_EQ(mesh.m_current[17][0].m_neighbours.size(), 4u);
    EXPECT_FLOAT_EQ(first.m_centre.x, kCell / 2);
    EXPECT_EQ(TOK::GetNavPolygonById(mesh, 200), &mesh.m_current[200][0]);
}

TEST_F(NavNeighbourhood, TJunctionIsInsertedAndLinksBothHalves)
{
    TOK::NavMesh& mesh = TwoBuckets({{{0, 0}, {kCell, 0}, {kCell, kCell}, {0, kCell}}},
                                    {{{kCell, 0}, {2 * kCell, 0}, {2 * kCell, 30}, {kCell, 30}},
                                     {{kCell, 30}, {2 * kCell, 30}, {2 * kCell, kCell}, {kCell, kCell}}});
    const NavPolygon& left = mesh.m_current[0][0];
    // The right side is split at y = 30, so the left ring gains that corner at index 2. Its former
    // edge 1 becomes edge 1 (y 0 to 30) and edge 2 (y 30 to 62.5), one for each right-hand
    // polygon.
    ASSERT_EQ(left.Size(), 5u);
    EXPECT_EQ(left.Point(2), (NavPoint{kCell, 30, 0}));
    EXPECT_TRUE(Linked(left, mesh.m_current[16][0]));
    EXPECT_TRUE(Linked(left, mesh.m_current[16][1]));
    EXPECT_EQ(left.m_neighbours.at(mesh.m_current[16][0].m_iId), 1);
    EXPECT_EQ(left.m_neighbours.at(mesh.m_current[16][1].m_iId), 2);
}

TEST_F(NavNeighbourhood, StretchWithOneInnerCornerOnBothSidesCollapses)
{
    TOK::NavMesh& mesh = TwoBuckets({{{0, 0}, {kCell, 0}, {kCell, 30}, {kCell, kCell}, {0, kCell}}},
                                    {{{kCell, 0}, {2 * kCell, 0}, {2 * kCell, kCell}, {kCell, kCell}, {kCell, 30}}});
    const NavPolygon& left = mesh.m_current[0][0];
    const NavPolygon& right = mesh.m_current[16][0];
    // Unlike the junction above, no third polygon ends at (62.5, 30). Both rings therefore drop
    // the corner and share one full edge, number 1 on the left and 3 on the right.
    EXPECT_TRUE(SameRing(RingOf(left), {{0, 0}, {kCell, 0}, {kCell, kCell}, {0, kCell}})) << RingText(RingOf(left));
    EXPECT_TRUE(SameRing(RingOf(right), {{kCell, 0}, {2 * kCell, 0}, {2 * kCell, kCell}, {kCell, kCell}}))
        << RingText(RingOf(right));
    EXPECT_EQ(left.m_neighbours.at(right.m_iId), 1);
    EXPECT_EQ(right.m_neighbours.at(left.m_iId), 3);
    EXPECT_EQ(right.m_edgeNeighbours.at(3), std::vector<int32_t>{left.m_iId});
}

TEST_F(NavNeighbourhood, SurfaceLinksToTheGroundOnlyNearItsHeight)
{
    struct Case {
        float z;
        bool bLinked;
    };
    // The limit for linking kind -1 to the ground lies between these two height differences.
    for (const Case& c : {Case{80, true}, Case{120, false}}) {
        TOK::ResetNavigation();
        TOK::NavMesh& mesh = TwoBuckets({{{0, 0}, {kCell, 0}, {kCell, kCell}, {0, kCell}}},
                                        {{{kCell, 0, c.z}, {2 * kCell, 0, c.z}, {2 * kCell, kCell, c.z}, {kCell, kCell, c.z}}},
                                        -1);
        EXPECT_EQ(Linked(mesh.m_current[0][0], mesh.m_current[16][0]), c.bLinked) << c.z;
        // Linked() is also false for a one-sided link, so this rules out that the ground alone
        // still refers to the surface at height 120.
        EXPECT_FALSE(mesh.m_current[0][0].m_neighbours.count(mesh.m_current[16][0].m_iId) && !c.bLinked);
    }
}

TEST_F(NavNeighbourhood, CleanMeshIsLeftAlone)
{
    TOK::NavMesh& mesh = Dry();
    // 999 serves as a marker: it survives the call on a clean mesh and gives way to the bucket's
    // id 5 once the flag is set.
    mesh.m_current[5][0].m_iId = 999;
    TOK::RebuildNeighbourhood(mesh);
    EXPECT_EQ(mesh.m_current[5][0].m_iId, 999);
    Rebuild(mesh);
    EXPECT_EQ(mesh.m_current[5][0].m_iId, 5);
}

// The invariants of a rebuilt mesh: ids and locators in bucket order,
// convex rings of three corners or more, and mutual links whose edges meet
// end to end (within welding distance).
void ExpectSoundNeighbourhood(TOK::NavMesh& mesh)
{
    int32_t id = 0;
    for (int32_t b = 0; b < TOK::kNavBuckets; ++b)
        for (NavPolygon& p : mesh.m_current[b]) {
            ASSERT_EQ(p.m_iId, id);
            ASSERT_EQ(TOK::GetNavPolygonById(mesh, id), &p);
            ++id;
            ASSERT_GE(p.Size(), 3u);
            // A junction welds to a pool point up to 3 units off the edge.
            EXPECT_TRUE(IsConvexRing(RingOf(p), 3.0)) << RingText(RingOf(p));
        }
    // Runs after the first loop because resolving a neighbour's id needs ids and locators that
    // agree.
    for (int32_t b = 0; b < TOK::kNavBuckets; ++b)
        for (NavPolygon& p : mesh.m_current[b])
            for (const auto& [qId, e] : p.m_neighbours) {
                NavPolygon& q = *TOK::GetNavPolygonById(mesh, qId);
                ASSERT_TRUE(q.m_neighbours.count(p.m_iId)) << p.m_iId << " " << qId;
                const uint32_t eq = uint32_t(q.m_neighbours.at(p.m_iId));
                // A negative edge index turns into a huge unsigned number and fails here as well,
                // before it is used to read a corner.
                ASSERT_LT(uint32_t(e), p.Size());
                // Both rings turn the same way, so a shared edge is walked in opposite directions:
                // the start of p's edge meets the end of q's.
                EXPECT_LT(Length2D(p.Point(uint32_t(e)) - TOK::NextVertex(q, eq)), 3.0f);
                EXPECT_LT(Length2D(TOK::NextVertex(p, uint32_t(e)) - q.Point(eq)), 3.0f);
            }
}

TEST_F(NavNeighbourhood, GeneratedMeshesWithObstaclesAndWingsKeepTheInvariants)
{
    BAS::RandomGenMercenneTwister random;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeding anew in each round lets a reported seed be replayed without the rounds before
        // it.
        random.Seed(seed);
        TOK::ResetNavigation();
        std::vector<std::string> rows(17, std::string(17, '.'));
        for (int32_t lakes = 0; lakes < 3; ++lakes) {
            const int32_t cx = random.Rand(17), cy = random.Rand(17), r = 1 + random.Rand(3);
            for (int32_t y = std::max(0, cy - r); y <= std::min(16, cy + r); ++y)
                for (int32_t x = std::max(0, cx - r); x <= std::min(16, cx + r); ++x)
                    rows[y][x] = '~';
        }
        TOK::GenerateRealmNavMeshes(Realm(rows), false);
        TOK::NavMesh& mesh = TOK::GetNavMesh(0);
        ExpectSoundNeighbourhood(mesh);
        for (int32_t k = 0; k < 3; ++k) {
            const float x = float(random.Rand(3000)), y = float(random.Rand(3000)), s = float(50 + random.Rand(300));
            const TOK::NavPolygonList box{NavPolygonOf({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}})};
            TOK::ApplyObstaclePolygons(mesh, box, nullptr, false, false);
        }
        // Unlike Rebuild(), this does not raise the flag, so the check below fails if cutting
        // obstacles changes polygons but neither marks the mesh nor relinks it.
        TOK::RebuildNeighbourhood(mesh);
        ExpectSoundNeighbourhood(mesh);
        TOK::BuildWingsForAllBuckets(mesh);
        // No rebuild is requested in between: the wing builder has to leave a linked mesh behind.
        ExpectSoundNeighbourhood(mesh);
        // An ASSERT inside the helper leaves only the helper, so the loop has to be stopped here.
        if (HasFailure()) FAIL() << "seed " << seed;
    }
}

} // namespace
