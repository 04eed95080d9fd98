// The gizmos' shared kit: shapes over slice and ring counts, the
// perpendicular's axis choice, the mouse ray, hit tests with and without
// enlargement, the selection's centre, lifting and restoring surfaces, and
// the script's say on a miss.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/TOK/ConsoleCapture.h"
#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "GFX/Device/gfxCameraParams.h"
#include "TOK/Editor/edGizmoBrush.h"
#include "TOK/Editor/edGizmoPicking.h"
#include "TOK/Editor/edGizmoShapes.h"
#include "TOK/Editor/edGizmoVars.h"
#include "TOK/World/geObjectFlags.h"

namespace {

// Checks the gizmo helpers one by one with small hand-computed inputs. The shape tests measure the
// built points against the ideal surface, and the picking tests send rays at a camera, a triangle
// and a sphere whose answers can be worked out on paper. The later tests need a realm: they
// average object positions, lift and restore enumeration flags through a stub gizmo, and call a
// Lua function on a miss. Output containers are reused between calls in places, so the counts also
// show that a builder replaces what was there.
float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
D3DXVECTOR3 Minus(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

TEST(GizmoShapes, TubesHaveTwoPointsAStepAndTheClosingPair)
{
    struct Case {
        int iSlices;
        size_t uPoints;
    };
    // The expected sizes fit 2 x steps + 2, with 10, 4, 2, 2 and 2 steps: 3 slices give 10 points,
    // as 4 steps would, and 1, 0 and negative counts all end at the smallest tube of 6.
    for (const Case c : {Case{10, 22}, Case{3, 10}, Case{1, 6}, Case{0, 6}, Case{-4, 6}}) {
        EDIT::GizmoStrip tube;
        EDIT::GizmoBuildTube({0, 0, 0}, 1.0f, {0, 0, 4}, 0.5f, c.iSlices, tube);
        ASSERT_EQ(tube.size(), c.uPoints) << c.iSlices << " slices";
        EXPECT_EQ(tube[tube.size() - 2].z, tube[0].z) << "closed by the first two points";
        for (size_t i = 0; i < tube.size(); ++i) {
            const D3DXVECTOR3& p = tube[i];
            // The tube runs along z through the origin, so the distance from its axis is just the
            // length of (x, y). The ring at z = 4 has radius 0.5 and the one at z = 0 has radius
            // 1.
            const float fRadius = std::sqrt(p.x * p.x + p.y * p.y);
            EXPECT_NEAR(fRadius, p.z == 4.0f ? 0.5f : 1.0f, 1e-5f) << "point " << i << " on its ring";
            EXPECT_TRUE(p.z == 4.0f || p.z == 0.0f);
        }
        EXPECT_EQ(tube[0].z, 4.0f) << "the b ring comes first";
    }
}

TEST(GizmoShapes, ConesToriAndSpheresOverTheirCounts)
{
    EDIT::GizmoStrip cone;
    EDIT::GizmoBuildCone({0, 0, 0}, 0.45f, {0, 0, 1}, 10, cone);
    EXPECT_EQ(cone.size(), 12u) << "apex, ten base points and the first again";
    EXPECT_EQ(cone[0].z, 1.0f);
    // With no slices the apex and a single base point remain. The strip still held 12 points, so a
    // size of 2 also shows that it was cleared first.
    EDIT::GizmoBuildCone({0, 0, 0}, 0.45f, {0, 0, 1}, 0, cone);
    EXPECT_EQ(cone.size(), 2u);

    EDIT::GizmoStripList torus;
    EDIT::GizmoBuildTorus({0, 0, 1}, 5.0f, 0.3f, {0, 0, 0}, 10, 10, torus);
    ASSERT_EQ(torus.size(), 10u);
    for (const EDIT::GizmoStrip& strip : torus) {
        ASSERT_EQ(strip.size(), 22u);
        for (const D3DXVECTOR3& p : strip) {
            // The inner hypot is the distance from the z axis; less 5 it is the offset from the
            // ring's centre line within the plane. Combined with the height z it gives the
            // distance to that line, which must be the tube radius 0.3.
            const float fFromRing = std::hypot(std::hypot(p.x, p.y) - 5.0f, p.z);
            EXPECT_NEAR(fFromRing, 0.3f, 1e-4f) << "on the tube round the ring";
        }
    }
    EDIT::GizmoBuildTorus({0, 0, 1}, 5.0f, 0.3f, {0, 0, 0}, 0, 0, torus);
    EXPECT_TRUE(torus.empty());

    EDIT::GizmoStripList sphere;
    EDIT::GizmoBuildSphere(2.0f, {1, 1, 1}, 20, 30, sphere);
    // The second count gives the number of bands, here 30, while 20 is the count within a band.
    ASSERT_EQ(sphere.size(), 30u);
    for (const EDIT::GizmoStrip& band : sphere)
        for (const D3DXVECTOR3& p : band) EXPECT_NEAR(Length(Minus(p, {1, 1, 1})), 2.0f, 1e-4f);

    EDIT::GizmoStrip box;
    EDIT::GizmoBuildBox(0.1f, box);
    // Twelve triangles of three points, so no vertex is shared. Each corner of a box with edge 0.1
    // lies 0.05 from the centre on every axis, and 3 x 0.05 = 0.15.
    ASSERT_EQ(box.size(), 36u);
    for (const D3DXVECTOR3& p : box) EXPECT_FLOAT_EQ(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 0.15f);
}

TEST(GizmoShapes, ThePerpendicularSolvesForTheFirstUsableAxis)
{
    struct Case {
        D3DXVECTOR3 d;
        D3DXVECTOR3 expected;
    };
    const float k3 = 1.0f / std::sqrt(3.0f), k2 = 1.0f / std::sqrt(2.0f);
    // Two components are set to 1 and the third is solved so that the dot product is 0. For (2, 1,
    // 1) x = -(1 + 1) / 2 = -1, normalised to (-k3, k3, k3). In the second case x = 0.0005 is too
    // small to divide by, so y is solved instead. With (0, 0, 5) only z is usable and becomes 0.
    // In the last case no axis is usable and the output must keep its 7s.
    const Case cases[] = {
        {{2, 1, 1}, {-k3, k3, k3}},
        {{0.0005f, 1, 1}, {k3, -k3, k3}},
        {{0, 0, 5}, {k2, k2, 0}},
        {{0.0001f, -0.0001f, 0}, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 out{7, 7, 7};
        EDIT::GizmoPerpendicular(c.d, {3, -2, 9}, out);
        EXPECT_NEAR(out.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-3f);
    }
}

TEST(GizmoPicking, TheRayRunsThroughTheCursorAndItsPlaneHoldsIt)
{
    // The camera looks along +y with x to the right. Both fields of view are 90 degrees, so the
    // edge of the screen at 1 lies as far sideways as ahead: cursor (1, 0) gives (1, 1, 0)
    // normalised. A positive fY tilts the ray towards -z, so screen y grows downwards.
    GFX::CameraParams camera;
    camera.transform.R0 = {1, 0, 0};
    camera.transform.R1 = {0, 0, 1};
    camera.transform.R2 = {0, 1, 0};
    camera.transform.P = {10, 20, 30};
    camera.fFovX = camera.fFovY = 3.14159265f / 2;
    struct Case {
        float fX, fY;
        D3DXVECTOR3 direction;
    };
    const float k = 1.0f / std::sqrt(2.0f);
    for (const Case& c : {Case{0, 0, {0, 1, 0}}, Case{1, 0, {k, k, 0}}, Case{0, 1, {0, k, -k}}}) {
        D3DXVECTOR3 eye, direction;
        D3DXPLANE plane;
        EDIT::GizmoRayThrough(camera, c.fX, c.fY, eye, direction, &plane, {0, 0, 1});
        EXPECT_EQ(eye.z, 30.0f);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(direction.z, c.direction.z, 1e-5f);
        // A second point 9 units along the ray. If it and the eye both satisfy the plane equation,
        // the whole ray lies in the plane.
        const D3DXVECTOR3 ahead{eye.x + direction.x * 9, eye.y + direction.y * 9, eye.z + direction.z * 9};
        for (const D3DXVECTOR3& p : {eye, ahead})
            EXPECT_NEAR(plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d, 0.0f, 1e-4f) << "the ray in the plane";
    }
}

TEST(GizmoPicking, EnlargedTrianglesCloseTheGapsAndAMissIsFarAway)
{
    const EDIT::GizmoStrip strip{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const D3DXVECTOR3 down{0, 0, -1};
    struct Case {
        D3DXVECTOR3 eye;
        bool bExact, bEnlarged;
    };
    // The triangle's long edge is x + y = 1. The sum 0.4 is inside, 1.1 is just outside and only
    // reached when enlarged, and 1.4 is too far even then.
    for (const Case& c : {Case{{0.2f, 0.2f, 5}, true, true}, Case{{0.55f, 0.55f, 5}, false, true},
                          Case{{0.7f, 0.7f, 5}, false, false}}) {
        D3DXVECTOR3 hit;
        EXPECT_EQ(EDIT::GizmoHitStrip(c.eye, down, {0, 0, 0}, false, hit, strip), c.bExact);
        if (!c.bExact) {
            // A miss is written into the hit point as well as returned, so callers comparing
            // distances find it far away.
            EXPECT_EQ(hit.x, EDIT::kGizmoMissed);
        }
        EXPECT_EQ(EDIT::GizmoHitStrip(c.eye, down, {0, 0, 0}, true, hit, strip), c.bEnlarged);
        EXPECT_EQ(EDIT::GizmoHitFan(c.eye, down, {0, 0, 0}, true, hit, strip), c.bEnlarged);
        if (c.bEnlarged) {
            EXPECT_NEAR(hit.z, 0.0f, 1e-6f);
        }
    }
    D3DXVECTOR3 hit;
    EXPECT_TRUE(EDIT::GizmoHitStrip({10.2f, 0.2f, 5}, down, {10, 0, 0}, false, hit, strip)) << "offset by the centre";
    // Two points form no triangle, so even the enlarged test has nothing to hit.
    EXPECT_FALSE(EDIT::GizmoHitStrip({0.2f, 0.2f, 5}, down, {0, 0, 0}, true, hit, {{0, 0, 0}, {1, 0, 0}}));
    // Radius 0.5 round (0, 0, 1): a downward ray 0.4 off the axis hits and one 0.6 off misses. The
    // eye at z = 1.2 is only 0.2 from the centre, so it starts inside.
    const EDIT::GizmoSphere sphere{{0, 0, 1}, 0.5f};
    EXPECT_TRUE(EDIT::GizmoHitSphere(sphere, {0, 0, 0}, {0.4f, 0, 5}, down));
    EXPECT_TRUE(EDIT::GizmoHitSphere(sphere, {0, 0, 0}, {0, 0, 1.2f}, down)) << "from inside";
    EXPECT_FALSE(EDIT::GizmoHitSphere(sphere, {0, 0, 0}, {0.6f, 0, 5}, down));
}

TEST(GizmoVars, TheHandleVariablesHaveTheirDefaults)
{
    // Compared as unsigned because the colour's top bit is set and a signed value would read as
    // negative.
    EXPECT_EQ(static_cast<uint32_t>(EDIT::GizmoVars::ZAxisColor.Get()), 0xFF0000BFu);
    EXPECT_EQ(static_cast<uint32_t>(EDIT::GizmoVars::SphereColor.Get()), 0x00C0C0C0u);
    EXPECT_FLOAT_EQ(EDIT::GizmoVars::TangentConusRadius.Get(), 0.225f);
    EXPECT_EQ(EDIT::GizmoVars::MaxScale.Get(), 200);
    EXPECT_NE(TOK::FindVar("const.SelectedSideColor"), nullptr);
}

// A gizmo whose own methods do nothing, so the lift and restore helpers can be tested through the
// selection pointer and the lifted flag it inherits.
class TestGizmo final : public EDIT::IGizmoBrush, public BAS::CRefCounted {
public:
    void Activate(TOK::Terrain*) override {}
    void Deactivate() override {}
    void Press(const BAS::Point&) override {}
    void Drag(const BAS::Point&) override {}
    EDIT::EditOpPtr Release(const BAS::Point&) override { return nullptr; }
    void DrawGizmo(const D3DXVECTOR3&) override {}
    bool IsHandleHot() const override { return false; }
};

using GizmoSelection = EditorRealmFixture;

TEST_F(GizmoSelection, TheCentreIsTheMeanOfTheLiveObjects)
{
    TOK::ObjList selection;
    // An empty selection must give the origin and not divide by a count of zero.
    EXPECT_EQ(EDIT::GizmoSelectionCentre(selection), BAS::Point(0, 0, 0));
    TOK::GameObject& a = Add("Pebble", 1, BAS::Point(1000, 2000, 600));
    selection = List({&a});
    EXPECT_EQ(EDIT::GizmoSelectionCentre(selection), a.GetVisualPos(a.GetTime()));
    TOK::GameObject& b = Add("Pebble", 2, BAS::Point(3000, 4001, 1000));
    selection = List({&a, &b});
    selection.Append(TOK::Handle{});
    const BAS::Point centre = EDIT::GizmoSelectionCentre(selection);
    // The means are (1000 + 3000) / 2 = 2000 and (2000 + 4001) / 2 = 3000.5, cut to 3000. Were the
    // empty handle counted, x would be 4000 / 3 = 1333.
    EXPECT_EQ(BAS::Point(centre.x, centre.y), BAS::Point(2000, 3000)) << "a stale handle does not share the sums";
}

// Adds a class that sets flag 0x10 for its objects, so that one of the two lifted bits belongs to
// the class and must survive a restore.
class FenceRealm : public EditorRealmFixture {
protected:
    std::string MoreClasses() const override { return "DefineClass('Fence', { 'CObject' }, { __enumflags = 0x10 })"; }
};

TEST_F(FenceRealm, RestoringGivesBackOnlyTheFlagsTheClassDoesNotSet)
{
    TOK::GameObject& fence = Add("Fence", 1, BAS::Point(1000, 1000));
    TOK::GameObject& pebble = Add("Pebble", 2, BAS::Point(2000, 1000));
    const uint32_t uFenceBefore = fence.GetEnumFlags(), uPebbleBefore = pebble.GetEnumFlags();
    TestGizmo gizmo;
    TOK::ObjList selection = List({&fence, &pebble});
    gizmo.m_pSelection = &selection;
    // Restoring without a lift before it must be harmless; otherwise it would clear bits that the
    // gizmo never set.
    EDIT::GizmoRestoreSelection(gizmo);
    EXPECT_EQ(pebble.GetEnumFlags(), uPebbleBefore) << "nothing lifted, nothing restored";
    EDIT::GizmoLiftSelection(gizmo);
    EXPECT_TRUE(gizmo.m_bSurfacesLifted);
    EXPECT_EQ(pebble.GetEnumFlags() & 0x14u, 0x14u);
    EDIT::GizmoRestoreSelection(gizmo);
    // Restoring clears both bits of 0x14 (0x10 and 0x04) rather than writing back a saved value,
    // so an object that had one of them on its own account would lose it.
    EXPECT_EQ(pebble.GetEnumFlags(), uPebbleBefore & ~0x14u);
    EXPECT_EQ(fence.GetEnumFlags() & 0x14u, 0x10u) << "the class's own efNoSurfaces stays";
    // The other flag bits must come through the lift and the restore unchanged.
    EXPECT_EQ(fence.GetEnumFlags() & ~0x14u, uFenceBefore & ~0x14u);
}

using GizmoMissed = ConsoleCaptureOn<EditorRealmFixture>;

TEST_F(GizmoMissed, AMissCallsTheScriptWithTheTerrainPoint)
{
    Run("editor.GizmoMissed = function(p) missed = p:x() .. ',' .. p:y() end");
    EDIT::GizmoCallMissed(L, BAS::Point(120, 340));
    EXPECT_EQ(Global("missed"), "120,340");
    // Level 0 keeps Lua from putting a position in front of the message. The error must end as one
    // console line and not reach the caller.
    Run("editor.GizmoMissed = function(p) error('gizmo says no', 0) end");
    EDIT::GizmoCallMissed(L, BAS::Point(1, 2));
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gizmo says no"), std::string::npos);
    // A value that cannot be called must not stop the caller; the test passes if the call simply
    // returns.
    Run("editor.GizmoMissed = 5");
    EDIT::GizmoCallMissed(L, BAS::Point(1, 2));
}

} // namespace
