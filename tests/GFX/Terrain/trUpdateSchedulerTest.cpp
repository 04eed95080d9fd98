// The terrain update scheduler over a session clock the test sets: which
// whole-map refreshes flags, times and lost targets bring, which step each
// kind of dirty box reaches (inside, on the edge, off the map), the region
// updates' own clipping, the normal texels, and marks made on another
// thread while the boxes are taken.
#include "GFX/Terrain/trUpdateScheduler.h"

#include <atomic>
#include <thread>
#include <vector>

#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trTerrainBaked.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "TOK/App/appGameSession.h"
#include "tests/GFX/Terrain/TerrainFixture.h"

namespace {

using BAS::Box;
using BAS::Point;

// One call of a step: the letter its recorder was made with and the box it was handed. The
// defaulted equality lets whole vectors be compared, so a test checks the order of the steps as
// well as their boxes.
struct Step {
    char kind;
    Box box;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Step& s)
{
    return os << s.kind << " {(" << s.box.min.x << ", " << s.box.min.y << "), (" << s.box.max.x << ", " << s.box.max.y
              << ")}";
}

// At file scope because Record is a plain function with no fixture to write to. Only the test's
// own thread touches it, inside ScheduleUpdates and around it.
std::vector<Step> s_steps;

// The letter is a template argument, so each slot of the step table gets a function of its own
// with the signature the table wants.
template <char kKind>
void Record(GFX::MapRenderData&, const Box& box)
{
    s_steps.push_back({kKind, box});
}

class UpdateScheduler : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        TOK::g_pGameSession = &m_session;
        GFX::ResetTerrainUpdateScheduler();
        s_steps.clear();
    }
    void TearDown() override
    {
        // Null when a test stopped before MakeMap had made a renderer.
        if (m_data.pTerrainRenderer) GFX::ReleaseMapRenderData(m_data);
        GFX::ResetTerrainUpdateScheduler();
        // The setting is global: a test that left it at 1 would turn baking on for the next one.
        GFX::g_varUseBakedTerrain.Set(0);
        // The session is a member of this fixture, so the global pointer must not outlive it.
        TOK::g_pGameSession = nullptr;
        TerrainFixture::TearDown();
    }

    void MakeMap(int32_t iVerts)
    {
        MakeTerrain(iVerts, iVerts);
        GFX::CreateMapRenderData(m_data, m_terrain, *m_pDevice);
    }
    // Every step records its box instead of working.
    void RecordSteps()
    {
        // The slots are filled by position, so the letters expected throughout these tests hold
        // only while this order matches the table's fields.
        GFX::GetTerrainUpdateSteps() = {Record<'R'>, Record<'S'>, Record<'P'>, Record<'N'>,
                                        Record<'M'>, Record<'B'>, Record<'D'>};
    }
    // Runs one scheduler pass at the given clock value. The list is cleared first, so the result
    // holds the steps of this pass alone; the clock may jump forwards, wrap or go back.
    std::vector<Step> Run(uint32_t uTick)
    {
        s_steps.clear();
        m_session.SetRealTime(uTick);
        m_data.pTerrainRenderer->ScheduleUpdates(m_data);
        return s_steps;
    }
    // In world units, 200 to a vertex: 65 vertices span 64 x 200 = 12800.
    Box WholeMap() const { return Box(Point(0, 0), Point(m_terrain.m_nSizeX, m_terrain.m_nSizeY)); }

    TOK::GameSession m_session;
    GFX::MapRenderData m_data;
};

// The rows are one running story, not separate cases: each depends on when the rows before it
// drew. The minimap comes more than 1000 ms after the last minimap and more than 500 ms after the
// last bake. At 2002 it is 1001 ms after the one at 1001 but only 500 after the bake at 1502, so
// it waits until 2003.
TEST_F(UpdateScheduler, WholeMapRefreshesFollowFlagsTimesAndLostTargets)
{
    MakeMap(65);
    RecordSteps();
    GFX::g_varUseBakedTerrain.Set(1);
    struct Case {
        uint32_t uTick;
        uint8_t uMinimapRequest, uBakeRequest;
        bool bLoseTargets;
        bool bMinimap, bBake;
    };
    const Case kCases[] = {
        {0, 0, 0, false, true, true},              // new targets hold no picture
        {100, 1, 0, false, false, false},          // a second has not passed
        {1001, 0, 0, false, true, false},          // the request waited
        {1100, 0, 1, false, false, false},         // 99 ms after the minimap
        {1502, 0, 0, false, false, true},
        {1802, 1, 0, false, false, false},         // 300 ms after the bake
        {2002, 0, 0, false, false, false},         // 500 ms after it, not more
        {2003, 0, 0, false, true, false},
        {2010, 0, 0, true, true, true},            // a reset lost both pictures
        {0x90000000u, 1, 1, false, true, false},   // over 2^31 ms later; the bake waits for the minimap
        {0x90000000u + 501, 0, 0, false, false, true},
        {0xFFFFFE00u, 0, 0, true, true, true},
        {0x00000300u, 1, 0, false, true, false},   // 1280 ms later across the wrap
    };
    for (const Case& c : kCases) {
        // A 0 in the row leaves the flag alone instead of clearing it. That is how the request
        // raised at 100 is still there to be served at 1001.
        if (c.uMinimapRequest) m_data.uMinimapRequest = 1;
        if (c.uBakeRequest) m_data.uBakeRequest = 1;
        if (c.bLoseTargets) { ASSERT_TRUE(m_pDevice->Reset()); }
        std::vector<Step> expected;
        // The order is part of the check: minimap, bake, normals. The normals come with the
        // minimap only, so the bake at 1502 stands alone.
        if (c.bMinimap) expected.push_back({'M', WholeMap()});
        if (c.bBake) expected.push_back({'B', WholeMap()});
        if (c.bMinimap) expected.push_back({'N', WholeMap()});
        EXPECT_EQ(Run(c.uTick), expected) << "tick " << c.uTick;
    }
}

TEST_F(UpdateScheduler, EachDirtyBoxReachesItsStepsAndOnlyTheMapIsDrawn)
{
    MakeMap(65);
    RecordSteps();
    const Box inside(Point(1000, 1000), Point(2000, 2000));
    // The map ends at 12800, so this box hangs 200 units over its right side. The steps that draw
    // into map pictures, N and M, get the clipped box; the others get it as marked.
    const Box edge(Point(12000, 0), Point(13000, 400)), edgeClipped(Point(12000, 0), Point(12800, 400));
    const Box outside(Point(20000, 20000), Point(21000, 21000));
    struct Case {
        // A pointer to member lets one loop drive all three dirty boxes. The box is assigned
        // directly, so the scheduler finds exactly the one in the table.
        Box TOK::Terrain::* pBox;
        Box box;
        bool bBaked;
        std::vector<Step> steps;
    };
    const Case kCases[] = {
        {&TOK::Terrain::m_boxHeightDirty, inside, false, {{'R', inside}, {'D', inside}, {'N', inside}}},
        {&TOK::Terrain::m_boxHeightDirty, edge, false, {{'R', edge}, {'D', edge}, {'N', edgeClipped}}},
        {&TOK::Terrain::m_boxHeightDirty, outside, false, {{'R', outside}, {'D', outside}}},
        {&TOK::Terrain::m_boxTypeDirty, inside, true, {{'S', inside}, {'M', inside}, {'B', inside}}},
        {&TOK::Terrain::m_boxTypeDirty, edge, true, {{'S', edge}, {'M', edgeClipped}, {'B', edge}}},
        {&TOK::Terrain::m_boxTypeDirty, outside, true, {{'S', outside}, {'B', outside}}},
        {&TOK::Terrain::m_boxTypeDirty, inside, false, {{'S', inside}, {'M', inside}}},
        {&TOK::Terrain::m_boxPassDirty, edge, true, {{'P', edge}}},
        {&TOK::Terrain::m_boxPassDirty, outside, true, {{'P', outside}}},
    };
    // Uses up the whole-map refresh that new targets bring. The cases then all run at tick 100,
    // too soon for another, which also shows that steps for dirty boxes do not wait for the clock.
    Run(0);
    for (const Case& c : kCases) {
        GFX::g_varUseBakedTerrain.Set(c.bBaked ? 1 : 0);
        m_terrain.*c.pBox = c.box;
        EXPECT_EQ(Run(100), c.steps) << c.box.min.x << (c.bBaked ? " baked" : "");
        // Taking a box must empty it, or the next case would see its steps again.
        EXPECT_TRUE((m_terrain.*c.pBox).IsEmpty());
    }
    EXPECT_TRUE(Run(200).empty());
}

// The Part's bake waits for gfx.UseBakedTerrain; a requested save does not.
TEST_F(UpdateScheduler, APendingSaveBakesWhileTheFarTerrainIsNotBaked)
{
    MakeMap(65);
    RecordSteps();
    Run(0);
    GFX::RequestBakedSave(m_data, "Realm/");
    // 2000 ms is well past the wait after the first minimap, so the bake is due, and it comes
    // without a minimap or normals.
    EXPECT_EQ(Run(2000), (std::vector<Step>{{'B', WholeMap()}}));
}

// 33 vertices make 2 x 2 patches over 6400 units. All heights change first, so a patch that is
// rewritten can't match its old bytes. The first two boxes lie past the map's end and up to its
// left side, where a maximum of 0 is exclusive. The third starts at 3300, past the patch border at
// 3200, and so meets patch 3 alone.
TEST_F(UpdateScheduler, RegionUpdatesTouchTheirPatchesAndNothingOffTheMap)
{
    MakeMap(33);
    const auto stream = [] { return BytesOf(GFX::GetPatchBuffers().unique.m_pBuffer); };
    const size_t uPatchBytes = GFX::kPatchVertices * GFX::kPatchStreamBytes;
    const std::vector<uint8_t> before = stream();
    for (uint16_t& h : m_terrain.m_pVisibleHeight) h = 4000;
    GFX::UpdateTerrainRegion(m_data, Box(Point(7000, 7000), Point(9000, 9000)));
    GFX::UpdateTerrainRegion(m_data, Box(Point(-900, 100), Point(0, 200)));
    EXPECT_EQ(stream(), before);
    GFX::UpdateTerrainRegion(m_data, Box(Point(3300, 3300), Point(3400, 3400)));
    const std::vector<uint8_t> after = stream();
    for (size_t p = 0; p < 4; ++p)
        EXPECT_EQ(std::equal(after.begin() + ptrdiff_t(p * uPatchBytes), after.begin() + ptrdiff_t((p + 1) * uPatchBytes),
                             before.begin() + ptrdiff_t(p * uPatchBytes)),
                  p != 3)
            << "patch " << p;
}

// 20 vertices make one patch but a map 3800 units wide: the walks stop at the grid.
TEST_F(UpdateScheduler, WalksOverAMapWiderThanItsPatchesStayOnTheGrid)
{
    MakeMap(20);
    // Every third vertex is under water, so the one patch has water to draw.
    for (size_t i = 0; i < m_terrain.m_pWater.size(); ++i) m_terrain.m_pWater[i] = i % 3 ? 0 : 9000;
    m_terrain.MarkHeightsDirty(WholeMap());
    m_terrain.MarkTypesDirty(WholeMap());
    m_terrain.MarkPassabilityDirty(WholeMap());
    // No recorders here: the real steps must walk boxes 3800 units wide over a grid that ends at
    // 3200.
    m_data.pTerrainRenderer->ScheduleUpdates(m_data);
    EXPECT_NE(m_data.pTerrainRenderer->WaterRanges()[0].uCount, 0u);
}

TEST_F(UpdateScheduler, NormalTexelsFollowTheSlopeAndShowWaterFlat)
{
    MakeMap(17);
    // Rising 100 cm a vertex along x; tile (3, 2) under water.
    for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 17; ++x) m_terrain.m_pVisibleHeight[Vertex(x, y)] = uint16_t(1000 + 100 * x);
    m_terrain.m_pWater[Vertex(3, 2)] = 5000;
    // Covers texels 2 to 4 across and 1 to 3 down: 1000 / 200 = 5 is exclusive, while 601 reaches
    // one unit into row 3. The next box is cut at 3200 and leaves only texel (15, 15).
    GFX::UpdateTerrainNormalTexture(m_data, Box(Point(400, 200), Point(1000, 601)));
    GFX::UpdateTerrainNormalTexture(m_data, Box(Point(3000, 3000), Point(9000, 9000)));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(m_data.pTerrainNormals->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto texel = [&](int32_t tx, int32_t ty) {
        uint32_t u;
        // Rows are Pitch bytes apart, which need not be the width times 4. The mask then drops the
        // top byte, which is not checked.
        std::memcpy(&u, static_cast<const uint8_t*>(locked.pBits) + ty * locked.Pitch + tx * 4, 4);
        return u & 0x00FFFFFFu;
    };
    // A colour of 0 stands for a texel neither box reached. The slope is 100 up over 200 along,
    // hence dx = 0.5.
    struct Case {
        int32_t tx, ty;
        uint32_t uRgb;
    };
    // dx = 0.5, r = 0.894: blue 241, green 128, red 71.
    const Case kCases[] = {
        {2, 1, 0x4780F1}, {4, 3, 0x4780F1}, {3, 2, 0x8080FF}, {1, 1, 0}, {5, 1, 0}, {2, 4, 0}, {15, 15, 0x4780F1},
    };
    for (const Case& c : kCases) EXPECT_EQ(texel(c.tx, c.ty), c.uRgb) << c.tx << ", " << c.ty;
    m_data.pTerrainNormals->UnlockRect(0);
}

TEST_F(UpdateScheduler, MarksFromAnotherThreadWhileBoxesAreTakenAreNeverLost)
{
    MakeMap(65);
    RecordSteps();
    Run(0);
    constexpr int kMarks = 3000;
    std::vector<Box> marked;
    for (int i = 0; i < kMarks; ++i) {
        // Repeatable boxes scattered over the map; none ends past 12199, so all lie inside its
        // 12800 units.
        const int32_t x = (i * 977) % 12000, y = (i * 331) % 12000;
        marked.emplace_back(Point(x, y), Point(x + 200, y + 200));
    }
    std::atomic<bool> bDone{false};
    std::thread editor([&] {
        for (const Box& box : marked) {
            m_terrain.MarkHeightsDirty(box);
            m_terrain.MarkTypesDirty(box);
        }
        bDone = true;
    });
    std::vector<Step> taken;
    const auto take = [&](uint32_t uTick) {
        const std::vector<Step> steps = Run(uTick);
        taken.insert(taken.end(), steps.begin(), steps.end());
    };
    // The editor may still mark between the last pass and the moment bDone is seen, so one more
    // pass is needed after the join.
    for (uint32_t uTick = 1; !bDone; ++uTick) take(uTick);
    editor.join();
    take(0);
    for (char kind : {'R', 'S'}) {
        for (const Box& box : marked) {
            // Marks made between two passes may arrive merged into a larger box, so a mark counts
            // as taken when some box of that step contains it, not when one equals it.
            const bool bTaken = std::any_of(taken.begin(), taken.end(), [&](const Step& s) {
                return s.kind == kind && s.box.min.x <= box.min.x && s.box.min.y <= box.min.y &&
                       s.box.max.x >= box.max.x && s.box.max.y >= box.max.y;
            });
            ASSERT_TRUE(bTaken) << kind << " " << box.min.x << ", " << box.min.y;
        }
    }
}

} // namespace
