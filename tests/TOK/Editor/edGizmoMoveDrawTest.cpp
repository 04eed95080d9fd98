// What the move gizmo draws, as the recording device sees it: the arrows
// and bars in their axis colours, a hot handle's parts in the selected
// colours and its quad in the plane colour, all at the centre.
#include <gtest/gtest.h>

#include <vector>

#include "tests/TOK/Editor/TerrainDrawFixture.h"
#include "TOK/Editor/edGizmoMoveBrush.h"

namespace {

using MoveGizmoDraw = TerrainDrawFixture;

// Draws the move gizmo on a recording device and compares each call's primitive type and colour
// with an expected list in exact order. The lambda drawn turns the recorded calls into these pairs
// and empties the record, so every comparison covers one DrawGizmo call. Pick makes handles hot
// between the draws, which changes colours and may add a quad.
struct Drawn {
    D3DPRIMITIVETYPE type;
    uint32_t uColour;
    bool operator==(const Drawn&) const = default;
};

// Colours are alpha, red, green, blue from the top byte down. The idle axis colours are opaque,
// the hot ones are brighter, and the plane's alpha of 0xC8 leaves it partly see-through.
constexpr uint32_t kX = 0xFFC00000u, kY = 0xFF00C000u, kZ = 0xFF0000BFu;
constexpr uint32_t kXHot = 0xFFFF0000u, kYHot = 0xFF00FF00u, kPlane = 0xC8FFFF00u;
constexpr D3DPRIMITIVETYPE kStrip = D3DPT_TRIANGLESTRIP, kFan = D3DPT_TRIANGLEFAN;

TEST_F(MoveGizmoDraw, IdleAndHotHandlesInTheirColours)
{
    BAS::RCPtr<EDIT::GizmoMoveBrush> pGizmo(new EDIT::GizmoMoveBrush);
    pGizmo->Rebuild(false);
    const auto drawn = [&] {
        std::vector<Drawn> out;
        for (const GrDraw& draw : m_draws) out.push_back({draw.type, draw.Colour(0, 3)});
        m_draws.clear();
        return out;
    };
    const D3DXVECTOR3 centre{10, 20, 3};
    pGizmo->DrawGizmo(centre);
    // Read before drawn() empties the record. If nothing was drawn, 0 makes the next check fail
    // instead of indexing an empty vector.
    const float fShaftEnd = m_draws.empty() ? 0.0f : m_draws[0].Position(0).x;
    // The centre is at x = 10 and the shaft reaches 4 m along the axis, so 14.
    EXPECT_FLOAT_EQ(fShaftEnd, 14.0f) << "the X shaft's far ring, offset by the centre";
    EXPECT_EQ(drawn(), (std::vector<Drawn>{{kStrip, kX}, {kFan, kX}, {kStrip, kY}, {kFan, kY}, {kStrip, kZ},
                                           {kFan, kZ}, {kStrip, kX}, {kStrip, kX}, {kStrip, kY}, {kStrip, kY},
                                           {kStrip, kZ}, {kStrip, kZ}}))
        << "arrows, then bars by the axis they start at; no quad while idle";

    // Pick works from the gizmo's own centre, not from the point given to DrawGizmo. 1000, 2000,
    // 300 in units is the same 10, 20, 3 in metres.
    pGizmo->m_centre = BAS::Point(1000, 2000, 300);
    D3DXVECTOR3 picked;
    // The ray falls at (0.5, -0.5) from the centre. The Y arrow points towards -y, so that is
    // inside the XY quad.
    ASSERT_TRUE(pGizmo->Pick({10.5f, 19.5f, 13}, {0, 0, -1}, false, picked));
    pGizmo->DrawGizmo(pGizmo->GetCentreInMetres());
    EXPECT_EQ(drawn(), (std::vector<Drawn>{{kStrip, kX}, {kFan, kX}, {kStrip, kY}, {kFan, kY}, {kStrip, kZ},
                                           {kFan, kZ}, {kStrip, kXHot}, {kStrip, kX}, {kStrip, kYHot}, {kStrip, kY},
                                           {kStrip, kZ}, {kStrip, kZ}, {kFan, kPlane}}))
        << "XY hot: its bars X'->X'+Z' and Y'->Y'+Z' selected, its quad drawn";

    ASSERT_TRUE(pGizmo->Pick({12, 20, 13}, {0, 0, -1}, false, picked));
    pGizmo->DrawGizmo(pGizmo->GetCentreInMetres());
    const std::vector<Drawn> hotX = drawn();
    // Twelve draws again: picking the X arrow, 2 m along its shaft, has cooled XY, so its quad is
    // gone.
    ASSERT_EQ(hotX.size(), 12u);
    EXPECT_EQ(hotX[0], (Drawn{kStrip, kXHot}));
    EXPECT_EQ(hotX[1], (Drawn{kFan, kXHot}));
    EXPECT_EQ(hotX[2], (Drawn{kStrip, kY}));
}

} // namespace
