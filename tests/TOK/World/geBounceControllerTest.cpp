// The bounce controller: its step worked out by hand on flat and steep
// ground and against hand-made blockpass surfaces, the saved form, and the
// script type with its functions and methods.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/TOK/World/SurfaceFixture.h"
#include "TOK/World/geBounceController.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/World/geBounceControllerLib.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/World/geSurfaceKind.h"

namespace {

using namespace TOK;
using BAS::Point;

// Single steps of a controller are run over a flat realm at this height, and the position, the
// velocity and the time used are compared with values worked out from speed and step length. Tests
// that need an obstacle change the terrain heights or place a shelf object first. The script tests
// build on the same realm and drive the controller from Lua, where the numbers are whole
// thousandths.
constexpr float kGround = 300;

void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z, const char* szWhat)
{
    EXPECT_NEAR(v.x, x, 1e-3f) << szWhat;
    EXPECT_NEAR(v.y, y, 1e-3f) << szWhat;
    EXPECT_NEAR(v.z, z, 1e-3f) << szWhat;
}

bool operator==(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Compares every field exactly, with no tolerance, because a restored controller has to go on
// precisely as the saved one does.
bool Alike(const BounceController& a, const BounceController& b)
{
    return a.gravity == b.gravity && a.damping == b.damping && a.bounceLoss == b.bounceLoss &&
           a.timeStep == b.timeStep && a.bounced == b.bounced && a.position == b.position &&
           a.velocity == b.velocity && a.lastNormal == b.lastNormal;
}

class BounceTest : public SurfaceFixture {
protected:
    // The step is 0.1 long, so a speed of 1000 covers 100 in one step. Damping is not set here and
    // keeps its default.
    BounceController Controller(D3DXVECTOR3 pos, D3DXVECTOR3 velocity, float g, float loss = 0.5f)
    {
        BounceController c;
        c.position = pos;
        c.velocity = velocity;
        c.gravity = g;
        c.bounceLoss = loss;
        c.timeStep = 0.1f;
        return c;
    }

    BounceStepResult Step(BounceController& c) { return SimulateBounce(c, &Terrain(), m_pRealm->m_pMap.get()); }

    // A flat blockpass square of 200 at the height above the object, placed
    // at (1000, 1000); answers its world height.
    float PlaceShelf(int32_t iHeight)
    {
        // The two triangles share a diagonal and run in the same turning direction. Their edges of
        // 200 give a cross product of (0, 0, 40000), which is the normal the tests below expect.
        MakeEntity("Shelf", {{skBlockPass, 1, {-100, -100, iHeight}, {100, -100, iHeight}, {-100, 100, iHeight}},
                             {skBlockPass, 1, {100, 100, iHeight}, {-100, 100, iHeight}, {100, -100, iHeight}}});
        GameObject& shelf = PlaceNew("Shelf", Point(1000, 1000));
        // The height is read back from the placed object's surfaces, so the tests need not assume
        // how placing sets its z.
        std::vector<SurfaceTriangle> world;
        shelf.GetWorldSurfaces(skBlockPass, world);
        EXPECT_EQ(world.size(), 2u);
        return world.empty() ? 0.0f : float(world[0].m_corners[0].z);
    }
};

// With neither speed nor gravity nothing can start moving, so the controller rests although it
// reports the whole step as used.
TEST_F(BounceTest, StillWithoutGravityIsAtRestAtOnce)
{
    BounceController c = Controller({1000, 1000, 500}, {0, 0, 0}, 0);
    const BounceStepResult r = Step(c);
    EXPECT_TRUE(r.atRest);
    EXPECT_EQ(r.used, 0.1f);
    ExpectVector(r.position, 1000, 1000, 500, "not moved");
}

TEST_F(BounceTest, MeetsFlatGroundHalfwayAndLeavesAtHalfTheSpeed)
{
    // At speed 200 the step would fall 20 but the ground is 10 below, so it ends after 0.05. A
    // loss of 0.5 leaves 100 of the 200, now upwards.
    BounceController c = Controller({1000, 1000, kGround + 10}, {0, 0, -200}, 0);
    const BounceStepResult r = Step(c);
    EXPECT_FALSE(r.atRest);
    EXPECT_TRUE(c.bounced);
    EXPECT_FLOAT_EQ(r.used, 0.05f);
    ExpectVector(r.position, 1000, 1000, kGround, "on the ground");
    ExpectVector(c.velocity, 0, 0, 100, "straight up");
    ExpectVector(c.lastNormal, 0, 0, 1, "the ground's normal");
}

TEST_F(BounceTest, LyingOnTheGroundIsNoHit)
{
    // Speed is applied before gravity: this step moves by nothing and only then gains 1000 * 0.1 =
    // 100 downwards. Without movement there is nothing to hit.
    BounceController c = Controller({1000, 1000, kGround}, {0, 0, 0}, 1000);
    const BounceStepResult r = Step(c);
    EXPECT_FALSE(c.bounced);
    ExpectVector(r.position, 1000, 1000, kGround, "stays");
    ExpectVector(c.velocity, 0, 0, -100, "gravity for the next step");

    // Now falling: the step starts on the ground, is tested from 2 above it,
    // and hits at once.
    const BounceStepResult next = Step(c);
    EXPECT_TRUE(c.bounced);
    EXPECT_EQ(next.used, 0.0f);
    ExpectVector(next.position, 1000, 1000, kGround, "the hit");
}

// A loss of 1 takes all the speed at the hit. Gravity must not bring any back in the same step, or
// the controller would never count as at rest.
TEST_F(BounceTest, FullLossComesToRestAtTheFirstHit)
{
    BounceController c = Controller({1000, 1000, kGround + 10}, {0, 0, -200}, 1000, 1.0f);
    const BounceStepResult r = Step(c);
    EXPECT_TRUE(c.bounced);
    EXPECT_TRUE(r.atRest);
    ExpectVector(c.velocity, 0, 0, 0, "gravity's pull cancelled along the normal");
}

TEST_F(BounceTest, AStepEndingAboveTheGroundNeverHitsIt)
{
    // Raises three vertices of the row under the path. Tiles are 200 wide, so the hill's tops are
    // at x 1200 to 1600, while the step runs from 1000 to 2000 and ends 100 above flat ground.
    for (int x = 6; x <= 8; ++x) Terrain().m_pHeight[size_t(5 * Terrain().m_nVertsX + x)] = 2000;
    BounceController c = Controller({1000, 1000, 400}, {10000, 0, 0}, 0);
    const BounceStepResult r = Step(c);
    EXPECT_FALSE(c.bounced) << "through the hill";
    ExpectVector(r.position, 2000, 1000, 400, "");
}

TEST_F(BounceTest, SlopedGroundReflectsAlongItsNormal)
{
    // Heights rise by 100 a tile along x.
    for (int y = 0; y < Terrain().m_nVertsY; ++y)
        for (int x = 0; x < Terrain().m_nVertsX; ++x)
            Terrain().m_pHeight[size_t(y * Terrain().m_nVertsX + x)] = uint16_t(300 + 100 * x);
    // The ground at x 1000 is 300 + 5 * 100 = 800. The fall of 200 from 900 would end at 700,
    // below it.
    BounceController c = Controller({1000, 1000, 900}, {0, 0, -2000}, 0, 0);
    Step(c);
    ASSERT_TRUE(c.bounced);
    // A rise of 100 over a tile of 200 is a slope of 0.5, so the normal (-0.5, 0, 1) has length
    // sqrt(1 + 0.25).
    const float k = 1.0f / std::sqrt(1.25f);
    ExpectVector(c.lastNormal, -0.5f * k, 0, k, "up and away from the slope");
    EXPECT_LT(c.velocity.x, 0.0f);
}

TEST_F(BounceTest, SurfaceHitParameters)
{
    const float z = PlaceShelf(200);
    struct Case {
        float fAbove;
        bool bSameSurface;
        bool bHit;
    } cases[] = {{0.002f, false, false}, {0.005f, false, true}, {0.01f, true, false}, {0.02f, true, true}};
    for (const Case& k : cases) {
        // A step of 100 downwards: the parameter is the height above / 100.
        BounceController c = Controller({1000, 1000, z + k.fAbove}, {0, 0, -1000}, 0);
        // The normal matches the shelf's in every case, so it is this flag that decides whether
        // the shelf counts as the surface of the last bounce.
        c.bounced = k.bSameSurface;
        c.lastNormal = {0, 0, 40000};
        Step(c);
        EXPECT_EQ(c.bounced, k.bHit) << k.fAbove;
    }
}

TEST_F(BounceTest, ASurfaceHitFromBelowFacesDown)
{
    const float z = PlaceShelf(200);
    // Starts 50 under the shelf and would rise 100, so it meets the shelf halfway. Without loss
    // the whole speed is turned round.
    BounceController c = Controller({1000, 1000, z - 50}, {0, 0, 1000}, 0, 0);
    const BounceStepResult r = Step(c);
    ASSERT_TRUE(c.bounced);
    ExpectVector(c.lastNormal, 0, 0, -40000, "not normalised, towards the start");
    ExpectVector(r.position, 1000, 1000, z, "");
    ExpectVector(c.velocity, 0, 0, -1000, "back down");
}

TEST_F(BounceTest, TemplatesAndFarSurfacesAreNotCollected)
{
    const float z = PlaceShelf(200);
    // The shelf was made last, so it is at the back of the list. It stays 10 under a fall of 100,
    // and only the flag keeps it from being hit.
    m_objects.back()->SetEnumFlags(efTemplate);
    BounceController c = Controller({1000, 1000, z + 10}, {0, 0, -1000}, 0);
    Step(c);
    EXPECT_FALSE(c.bounced);
}

TEST_F(BounceTest, BlobRoundTripSimulatesAlike)
{
    const float z = PlaceShelf(200);
    BounceController c = Controller({1000, 1000, z + 100}, {300, 200, -1500}, 980, 0.3f);
    c.damping = 0.1f;
    // The state is saved in the middle of a flight: the first step could fall 150 and the shelf is
    // 100 below.
    for (int i = 0; i < 3; ++i) Step(c);
    const BounceBlob blob = PersistBounceController(c);
    BounceController copy;
    ASSERT_TRUE(UnpersistBounceController(std::string_view(blob.data(), blob.size()), copy));
    // Four floats, the flag padded to four bytes and three vectors of twelve bytes make the 56
    // bytes, with the flag right after sixteen bytes.
    EXPECT_EQ(blob[16], c.bounced ? 1 : 0);
    EXPECT_EQ(blob[17] | blob[18] | blob[19], 0) << "padding";
    for (int i = 0; i < 5; ++i) {
        const BounceStepResult a = Step(c), b = Step(copy);
        EXPECT_EQ(a.atRest, b.atRest);
        EXPECT_TRUE(Alike(c, copy)) << i;
    }
    // Only the exact length is accepted; one byte less or more is refused.
    for (size_t n : {0u, 55u, 57u})
        EXPECT_FALSE(UnpersistBounceController(std::string(n, '\0'), copy)) << n;
}

// There is nothing to compare here: the test holds when each step returns. 3e38 is still finite
// but overflows as soon as it is doubled.
TEST_F(BounceTest, NonFiniteBlobsEndTheirStep)
{
    for (float f : {INFINITY, -INFINITY, NAN, 3e38f}) {
        BounceController c = Controller({1000, 1000, f}, {f, 0, -f}, f);
        Step(c);
        // This time the start is an ordinary place above the ground and only the speed is extreme.
        c = Controller({1000, 1000, 400}, {0, 0, -f}, 0);
        Step(c);
    }
}

class BounceScriptTest : public BounceTest {
protected:
    void SetUp() override
    {
        BounceTest::SetUp();
        RegisterObjectScriptFunctions(L);
        RegisterBounceControllerClass(L);
        m_objects.emplace_back(CreateGameObject("CObject"));
        // The stone is 10 above the ground, as in the flat ground test. The fixture's list owns
        // it, and Lua only gets a reference under a global name.
        m_objects.back()->PlaceAt(Point(1000, 1000, 310));
        PushLuaGameObject(L, m_objects.back().get());
        lua_setglobal(L, "stone");
        m_log.Take("");
    }
};

TEST_F(BounceScriptTest, SimulateAndItsResults)
{
    // The numbers are gravity, damping, loss and step, in thousandths: a loss of 500 is one half
    // and a step of 100 is 0.1. The ground is met halfway, so 50 of the 100 are used.
    Run("c = game.CreateBounceController(stone, point(0, 0, -200), 0, 0, 500, 100)\n"
        "rest, pos, used = c:Simulate()\n"
        "v = c:GetVelocity()\n"
        "results = tostring(rest) .. ' ' .. tostring(pos) .. ' ' .. used .. ' ' .. tostring(v)\n"
        "meta = game.GetBounceControllerMeta() == getmetatable(c) and getmetatable(c).__index == getmetatable(c)");
    EXPECT_EQ(Global("results"), "false (1000, 1000, 300) 50 (0, 0, 100)");
    EXPECT_EQ(Global("meta"), "true");
    Run("c = game.CreateBounceController(stone, point(0, 0, 0), 0, 0, 500)");
    EXPECT_EQ(Global("c"), "nil");
    EXPECT_EQ(m_log.Take("6 expected, got 5").size(), 1u);
}

TEST_F(BounceScriptTest, PersistInfoRoundTrip)
{
    // One step is taken before saving, so the blob differs from a newly created controller.
    // Original and copy then each take one more step and must agree in all results.
    Run("c = game.CreateBounceController(stone, point(150, 0, -900), 980, 100, 300, 50)\n"
        "c:Simulate()\n"
        "local o, blob = c:GetPersistInfo()\n"
        "same_object = o == stone\n"
        "size = #blob\n"
        "d = game.UnpersistBounceController(stone, blob)\n"
        "local ra, pa, ua = c:Simulate()\n"
        "local rb, pb, ub = d:Simulate()\n"
        "alike = ra == rb and pa == pb and ua == ub and c:GetVelocity() == d:GetVelocity()");
    EXPECT_EQ(Global("same_object"), "true");
    EXPECT_EQ(Global("size"), "56");
    EXPECT_EQ(Global("alike"), "true");

    // The string has the right length, so it is the first argument that is refused, quietly and
    // with no results. A string of the wrong length is logged instead.
    Run("none = select('#', game.UnpersistBounceController(5, string.rep('x', 56)))");
    EXPECT_EQ(Global("none"), "0");
    EXPECT_TRUE(m_log.Take("ERROR").empty());
    Run("short = select('#', game.UnpersistBounceController(stone, 'short'))");
    EXPECT_EQ(Global("short"), "0");
    EXPECT_EQ(m_log.Take("bounce controller data must be a string of 56 bytes").size(), 1u);

    // The controller holds its object by handle.
    m_objects.clear();
    // With the stone gone the controller still saves its own state in full, and nil takes the
    // object's place.
    Run("o, blob = c:GetPersistInfo()\n"
        "dead = tostring(o) .. ' ' .. #blob");
    EXPECT_EQ(Global("dead"), "nil 56");
}

TEST_F(BounceScriptTest, MethodsOnOtherValuesRaise)
{
    // Each method gets a point as self. The last argument of string.find asks for a plain search,
    // so the quotes and the words are matched literally.
    Run("local m = game.GetBounceControllerMeta()\n"
        "local t = {}\n"
        "for _, name in ipairs({'Simulate', 'GetVelocity', 'GetPersistInfo'}) do\n"
        "  local ok, err = pcall(m[name], point(1, 2))\n"
        "  t[#t + 1] = tostring(ok) .. ':' .. tostring(string.find(err, \"'BounceController' expected\", 1, true) ~= nil)\n"
        "end\n"
        "raised = table.concat(t, ' ')");
    EXPECT_EQ(Global("raised"), "false:true false:true false:true");
}

} // namespace
