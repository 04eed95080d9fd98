// Rays against game objects: the box alone, the walk surfaces of the precise
// test, the collision shapes in their order, and the object's pose (turned,
// scaled, flattened to nothing, moved between rays).
#include <gtest/gtest.h>

#include "BAS/Core/crIntWrap.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "tests/TOK/World/SurfaceFixture.h"
#include "TOK/World/geGameObjectEx.h"
#include "TOK/World/geObjectRay.h"
#include "tests/TOK/World/BoxRenderObj.h"

namespace {

using namespace TOK;
using BAS::Point;

class ObjectRayTest : public SurfaceFixture {
protected:
    // A logical box of (-50, -50, 0) to (50, 50, 100) around the surfaces.
    EntityState& MakeBoxEntity(const char* szName, std::initializer_list<LocalSurface> surfaces = {})
    {
        EntityState& state = *MakeEntity(szName, surfaces).m_pDefaultState;
        state.m_ptBoxMin = Point(-50, -50, 0);
        state.m_ptBoxMax = Point(50, 50, 100);
        return state;
    }

    GameObject& Place(const char* szEntity)
    {
        GameObject& o = PlaceNew(szEntity, Point(1000, 1000, 500));
        m_pos = o.GetVisualPosNow();
        return o;
    }

    // Straight down onto the object at (dx, dy) from its position.
    bool DownAt(GameObject& o, int32_t dx, int32_t dy, Point& hit, bool bPrecise = false)
    {
        return IntersectRayWithObject(o, Point(m_pos.x + dx, m_pos.y + dy, m_pos.z + 1000), Point(0, 0, -100), hit,
                                      bPrecise);
    }

    Point Above(int32_t dz) const { return Point(m_pos.x, m_pos.y, m_pos.z + dz); }

    Point m_pos;
};

const LocalSurface kWalkAt40{skWalk, 0, {-50, -50, 40}, {50, -50, 40}, {0, 50, 40}};

TEST_F(ObjectRayTest, BoxAndPreciseModes)
{
    MakeBoxEntity("Plain");
    MakeBoxEntity("Walk", {kWalkAt40});
    GameObject& plain = Place("Plain");
    GameObject& walk = Place("Walk");
    const Point untouched(1, 2, 3);
    Point hit = untouched;
    EXPECT_FALSE(DownAt(plain, 60, 0, hit)) << "beside the box";
    EXPECT_EQ(hit, untouched);
    EXPECT_TRUE(DownAt(plain, 0, 0, hit));
    EXPECT_EQ(hit, Above(100)) << "no shapes: the box's top";
    hit = untouched;
    EXPECT_FALSE(DownAt(plain, 0, 0, hit, true)) << "precise without walk surfaces";
    EXPECT_EQ(hit, Above(100)) << "the box hit is written all the same";
    EXPECT_TRUE(DownAt(walk, 0, 0, hit, true));
    EXPECT_NEAR(hit.z, m_pos.z + 40, 1) << "the triangle's hit, truncated";
    EXPECT_FALSE(DownAt(walk, 40, 40, hit, true)) << "inside the box, beside the triangle";
    EXPECT_EQ(hit, Point(m_pos.x + 40, m_pos.y + 40, m_pos.z + 100));
}

TEST_F(ObjectRayTest, RenderBoxReplacesEverySearch)
{
    MakeBoxEntity("Walk", {kWalkAt40}).m_collisionSpheres.push_back({Point(0, 0, 50), 20});
    GameObject& o = Place("Walk");
    o.SetRenderObj(new BoxRenderObj(Point(-10, -10, 0), Point(10, 10, 20)));
    for (bool bPrecise : {false, true}) {
        Point hit;
        EXPECT_TRUE(DownAt(o, 0, 0, hit, bPrecise));
        EXPECT_EQ(hit, Above(20));
        EXPECT_FALSE(DownAt(o, 30, 0, hit, bPrecise)) << "outside the render box, inside the entity's";
    }
}

// A render object whose box changes, telling of it as render objects must.
class ChangingBoxRenderObj : public BoxRenderObj {
public:
    using BoxRenderObj::BoxRenderObj;
    bool GetBoundingBox(BAS::Point& lo, BAS::Point& hi) override
    {
        ++m_nAsked;
        return m_bAnswers && BoxRenderObj::GetBoundingBox(lo, hi);
    }
    void StopAnswering()
    {
        m_bAnswers = false;
        NoteRenderObjBoxChange();
    }
    int m_nAsked = 0;

private:
    bool m_bAnswers = true;
};

// The box is asked once and kept, until the render object is replaced or
// any render object's box changes.
TEST_F(ObjectRayTest, KeptRenderBoxFollowsEveryChange)
{
    MakeBoxEntity("Plain");
    GameObject& o = Place("Plain");
    auto* pSmall = new ChangingBoxRenderObj(Point(-10, -10, 0), Point(10, 10, 20));
    o.SetRenderObj(pSmall);
    Point hit;
    EXPECT_FALSE(DownAt(o, 30, 0, hit));
    EXPECT_TRUE(DownAt(o, 0, 0, hit));
    EXPECT_EQ(hit, Above(20));
    EXPECT_EQ(pSmall->m_nAsked, 1) << "kept between rays";

    o.SetRenderObj(new BoxRenderObj(Point(-40, -40, 0), Point(40, 40, 60)));
    EXPECT_TRUE(DownAt(o, 30, 0, hit)) << "a new render object is asked";
    EXPECT_EQ(hit, Point(m_pos.x + 30, m_pos.y, m_pos.z + 60));

    auto* pChanging = new ChangingBoxRenderObj(Point(-10, -10, 0), Point(10, 10, 20));
    o.SetRenderObj(pChanging);
    EXPECT_TRUE(DownAt(o, 0, 0, hit));
    EXPECT_EQ(hit, Above(20));
    pChanging->StopAnswering();
    EXPECT_TRUE(DownAt(o, 30, 0, hit)) << "no box now: the entity's";
    EXPECT_EQ(hit, Point(m_pos.x + 30, m_pos.y, m_pos.z + 100));
    EXPECT_EQ(pChanging->m_nAsked, 2);
}

// Spheres, then boxes, then collision surfaces (or blockpass ones in their
// place); the nearest to the object's own origin wins, not to the ray start.
TEST_F(ObjectRayTest, CollisionShapesInTheirOrder)
{
    const EntityCollisionSphere sphere{Point(0, 0, 50), 20};                                          // top at 70
    const EntityCollisionBox box{{Point(0, 0, 20), Point(20, 0, 0), Point(0, 20, 0), Point(0, 0, 20)}}; // top at 30
    MakeBoxEntity("Sphere").m_collisionSpheres.push_back(sphere);
    EntityState& both = MakeBoxEntity("Both");
    both.m_collisionSpheres.push_back(sphere);
    both.m_collisionBoxes.push_back(box);
    MakeBoxEntity("Blockpass", {{skBlockPass, 1, {-50, -50, 60}, {50, -50, 60}, {0, 50, 60}}});
    MakeBoxEntity("Collision", {{skBlockPass, 1, {-50, -50, 60}, {50, -50, 60}, {0, 50, 60}},
                                {skCollision, 0, {-50, -50, 80}, {50, -50, 80}, {0, 50, 80}}});
    struct Case {
        const char* szEntity;
        int32_t dx;
        bool bHit;
        int32_t iHitZ;
    } cases[] = {
        {"Sphere", 0, true, 70},     {"Sphere", 30, false, 100}, // in the box, beside the sphere
        {"Both", 0, true, 30},       {"Both", 15, true, 63},     // beside the small box
        {"Blockpass", 0, true, 60},  {"Collision", 0, true, 80}, // collision surfaces hide blockpass ones
    };
    for (const Case& c : cases) {
        GameObject& o = Place(c.szEntity);
        Point hit;
        EXPECT_EQ(DownAt(o, c.dx, 0, hit), c.bHit) << c.szEntity << " " << c.dx;
        EXPECT_EQ(hit.z, m_pos.z + c.iHitZ) << c.szEntity << " " << c.dx;
    }
}

TEST_F(ObjectRayTest, TurnedScaledAndFlattened)
{
    EntityState& state = MakeBoxEntity("Beam");
    state.m_ptBoxMin = Point(0, -10, 0);
    state.m_ptBoxMax = Point(100, 10, 50);
    GameObject& o = Place("Beam");
    Point hit;
    EXPECT_TRUE(DownAt(o, 50, 0, hit));
    EXPECT_FALSE(DownAt(o, 0, 50, hit));
    o.SetAngle(90 * 60 + 59, 0, 0); // whole degrees only
    EXPECT_FALSE(DownAt(o, 50, 0, hit));
    ASSERT_TRUE(DownAt(o, 0, 50, hit)) << "a quarter turn takes x to y";
    EXPECT_NEAR(hit.z, m_pos.z + 50, 1);
    o.SetAngle(0, 0, 0);
    o.SetScale(200);
    ASSERT_TRUE(DownAt(o, 150, 0, hit));
    EXPECT_EQ(hit, Point(m_pos.x + 150, m_pos.y, m_pos.z + 100));
    o.SetScale(0);
    hit = Point(1, 2, 3);
    EXPECT_FALSE(DownAt(o, 0, 0, hit)) << "no inverse";
    EXPECT_EQ(hit, Point(1, 2, 3));
    // Each ray sees where the object is now, not where the last one found it.
    o.SetScale(100);
    EXPECT_TRUE(DownAt(o, 50, 0, hit));
    o.SetPos(Point(m_pos.x + 300, m_pos.y, m_pos.z), 0, 0);
    EXPECT_FALSE(DownAt(o, 50, 0, hit));
    ASSERT_TRUE(DownAt(o, 350, 0, hit));
    EXPECT_EQ(hit, Point(m_pos.x + 350, m_pos.y, m_pos.z + 50));
}

// The object's frame worked out with the general matrix functions, as a
// replay made before any shortcut in the ray test would see it. Also tells
// whether the inverse's last column came out exactly 0, 0, 0, 1.
bool ReferenceRay(GameObject& o, const FloatBox& box, const Point& start, const Point& direction, Point& hit,
                  bool& bAffineInverse)
{
    const Orientation& turn = o.m_Orientation;
    const D3DXVECTOR3 axis{float(turn.m_axisX), float(turn.m_axisY), float(turn.m_axisZ)};
    D3DXMATRIX m, inverse;
    D3DXMatrixRotationAxis(&m, &axis, float(turn.m_angle / 60 * 0.017453292519943278));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] *= float(o.m_nScale) * 0.01f;
    const Point pos = o.GetVisualPosNow();
    m.m[3][0] = float(pos.x);
    m.m[3][1] = float(pos.y);
    m.m[3][2] = float(pos.z);
    if (!D3DXMatrixInverse(&inverse, nullptr, &m)) return false;
    bAffineInverse =
        inverse.m[0][3] == 0 && inverse.m[1][3] == 0 && inverse.m[2][3] == 0 && inverse.m[3][3] == 1;
    const D3DXVECTOR3 s{float(start.x), float(start.y), float(start.z)};
    const D3DXVECTOR3 d{float(direction.x), float(direction.y), float(direction.z)};
    D3DXVECTOR3 origin, localDirection, world;
    D3DXVec3TransformCoord(&origin, &s, &inverse);
    D3DXVec3TransformNormal(&localDirection, &d, &inverse);
    BAS::Vector3f local;
    if (IntersectRayAABB(box, {origin.x, origin.y, origin.z}, {localDirection.x, localDirection.y, localDirection.z},
                         local) != 0)
        return false;
    const D3DXVECTOR3 l{local.x, local.y, local.z};
    D3DXVec3TransformCoord(&world, &l, &m);
    hit = Point(BAS::TruncToInt32(world.x), BAS::TruncToInt32(world.y), BAS::TruncToInt32(world.z));
    return true;
}

// Slanted rays at turned and scaled boxes, whose inverses do not all have a
// w of exactly 1: hits and misses to the last bit of the general path, with
// both kinds of inverse well represented.
TEST_F(ObjectRayTest, PosesMatchTheGeneralTransforms)
{
    MakeBoxEntity("Boxed");
    GameObject& o = Place("Boxed");
    o.SetRenderObj(new BoxRenderObj(Point(-37, -23, 0), Point(41, 29, 113)));
    const FloatBox box{{-37, -23, 0}, {41, 29, 113}};
    const Point axes[] = {{0, 0, 4096}, {1000, -300, 4096}, {0, 4096, 0}, {-2500, 1200, 700}};
    int nHits = 0, nMisses = 0, nAffine = 0, nProjective = 0;
    for (const Point& axis : axes) {
        o.SetAxis(axis, 0, 0);
        for (int32_t iScale : {37, 100, 163}) {
            o.SetScale(iScale);
            for (int32_t iDegrees = 0; iDegrees < 360; iDegrees += 7) {
                o.SetAngle(iDegrees * 60, 0, 0);
                const Point start(m_pos.x + iDegrees % 53 - 26, m_pos.y + iDegrees % 31 - 15, m_pos.z + 700);
                const Point direction(iDegrees % 11 - 5, 7 - iDegrees % 13, -97);
                Point expected(1, 2, 3), hit(1, 2, 3);
                bool bAffine = false;
                const bool bExpected = ReferenceRay(o, box, start, direction, expected, bAffine);
                (bAffine ? nAffine : nProjective)++;
                ASSERT_EQ(IntersectRayWithObject(o, start, direction, hit, false), bExpected)
                    << axis.x << " " << iScale << " " << iDegrees;
                EXPECT_EQ(hit, expected) << axis.x << " " << iScale << " " << iDegrees;
                (bExpected ? nHits : nMisses)++;
            }
        }
    }
    EXPECT_GT(nHits, 100);
    EXPECT_GT(nMisses, 10);
    EXPECT_GT(nAffine, 100);
    EXPECT_GT(nProjective, 20);
}

// Hits past either end of the integer range saturate.
TEST_F(ObjectRayTest, FarHitsSaturate)
{
    MakeBoxEntity("Tall");
    GameObject& o = Place("Tall");
    o.SetRenderObj(new BoxRenderObj(Point(-10, -10, -2000000000), Point(10, 10, 2000000000)));
    o.SetScale(200);
    const struct {
        int32_t iDirectionZ;
        int32_t iHitZ;
    } cases[] = {{100, INT32_MAX}, {-100, INT32_MIN}};
    for (const auto& c : cases) {
        Point hit;
        ASSERT_TRUE(IntersectRayWithObject(o, m_pos, Point(0, 0, c.iDirectionZ), hit, false));
        EXPECT_EQ(hit, Point(m_pos.x, m_pos.y, c.iHitZ));
    }
}

TEST_F(ObjectRayTest, NoEntityNoHit)
{
    m_objects.emplace_back(CreateGameObject("CObject"));
    Point hit(1, 2, 3);
    EXPECT_FALSE(IntersectRayWithObject(*m_objects.back(), Point(0, 0, 1000), Point(0, 0, -1), hit, false));
    EXPECT_EQ(hit, Point(1, 2, 3));
}

} // namespace
