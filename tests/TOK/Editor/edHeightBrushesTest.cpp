// The height brushes on the editor's 33 x 33 realm (ground at 300): strokes
// through the current brush, lakes kept level, and the undo step covering
// every vertex a stroke changed.
#include "TOK/Editor/edHeightBrushes.h"

#include "TOK/Editor/edSmoothHeightBrush.h"
#include "TOK/Editor/edWaterLevels.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/Editor/EditorRealmFixture.h"

namespace {

using namespace EDIT;

// Plays strokes with the set, change and smooth height brushes on a flat realm and reads the
// height and water grids directly. Use writes the editor variables and reloads the editor, which
// puts the matching brush in place; Stroke then presses, drags and releases it and returns the
// undo step. Tests with water first dig and flood a hollow with MakeLake. The last two tests call
// the smoothing helpers without any editor.
constexpr int32_t kSetHeight = 2, kChangeHeight = 3, kSmooth = 4;

class HeightBrushes : public EditorRealmFixture {
protected:
    // The variables are written before the reload so that the brush starts with them. The ASSERT
    // leaves only this helper, not the test that called it.
    void Use(int32_t iType, int32_t iSize, int32_t iStrength, int32_t iChange = 0)
    {
        SetEditorVar("EditorState.BrushType", iType);
        SetEditorVar("EditorState.BrushSize", iSize);
        SetEditorVar("EditorState.BrushStrength", iStrength);
        SetEditorVar("EditorState.BrushHeightChange", iChange);
        m_pEditor->Reload(false);
        ASSERT_TRUE(m_pEditor->GetCurrentBrush());
    }

    IEditBrush& Brush() { return *m_pEditor->GetCurrentBrush(); }
    // Grids are stored row by row, 33 vertices a row: (10, 12) is index 12 x 33 + 10 = 406. World
    // units are vertex x 200.
    uint16_t& H(int32_t x, int32_t y) { return Terrain().m_pHeight[size_t(y) * 33 + size_t(x)]; }
    uint16_t& W(int32_t x, int32_t y) { return Terrain().m_pWater[size_t(y) * 33 + size_t(x)]; }

    // Press, drags and release; the release's undo step.
    EditOpPtr Stroke(std::initializer_list<BAS::Point> points)
    {
        // A single point gives a press and a release with no drag between them.
        auto it = points.begin();
        Brush().Press(*it);
        for (++it; it != points.end(); ++it) Brush().Drag(*it);
        return Brush().Release({0x7FFFFFFF, 0});
    }

    // A 5 x 5 hollow at 100 round vertex (16, 16) flooded to 200.
    void MakeLake()
    {
        for (int32_t y = 14; y <= 18; ++y)
            for (int32_t x = 14; x <= 18; ++x) H(x, y) = 100;
        BAS::Box box;
        // The fill starts at vertex (16, 16), since 3200 / 200 = 16. Level 200 is over the floor
        // at 100 and under the ground at 300, so the water stays in the hollow.
        FillWater({3200, 3200}, Terrain(), 33 * 33, 200, box);
    }

    // Every vertex whose grids differ from the copy lies in the box.
    void ExpectChangesInside(const TOK::Terrain& before, const BAS::Box& box)
    {
        for (int32_t y = 0; y < 33; ++y)
            for (int32_t x = 0; x < 33; ++x) {
                const size_t k = size_t(y) * 33 + size_t(x);
                // A vertex counts as changed if its height or its water differs. The box is in
                // world units and its edges are included.
                if (before.m_pHeight[k] == Terrain().m_pHeight[k] && before.m_pWater[k] == Terrain().m_pWater[k])
                    continue;
                EXPECT_TRUE(x * 200 >= box.min.x && x * 200 <= box.max.x && y * 200 >= box.min.y &&
                            y * 200 <= box.max.y)
                    << x << "," << y;
            }
    }

    FakeWindowSystem m_window;
};

TEST_F(HeightBrushes, SetHeightPullsTowardsThePressHeightAlongTheChain)
{
    // Vertex (10, 10) is where the press lands, so 1000 becomes the height the stroke pulls
    // towards.
    H(10, 10) = 1000;
    Use(kSetHeight, 0, 1000);
    const std::vector<uint16_t> heights = Terrain().m_pHeight;
    Brush().Press({2000, 2000});
    EXPECT_EQ(Terrain().m_pHeight, heights) << "a press alone changes nothing";
    // Segments p0-p1, p0-p2, p1-p3 with a radius of 0.
    Brush().Drag({2000, 2800});
    Brush().Drag({2800, 2800});
    Brush().Drag({2800, 2000});
    // In vertices the points are p0 (10, 10), p1 (10, 14), p2 (14, 14) and p3 (14, 10). Thus (10,
    // 12) lies on p0-p1, (12, 12) on p0-p2 and (11, 13) on p1-p3.
    for (auto [x, y] : {std::pair{10, 12}, {10, 14}, {12, 12}, {14, 14}, {11, 13}, {14, 10}})
        EXPECT_EQ(H(x, y), 1000) << x << "," << y;
    // (12, 14) lies between p1 and p2 and (14, 12) between p2 and p3: neighbouring points of the
    // stroke are not joined after the first drag.
    for (auto [x, y] : {std::pair{12, 14}, {14, 12}, {11, 10}})
        EXPECT_EQ(H(x, y), 300) << "not on a segment: " << x << "," << y;
    EXPECT_EQ(Terrain().m_pVisibleHeight[12 * 33 + 12], 1000);
}

TEST_F(HeightBrushes, StrengthSetsTheStepAndPassesNeverCompound)
{
    struct Case {
        int32_t iType, iStrength, iChange, iPasses;
        uint16_t uExpected;
    };
    // Strength 1000 applies the whole change at once: 300 + 500 = 800, however many passes follow.
    // At 100 each pass adds a tenth, 50, so the press and four drags give 300 + 250 = 550, and 21
    // passes stop at 800 instead of 1350. Results are kept between 0 and 64999.
    for (const Case& c : {
             Case{kChangeHeight, 1000, 500, 1, 800},
             Case{kChangeHeight, 1000, 500, 5, 800},
             Case{kChangeHeight, 100, 500, 4, 550},  // the press and four drags
             Case{kChangeHeight, 100, 500, 20, 800},
             Case{kChangeHeight, 1000, 70000, 1, 64999},
             Case{kChangeHeight, 1000, -1000, 1, 0},
         }) {
        // Each case starts again from the flat ground, before the brush is set up, so no earlier
        // stroke counts towards its result.
        Terrain().m_pHeight = m_base.m_pHeight;
        Terrain().m_pWater = m_base.m_pWater;
        Use(c.iType, 400, c.iStrength, c.iChange);
        Brush().Press({3200, 3200});
        for (int i = 0; i < c.iPasses; ++i) Brush().Drag({3200, 3200});
        Brush().Release({3200, 3200});
        EXPECT_EQ(H(16, 16), c.uExpected) << c.iStrength << " " << c.iChange << " x" << c.iPasses;
    }
}

TEST_F(HeightBrushes, ChangeHeightPressChangesAtOnceAndMarksGroundObjects)
{
    TOK::GameObject& onGround = Add("Camera", 1, {3200, 3200});
    TOK::GameObject& raised = Add("Camera", 2, {3200, 3400, 900});
    // Cleared first, so that a set flag afterwards can only come from the press.
    onGround.m_gofFlags &= ~TOK::gofPosChanged;
    raised.m_gofFlags &= ~TOK::gofPosChanged;
    Use(kChangeHeight, 400, 1000, 250);
    Brush().Press({3200, 3200});
    EXPECT_EQ(H(16, 16), 550);
    EXPECT_NE(onGround.m_gofFlags & TOK::gofPosChanged, 0u);
    EXPECT_EQ(raised.m_gofFlags & TOK::gofPosChanged, 0u) << "it has a height of its own";
}

TEST_F(HeightBrushes, LoweringUnderALakeRefillsItAndTheUndoCoversTheWater)
{
    MakeLake();
    const TOK::Terrain before = Terrain();
    // Dig beside the lake's right-hand rim, across it.
    Use(kChangeHeight, 600, 1000, -250);
    // The stroke is centred on vertex (20, 16). It lowers the ground there from 300 to 50, and the
    // rim at x = 19, one vertex away, no longer holds the lake back.
    const EditOpPtr pOp = Stroke({{4000, 3200}, {4000, 3200}});
    ASSERT_TRUE(pOp);
    EXPECT_EQ(H(20, 16), 50);
    EXPECT_EQ(W(20, 16), 200) << "the new hollow joins the lake at its level";
    EXPECT_EQ(W(16, 16), 200);
    // Casting to a reference throws if the step is of another type, so the box below is surely a
    // height step's.
    const auto& op = dynamic_cast<const HeightEditOp&>(*pOp);
    ExpectChangesInside(before, op.GetBox());
    // The terrain's own dirty box must cover the water that spread beyond the brush as well as the
    // dug vertices.
    ExpectChangesInside(before, Terrain().GetHeightsDirtyBox());
    const TOK::Terrain after = Terrain();
    pOp->Undo(m_pRealm);
    EXPECT_EQ(Terrain().m_pHeight, before.m_pHeight);
    EXPECT_EQ(Terrain().m_pWater, before.m_pWater);
    pOp->Do(m_pRealm);
    EXPECT_EQ(Terrain().m_pHeight, after.m_pHeight);
    EXPECT_EQ(Terrain().m_pWater, after.m_pWater);
}

TEST_F(HeightBrushes, RaisingTheRimLeavesTheWaterBehindIt)
{
    MakeLake();
    Use(kChangeHeight, 0, 1000, 300);
    Stroke({{2600, 3200}, {2600, 3200}});
    EXPECT_EQ(H(13, 16), 600);
    // The fill also stored its level on the dry rim round the hollow, and raising the ground there
    // leaves that value alone.
    EXPECT_EQ(W(13, 16), 200) << "a positive change does not re-level";
    EXPECT_EQ(W(16, 16), 200);
}

TEST_F(HeightBrushes, ChangeZeroReLevelsTheWaterAlone)
{
    MakeLake();
    W(16, 16) = 0;
    const std::vector<uint16_t> heights = Terrain().m_pHeight;
    Use(kChangeHeight, 400, 1000, 0);
    // The stroke touches the rim at vertex (13, 16), which still carries level 200. Vertex (16,
    // 16) is 600 units away, outside a brush of 400, so its water comes back by spreading and not
    // by being brushed.
    Stroke({{2600, 3200}, {2600, 3200}});
    EXPECT_EQ(Terrain().m_pHeight, heights);
    EXPECT_EQ(W(16, 16), 200) << "refilled from the rim";
}

TEST_F(HeightBrushes, SmoothingPullsTowardsTheKernelMeanAndKeepsShoresWithShift)
{
    H(16, 16) = 3000;
    Use(kSmooth, 400, 1000);
    Stroke({{3200, 3200}});
    EXPECT_LT(H(16, 16), 3000);
    // The spike is drawn down towards its neighbours but not below the ground, while the neighbour
    // at 17 is pulled up.
    EXPECT_GT(H(16, 16), 300);
    EXPECT_GT(H(17, 16), 300);

    // At the lake's edge: with Shift the vertices at or under the water stay.
    for (bool bShift : {false, true}) {
        Terrain().m_pHeight = m_base.m_pHeight;
        Terrain().m_pWater = m_base.m_pWater;
        MakeLake();
        // 0x10 is the virtual key code of Shift.
        if (bShift) m_window.m_keysDown.insert(0x10);
        Stroke({{3600, 3200}});
        m_window.m_keysDown.clear();
        // Vertex (18, 16) is the last flooded one, with its floor at 100 under water at 200. It
        // must keep 100 exactly when Shift is held; without Shift the higher rim pulls it up.
        EXPECT_EQ(H(18, 16) == 100, bShift) << H(18, 16);
        EXPECT_LT(H(19, 16), 300) << "the dry rim is smoothed " << bShift;
    }
}

TEST_F(HeightBrushes, SmoothingLeavesTheLastRowAndColumn)
{
    H(32, 32) = 5000;
    H(31, 31) = 5000;
    Use(kSmooth, 800, 1000);
    // 6400 / 200 = 32, so the stroke is centred on the very last vertex, and (31, 31) is the
    // nearest one that may change.
    Stroke({{6400, 6400}});
    EXPECT_EQ(H(32, 32), 5000) << "no target in the last row";
    EXPECT_LT(H(31, 31), 5000);
}

TEST(SmoothTargets, TheWindowRunsByIndexIntoTheNextRow)
{
    // 4 x 3, a spike at the end of row 0: the first vertex of row 1 sees it.
    std::vector<uint16_t> heights(12, 0);
    // With 4 vertices a row, index 3 is (3, 0) and index 4 is (0, 1): opposite ends of two rows,
    // but neighbours by index.
    heights[3] = 1000;
    // Filled with the marker so that vertices without a target can be told from those whose target
    // is a height of 0.
    std::vector<uint16_t> targets(12, kNoSmoothTarget);
    ComputeSmoothTargets(heights, 4, 3, BAS::Box({0, 0}, {10, 10}), targets);
    EXPECT_GT(targets[4], 0);
    EXPECT_EQ(targets[3], kNoSmoothTarget) << "the last column";
    EXPECT_EQ(targets[8], kNoSmoothTarget) << "the last row";
    // The weights fit exp(-d x d / 4) over 7 x 7 entries: the corner, 3 off both ways, gives
    // exp(-4.5) = 0.01111, and the entry beside the middle gives exp(-0.25) = 0.7788.
    EXPECT_FLOAT_EQ(kSmoothKernel[0], 0.01111f);
    EXPECT_FLOAT_EQ(kSmoothKernel[3 * 7 + 4], 0.7788f);
}

TEST(SmoothArea, TheBoxLiesAcrossTheViewAroundTheEye)
{
    struct Case {
        BAS::Point eye, lookAt;
        BAS::Box expected;
    };
    // In the first case x reaches equally far both ways and y reaches twice as far to one side,
    // 210 against 105. In the second there is no direction to look in; the nudge treats x and y
    // alike, so both sides come out 314 long.
    for (const Case& c : {
             // Looking along +x from (0, 0): L = 10,500 across y.
             Case{{0, 0, 5000}, {1000, 0}, BAS::Box({-157, -210}, {157, 105})},
             // The same eye and look-at: nudged by one unit each way.
             Case{{5000, 5000, 5000}, {5000, 5000}, BAS::Box({-169, -169}, {145, 145})},
         }) {
        const BAS::Box area = GetSmoothArea(c.eye, c.lookAt);
        EXPECT_EQ(area, c.expected) << c.eye.x;
        // The eye has a height of 5000, but the area must stay flat and carry no z.
        EXPECT_FALSE(area.min.HasZ());
    }
}

} // namespace
