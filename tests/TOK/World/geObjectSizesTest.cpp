// Steps and sizes: step vectors by state, angle, scale and mirror, the
// record defaults of a missing state, spheres from a render object or
// without one, boxes with and without heights, and the class's largest
// radius for shape-shifters.
#include <memory>

#include "tests/TOK/ObjectFixture.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geRenderObj.h"

namespace {

using namespace TOK;
using BAS::Point;

// The z of a point that has no height. The cases below check that scaling, mirroring and moving
// leave this mark as it is.
constexpr int32_t kNoZ = Point::kNoZ;

// Tests change the entity's state records through m_pIdle and m_pWalk and then question an object
// that uses them. States 0 and 1 exist, so index 2 serves throughout as the state without a
// record.
class ObjectSizesTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        Entity& man = AddWalkingEntity("Man");
        man.m_nMaxRadius = 70;
        m_pIdle = &man.m_pStates[0];
        m_pWalk = &man.m_pStates[1];
        AddEntity("Fur", false).m_nMaxRadius = 90;
        // Wolf looks like Walker but descends from Shapeshifter, which is what lets it take
        // another class's size. Beast has the larger radius, 90 against 70, so the two can't be
        // confused.
        Run(R"(
DefineClass("Shapeshifter", { "CObject" }, {})
DefineClass("Walker", { "CObject" }, { entity = "Man" })
DefineClass("Wolf", { "Shapeshifter" }, { entity = "Man" })
DefineClass("Beast", { "CObject" }, { entity = "Fur" })
game.ReloadStaticClasses())");
        StartSession();
    }

    static std::unique_ptr<GameObject> Make(const char* szClass) { return std::unique_ptr<GameObject>(CreateGameObject(szClass)); }

    EntityState* m_pIdle = nullptr;
    EntityState* m_pWalk = nullptr;
};

TEST_F(ObjectSizesTest, StepVectorsTurnScaleAndMirror)
{
    struct Case {
        Point vector;
        int32_t iState, iScale, iDegrees;
        bool bMirrored;
        Point expected;
    };
    // The record's vector holds for an object at 90 degrees, so at angle 0 a step along y comes
    // out along x. Scale is in percent: 120 at 50 gives 60. Mirroring negates x and z but not y,
    // so (10, 0, 5) at 300 percent becomes (-30, 0, -15).
    const Case cases[] = {
        {{0, 120, 0}, 1, 100, 0, false, {120, 0, 0}},
        {{0, 120, 0}, 1, 100, 90, false, {0, 120, 0}},
        {{0, 120, 0}, 1, 50, 0, false, {60, 0, 0}},
        {{0, 120, kNoZ}, 1, 100, 90, false, {0, 120, kNoZ}},
        {{10, 0, 5}, 1, 300, 90, true, {-30, 0, -15}},
        {{10, 0, kNoZ}, 1, 100, 90, true, {-10, 0, kNoZ}},
        // A state the entity lacks steps by (-1, -1, -1).
        {{0, 0, 0}, 2, 100, 90, true, {1, -1, 1}},
    };
    auto p = Make("Walker");
    // One object serves all cases, so scale and mirroring are set anew each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vector.x << "," << c.vector.y << " state " << c.iState << " scale "
                                        << c.iScale << " angle " << c.iDegrees << (c.bMirrored ? " mirrored" : ""));
        m_pWalk->m_ptStepVector = c.vector;
        p->m_nScale = static_cast<uint16_t>(c.iScale);
        p->SetMirrored(c.bMirrored);
        EXPECT_EQ(p->GetStepVector(c.iState, c.iDegrees), c.expected);
    }
    // No entity gives a zero step, unlike an entity that lacks only the state.
    EXPECT_EQ(Make("CObject")->GetStepVector(1, 90), Point(0, 0, 0)) << "no entity";
}

TEST_F(ObjectSizesTest, LengthsAndHeightsFallBackToRecordDefaults)
{
    auto p = Make("Walker");
    m_pWalk->m_nStepLength = 80;
    m_pIdle->m_ptBSphereCentre = Point(0, 0, 30);
    m_pIdle->m_nBSphereRadius = 50;
    p->m_nScale = 150;
    // 80 * 150 / 100. The height is the sphere's top, (30 + 50) * 150 / 100, which happens to be
    // 120 as well.
    EXPECT_EQ(p->GetStepLength(1), 120);
    EXPECT_EQ(p->GetHeight(), 120);
    p->m_nScale = 100;
    EXPECT_EQ(p->GetStepLength(2), -1) << "no record";
    p->m_nScale = 50;
    // The missing state's -1 is scaled like a real length: -1 * 50 / 100 is cut to 0. A caller
    // can't rely on -1 as the sign of a missing record.
    EXPECT_EQ(p->GetStepLength(2), 0);
    p->m_nState = 2;
    EXPECT_EQ(p->GetHeight(), 0);
    // Large scales wrap in 32 bits instead of overflowing.
    m_pWalk->m_nStepLength = 30000000;
    p->m_nScale = 60000;
    // The product, 1.8 million million, is formed in 64 bits and divided first, which gives
    // 18000000000. Only then is it cut to the low 32 bits, 820130816. Cutting before the division
    // would give another number.
    EXPECT_EQ(p->GetStepLength(1), static_cast<int32_t>(30000000LL * 60000 / 100));

    auto bare = Make("CObject");
    EXPECT_EQ(bare->GetStepLength(0), 0);
    EXPECT_EQ(bare->GetHeight(), 0);
    EXPECT_EQ(bare->GetRadius(), 0);
}

// A render object with a fixed sphere. It fills in the numbers even when it returns false, so a
// caller that ignored the result would be caught with the wrong centre.
class SphereRenderObj : public IRenderObj {
public:
    explicit SphereRenderObj(bool bHasSphere) : m_bHasSphere(bHasSphere) {}
    int32_t GetCurrentLOD() override { return 0; }
    void GetSpotPos(int32_t, Point&, int32_t) override {}
    bool GetBoundingBox(Point&, Point&) override { return false; }
    int32_t GetNumVertices() override { return 0; }
    int32_t GetNumTris() override { return 0; }
    bool GetWorldBSphere(float (&afCentre)[3], float& fRadius) override
    {
        afCentre[0] = 1.5f;
        afCentre[1] = -2.0f;
        afCentre[2] = 0.3f;
        fRadius = 0.8f;
        return m_bHasSphere;
    }

private:
    bool m_bHasSphere;
};

TEST_F(ObjectSizesTest, SpheresComeFromTheRenderObjectWhereItHasOne)
{
    auto p = Make("Walker");
    m_pIdle->m_nBSphereRadius = 40;
    p->m_nScale = 200;
    p->PlaceAt(Point(300, 400, 0));
    Point centre;
    int32_t iRadius = -1;
    p->GetBSphere(centre, iRadius);
    EXPECT_EQ(centre, Point(300, 400, 0));
    // 40 from the idle record at 200 percent. The render object's 0.8 also comes to 80, so it is
    // the centre that tells which source was used.
    EXPECT_EQ(iRadius, 80);

    // The object receives a bare pointer. The test doesn't delete it, and later replaces it and
    // finally clears it.
    p->SetRenderObj(new SphereRenderObj(true));
    p->GetBSphere(centre, iRadius);
    // Each coordinate is multiplied by 100 and 0.1 is added before the fraction is cut. -2.0
    // becomes -199.9 and so -199, while 1.5 and 0.3 give 150 and 30.
    EXPECT_EQ(centre, Point(150, -199, 30)) << "truncated toward zero after the 0.1";
    EXPECT_EQ(iRadius, 80);
    p->SetRenderObj(new SphereRenderObj(false));
    p->GetBSphere(centre, iRadius);
    EXPECT_EQ(centre, Point(300, 400, 0));
    p->SetRenderObj(nullptr);
}

TEST_F(ObjectSizesTest, BoxesMoveByTheDrawnPositionOnly)
{
    struct Case {
        Point pos, boxMin, boxMax;
        Point expectedMin, expectedMax;
    };
    // A position without height adds nothing to z. A box corner without height stays without one,
    // while the other corner still moves, from 50 to 80.
    const Case cases[] = {
        {{100, 200, 30}, {-10, -20, 0}, {10, 20, 50}, {90, 180, 30}, {110, 220, 80}},
        {{100, 200, kNoZ}, {-10, -20, 0}, {10, 20, 50}, {90, 180, 0}, {110, 220, 50}},
        {{100, 200, 30}, {-10, -20, kNoZ}, {10, 20, 50}, {90, 180, kNoZ}, {110, 220, 80}},
    };
    auto p = Make("Walker");
    // Neither this scale nor the turn below may show in the boxes: every expected value is the
    // record's corner plus the position.
    p->m_nScale = 300;
    p->SetAngle(90 * 60, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.z << " " << c.boxMin.z);
        m_pIdle->m_ptBoxMin = c.boxMin;
        m_pIdle->m_ptBoxMax = c.boxMax;
        p->m_ptPos = c.pos;
        const BAS::Box box = p->GetBBox();
        EXPECT_EQ(box.min, c.expectedMin);
        EXPECT_EQ(box.max, c.expectedMax);
    }
    // The state without a record: its box is empty, so both corners are the position.
    p->m_nState = 2;
    p->m_ptPos = Point(100, 200, 30);
    EXPECT_EQ(p->GetBBox(), BAS::Box(Point(100, 200, 30), Point(100, 200, 30))) << "a missing record is (0, 0, 0)";
    auto bare = Make("CObject");
    bare->m_ptPos = Point(5, 6, 7);
    EXPECT_EQ(bare->GetBBox(), BAS::Box(Point(5, 6, 7), Point(5, 6, 7)));
}

TEST_F(ObjectSizesTest, LargestRadiusFollowsTheShownClass)
{
    EXPECT_EQ(Make("Walker")->GetMaxRadius(), 70);
    EXPECT_EQ(Make("CObject")->GetMaxRadius(), 0);
    auto wolf = Make("Wolf");
    EXPECT_EQ(wolf->GetMaxRadius(), 70) << "no current_class yet: its own class";
    // Takes on the look of Beast, and with it the radius of that class's entity.
    ASSERT_TRUE(wolf->ChangeEntity(BAS::StringKey("Beast")));
    EXPECT_EQ(wolf->GetMaxRadius(), 90);
    wolf->GetClassInstance()->SetStringMember(BAS::StringKey("current_class"), "Nowhere");
    // The member now names a class that doesn't exist, so the object falls back to its own class's
    // 70 and not to 0.
    EXPECT_EQ(wolf->GetMaxRadius(), 70);
    // A plain object naming another class is not a shape-shifter.
    auto walker = Make("Walker");
    walker->GetClassInstance()->SetStringMember(BAS::StringKey("current_class"), "Beast");
    // The member is set just as on the wolf, yet the answer stays at 70 because Walker doesn't
    // descend from Shapeshifter.
    EXPECT_EQ(walker->GetMaxRadius(), 70);
}

} // namespace
