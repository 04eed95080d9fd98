// The wire shapes and the delayed queue, drawn through the immediate-mode
// renderer on the recording device.
#include "GFX/Scene/gfxDebugRenderables.h"

#include <cmath>

#include "GFX/Device/gfxCameraParams.h"
#include "tests/GFX/Scene/GrFixture.h"

namespace {

using namespace GFX;

// Calls the wire shape functions directly, then through the delayed queue, and checks the batches
// that the immediate-mode renderer hands to the recording device. Each batch in m_draws keeps its
// vertices together with the depth state and world matrix in force when it was drawn. The shapes
// write world coordinates in metres, with z up for spheres and cylinders. The queue is shared and
// filled by static calls: each record takes the depth test at the time it is added, and Draw
// replays the records in order and empties them.
D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

Transform Identity()
{
    Transform t;
    t.R0 = {1, 0, 0}, t.R1 = {0, 1, 0}, t.R2 = {0, 0, 1};
    return t;
}

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class DebugShapes : public GrFixture {
protected:
    // Sums over all batches, because one shape may be split into several.
    size_t Vertices() const
    {
        size_t n = 0;
        for (const GrDraw& d : m_draws) n += d.uElements;
        return n;
    }
};

TEST_F(DebugShapes, EachShapeEmitsItsVertices)
{
    const D3DXMATRIX moved = Translation(1, 2, 3);
    CameraParams camera;
    camera.transform = Identity();
    struct Case {
        const char* szShape;
        std::function<void()> draw;
        // The box is 12 edges of 2 vertices, 24 in one list. The oriented box draws the same 12
        // edges as a strip of 10 vertices, which is 9 edges, and a list of 6, which is 3 more: 2
        // batches and 16 vertices.
        size_t uBatches, uVertices;
    };
    const Case cases[] = {
        {"sphere", [] { DrawDebugSphere({0, 0, 0, 1}, 0xFF00FF00); }, 1, 384},
        {"cylinder", [] { DrawDebugCylinder(1, 2, 0xFF00FF00, nullptr, {}); }, 1, 60},
        {"frustum", [&] { DrawDebugFrustum(camera); }, 1, 24},
        {"axes", [&] { DrawDebugAxes(moved, 1); }, 1, 6},
        {"box", [] { DrawDebugBox({{0, 0, 0}, {1, 1, 1}}, 0xFFFFFFFF); }, 1, 24},
        {"cross", [] { DrawDebugCross(0, 0, 0, 3, 0xFFFFFFFF); }, 1, 6},
        {"oriented box", [&] { DrawDebugOrientedBox({0, 0, 0}, {1, 1, 1}, 0xFFFFFFFF, moved); }, 2, 16},
        {"point", [] { DrawDebugPoint(BAS::Point(100, 200, 300)); }, 1, 384},
    };
    for (const Case& c : cases) {
        m_draws.clear();
        // Returns the renderer to its initial state, so that no shape is drawn with what the one
        // before it left set.
        GrResetState();
        c.draw();
        EXPECT_EQ(m_draws.size(), c.uBatches) << c.szShape;
        EXPECT_EQ(Vertices(), c.uVertices) << c.szShape;
        // Ten vertices occur only in the strip of the oriented box, so the count is enough to tell
        // which type to expect.
        for (const GrDraw& d : m_draws) EXPECT_EQ(d.type, d.uElements == 10 ? D3DPT_LINESTRIP : D3DPT_LINELIST);
    }
}

TEST_F(DebugShapes, SpheresLieOnTheirRadiusAndTestDepth)
{
    // Switched off first, so the depth test found in both draws must have been set by the spheres
    // themselves.
    GrSetDepthTest(false);
    DrawDebugPoint(BAS::Point(100, 200, 300));
    DrawDebugSphere({5, 6, 7, 2}, 0xFF123456);
    ASSERT_EQ(m_draws.size(), 2u);
    const struct {
        D3DXVECTOR3 centre;
        float radius;
        // The point (100, 200, 300) is in centimetres and is drawn as a small white sphere of 0.15
        // metres round (1, 2, 3).
        uint32_t colour;
    } expected[2] = {{{1, 2, 3}, 0.15f, 0xFFFFFFFF}, {{5, 6, 7}, 2, 0xFF123456}};
    for (size_t k = 0; k < 2; ++k) {
        const GrDraw& d = m_draws[k];
        EXPECT_EQ(d.uZFunc, uint32_t(D3DCMP_LESSEQUAL));
        EXPECT_EQ(d.uZWrite, 1u);
        // Lying on the radius would also hold for a partial sphere, so both ends of the z axis
        // must be reached as well.
        bool bTopPole = false, bBottomPole = false;
        for (size_t i = 0; i < d.uElements; ++i) {
            const D3DXVECTOR3 p = d.Position(i);
            ASSERT_NEAR(Distance(p, expected[k].centre), expected[k].radius, 1e-4f);
            ASSERT_EQ(d.Colour(i, 3), expected[k].colour);
            bTopPole |= std::fabs(p.z - (expected[k].centre.z + expected[k].radius)) < 1e-4f;
            bBottomPole |= std::fabs(p.z - (expected[k].centre.z - expected[k].radius)) < 1e-4f;
        }
        EXPECT_TRUE(bTopPole && bBottomPole);
    }
}

TEST_F(DebugShapes, CylinderStandsOnItsBasePoint)
{
    const D3DXVECTOR3 base{10, 20, 30};
    DrawDebugCylinder(2, 5, 0xFFFFFFFF, nullptr, base);
    // The second cylinder gets a matrix that lifts it by 1 on top of the base point; the first
    // passes null and stands on the base alone.
    const D3DXMATRIX up = Translation(0, 0, 1);
    DrawDebugCylinder(2, 5, 0xFFFFFFFF, &up, base);
    ASSERT_EQ(m_draws.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        for (size_t i = 0; i < m_draws[k].uElements; ++i) {
            const D3DXVECTOR3 p = m_draws[k].Position(i);
            ASSERT_NEAR(std::hypot(p.x - base.x, p.y - base.y), 2.0f, 1e-4f);
            // Takes off the base and the lift, which is 0 for the first cylinder and 1 for the
            // second, so both compare with heights 0 and 5.
            const float z = p.z - base.z - float(k);
            ASSERT_TRUE(std::fabs(z) < 1e-4f || std::fabs(z - 5) < 1e-4f) << z;
        }
    // The first edge is the upright at angle 0, top to bottom.
    EXPECT_NEAR(m_draws[0].Position(0).x, 12.0f, 1e-4f);
    EXPECT_NEAR(m_draws[0].Position(0).z, 35.0f, 1e-4f);
    EXPECT_NEAR(m_draws[0].Position(1).z, 30.0f, 1e-4f);
}

TEST_F(DebugShapes, AxesRunRedGreenBlueFromTheOrigin)
{
    DrawDebugAxes(Translation(1, 2, 3), 2);
    ASSERT_EQ(m_draws.size(), 1u);
    const GrDraw& d = m_draws[0];
    const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // Each end is the origin (1, 2, 3) with the length 2 added along one axis.
    const D3DXVECTOR3 ends[3] = {{3, 2, 3}, {1, 4, 3}, {1, 2, 5}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Distance(d.Position(2 * i), {1, 2, 3}), 0.0f, 1e-5f);
        EXPECT_NEAR(Distance(d.Position(2 * i + 1), ends[i]), 0.0f, 1e-5f);
        EXPECT_EQ(d.Colour(2 * i, 3), colours[i]);
        EXPECT_EQ(d.Colour(2 * i + 1, 3), colours[i]);
    }
}

TEST_F(DebugShapes, FrustumCornersLieAtNearAndFar)
{
    CameraParams camera;
    camera.transform = Identity();
    camera.fNear = 1;
    camera.fFar = 10;
    // The tangent of half this angle is 0.5, so the half width and half height are 0.5 at the near
    // distance 1 and 5 at the far distance 10.
    camera.fFovX = camera.fFovY = 2 * std::atan(0.5f);
    DrawDebugFrustum(camera);
    ASSERT_EQ(m_draws.size(), 1u);
    // Forward is the transform's third row: z here.
    for (size_t i = 0; i < 24; ++i) {
        const D3DXVECTOR3 p = m_draws[0].Position(i);
        // Picks the plane the corner belongs to; whatever is not at the near distance must then
        // lie at the far one.
        const float d = std::fabs(p.z - 1) < 1e-4f ? 1.0f : 10.0f;
        ASSERT_NEAR(p.z, d, 1e-4f);
        ASSERT_NEAR(std::fabs(p.x), 0.5f * d, 1e-4f);
        ASSERT_NEAR(std::fabs(p.y), 0.5f * d, 1e-4f);
    }
}

TEST_F(DebugShapes, TheQueueDrawsInOrderWithCapturedDepthAndEmpties)
{
    DelayedRenderer& queue = *GetDelayedRenderer();
    queue.Draw(); // empty: resets, draws nothing
    EXPECT_TRUE(m_draws.empty());

    GrSetDepthTest(true);
    DelayedRenderer::AddOrientedBox({0, 0, 0}, {1, 1, 1}, Translation(5, 0, 0), 0xFF0000FF);
    // Changed between two adds, so the records can be told apart by the state at their own add and
    // not by the state when Draw runs.
    GrSetDepthTest(false);
    DelayedRenderer::AddBox({{0, 0, 0}, {2, 2, 2}}, 0xFF00FF00);
    DelayedRenderer::AddSphere({0, 0, 0, 1}, 0xFFFF0000);
    DelayedRenderer::AddCross(1, 1, 1, 0xFFFFFFFF);
    ASSERT_EQ(queue.Records().size(), 4u);
    // No size was passed to AddCross, so this is its default of 3. The cross at 1 then runs from 1
    // - 3 = -2 to 1 + 3 = 4, as checked after drawing.
    EXPECT_EQ(queue.Records()[3].data[3], 3.0f);
    EXPECT_EQ(queue.Records()[0].bDepthTest, 1);
    EXPECT_EQ(queue.Records()[1].bDepthTest, 0);

    queue.Draw();
    // Four records make five draws because the oriented box takes two. The box is therefore at
    // index 2, the sphere at 3 and the cross at 4.
    ASSERT_EQ(m_draws.size(), 5u);
    EXPECT_EQ(m_draws[0].uZFunc, uint32_t(D3DCMP_LESSEQUAL)); // the oriented box, captured on
    EXPECT_EQ(m_draws[0].world.m[3][0], 5.0f);
    EXPECT_EQ(m_draws[2].uZFunc, uint32_t(D3DCMP_ALWAYS)); // the box, captured off
    EXPECT_EQ(m_draws[2].world.m[3][0], 0.0f);             // in world space again
    // The depth test was off when this record was added, so unlike the boxes a sphere does not
    // follow the captured state.
    EXPECT_EQ(m_draws[3].uZFunc, uint32_t(D3DCMP_LESSEQUAL)); // a sphere always tests
    EXPECT_EQ(m_draws[3].uElements, 384u);
    const GrDraw& cross = m_draws[4];
    EXPECT_EQ(cross.Position(0).x, -2.0f);
    EXPECT_EQ(cross.Position(1).x, 4.0f);
    EXPECT_TRUE(queue.Records().empty());
    m_draws.clear();
    queue.Draw();
    EXPECT_TRUE(m_draws.empty());
}

} // namespace
