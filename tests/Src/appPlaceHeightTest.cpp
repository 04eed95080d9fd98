// Placement height limits of the jetty, whose five spots (x -200, 0, 200
// along its length) bound it by terrain, surface and water, on flat and
// sloped test terrains.
#include <gtest/gtest.h>

#include <optional>

#include "Src/appPlaceHeight.h"
#include "Src/appShapeCache.h"
#include "tests/Src/ConstructionFixture.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"

namespace {

using BAS::Point;
using TOK::GameObject;

class PlaceHeightTest : public ConstructionFixture {
protected:
    // Heights and water of every vertex of the 5 x 5 terrain (tiles of 200).
    void Ground(uint16_t (*height)(int x), uint16_t water)
    {
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                m_terrain.m_pHeight[static_cast<size_t>(y * 5 + x)] = height(x);
                m_terrain.m_pWater[static_cast<size_t>(y * 5 + x)] = water;
            }
        m_terrain.m_pVisibleHeight = m_terrain.m_pHeight;
    }

    static std::pair<std::optional<int32_t>, std::optional<int32_t>> Limits(GameObject& object)
    {
        int32_t zMin = 0, zMax = 0;
        std::optional<int32_t> lo, hi;
        if (GetPlaceZMin(object, zMin)) lo = zMin;
        if (GetPlaceZMax(object, zMax)) hi = zMax;
        return {lo, hi};
    }
};

uint16_t Flat500(int) { return 500; }
uint16_t Flat280(int) { return 280; }
uint16_t Slope(int x) { return static_cast<uint16_t>(100 * x); }  // 100 per tile eastward

TEST_F(PlaceHeightTest, SpotsBoundTheHeight)
{
    struct Case {
        const char* szWhat;
        uint16_t (*height)(int);
        uint16_t water;
        int32_t iDegrees;
        std::optional<int32_t> lo, hi;
    };
    const Case cases[] = {
        // Above ground 470, above the surface 490; below ground 550. Water
        // under the terrain counts for neither water spot.
        {"dry and flat", Flat500, 0, 0, 490, 550},
        // Above water 295 wins over the surface's 290 and the ground's 250;
        // below ground 330 over below water 340.
        {"water over the terrain", Flat280, 300, 0, 295, 330},
        {"shallow water", Flat280, 285, 0, 280, 325},
        // Terrain 100 under the west spots, 200 under the middle: above the
        // surface 190, below ground 150.
        {"on a slope", Slope, 0, 0, 190, 150},
        // Turned round, the west spots stand on 300.
        {"turned on a slope", Slope, 0, 180, 270, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Ground(c.height, c.water);
        GameObject& jetty = Place("Jetty", Point(400, 400, 0), c.iDegrees);
        EXPECT_EQ(Limits(jetty), std::make_pair(c.lo, c.hi));
    }
}

TEST_F(PlaceHeightTest, NothingToBoundBy)
{
    Ground(Flat500, 0);
    GameObject& hut = Place("Hut", Point(400, 400, 0));
    EXPECT_EQ(Limits(hut), std::make_pair(std::optional<int32_t>(), std::optional<int32_t>()));
    int32_t v = 7;
    EXPECT_EQ(GetSpotGroundOffset(-1, GetShapePlacement(Place("Jetty", Point(400, 400, 0))), true,
                                  SpotGround::Terrain, v),
              0);
    EXPECT_EQ(v, 7);
    // Without a realm there is no terrain.
    m_session.m_bRealm = false;
    GameObject& jetty = Place("Jetty", Point(400, 400, 0));
    EXPECT_EQ(Limits(jetty), std::make_pair(std::optional<int32_t>(), std::optional<int32_t>()));
}

// The post hangs on the jetty's middle spot; its foot, 100 below its own
// origin, must stay above the ground, which the jetty's lowest z takes on,
// shifted by the two objects' heights.
TEST_F(PlaceHeightTest, AttachedObjectsCount)
{
    Ground(Flat500, 0);
    GameObject& jetty = Place("Jetty", Point(400, 400, 500));
    GameObject& post = Place("Post", Point(0, 0, 0));
    const TOK::Entity& entity = *jetty.GetEntity();
    const int32_t iSpot =
        entity.GetSpotRange(TOK::GetIdleStateIndex(), TOK::GetSpotTypeByName(BAS::StringKey("Abovesurface"))).m_nBegin;
    Hang(jetty, post, static_cast<int16_t>(iSpot));
    int32_t zPost = 0;
    ASSERT_TRUE(GetPlaceZMin(post, zPost));
    EXPECT_EQ(zPost, 600);
    const int32_t iShift = 500 - post.GetVisualPosNow().z;
    EXPECT_EQ(Limits(jetty).first, 600 + iShift);
    EXPECT_GT(600 + iShift, 490);
    EXPECT_EQ(Limits(jetty).second, 550);  // the post has no upper bound
}

} // namespace
