// Picking on test terrains: the ground under the centre, the border under
// the sky, the map's volume from outside, and objects on the ray.
#include "GFX/Scene/gfxPicking.h"

#include <cmath>
#include <cstring>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxCameraVars.h"
#include "GFX/Scene/gfxCursorMarkers.h"
#include "GFX/Scene/gfxCursorPick.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxFlyingCam.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "TOK/App/appGlobals.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/World/SurfaceFixture.h"

namespace {

using BAS::Point;

class Picking : public SurfaceFixture {
protected:
    // The 800 by 600 window makes (400, 300) the centre pixel, which the tests below rely on.
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        ASSERT_TRUE(BAS::RenderWindow::Init("Picking", 0, 800, 600, 0));
        BAS::Terminal::SetActive(true);
        m_record.pRealm = m_pRealm;
        m_record.pMap = m_pRealm->m_pMap.get();
        m_record.ResetPoints();
        m_camera.fAspect = 800.0f / 600.0f;
        // The horizontal angle follows from the vertical one through the tangents, not by scaling
        // the angle itself. It must agree with the window's 4:3 shape, or rays through pixels off
        // the centre would miss their place.
        m_camera.fFovX = 2.0f * std::atan(std::tan(m_camera.fFovY / 2.0f) * m_camera.fAspect);
    }
    void TearDown() override
    {
        BAS::Terminal::Done();
        SurfaceFixture::TearDown();
    }

    // Takes metres, while picked points come back in centimetres. The matrices are rebuilt at once
    // because changing the transform alone would leave them stale.
    void View(D3DXVECTOR3 eye, D3DXVECTOR3 target)
    {
        GFX::TransformLookAt(m_camera.transform, eye, target, D3DXVECTOR3{0, 0, 1});
        m_camera.UpdateMatrices();
    }

    Point Pick(int32_t iX, int32_t iY)
    {
        return GFX::PickTerrainPoint(m_record, iX, iY, m_camera.transform, m_camera);
    }

    // Picks through the centre pixel, so the view set beforehand decides what is hit. If pAll is
    // given it receives the objects on the ray, not just the nearest.
    TOK::PickResult PickObjects(TOK::PickFilter filter, std::vector<TOK::GameObject*>* pAll = nullptr)
    {
        return GFX::PickAtScreenPos(m_record, 400, 300, m_camera.transform, m_camera, filter, pAll);
    }

    // A box of the given height over a 100-unit square, placed at (1000, 1000).
    TOK::GameObject& Tower(const char* szName, int32_t iHeight)
    {
        TOK::EntityState& state = *MakeEntity(szName, {}).m_pDefaultState;
        state.m_ptBoxMin = Point(-50, -50, 0);
        state.m_ptBoxMax = Point(50, 50, iHeight);
        return PlaceNew(szName, Point(1000, 1000));
    }

    FakeWindowSystem m_system;
    TOK::CursorRecord m_record;
    GFX::CameraParams m_camera;
};

// The eye stands 20 m back and 20 m above the surface, so the ray falls at 45 degrees onto (32,
// 32) whatever the height. The surface is the higher of ground and water: with ground at 300 and
// water at 800 the pick gives 800, while water at 0 leaves the ground. The tolerance is wider in
// y, the direction in which the ray slopes.
TEST_F(Picking, TheCentreRayMeetsTheGroundOrTheWaterAboveIt)
{
    const struct {
        const char* szWhat;
        uint16_t uGround, uWater;
        int32_t iZ;
    } cases[] = {{"flat", 300, 0, 300}, {"hill", 1300, 0, 1300}, {"water", 300, 800, 800}};
    for (const auto& c : cases) {
        std::fill(Terrain().m_pHeight.begin(), Terrain().m_pHeight.end(), c.uGround);
        std::fill(Terrain().m_pWater.begin(), Terrain().m_pWater.end(), c.uWater);
        const float fZ = static_cast<float>(c.iZ) / 100.0f;
        View({32, 12, fZ + 20}, {32, 32, fZ});
        const Point p = Pick(400, 300);
        EXPECT_NEAR(p.x, 3200, 5) << c.szWhat;
        EXPECT_NEAR(p.y, 3200, 20) << c.szWhat;
        EXPECT_NEAR(p.z, c.iZ, 5) << c.szWhat;
        // The ray is 500 times the eye-to-near-plane vector.
        const Point ray = m_record.points[2];
        // A length of 50000 is 500 times 100, so the near plane point on this ray is one metre
        // from the eye.
        EXPECT_NEAR(std::sqrt(double(ray.x) * ray.x + double(ray.y) * ray.y + double(ray.z) * ray.z), 50000.0, 2.0);
    }
}

// The camera looks level and the top pixel row points above the horizon, so the ray never comes
// down. The answer is then the border point ahead, at y = 6400 with the ground's height of 300; x
// stays 3200 because column 400 is the middle one.
TEST_F(Picking, UnderTheSkyTheNearestBorderPointCounts)
{
    View({32, 10, 5}, {32, 20, 5});
    EXPECT_EQ(Pick(400, 0), Point(3200, 6400, 300));
}

// The view axis climbs at 45 degrees from z = 500. It reaches height 65535, the largest 16-bit
// value, after 65035 units, and -1000 - 65035 = -66035 is the expected y. The z handed back is the
// ground's 300 and not the ceiling's.
TEST_F(Picking, OutsideLookingAwayTheViewAxisMeetsTheCeiling)
{
    View({32, -10, 5}, {32, -20, 15});
    const Point p = Pick(400, 300);
    EXPECT_EQ(p.x, 3200);
    EXPECT_NEAR(p.y, -66035, 2);
    EXPECT_EQ(p.z, 300);
}

TEST_F(Picking, WithoutATerrainNothingIsPicked)
{
    View({32, 12, 20}, {32, 32, 3});
    m_record.pRealm = nullptr;
    EXPECT_FALSE(Pick(400, 300).HasZ());
    EXPECT_EQ(PickObjects(TOK::PickFilter::eNone).pNearest, nullptr);
}

// Both towers stand on the same spot on ground at 300, so from above the taller one is met first,
// at 300 + 300 = 600. The selected tower is hidden beneath it and still gets reported separately.
TEST_F(Picking, TheNearestObjectAndTheNearestSelectedOneAreReported)
{
    TOK::GameObject& low = Tower("Low", 100);
    TOK::GameObject& high = Tower("High", 300);
    low.m_gofFlags |= TOK::gofEditorSelection;
    // The eye is a centimetre off the vertical: looking exactly along the up vector would leave
    // the camera's sideways axis undefined.
    View({10, 9.99f, 30}, {10, 10, 3});
    std::vector<TOK::GameObject*> all;
    const TOK::PickResult pick = PickObjects(TOK::PickFilter::eNone, &all);
    EXPECT_EQ(pick.pNearest, &high);
    EXPECT_EQ(pick.pNearestEditorSelected, &low);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_NEAR(pick.hitPoint.z, 600, 2);
    EXPECT_EQ(m_record.points[0], pick.terrainPoint);
}

// The steps build on each other. The lone child isn't selectable, so the filter finds nothing;
// once it's attached, a hit on it is reported as its parent, though the parent isn't visible
// itself. Without the filter the child is reported. A child that is a point light doesn't count,
// and a parent with kEnumDontSelectByChildren isn't reached through its children.
TEST_F(Picking, TheSelectableFilterReportsTheParentAndNeverALight)
{
    TOK::GameObject& child = Tower("Child", 100);
    // The parent's own box lies under the ground, so only its child is hit.
    TOK::EntityState& state = *MakeEntity("Parent", {}).m_pDefaultState;
    state.m_ptBoxMin = Point(-50, -50, -1000);
    state.m_ptBoxMax = Point(50, 50, -900);
    TOK::GameObject& parent = PlaceNew("Parent", Point(1000, 1000));
    parent.SetEnumFlags(GFX::kEnumSelectable);
    parent.ClearEnumFlags(TOK::efVisible);
    child.SetEnumFlags(TOK::efVisible);
    View({10, 9.99f, 30}, {10, 10, 3});
    EXPECT_EQ(PickObjects(TOK::PickFilter::eSelectable).pNearest, nullptr);
    parent.Attach(child, -1);
    EXPECT_EQ(PickObjects(TOK::PickFilter::eSelectable).pNearest, &parent);
    EXPECT_EQ(PickObjects(TOK::PickFilter::eNone).pNearest, &child);
    child.m_gofFlags |= TOK::gofPointLight;
    EXPECT_EQ(PickObjects(TOK::PickFilter::eSelectable).pNearest, nullptr);
    child.m_gofFlags &= ~TOK::gofPointLight;
    parent.SetEnumFlags(GFX::kEnumDontSelectByChildren);
    EXPECT_EQ(PickObjects(TOK::PickFilter::eSelectable).pNearest, nullptr);
    parent.RemoveAttach(child);
}

// points[1] is the eye in centimetres and points[0] the picked ground. With the window inactive
// points[0] is reset to kNoZ, so a reader can't mistake an old pick for the present one.
TEST_F(Picking, TheCursorPickIsUnsetWhileTheWindowIsInactive)
{
    View({32, 12, 23}, {32, 32, 3});
    // The window system reports the cursor in screen coordinates, so the client origin is added to
    // land on client pixel (400, 300).
    m_system.m_iCursorX = 400 + BAS::Terminal::GetClientOriginX();
    m_system.m_iCursorY = 300 + BAS::Terminal::GetClientOriginY();
    GFX::UpdateCursorPick(m_record, m_camera.transform, m_camera);
    EXPECT_EQ(m_record.points[1], Point(3200, 1200, 2300));
    EXPECT_NEAR(m_record.points[0].y, 3200, 20);
    BAS::Terminal::SetActive(false);
    GFX::UpdateCursorPick(m_record, m_camera.transform, m_camera);
    EXPECT_EQ(m_record.points[0], Point(BAS::Point::kNoZ, BAS::Point::kNoZ, BAS::Point::kNoZ));
}

TEST_F(Picking, TheFrameStartHookPicksOnlyUnderCamerasThatTrackTheCursor)
{
    TOK::Game game;
    game.m_pCursorRecord = std::make_unique<TOK::CursorRecord>();
    game.m_pCursorRecord->pRealm = m_pRealm;
    game.m_pCursorRecord->ResetPoints();
    g_pGame = &game;
    // The hook takes the camera's place from the game's raw camera state and the projection from
    // m_camera, so the transform is written straight into that storage.
    GFX::TransformLookAt(*reinterpret_cast<GFX::Transform*>(game.m_cameraState.data()), {32, 12, 23}, {32, 32, 3},
                         D3DXVECTOR3{0, 0, 1});
    m_system.m_iCursorX = 400 + BAS::Terminal::GetClientOriginX();
    m_system.m_iCursorY = 300 + BAS::Terminal::GetClientOriginY();
    GFX::CursorPickHook hook(m_camera);
    const Point& cursor = game.m_pCursorRecord->points[0];
    const struct {
        TOK::ICameraController* pCamera;
        int32_t iPoint;
        bool bPicked;
    } cases[] = {{new GFX::FlyingCam, TOK::kRenderPointFrameStart, false},
                 {new GFX::RtsCam, TOK::kRenderPointMainPass, false},
                 {new GFX::RtsCam, TOK::kRenderPointFrameStart, true}};
    for (const auto& c : cases) {
        // Clears the earlier pick, otherwise a case that should pick nothing could still find a z.
        game.m_pCursorRecord->ResetPoints();
        game.SetCameraController(c.pCamera);
        hook.OnRender(c.iPoint);
        EXPECT_EQ(cursor.HasZ(), c.bPicked);
    }
    EXPECT_NEAR(cursor.y, 3200, 20);
    // The game is a local variable, so the global pointer has to be cleared before the test
    // returns.
    game.m_pCameraController.reset();
    g_pGame = nullptr;
}

// Each sphere the main pass draws: its colour and the mean of its vertices.
struct DrawnSphere {
    uint32_t uColour;
    D3DXVECTOR3 centre;
};

// Draws are watched on a recording device. The marker hook draws only in the main pass with the
// variable on: a white sphere at the cursor's ground point and a red one round the picked object.
TEST_F(Picking, TheMainPassMarksTheCursorPointAndThePickedObject)
{
    std::vector<DrawnSphere> spheres;
    Platform::D3D9::AdapterConfig config = Platform::D3D9::DefaultAdapterConfig();
    // Vertices are read as four floats, a position and a colour, so this relies on the markers
    // using a format with nothing but a colour. The mean of the vertices stands for the sphere's
    // centre.
    config.drawObserver = [&](const Platform::D3D9::DrawState&, const Platform::D3D9::DrawCall& call) {
        const auto* p = static_cast<const float*>(call.pUserVertices); // x, y, z, colour
        DrawnSphere sphere{0, {0, 0, 0}};
        std::memcpy(&sphere.uColour, p + 3, 4);
        for (uint32_t i = 0; i < call.uElements; ++i) {
            sphere.centre.x += p[4 * i] / float(call.uElements);
            sphere.centre.y += p[4 * i + 1] / float(call.uElements);
            sphere.centre.z += p[4 * i + 2] / float(call.uElements);
        }
        spheres.push_back(sphere);
    };
    Platform::D3D9::CDirect3D9* pD3D = Platform::D3D9::CreateRecordingDirect3D(config);
    D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(64, 64);
    IDirect3DDevice9* pDevice = nullptr;
    ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice),
              D3D_OK);
    GFX::GrInit(pDevice);
    pDevice->BeginScene();

    Tower("Tower", 100);
    TOK::Game game;
    game.m_pCursorRecord = std::make_unique<TOK::CursorRecord>();
    game.m_pCursorRecord->pRealm = m_pRealm;
    game.m_pCursorRecord->pMap = m_pRealm->m_pMap.get();
    game.m_pCursorRecord->ResetPoints();
    g_pGame = &game;
    game.SetCameraController(new GFX::RtsCam);
    GFX::TransformLookAt(*reinterpret_cast<GFX::Transform*>(game.m_cameraState.data()), {10, 9.99f, 30}, {10, 10, 3},
                         D3DXVECTOR3{0, 0, 1});
    // The same view is set twice because the hooks get the transform from the game's camera state
    // and the projection from m_camera.
    View({10, 9.99f, 30}, {10, 10, 3});
    m_system.m_iCursorX = 400 + BAS::Terminal::GetClientOriginX();
    m_system.m_iCursorY = 300 + BAS::Terminal::GetClientOriginY();
    GFX::CursorPickHook pick(m_camera);
    GFX::CursorMarkerHook markers(m_camera);
    const struct {
        bool bVariable, bCursorPoint;
        int32_t iPoint;
        size_t uSpheres;
    } cases[] = {{false, true, TOK::kRenderPointMainPass, 0},
                 {true, true, TOK::kRenderPointFrameStart, 0},
                 {true, true, TOK::kRenderPointMainPass, 2},
                 {true, false, TOK::kRenderPointMainPass, 1}};
    for (const auto& c : cases) {
        spheres.clear();
        GFX::g_varRenderTerrainCursor.Set(c.bVariable ? 1 : 0);
        pick.OnRender(TOK::kRenderPointFrameStart);
        // Resetting comes after the pick. It removes the cursor point but not the picked object,
        // which is why one sphere remains in the last case.
        if (!c.bCursorPoint) game.m_pCursorRecord->ResetPoints();
        markers.OnRender(c.iPoint);
        ASSERT_EQ(spheres.size(), c.uSpheres) << c.bVariable << c.bCursorPoint << c.iPoint;
    }
    // The red one stands round the tower, the white one without a cursor point is left out.
    EXPECT_EQ(spheres[0].uColour, 0xFFFF0000u);
    EXPECT_NEAR(spheres[0].centre.x, 10.0f, 0.05f);
    EXPECT_NEAR(spheres[0].centre.y, 10.0f, 0.05f);
    spheres.clear();
    pick.OnRender(TOK::kRenderPointFrameStart);
    markers.OnRender(TOK::kRenderPointMainPass);
    // With both present the white sphere is drawn first, so index 0 is now the cursor's; in the
    // case before it was the red one.
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(spheres[0].uColour, 0xFFFFFFFFu);
    const BAS::Point& cursor = game.m_pCursorRecord->points[0];
    EXPECT_NEAR(spheres[0].centre.z, float(cursor.z) * 0.01f, 0.01f);

    // The variable is global and goes back to 0 for later tests. Below, the renderer is shut down
    // before the device it was given is released, and the device before the object that created
    // it.
    GFX::g_varRenderTerrainCursor.Set(0);
    game.m_pCameraController.reset();
    g_pGame = nullptr;
    pDevice->EndScene();
    GFX::GrShutdown();
    pDevice->Release();
    pD3D->Release();
}

// A round trip: pixel (200, 450) is picked to a ground point, which must project back to that
// pixel. Two pixels of slack allow for the point being in whole centimetres. The second point has
// y = 0, behind the eye at 12 m, and is refused.
TEST_F(Picking, AProjectedPointLandsOnItsPixelInFrontOfTheCamera)
{
    View({32, 12, 20}, {32, 32, 3});
    const Point ground = Pick(200, 450);
    int32_t iX = 0, iY = 0;
    ASSERT_TRUE(GFX::ProjectGameToScreen(ground, m_camera, iX, iY));
    EXPECT_NEAR(iX, 200, 2);
    EXPECT_NEAR(iY, 450, 2);
    EXPECT_FALSE(GFX::ProjectGameToScreen(Point(3200, 0, 2000), m_camera, iX, iY));
}

// 201 points span 200 cells, here 400 m, the shorter side, so the border is 100 m wide. A look-at
// point at y = 40 m is moved to 100, and the eye moves by the same 60 m, which keeps the viewing
// angle.
TEST_F(Picking, TheStrategyBorderIsAQuarterOfTheShorterSide)
{
    Terrain().Resize(201, 301);
    D3DXVECTOR3 eye{200, 0, 50};
    GFX::Transform& t = m_camera.transform;
    GFX::TransformLookAt(t, eye, {200, 40, 20}, D3DXVECTOR3{0, 0, 1});
    GFX::RtsCam rts;
    rts.Activate(&t.R0.x);
    rts.SetCamera(Point(20000, 0, 5000), Point(20000, 4000, 0), 0.0f, false);
    EXPECT_EQ(rts.m_lookAt.y, 100.0f);
    EXPECT_EQ(rts.m_eye.y, 60.0f);
    // Puts the look-at point past the far limit of 400 - 100 = 300 m, so the update has to bring
    // it back. The cursor is set to the middle of the window, away from its edges.
    rts.m_lookAt.x = 390;
    m_system.m_iCursorX = 400 + BAS::Terminal::GetClientOriginX();
    m_system.m_iCursorY = 300 + BAS::Terminal::GetClientOriginY();
    rts.Update(0.1f);
    EXPECT_EQ(rts.m_lookAt.x, 300.0f);
    rts.Deactivate();
}

} // namespace
