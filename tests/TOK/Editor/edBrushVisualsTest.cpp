// The editor's drawing on the terrain, as the recording device sees it: the
// footprint lattice and its weights per style, terrain lines, the height
// grid's wire and its depth states.
#include "TOK/Editor/edBrushVisuals.h"

#include <cmath>

#include "tests/TOK/Editor/TerrainDrawFixture.h"

namespace {

using namespace EDIT;

class BrushVisuals : public TerrainDrawFixture {
protected:
    // The one batch drawn since the last call.
    const GrDraw& OnlyDraw()
    {
        EXPECT_EQ(m_draws.size(), 1u);
        if (m_draws.empty()) m_draws.push_back({});
        return m_draws.back();
    }

    // Vertices whose x and y are the point's, in metres.
    std::vector<D3DXVECTOR3> At(const GrDraw& draw, float fX, float fY)
    {
        std::vector<D3DXVECTOR3> found;
        for (size_t i = 0; i < draw.uElements; ++i) {
            const D3DXVECTOR3 p = draw.Position(i);
            if (std::fabs(p.x - fX) < 1e-4f && std::fabs(p.y - fY) < 1e-4f) found.push_back(p);
        }
        return found;
    }
};

// One full-weight mark at the centre per style: its stem, the height and
// size of its X, and its colour.
TEST_F(BrushVisuals, EachStyleDrawsItsMark)
{
    struct Case {
        const char* szName;
        FootprintStyle style;
        uint32_t uVerticesPerMark;
        float fStemTop, fCrossZ, fCrossHalf; // metres
    };
    for (const Case& c : {
             Case{"terrain type", kTerrainTypeFootprint, 6, 13.0f, 10.0f, 0.2f},
             Case{"set height", kSetHeightFootprint, 6, 13.0f, 13.0f, 1.0f},
             Case{"change height", kChangeHeightFootprint, 6, 19.0f, 19.0f, 0.6f},
             Case{"smooth", kSmoothFootprint, 4, 0.0f, 10.9f, 2.0f},
             Case{"delete", kDeleteFootprint, 4, 0.0f, 10.9f, 0.2f},
             Case{"place", kPlaceFootprint, 4, 0.0f, 10.9f, 0.2f},
         }) {
        m_draws.clear();
        // A radius of 100 keeps every mark at full weight: (700, 800),
        // (800, 700) and the centre at step 100.
        DrawBrushFootprint(m_terrain, {800, 800}, 100, 0, 100, c.style);
        const GrDraw& draw = OnlyDraw();
        EXPECT_EQ(draw.type, D3DPT_LINELIST) << c.szName;
        ASSERT_EQ(draw.uElements, 3 * c.uVerticesPerMark) << c.szName;
        for (size_t i = 0; i < draw.uElements; ++i) EXPECT_EQ(draw.Colour(i, 3), c.style.uColour) << c.szName;
        if (c.style.bStem) {
            const std::vector<D3DXVECTOR3> stem = At(draw, 8.0f, 8.0f);
            ASSERT_EQ(stem.size(), 2u) << c.szName;
            EXPECT_FLOAT_EQ(stem[0].z, 10.0f) << c.szName;
            EXPECT_FLOAT_EQ(stem[1].z, c.fStemTop) << c.szName;
        }
        const std::vector<D3DXVECTOR3> corner = At(draw, 8.0f - c.fCrossHalf, 8.0f - c.fCrossHalf);
        ASSERT_EQ(corner.size(), 1u) << c.szName;
        EXPECT_FLOAT_EQ(corner[0].z, c.fCrossZ) << c.szName;
    }
}

// Stems of the set-height style over R = 400, inner radius 200: full
// inside, (R² - d²) x 300 / R² towards the rim, nothing past it.
TEST_F(BrushVisuals, TheWeightFallsFromTheInnerRadiusToTheRim)
{
    DrawBrushFootprint(m_terrain, {800, 800}, 400, 200, 200, kSetHeightFootprint);
    const GrDraw& draw = OnlyDraw();
    struct Case {
        int32_t x, y;
        float fStemTop; // metres; 0: no mark there
    };
    for (const Case& c : {
             Case{800, 800, 13.0f},
             Case{1000, 800, 13.0f},   // d = inner radius
             Case{1000, 1000, 11.5f},  // d² = 80,000: weight 150
             Case{800, 400, 10.0f},    // on the rim: weight 0
             Case{600, 400, 0.0f},     // d² = 200,000 > R²
             Case{1200, 800, 0.0f},    // c + R is not in the lattice
         }) {
        const std::vector<D3DXVECTOR3> marks = At(draw, c.x * 0.01f, c.y * 0.01f);
        if (c.fStemTop == 0.0f) {
            EXPECT_TRUE(marks.empty()) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(marks.size(), 2u) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(marks[1].z, c.fStemTop) << c.x << "," << c.y;
    }
}

TEST_F(BrushVisuals, TheLatticeStartsOnItsStepOrAtTheMapEdge)
{
    struct Case {
        BAS::Point centre;
        int32_t iRadius, iInner, iStep;
        float fFirstX, fFirstY;
        uint32_t uMarks;
    };
    for (const Case& c : {
             // Past the lower edges: from 0; x 0 and 200, y 0, 200 and 400.
             Case{{100, 150}, 300, 300, 200, 0.0f, 0.0f, 6},
             // From (c - R) / step x step = 400: of 600 .. 1000 on each axis
             // all but (600, 600) lie in the circle, none at 400; (800, 600)
             // first.
             Case{{850, 850}, 300, 300, 200, 8.0f, 6.0f, 8},
             // Density 0 draws a mark every unit: 27 of the 6 x 6 lie in the
             // circle, (800, 797) first.
             Case{{800, 800}, 3, 3, 0, 8.0f, 7.97f, 27},
         }) {
        m_draws.clear();
        DrawBrushFootprint(m_terrain, c.centre, c.iRadius, c.iInner, c.iStep, kPlaceFootprint);
        const GrDraw& draw = OnlyDraw();
        ASSERT_EQ(draw.uElements, 4 * c.uMarks) << c.centre.x;
        // The first mark's X starts at its lower-left corner.
        EXPECT_NEAR(draw.Position(0).x, c.fFirstX - 0.2f, 1e-4f) << c.centre.x;
        EXPECT_NEAR(draw.Position(0).y, c.fFirstY - 0.2f, 1e-4f) << c.centre.x;
    }
}

TEST_F(BrushVisuals, AHugeBrushIsDrawnWithAtMostTheCapOfMarksASide)
{
    // 1,600 units a side at step 1 becomes a step of 7: about 180 marks
    // across the circle.
    DrawBrushFootprint(m_terrain, {800, 800}, 800, 800, 1, kPlaceFootprint);
    const GrDraw& draw = OnlyDraw();
    EXPECT_GT(draw.uElements, 4u * 150 * 150);
    EXPECT_LE(draw.uElements, 4u * uint32_t(kMaxFootprintMarks * kMaxFootprintMarks));
}

TEST_F(BrushVisuals, TerrainLinesRunFromTheSmallerXOrYAndEndOnThePoint)
{
    struct Case {
        BAS::Point from, to;
        std::vector<std::pair<float, float>> vertices; // metres
    };
    for (const Case& c : {
             Case{{400, 1000}, {400, 200}, {{4, 2}, {4, 4}, {4, 6}, {4, 8}, {4, 10}}},
             Case{{900, 500}, {300, 100}, {{3, 1}, {5, 2.33f}, {7, 3.66f}, {9, 5}}},
             Case{{500, 500}, {500, 500}, {{5, 5}, {5, 5}}},
             Case{{0, 0}, {150, 40}, {{0, 0}, {1.5f, 0.4f}}},
         }) {
        m_draws.clear();
        DrawTerrainLine(m_terrain, c.from, c.to, 0xFF123456u);
        const GrDraw& draw = OnlyDraw();
        EXPECT_EQ(draw.type, D3DPT_LINESTRIP);
        ASSERT_EQ(draw.uElements, c.vertices.size()) << c.from.x << "," << c.from.y;
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_NEAR(draw.Position(i).x, c.vertices[i].first, 1e-4f) << i;
            EXPECT_NEAR(draw.Position(i).y, c.vertices[i].second, 1e-4f) << i;
            EXPECT_FLOAT_EQ(draw.Position(i).z, 10.8f) << i;
            EXPECT_EQ(draw.Colour(i, 3), 0xFF123456u);
        }
    }
}

TEST_F(BrushVisuals, QuadsAndBoxesAreFourWhiteLines)
{
    DrawTerrainBox(m_terrain, BAS::Box({200, 400}, {600, 800}));
    ASSERT_EQ(m_draws.size(), 4u);
    const std::pair<float, float> ends[4][2] = {
        {{2, 4}, {2, 8}}, {{2, 8}, {6, 8}}, {{6, 4}, {6, 8}}, {{2, 4}, {6, 4}}};
    for (size_t k = 0; k < 4; ++k) {
        const GrDraw& line = m_draws[k];
        EXPECT_NEAR(line.Position(0).x, ends[k][0].first, 1e-4f) << k;
        EXPECT_NEAR(line.Position(0).y, ends[k][0].second, 1e-4f) << k;
        EXPECT_NEAR(line.Position(line.uElements - 1).x, ends[k][1].first, 1e-4f) << k;
        EXPECT_NEAR(line.Position(line.uElements - 1).y, ends[k][1].second, 1e-4f) << k;
        EXPECT_EQ(line.Colour(0, 3), 0xFFFFFFFFu);
    }
}

TEST_F(BrushVisuals, TheWireShowsThroughTheTerrain)
{
    const uint16_t heights[6] = {0, 10, 20, 30, 40, 50};
    // 3 x 2 nodes, unturned, a node every 200 units, 2 units a height step.
    DrawHeightGridWire(m_terrain, {{800, 800}, 3, 2, 0.0f, 1.0f, heights, 2.0f, -1050.0f});
    const GrDraw& draw = OnlyDraw();
    EXPECT_EQ(draw.type, D3DPT_LINELIST);
    EXPECT_EQ(draw.uZFunc, uint32_t(D3DCMP_ALWAYS));
    EXPECT_EQ(draw.uZWrite, 0u);
    // Two segments from each of the two inner nodes, two along the last row
    // and one down the last column.
    ASSERT_EQ(draw.uElements, 14u);
    EXPECT_EQ(draw.Colour(0, 3), 0x909090u);
    // Node (0, 0) lies at (600, 700) and below 0 clamps to 0; node (2, 1) at
    // (1000, 900), 1000 - 1050 + 100.
    EXPECT_NEAR(draw.Position(0).x, 6.0f, 1e-4f);
    EXPECT_NEAR(draw.Position(0).y, 7.0f, 1e-4f);
    EXPECT_FLOAT_EQ(draw.Position(0).z, 0.0f);
    EXPECT_NEAR(draw.Position(13).x, 10.0f, 1e-4f);
    EXPECT_NEAR(draw.Position(13).y, 9.0f, 1e-4f);
    EXPECT_FLOAT_EQ(draw.Position(13).z, 0.5f);
    // The batch put the device's depth states back for the next one.
    DrawTerrainLine(m_terrain, {0, 0}, {0, 0}, 0xFFFFFFFFu);
    uint32_t uZFunc = 0;
    m_pDevice->GetRenderState(D3DRS_ZFUNC, &uZFunc);
    EXPECT_NE(uZFunc, uint32_t(D3DCMP_ALWAYS));
}

TEST_F(BrushVisuals, TheWireTurnsAndScalesRoundItsCentre)
{
    const uint16_t heights[4] = {};
    DrawHeightGridWire(m_terrain, {{800, 800}, 2, 2, 90.0f, 2.0f, heights, 1.0f, 0.0f});
    const GrDraw& draw = OnlyDraw();
    ASSERT_EQ(draw.uElements, 8u);
    // Node (0, 0) at u = v = -200 turned a quarter: (1000, 600).
    EXPECT_NEAR(draw.Position(0).x, 10.0f, 0.011f);
    EXPECT_NEAR(draw.Position(0).y, 6.0f, 0.011f);
    EXPECT_FLOAT_EQ(draw.Position(0).z, 10.0f);
}

} // namespace
