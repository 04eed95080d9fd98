// The shadow map's fit, against values worked by hand or by a short script
// that follows the same steps in single precision: clipping, the trapezoid
// and its apex search, the turn onto the diagonal, the corner choice and the
// map onto the square, and every degenerate input falling back to the
// fixed square.
#include <cmath>
#include <limits>
#include <vector>

#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxShadowFit.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "tests/GFX/Scene/GrFixture.h"

#include <gtest/gtest.h>

namespace {

using GFX::ShadowQuad;

constexpr float kTolerance = 1e-5f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

void ExpectPoints(const std::vector<D3DXVECTOR3>& actual, const std::vector<D3DXVECTOR3>& expected,
                  const char* szCase)
{
    ASSERT_EQ(actual.size(), expected.size()) << szCase;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << szCase << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << szCase << " point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, kTolerance) << szCase << " point " << i;
    }
}

void ExpectQuad(const ShadowQuad& actual, const ShadowQuad& expected, const char* szCase)
{
    ExpectPoints({actual.begin(), actual.end()}, {expected.begin(), expected.end()}, szCase);
}

void ExpectMatrix(const D3DXMATRIX& actual, const float (&expected)[16], const char* szCase)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.Flat()[i], expected[i], kTolerance) << szCase << " element " << i;
}

TEST(ShadowFit, ClippingKeepsTheInnerSideWithItsBand)
{
    const GFX::FrustumPlane xPositive{1, 0, 0, 0};
    struct Case {
        const char* szName;
        std::vector<D3DXVECTOR3> in, out;
    } cases[] = {
        {"inside", {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}},
        {"outside", {{-1, 0, 0}, {-2, 0, 0}, {-2, 1, 0}}, {}},
        // The crossings enter before the point they lead to.
        {"one corner out", {{2, 0, 0}, {2, 2, 0}, {-2, 2, 0}}, {{0, 1, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
        {"within 0.01", {{2, 0, 0}, {2, 2, 0}, {-0.005f, 2, 0}}, {{2, 0, 0}, {2, 2, 0}, {-0.005f, 2, 0}}},
        {"under two points", {{1, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<D3DXVECTOR3> out{{9, 9, 9}};
        EXPECT_EQ(GFX::ClipPolygonByPlane(c.in, xPositive, out), !c.out.empty()) << c.szName;
        ExpectPoints(out, c.out, c.szName);
    }
}

// Near points at y = 0, far points at y = 10, the eye behind: worked by
// hand, the apex k = 1 comes closest to the target ratio 3.
const std::vector<D3DXVECTOR3> kTrapezoidPoints = {{-1, 0, 0}, {-3, 10, 0}, {1, 0, 0}, {3, 10, 0}};
const ShadowQuad kTrapezoidQuad = {{{-1, -0.5f, 0}, {1, -0.5f, 0}, {3.0192308f, 10, 0}, {-3.0192308f, 10, 0}}};

TEST(ShadowFit, TheApexClosestToTheViewsRatioMakesTheQuad)
{
    // A light view that turns the world by 90 degrees gives the same quad turned.
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, 1.5707964f);
    const ShadowQuad turned = {{{0.5f, -1, 0}, {0.5f, 1, 0}, {-10, 3.0192308f, 0}, {-10, -3.0192308f, 0}}};
    // The mirror image across x keeps the quad's winding: the corner swap
    // never leaves the near edge running clockwise.
    const std::vector<D3DXVECTOR3> mirrored = {{1, 0, 0}, {3, 10, 0}, {-1, 0, 0}, {-3, 10, 0}};
    struct Case {
        const char* szName;
        D3DXMATRIX view;
        std::vector<D3DXVECTOR3> points;
        D3DXVECTOR3 eye;
        ShadowQuad quad;
    } cases[] = {
        {"trapezoid", Identity(), kTrapezoidPoints, {0, -5, 0}, kTrapezoidQuad},
        {"turned", turn, kTrapezoidPoints, {0, -5, 0}, turned},
        {"mirrored", Identity(), mirrored, {0, -5, 0}, kTrapezoidQuad},
        // Points inside the hull change nothing.
        {"inner point", Identity(), {{-1, 0, 0}, {-3, 10, 0}, {1, 0, 0}, {3, 10, 0}, {0, 5, 0}}, {0, -5, 0},
         kTrapezoidQuad},
        // With these far points two apexes (k = 6 and 7) are equally close to the target: the first stays.
        {"tie", Identity(), {{-1, 0, 0}, {-2.7019165f, 10, 0}, {1, 0, 0}, {2.7019165f, 10, 0}}, {0, -5, 0},
         {{{-1, -0.5f, 0}, {1, -0.5f, 0}, {2.7267559f, 10, 0}, {-2.7267559f, 10, 0}}}},
        {"under four points", Identity(), {{-1, 0, 0}, {-3, 10, 0}, {1, 0, 0}}, {0, -5, 0}, GFX::FixedShadowSquare()},
        // An eye ahead of the near line leaves no admissible apex.
        {"no apex", Identity(), kTrapezoidPoints, {0, 20, 0}, GFX::FixedShadowSquare()},
        {"no axis", Identity(), {{-1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}, {0, -5, 0},
         GFX::FixedShadowSquare()},
        {"eye not finite", Identity(), kTrapezoidPoints, {kNaN, -5, 0}, GFX::FixedShadowSquare()},
        {"point not finite", Identity(), {{-1, 0, 0}, {-3, 10, 0}, {1, 0, 0}, {3, 10, 0}, {kNaN, 5, 0}}, {0, -5, 0},
         GFX::FixedShadowSquare()},
    };
    for (const Case& c : cases)
        ExpectQuad(GFX::FitShadowQuad(c.view, c.points, c.eye), c.quad, c.szName);
}

class ShadowFitMarkers : public GrFixture {};

TEST_F(ShadowFitMarkers, TheFitMarksItsEyeItsFarApexAndTheFirstPoints)
{
    GFX::DelayedRenderer& queue = *GFX::GetDelayedRenderer();
    queue.Draw();
    GFX::g_varShowShadowmap.Set(1);
    GFX::FitShadowQuad(Identity(), kTrapezoidPoints, {0, -5, 0});
    GFX::g_varShowShadowmap.Set(0);
    // The eye moved back by half the axis, and W = 6 behind it.
    const struct {
        float x, y;
        uint32_t uColour;
    } expected[] = {{0, -5.5f, 0xFFFF00FF}, {0, -11.5f, 0xFFFF0080}, {-1, 0, 0xFF00FF00},
                    {-3, 10, 0xFF00FFFF},   {1, 0, 0xFF00FF00},      {3, 10, 0xFF00FFFF}};
    ASSERT_EQ(queue.Records().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const GFX::DebugShapeRecord& r = queue.Records()[i];
        EXPECT_EQ(r.iKind, GFX::kDebugCross) << i;
        EXPECT_NEAR(r.data[0], expected[i].x, kTolerance) << i;
        EXPECT_NEAR(r.data[1], expected[i].y, kTolerance) << i;
        EXPECT_EQ(r.uColour, expected[i].uColour) << i;
    }
    queue.Draw();
}

TEST(ShadowFit, RotationsTurnTheBisectorOntoTheDirection)
{
    constexpr float h = 0.70710677f;
    struct Case {
        const char* szName;
        float bx, by, sx, sy;
        float c, s;
    } cases[] = {
        {"x onto the diagonal", 1, 0, 1, 1, h, h},
        {"y onto the diagonal", 0, 3, 1, 1, h, -h},
        {"x onto y", 2, 0, 0, 5, 0, 1},
        {"onto itself", -1, -1, -2, -2, 1, 0},
        {"no bisector", 0, 0, 1, 1, 1, 0},
        {"no direction", 1, 0, 0, 0, 1, 0},
        {"bisector not finite", kNaN, 1, 1, 1, 1, 0},
        {"direction not finite", 1, 0, 1, kNaN, 1, 0},
    };
    for (const Case& c : cases) {
        const float expected[16] = {c.c, c.s, 0, 0, -c.s, c.c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        ExpectMatrix(GFX::RotationToDirection(c.bx, c.by, c.sx, c.sy), expected, c.szName);
    }
}

TEST(ShadowFit, AligningMovesCornerZeroHomeAndItsBisectorOntoTheDiagonal)
{
    ShadowQuad quad = kTrapezoidQuad;
    GFX::AlignShadowQuad(quad, 1.0f, 1.0f);
    EXPECT_NEAR(quad[0].x, 0.0f, kTolerance);
    EXPECT_NEAR(quad[0].y, 0.0f, kTolerance);
    // The edges from corner 0 now lie either side of the diagonal at equal angles.
    const float a1 = std::atan2(quad[1].y, quad[1].x), a3 = std::atan2(quad[3].y, quad[3].x);
    EXPECT_NEAR((a1 + a3) / 2, 0.78539819f, kTolerance);
    // A turn keeps the lengths.
    EXPECT_NEAR(std::hypot(quad[1].x, quad[1].y), 2.0f, kTolerance);

    // Opposite edges leave no bisector: only the move.
    ShadowQuad flat = {{{1, 1, 0}, {3, 1, 0}, {5, 1, 0}, {-1, 1, 0}}};
    const D3DXMATRIX A = GFX::AlignShadowQuad(flat, 1.0f, 1.0f);
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    ExpectMatrix(A, moved, "no bisector");
    ExpectQuad(flat, {{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {-2, 0, 0}}}, "no bisector");
}

TEST(ShadowFit, TheCornerWithTheBestScoreAndItsNeighboursAreChosen)
{
    struct Case {
        const char* szName;
        ShadowQuad quad;
        uint32_t c, m, n;
    } cases[] = {
        // Corner 0 swaps its neighbours; the other corners tie at 0 below it.
        {"square", GFX::FixedShadowSquare(), 0, 3, 1},
        {"square wound the other way", {{{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}}, 0, 1, 3},
        // Corners 0 and 3 tie at 1: the earlier stays.
        {"diamond", {{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}}, 0, 3, 1},
        // Corners 2 and 3 tie: 2 stays.
        {"diamond turned", {{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}}, 2, 1, 3},
        {"trapezoid", kTrapezoidQuad, 0, 3, 1},
    };
    for (const Case& c : cases) {
        const GFX::QuadCorner corner = GFX::PickQuadCorner(c.quad);
        EXPECT_EQ(corner.c, c.c) << c.szName;
        EXPECT_EQ(corner.m, c.m) << c.szName;
        EXPECT_EQ(corner.n, c.n) << c.szName;
    }
}

TEST(ShadowFit, EachCornerGoesToItsCornerOfTheSquare)
{
    const ShadowQuad quads[] = {GFX::FixedShadowSquare(), kTrapezoidQuad,
                                {{{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}},
                                {{{2, 1, 0}, {7, -1, 0}, {9, 6, 0}, {1, 4, 0}}}};
    for (const ShadowQuad& quad : quads) {
        D3DXMATRIX m;
        ASSERT_TRUE(GFX::QuadToSquare(quad, m));
        const GFX::QuadCorner k = GFX::PickQuadCorner(quad);
        const struct {
            uint32_t uCorner;
            float x, y;
        } targets[] = {{k.c, -1, -1}, {k.m, -1, 1}, {(k.c + 2) % 4, 1, 1}, {k.n, 1, -1}};
        for (const auto& t : targets) {
            const D3DXVECTOR3 p{quad[t.uCorner].x, quad[t.uCorner].y, 0.25f};
            D3DXVECTOR4 r;
            D3DXVec3Transform(&r, &p, &m);
            EXPECT_NEAR(r.x / r.w, t.x, kTolerance) << "corner " << t.uCorner;
            EXPECT_NEAR(r.y / r.w, t.y, kTolerance) << "corner " << t.uCorner;
            // Depth passes through.
            EXPECT_EQ(r.z, 0.25f);
        }
        EXPECT_EQ(m.m[0][2], 0.0f);
        EXPECT_EQ(m.m[1][2], 0.0f);
        EXPECT_EQ(m.m[3][2], 0.0f);
        EXPECT_EQ(m.m[2][3], 0.0f);
    }
    // The fixed square: scale by 0.02 and move by -1.
    D3DXMATRIX m;
    ASSERT_TRUE(GFX::QuadToSquare(GFX::FixedShadowSquare(), m));
    ExpectMatrix(m, {0.02f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1}, "square");
}

TEST(ShadowFit, AQuadWithNoMapOntoTheSquareIsRefused)
{
    const ShadowQuad quads[] = {{{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
                                {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
                                {{{0, 0, 0}, {1, 0, 0}, {kNaN, 1, 0}, {0, 1, 0}}}};
    for (const ShadowQuad& quad : quads) {
        D3DXMATRIX m;
        m.m[0][0] = 7.0f;
        EXPECT_FALSE(GFX::QuadToSquare(quad, m));
        EXPECT_EQ(m.m[0][0], 7.0f);
    }
}

} // namespace
