// The shadow map's frame steps against values worked by hand or by a short
// script: the light view, the footprint search on a scripted ground, the
// fan of view rays over flat and tilted terrains, the casters' top faces
// and the projection written into the view's context.
#include <cmath>
#include <limits>
#include <vector>

#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "tests/GFX/TrailObjects.h"
#include "tests/TOK/World/TinyTerrain.h"

#include <gtest/gtest.h>

namespace {

using BAS::Vector3f;

constexpr float kTolerance = 1e-5f;
// Terrain rays end within half their last 5-unit step.
constexpr float kRayTolerance = 0.03f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float fTolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, fTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, fTolerance) << what;
}

void ExpectMatrix(const D3DXMATRIX& actual, const float (&expected)[16], const char* szCase)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.Flat()[i], expected[i], kTolerance) << szCase << " element " << i;
}

// The fitting's switches back to their defaults afterwards.
class ShadowmapFit : public ::testing::Test {
protected:
    ~ShadowmapFit() override
    {
        GFX::g_varShadowRange.Set(120.0f);
        GFX::g_varNewTerrainShadow.Set(0);
        GFX::g_varNoAdditionalShadowPrecision.Set(0);
    }

    // A camera at eye with the given axes, fields of view and a sun direction.
    static void Aim(GFX::RenderView& view, D3DXVECTOR3 eye, D3DXVECTOR3 right, D3DXVECTOR3 up, D3DXVECTOR3 forward,
                    D3DXVECTOR3 sun, float fFovX = 1.5707964f, float fFovY = 0.92729521f)
    {
        GFX::Transform& t = view.camera.transform;
        t.R0 = right;
        t.R1 = up;
        t.R2 = forward;
        t.P = eye;
        view.camera.fFovX = fFovX;
        view.camera.fFovY = fFovY;
        view.camera.UpdateMatrices();
        view.pContext->SetVector(GFX::kVecSunDirWorld, {sun.x, sun.y, sun.z, 0.0f});
    }

    GFX::RenderView m_view;
    GFX::Shadowmap m_shadowmap;
};

TEST_F(ShadowmapFit, TheLightViewLooksAtAPointAheadOfTheEye)
{
    struct Case {
        const char* szName;
        D3DXVECTOR3 forward, sun;
        float matrix[16];
    } cases[] = {
        {"level", {1, 0, 0}, {0.6f, 0, -0.8f},
         {0, 0.8f, 0.6f, 0, 1, 0, 0, 0, 0, 0.6f, -0.8f, 0, -20, -54.8f, 136.4f, 1}},
        // No horizontal part: the centre lies 0.3 of the range along y.
        {"straight down", {0, 0, -1}, {0.6f, 0, -0.8f},
         {0, 0.8f, 0.6f, 0, 1, 0, 0, 0, 0, 0.6f, -0.8f, 0, -56, -26, 158, 1}},
        // A vertical light takes (0, 1, 0) as its up.
        {"vertical light", {0.6f, 0.8f, 0}, {0, 0, -1}, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 31.6f, -48.8f, 170, 1}},
    };
    for (const Case& c : cases) {
        Aim(m_view, {10, 20, 30}, {0, 1, 0}, {0, 0, 1}, c.forward, c.sun);
        m_view.pContext->GetMatrix(GFX::kMatLightWorldView);
        m_shadowmap.SetupLightView(m_view);
        const uint32_t uDirty = m_view.pContext->GetDirtyMask();
        // 8 fresh, 10 to 14 to be derived again.
        EXPECT_EQ(uDirty & 0x7D00u, 0x7C00u) << c.szName;
        EXPECT_EQ(m_view.pContext->GetScalar(GFX::kScShadowmapRange), 120.0f) << c.szName;
        ExpectMatrix(m_view.pContext->GetMatrix(GFX::kMatLightView), c.matrix, c.szName);
    }
}

// Scripted ground: every downward ray hits 100 of its direction's lengths
// from the origin, every other ray misses.
bool ScriptedCast(const TOK::Terrain&, const Vector3f& origin, const Vector3f& d, Vector3f& hit)
{
    if (d.z >= 0) return false;
    hit = {origin.x + d.x * 100, origin.y + d.y * 100, origin.z + d.z * 100};
    return true;
}

TEST(ShadowFootprint, TheSearchClimbsTheColumnAsFarAsTheRangeAllows)
{
    // Bottom (0, 1, -1), top (0, 5, -1): a ray at t lands 100 (1 + 4 t) units out.
    const Vector3f bottom{0, 1, -1}, top{0, 5, -1};
    struct Case {
        const char* szName;
        Vector3f bottom;
        float fRange;
        bool bExtra;
        bool bFound;
        int32_t iRays;
        D3DXVECTOR3 farHit;
        std::vector<D3DXVECTOR3> extra;
    } cases[] = {
        {"miss", {0, 1, 1}, 10000, true, false, 1, {}, {}},
        {"all accepted", bottom, 10000, false, true, 4, {0, 5, -1}, {}},
        {"all accepted with extra points", bottom, 10000, true, true, 7, {0, 5, -1},
         {{0, 2, -1}, {0, 3, -1}, {0, 4, -1}}},
        // Accepted up to t = 0.15: the halving ends at t = 0.1484375 after seven rays.
        {"first step fails", bottom, 160, true, true, 12, {0, 1.59375f, -1},
         {{0, 1.1484375f, -1}, {0, 1.296875f, -1}, {0, 1.4453125f, -1}}},
        // Nothing beyond the bottom ray: far is near, and no extra points.
        {"nothing accepted", bottom, 50, true, true, 9, {0, 1, -1}, {}},
    };
    for (const Case& c : cases) {
        std::vector<D3DXVECTOR3> extra;
        GFX::ShadowRayContext context;
        const TOK::Terrain terrain;
        context.pTerrain = &terrain;
        context.origin = {0, 0, 0};
        context.fRangeSquared = c.fRange * c.fRange;
        context.pExtraPoints = &extra;
        context.pfnCast = &ScriptedCast;
        D3DXVECTOR3 nearHit{7, 7, 7}, farHit{7, 7, 7};
        EXPECT_EQ(GFX::FindShadowFootprintOnTerrain(context, nearHit, c.bottom, top, farHit, c.bExtra), c.bFound)
            << c.szName;
        EXPECT_EQ(context.iRayCount, c.iRays) << c.szName;
        if (c.bFound) {
            ExpectNear(nearHit, {0, 1, -1}, kTolerance, c.szName);
            ExpectNear(farHit, c.farHit, kTolerance, c.szName);
        } else {
            ExpectNear(nearHit, {7, 7, 7}, 0, c.szName);
            ExpectNear(farHit, {7, 7, 7}, 0, c.szName);
        }
        ASSERT_EQ(extra.size(), c.extra.size()) << c.szName;
        for (size_t i = 0; i < extra.size(); ++i)
            ExpectNear(extra[i], c.extra[i], kTolerance, std::string(c.szName) + " extra " + std::to_string(i));
    }
}

// 257 x 257 metres, heights in centimetres by vertex column.
TOK::Terrain SlopedTerrain(uint16_t uPerColumn)
{
    TOK::Terrain terrain = MakeTerrain(129, 129);
    for (int32_t y = 0; y < 129; ++y)
        for (int32_t x = 0; x < 129; ++x)
            terrain.m_pHeight[size_t(y * 129 + x)] = uint16_t(x * uPerColumn);
    terrain.m_pVisibleHeight = terrain.m_pHeight;
    return terrain;
}

TEST_F(ShadowmapFit, TheFanOfViewRaysFindsTheGroundInRange)
{
    // Looking along y, 45 degrees down; the edge columns' tops land out of
    // the 119 m range, the middle columns' are accepted.
    constexpr float s = 0.70710677f;
    const TOK::Terrain flat = SlopedTerrain(0), tilted = SlopedTerrain(20);
    const std::vector<D3DXVECTOR3> flatPoints = {
        {99.7157f, 30, 0},     {46.1320f, 105.7789f, 0}, {156.2843f, 30, 0},     {209.8680f, 105.7789f, 0},
        {94.1822f, 37.8256f, 0}, {85.9568f, 49.4581f, 0}, {72.4442f, 68.5678f, 0}, {113.8579f, 30, 0},
        {85.5736f, 110, 0},    {128, 30, 0},             {128, 110, 0},            {142.1421f, 30, 0},
        {170.4264f, 110, 0},   {161.8178f, 37.8256f, 0}, {170.0432f, 49.4581f, 0}, {183.5558f, 68.5678f, 0},
        {99.7157f, 30, 0},     {156.2843f, 30, 0}};
    const std::vector<D3DXVECTOR3> flatEdges = {flatPoints[0], flatPoints[1], flatPoints[2], flatPoints[3],
                                                flatPoints[16], flatPoints[17]};
    // The first four. The ground is a stair of 0.2 m every 2 m, and a shallow
    // ray's march may settle on the stair after the one it first grazes.
    const std::vector<D3DXVECTOR3> tiltedEdges = {
        {97.640f, 30.734f, 9.8f}, {43.271f, 102.224f, 4.4f}, {153.080f, 28.867f, 15.4f}, {192.493f, 88.406f, 19.2f}};
    struct Case {
        const char* szName;
        const TOK::Terrain* pTerrain;
        float fEyeZ;
        int32_t iNoExtra;
        int32_t iRays;
        size_t nPoints;
        const std::vector<D3DXVECTOR3>* pExpected;
        float fTolerance;
    } cases[] = {
        {"flat", &flat, 30, 0, 42, 18, &flatPoints, kRayTolerance},
        // Only the edge columns and the two corner rays.
        {"flat, no extra precision", &flat, 30, 1, 24, 6, &flatEdges, kRayTolerance},
        {"tilted", &tilted, 42, 0, 35, 18, &tiltedEdges, 0.5f},
        {"tilted, no extra precision", &tilted, 42, 1, 17, 6, &tiltedEdges, 0.5f},
    };
    for (const Case& c : cases) {
        GFX::g_varNoAdditionalShadowPrecision.Set(c.iNoExtra);
        GFX::RenderView view;
        Aim(view, {128, 20, c.fEyeZ}, {1, 0, 0}, {0, s, s}, {0, s, -s}, {0, 0, -1});
        GFX::Shadowmap shadowmap;
        ASSERT_TRUE(shadowmap.CollectGroundPoints(*c.pTerrain, view, 119.0f)) << c.szName;
        EXPECT_EQ(shadowmap.RayTests(), c.iRays) << c.szName;
        const std::vector<D3DXVECTOR3>& points = shadowmap.Points();
        ASSERT_EQ(points.size(), c.nPoints) << c.szName;
        for (size_t i = 0; i < c.pExpected->size(); ++i)
            ExpectNear(points[i], (*c.pExpected)[i], c.fTolerance,
                       std::string(c.szName) + " point " + std::to_string(i));
    }
}

TEST_F(ShadowmapFit, AMissedBottomRayLeavesOnlyTheCasters)
{
    const TOK::Terrain flat = SlopedTerrain(0);
    // Looking up: the first bottom ray rises.
    Aim(m_view, {128, 20, 30}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1});
    EXPECT_FALSE(m_shadowmap.CollectGroundPoints(flat, m_view, 119.0f));
    m_shadowmap.Prepare(m_view, &flat);
    EXPECT_TRUE(m_shadowmap.Points().empty());
    EXPECT_EQ(m_shadowmap.CurrentView(), &m_view);
    // gfx.NewTerrainShadow collects no ground at all and casts no ray.
    GFX::g_varNewTerrainShadow.Set(1);
    Aim(m_view, {128, 20, 30}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, -1});
    GFX::Shadowmap fresh;
    EXPECT_TRUE(fresh.CollectGroundPoints(flat, m_view, 119.0f));
    EXPECT_TRUE(fresh.Points().empty());
    EXPECT_EQ(fresh.RayTests(), 0);
}

// A render object with a local box, placed by its transform.
class BoxCaster : public TestOwner {
public:
    BoxCaster(const float (&box)[6], D3DXVECTOR3 position)
    {
        std::copy(std::begin(box), std::end(box), m_afBox);
        GFX::Transform& t = GetTransform();
        t.R0 = {1, 0, 0};
        t.R1 = {0, 1, 0};
        t.R2 = {0, 0, 1};
        t.P = position;
        UpdateWorldMatrix();
    }
};

TEST_F(ShadowmapFit, CastersAddTheirTopFacesClippedToTheView)
{
    // At the origin looking along y with 90 degrees across: the sides are x = y and x = -y.
    GFX::g_varNewTerrainShadow.Set(1);
    Aim(m_view, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, -1});
    struct Case {
        const char* szName;
        float box[6];
        D3DXVECTOR3 position;
        std::vector<D3DXVECTOR3> points;
    } cases[] = {
        {"inside", {-1, -1, 0, 1, 1, 2}, {0, 5, 0}, {{-1, 4, 2}, {-1, 6, 2}, {1, 6, 2}, {1, 4, 2}}},
        // Cut by the right side x = y.
        {"across a side", {-2, -1, 0, 2, 1, 2}, {5, 5, 0}, {{4, 4, 2}, {3, 4, 2}, {3, 6, 2}, {6, 6, 2}}},
        {"behind the near plane", {-1, -1, 0, 1, 1, 2}, {0, -5, 0}, {}},
        {"beside the view", {-1, -1, 0, 1, 1, 2}, {20, 5, 0}, {}},
    };
    for (const Case& c : cases) {
        m_shadowmap.Prepare(m_view, nullptr);
        BoxCaster caster(c.box, c.position);
        m_shadowmap.AddCasterBox(caster);
        const std::vector<D3DXVECTOR3>& points = m_shadowmap.Points();
        ASSERT_EQ(points.size(), c.points.size()) << c.szName;
        for (size_t i = 0; i < points.size(); ++i)
            ExpectNear(points[i], c.points[i], kTolerance, std::string(c.szName) + " point " + std::to_string(i));
    }
    // No caster counts outside Prepare and BuildProjection.
    m_shadowmap.BuildProjection();
    BoxCaster caster(cases[0].box, cases[0].position);
    m_shadowmap.AddCasterBox(caster);
    EXPECT_TRUE(m_shadowmap.Points().empty());
}

TEST_F(ShadowmapFit, TheProjectionGoesIntoSlotNineAndEndsTheFit)
{
    GFX::g_varNewTerrainShadow.Set(1);
    // The square's map: scale by 0.02, move by -1, depth through.
    const float square[16] = {0.02f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    struct Case {
        const char* szName;
        D3DXVECTOR3 eye;
        int32_t iPoints;
    } cases[] = {
        // One caster's face: its near and far midpoints coincide, so there is no axis.
        {"one caster", {10, 20, 30}, 4},
        // Nothing is in a view that is nowhere, and no matrix takes a NaN.
        {"eye not finite", {kNaN, 20, 30}, 0},
    };
    for (const Case& c : cases) {
        GFX::RenderView view;
        Aim(view, c.eye, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0.6f, 0, -0.8f});
        GFX::RenderContext& context = *view.pContext;
        m_shadowmap.Prepare(view, nullptr);
        const float box[6] = {-1, -1, 0, 1, 1, 2};
        BoxCaster caster(box, {10, 40, 0});
        m_shadowmap.AddCasterBox(caster);
        m_shadowmap.BuildProjection();
        EXPECT_EQ(m_shadowmap.CurrentView(), nullptr) << c.szName;
        EXPECT_EQ(m_shadowmap.VisiblePoints(), c.iPoints) << c.szName;
        // 8, 9 and 10 fresh; 11 to 14 wait for their next read.
        EXPECT_EQ(context.GetDirtyMask() & 0x7F00u, 0x7800u) << c.szName;
        ExpectMatrix(context.GetMatrix(GFX::kMatLightProjection), square, c.szName);
        EXPECT_EQ(context.GetShadowCullMode(), 2u) << c.szName;
    }
}

} // namespace
