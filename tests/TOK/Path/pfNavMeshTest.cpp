// Bucket and polygon look-ups of the navigation mesh.
#include "tests/TOK/Path/NavFixture.h"

namespace {

// Checks look-ups at three levels: from a point or box to buckets, from a point to a polygon
// inside a bucket, and from an id to a polygon. SetUp() puts two hand-made cells into the shared
// navigation state, and the tests that need polygons push them straight into the buckets of mesh
// 0. Polygon results are compared as pointers into m_current, so a copy with equal corners would
// not pass.
class NavMeshLookup : public NavFixture {
protected:
    // Two cells of 100 by 100 side by side: bucket 0 at x 0..100, bucket 1 at x 100..200.
    void SetUp() override
    {
        NavFixture::SetUp();
        TOK::NavPolygonList& cells = TOK::Nav().m_bucketCells;
        cells.push_back(NavPolygonOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 0));
        cells.push_back(NavPolygonOf({{100, 0, 0}, {200, 0, 0}, {200, 100, 0}, {100, 100, 0}}, 1));
    }
};

TEST_F(NavMeshLookup, BorderPointBelongsToTheLowerBucket)
{
    EXPECT_EQ(TOK::FindBucketOfPoint(100, 50), 0);
    EXPECT_EQ(TOK::FindBucketOfPoint(100.5f, 50), 1);
    EXPECT_EQ(TOK::FindBucketOfPoint(200, 100), 1);
    EXPECT_EQ(TOK::FindBucketOfPoint(201, 50), -1);
    std::vector<int32_t> buckets{1};
    // The list is extended, not replaced: bucket 1 is already in it and is not repeated, while
    // bucket 0 meets the box only along x = 100, which is enough to append it.
    TOK::FindBucketCellsInBox({100, 0, 0, 150, 10, 0}, buckets);
    EXPECT_EQ(buckets, (std::vector<int32_t>{1, 0}));
}

TEST_F(NavMeshLookup, SurfaceAboveGroundWinsOnlyNearItsHeight)
{
    Realm({"...", "...", "..."});
    TOK::NavMesh& mesh = TOK::GetNavMesh(0);
    TOK::NavPolygonList& bucket = mesh.m_current[0];
    bucket.push_back(NavPolygonOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 0));
    bucket.push_back(NavPolygonOf({{10, 10, 50}, {90, 10, 50}, {90, 90, 50}, {10, 90, 50}}, -1));
    EXPECT_EQ(TOK::FindContainingPolygon(mesh, {50, 50, 0}), &bucket[0]);
    EXPECT_EQ(TOK::FindContainingPolygon(mesh, {50, 50, 45}), &bucket[1]);
    // x = 5 lies outside the raised surface, which starts at x = 10, so the ground is taken
    // although it is 45 below the point.
    EXPECT_EQ(TOK::FindContainingPolygon(mesh, {5, 50, 45}), &bucket[0]);
    EXPECT_EQ(TOK::FindContainingPolygon(mesh, {150, 50, 0}), nullptr);  // bucket 1 is empty
    // Two equal candidates: the first wins.
    bucket.insert(bucket.begin(), bucket[0]);
    EXPECT_EQ(TOK::FindContainingPolygon(mesh, {50, 50, 0}), &bucket[0]);
}

TEST_F(NavMeshLookup, PolygonByIdRefusesStaleEntries)
{
    TOK::NavMesh& mesh = TOK::GetNavMesh(0);
    mesh.m_current[17].push_back(NavPolygonOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    // Entry 0 leads to the polygon in bucket 17 (16 + 1). Entry 1 asks for a second polygon where
    // the bucket holds one, and ids 3 and -1 lie outside this list of three.
    mesh.m_locators = {{0, 1, 1}, {1, 1, 1}, {0, 16, 0}};
    EXPECT_EQ(TOK::GetNavPolygonById(mesh, 0), &mesh.m_current[17][0]);
    EXPECT_EQ(TOK::GetNavPolygonById(mesh, 1), nullptr);
    EXPECT_EQ(TOK::GetNavPolygonById(mesh, 2), nullptr);
    EXPECT_EQ(TOK::GetNavPolygonById(mesh, 3), nullptr);
    EXPECT_EQ(TOK::GetNavPolygonById(mesh, -1), nullptr);
}

} // namespace
