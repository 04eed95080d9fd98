// The position, orientation, distance, spot and attachment methods run from
// script over a small flat realm with a real map: each row's forms, its
// result, its fallback after a bad call and the report it writes.
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/WithoutScripts.h"
#include "BAS/Core/crRandom.h"
#include "tests/TOK/World/MethodRowFixture.h"
#include "tests/TOK/World/SpotEntity.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaState.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfSettings.h"

namespace {

using namespace TOK;
using BAS::Point;

using Row = MethodRow;
using CallRow = MethodCallRow;

// Gives the script rows a small known scene: obj with the Tower entity and spots, and other
// without an entity. Expected results in the tests are computed from the positions and spots set
// up here.
class ObjectMethodsTest : public MethodRowFixture {
protected:
    void SetUp() override
    {
        MethodRowFixture::SetUp();
        RegisterSpotTypes();
        BAS::CreateAsyncRandomGenerator(3);
        // Spots 0: origin; 1..3: doors 4, 5 and 6 of the example shifted down; 4: a flag.
        Entity& tower = AddEntity("Tower", false);
        // An entry is type, offset, angle and scale, the last two optional. Indices run on across
        // states: state 0 has spots 0 to 4 and the only spot of state 1 is number 5.
        FillSpotStates(tower, {{{0, Point(0, 0, 0)},
                                {1, Point(100, 0, 0), 30},
                                {1, Point(0, 100, 0)},
                                {1, Point(-100, 0, 0)},
                                {2, Point(0, 0, 200), 0, 50}},
                               {{3, Point(0, 0, 0)}}});
        // This radius is subtracted from distances between objects: obj and other are 500 apart,
        // and the distance rows expect 350.
        tower.m_pStates[0].m_nBSphereRadius = 150;
        Make("obj", Point(100, 100, 0), "Tower");
        // Lies (300, 400) from obj, a 3-4-5 triangle, so the straight distance is exactly 500.
        Make("other", Point(400, 500, 0), "");
    }

    void TearDown() override
    {
        // Objects go before the generator and spot types are torn down, and before the base
        // fixture finishes.
        DeleteObjects();
        BAS::DestroyAsyncRandomGenerator();
        g_entityTables.m_spotTypes.clear();
        g_entityTables.m_spotTypeMap.clear();
        MethodRowFixture::TearDown();
    }

    // Relies on obj being the first object made in SetUp; other is at index 1.
    GameObject& Obj() { return *m_objects[0]; }
};

constexpr const char* kCount = kCountReport;

struct Step {
    PathState state;
    Point pos;
    int32_t iDuration;
};

// A path that walks a list of steps; it writes a position only on a step
// that answers pfInProgress, as the grid paths do.
class ScriptedPath : public IPath {
public:
    explicit ScriptedPath(std::vector<Step> steps) : m_steps(std::move(steps)) {}
    PathState GetNextPoint(Point& pt, int32_t& iDuration) override
    {
        // Once the steps are used up the path reports that it has finished and leaves both outputs
        // untouched.
        if (m_next >= m_steps.size()) return pfFinished;
        const Step& step = m_steps[m_next++];
        if (step.state == pfInProgress) pt = step.pos;
        iDuration = step.iDuration;
        return step.state;
    }
    Point GetStart() override { return {}; }
    Point GetDestination() override { return {}; }
    bool IsWaypointPath() override { return false; }
    // The destination test expects (900, 800) from this point, so the height of 7 must not appear
    // in the script's answer.
    Point GetFinalPoint() override { return {900, 800, 7}; }
    void GetDestinations(const Point*&, const Point*&) override {}
    PathState GetState() override { return pfInProgress; }
    void GetParams(int32_t&, int32_t&, int32_t&, int32_t&) override {}
    GameObject* GetDestlock() override { return m_pDestlock; }
    void TruncateTo(int32_t) override {}
    bool CheckCollision(const BAS::Box&) override { return false; }
    void Abort() override {}
    bool IsFinished() override { return false; }
    void Recompute() override {}
    Point GetPoint(int32_t) override { return kInvalidPathPoint; }
    int32_t GetNumPoints() override { return 0; }
    void GetWaypoints(PathPoints&, bool&) override {}
    void SetWaypoints(const PathPoints&, bool) override {}
    void Persist(BAS::IPersistStream&) override {}
    uint32_t GetPersistId() override { return 0; }

    GameObject* m_pDestlock = nullptr;

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

// Hands out one scripted path per request and keeps the parameters asked for.
class ScriptedPathfinder : public IPathfinder {
public:
    IPath* FindPath(const Point&, const Point*, const Point*, int32_t, int32_t, int32_t, int32_t) override
    {
        return nullptr;
    }
    IPath* FindPath(const Point& start, const Point&, int32_t iStepLength, int32_t iStepTime, int32_t iRadius,
                    int32_t iClass) override
    {
        // Keeps what the caller asked for, so a test can check how step length, step time, radius
        // and class were derived.
        m_start = start;
        m_params = {iStepLength, iStepTime, iRadius, iClass};
        // An empty step list plays the case in which no path is found. Otherwise the path gets its
        // own copy of the steps, and each request begins at the first.
        return m_steps.empty() ? nullptr : new ScriptedPath(m_steps);
    }
    void InvalidateBox(const BAS::Box&) override {}
    IPathfindRealm* GetRealm() override { return nullptr; }
    void Persist(BAS::IPersistStream&) override {}
    uint32_t GetPersistId() override { return 0; }

    std::vector<Step> m_steps;
    Point m_start;
    std::vector<int32_t> m_params;
};


TEST_F(ObjectMethodsTest, PositionForms)
{
    // Rows share the state of obj. The refused calls leave it at (100, 100, 0), as the GetPos row
    // after them shows. Moving from there to (200, 300) in 1000 ms gives the velocity (100, 200,
    // 0), and placing it without a duration ends the movement.
    CheckAll({
        {"o.GetPos(obj)", "(100, 100, 0)", ""},
        {"o.GetPos(3)", "(0, 0, 0)", "arg 1 - "},
        {"o.GetVisualPos2D(obj)", "(100, 100)", ""},
        {"o.SetPos(obj, point(1600, 10))", "", "pObj->GetRealm()->GetTerrain()->IsInBounds(*pt)"},
        {"o.SetPos(obj, point(200, 300, 0), 1000, 5)", "", kCount},
        {"o.GetPos(obj)", "(100, 100, 0)", ""},
        {"o.SetPos(obj, point(200, 300, 0), 1000)", "", ""},
        {"o.IsNowMovingOrRotating(obj)", "true", ""},
        {"o.TimeToPosInterpolationEnd(obj)", "1000", ""},
        {"o.TimeToPosInterpolationEnd()", "-1", kCount},
        {"o.GetVelocityVector(obj)", "(100, 200, 0)", ""},
        {"o.GetVelocityVector(obj, 1)", "(0, 0)", kCount},
        {"o.SetPos(obj, point(100, 100, 0))", "", ""},
        {"o.IsNowMovingOrRotating(obj)", "false", ""},
    });
    // An object marked this way must refuse to be moved and report it; the position is checked in
    // C++ as well.
    Obj().m_gofFlags |= gofWaitingGC;
    Check({"o.SetPos(obj, point(10, 10, 0))", "", "!(pObj->GetFlags() & gofWaitingGC)"});
    EXPECT_EQ(Obj().m_ptPos, Point(100, 100, 0));
    Obj().m_gofFlags &= ~gofWaitingGC;
}

TEST_F(ObjectMethodsTest, AngleAndOrientationForms)
{
    m_session.m_tGame = 50;
    // Script angles are in degrees and the precise ones in sixtieths of a degree: 370 wraps to 10,
    // which reads as 600. A precise -30 is half a degree and truncates to 0, and -5400 is -90.
    // After the timed turn the visual angle is still -5400 because the clock has not moved.
    CheckAll({
        {"o.SetAngle(obj, 370)", "", ""},
        {"o.GetAngle(obj)", "10", ""},
        {"o.GetAnglePrecise(obj)", "600", ""},
        {"o.SetAngle(obj, 90, 1000, 2)", "", kCount},
        {"o.GetAngle(obj)", "10", ""},
        {"o.SetAnglePrecise(obj, -30)", "", ""},
        {"o.GetAngle(obj)", "0", ""},
        {"o.SetAnglePrecise(obj, -5400)", "", ""},
        {"o.GetAngle(obj)", "-90", ""},
        {"o.GetAnglePrecise('x')", "0", "arg 1 - "},
        {"o.SetAngle(obj, 90, 1000)", "", ""},
        {"o.TimeToAngleInterpolationEnd(obj)", "1000", ""},
        {"o.GetVisualAnglePrecise(obj)", "-5400", ""},
    });
    // The clock was set to 50 above so that this start time differs from a default of zero.
    EXPECT_EQ(Obj().GetEx().m_timeAngle, 50) << "turns start at the game clock";
    // Facing its own position gives no direction, so the angle stays 90. The angle to other is
    // atan2(400, 300), about 53.1, cut to 53. Reading the orientation back loses a little to
    // rounding, which is why 30 comes out as 29 with an axis of 4094. The later Rotate adds 45 to
    // 30.
    CheckAll({
        {"o.SetAngle(obj, 90)", "", ""},
        {"o.GetFaceDir(obj, 100)", "(0, 100, 0)", ""},
        {"o.GetFaceDir(obj)", "(0, 0, 0)", kCount},
        {"o.Face(obj, point(100, 100), 0)", "", ""},
        {"o.GetAngle(obj)", "90", ""},
        {"o.Face(obj, point(300, 100), 0)", "", ""},
        {"o.GetAngle(obj)", "0", ""},
        {"o.Face(obj, point(100, 300))", "", kCount},
        {"o.AngleToPoint(obj, point(300, 100))", "0", ""},
        {"o.AngleToPoint(obj, point(0, 100))", "180", ""},
        {"o.AngleToPoint(obj, point(100, 0))", "-90", ""},
        {"o.AngleToObject(obj, other)", "53", ""},
        {"o.AngleToObject(obj, 1)", "0", "arg 2 - "},
        {"o.SetOrientation(obj, point(0, 0, 1), 30)", "", ""},
        {"o.GetAngle(obj)", "30", ""},
        {"o.GetOrientation(obj)", "(0, 0, 4094),29", ""},
        {"o.GetOrientation()", "(0, 0, 0)", kCount},
        {"o.SetAxis(obj, point(0, 0, 4096))", "", ""},
        {"o.GetAxis(obj)", "(0, 0, 4096)", ""},
        {"o.SetAxis(obj)", "", kCount},
        {"o.Rotate(obj, point(0, 0, 4096), 45)", "", ""},
        {"o.GetAngle(obj)", "75", ""},
        {"o.SetMirrored(obj, true)", "", ""},
        {"o.GetMirrored(obj)", "true", ""},
        {"o.GetMirrored()", "false", kCount},
    });
}

TEST_F(ObjectMethodsTest, DistanceAndVectorForms)
{
    Run("DefineClass('Wide', {'CObject'}, {radius = 400}) game.ReloadStaticClasses()");
    GameObject* pWide = CreateGameObject("Wide");
    pWide->PlaceAt(Point(400, 100, 0));
    // Handing it to the fixture's list lets DeleteObjects remove it with the others.
    m_objects.push_back(pWide);
    PushLuaGameObject(L, pWide);
    lua_setglobal(L, "wide");
    // The distance to a point subtracts no radius, so it is 500 where the object at the same place
    // gives 350. Wide is 300 away with a radius of 400; the result would be negative and is held
    // at 0.
    CheckAll({
        {"o.VectorTo(obj, other)", "(300, 400, 0)", ""},
        {"o.VectorTo2D(obj, other)", "(300, 400)", ""},
        {"o.VectorTo(obj)", "(0, 0)", kCount},
        {"o.GetDist(obj, other)", "350", ""},
        {"o.GetDist(obj, point(400, 500, 0))", "500", ""},
        {"o.GetDist2D(obj, point(400, 500))", "500", ""},
        {"o.GetDist(obj, wide)", "0", ""},
        {"o.GetVisualDist(obj, other)", "350", ""},
        {"o.GetVisualDist2D(obj, other)", "350", ""},
        {"o.GetDist2D(obj, other)", "350", ""},
        {"o.GetDist(obj, 'far')", "0", "'point' expected"},
    });
}

TEST_F(ObjectMethodsTest, PathQueriesWithoutAPath)
{
    // Without a path the destination is the object's own position. When no path can be made, the
    // answer 4 is the same as for a failed walk, and a report is written.
    CheckAll({
        {"o.destination(obj)", "(100, 100, 0)", ""},
        {"o.GetDestlock(obj)", "nil", ""},
        {"o.GetDestlock()", "", kCount},
        {"o.GotoFastForward(obj, point(500, 500))", "4", kCount},
        {"o.GotoFastForward(obj, point(500, 500), 1000)", "4", "pPath != 0"},
    });
}

TEST_F(ObjectMethodsTest, AttachmentForms)
{
    // Spot 1 lies at (100, 0, 0) from obj, so the attached object shows up at (200, 100, 0).
    // Attaching obj to its own child or to itself is refused without a report, and obj keeps no
    // parent.
    CheckAll({
        {"o.Attach(obj, other, 1)", "", ""},
        {"o.GetNumAttaches(obj)", "1", ""},
        {"o.GetAttach(obj, 0) == other", "true", ""},
        {"o.GetAttach(obj, 1)", "nil", ""},
        {"o.GetAttachSpot(other)", "1", ""},
        {"o.GetParent(other) == obj", "true", ""},
        {"o.GetPos(other)", "(200, 100, 0)", ""},
        {"o.Attach(other, obj, 0)", "", ""},
        {"o.Attach(obj, obj, 0)", "", ""},
        {"o.GetParent(obj)", "nil", ""},
        {"o.Attach(obj, other)", "", kCount},
        {"o.GetNumAttaches(5)", "0", "arg 1 - "},
        {"o.GetAttachSpot()", "-1", kCount},
        {"o.Detach(other)", "", ""},
        {"o.GetParent(other)", "nil", ""},
        {"o.GetAttachSpot(other)", "-1", ""},
    });
}

TEST_F(ObjectMethodsTest, SpotQueryForms)
{
    // Type numbers are looked up at run time and pasted into the script text, so the rows do not
    // depend on the order of registration.
    const std::string door = std::to_string(SpotTypeId(1)), flag = std::to_string(SpotTypeId(2)),
                      carry = std::to_string(SpotTypeId(3)), origin = std::to_string(SpotTypeId(0));
    // A range is inclusive, doors being 1 to 3, while the end index is one past the last, 4. A
    // type missing from the state gives -1,-2, an empty range that a loop from first to last does
    // not enter. GetRandomSpot then falls back to spot 0. In world coordinates the doors stand at
    // (200, 100), (100, 200) and (0, 100), which decides the nearest one.
    const std::vector<CallRow> rows = {
        {"o.GetSpotRange(obj, " + door + ")", "1,3"},
        {"o.GetSpotBeginIndex(obj, " + door + ")", "1"},
        {"o.GetSpotEndIndex(obj, " + door + ")", "4"},
        {"o.GetSpotRange(obj, " + carry + ")", "-1,-2"},
        {"o.GetSpotRange(obj, 1, " + carry + ")", "5,5"},
        {"o.GetSpotRange(obj, 'x')", "-1,-1", "'number' expected"},
        {"o.GetSpotRange(obj, 0, " + door + ", 1)", "-1,-1", "Invalid number of arguments - 3 expected, got 4"},
        {"o.HasSpot(other, " + origin + ")", "true"},
        {"o.HasSpot(other, " + door + ")", "false"},
        {"o.HasSpot(obj, 0, " + flag + ")", "true"},
        {"o.GetRandomSpot(obj, " + carry + ")", "0"},
        {"o.GetRandomSpotPos(obj, " + flag + ")", "(100, 100, 200)"},
        {"o.GetRandomSpotPos(obj, 1, " + door + ")", ""},
        {"o.GetRandomSpotPos(obj)", "-1", kCount},
        {"o.GetNearestSpot(obj, " + door + ", point(0, 100))", "3"},
        {"o.GetNearestSpot(obj, 0, " + door + ", point(100, 200))", "2"},
        {"o.GetNearestSpot(obj, point(0, 0))", "-1", kCount},
        {"o.GetAllSpotsBeginIndex(obj, 1)", "5"},
        {"o.GetAllSpotsEndIndex(obj, 1)", "6"},
        {"o.GetAllSpotsEndIndex(obj)", "-1", kCount},
        {"o.GetSpotPos(obj, 1)", "(200, 100, 0)"},
        {"o.GetSpotPos(obj)", "", kCount},
        {"o.GetSpotVisualPos(obj, 1)", "(100, 100, 0)"},
        {"o.GetSpotVisualPos(obj)", "(0, 0, 0)", kCount},
        {"o.GetSpotRotation(obj, 1)", "30,(0, 0, 4096)"},
        {"o.GetSpotRotation(obj, -1)", "0,(0, 0, 4096)"},
        {"o.GetSpotRotation(obj)", "0", kCount},
        {"o.GetSpotName(obj, 4)", "Flag"},
        {"o.GetSpotName(obj, 40)", ""},
        {"o.GetSpotName(other, 0)", ""},
    };
    CheckAll(rows);
}

TEST_F(ObjectMethodsTest, PuttingObjectsOnSpots)
{
    const std::string flag = std::to_string(SpotTypeId(2)), carry = std::to_string(SpotTypeId(3));
    m_session.m_tGame = 20;
    Check({"o.SetLocationToObjSpot(other, obj, 1)", "", ""});
    // The place of obj plus the offset of the door; the spot's angle of 30 degrees is 1800 in the
    // units of GetAngle.
    EXPECT_EQ(m_objects[1]->m_ptPos, Point(200, 100, 0));
    EXPECT_EQ(m_objects[1]->GetAngle(), 1800);
    // The temporary string lives until the end of this statement, so the character pointer is
    // valid for the whole of Check. The flag type has a single spot, which makes the random choice
    // predictable.
    Check({(std::string("o.SetLocationToRandomObjSpot(other, obj, ") + flag + ", 500)").c_str(), "", ""});
    EXPECT_EQ(m_objects[1]->m_ptPos, Point(100, 100, 200));
    // The position already holds the target while the movement takes 500 ms.
    EXPECT_EQ(m_objects[1]->GetEx().m_timePosDelta, 500);
    Check({(std::string("o.SetLocationToRandomObjStateSpot(other, obj, 1, ") + carry + ")").c_str(), "", ""});
    EXPECT_EQ(m_objects[1]->m_ptPos, Point(100, 100, 0)) << "no spot of the type: the source's own place";
    Check({"o.SetLocationToObjSpot(other, obj)", "", kCount});
    // From here the door lies at x = 1650, beyond the edge of the map, so other has to stay where
    // it was.
    Obj().PlaceAt(Point(1550, 100, 0));
    Check({"o.SetLocationToObjSpot(other, obj, 1)", "", "result"});
    EXPECT_EQ(m_objects[1]->m_ptPos, Point(100, 100, 0));
}

TEST_F(ObjectMethodsTest, EntityQueriesByName)
{
    const std::string door = std::to_string(SpotTypeId(1)), carry = std::to_string(SpotTypeId(3)),
                      origin = std::to_string(SpotTypeId(0));
    // These functions take an entity's name and need no placed object, so positions are plain
    // offsets. Unlike GetRandomSpot on an object, a type missing from the state gives -1 and not
    // spot 0. An unknown entity is reported, whereas an index out of range just gives a default,
    // such as a scale of 100.
    const std::vector<CallRow> rows = {
        {"game.HasSpotEnt('Tower', 0, " + door + ")", "true", ""},
        {"game.HasSpotEnt('Tower', 0, " + carry + ")", "false", ""},
        {"game.HasSpotEnt('Tower', 1, " + origin + ")", "true", ""},
        {"game.HasSpotEnt('', 0, " + origin + ")", "false", ""},
        {"game.GetRandomSpotEnt('Tower', 1, " + carry + ")", "5", ""},
        {"game.GetRandomSpotEnt('Tower', 0, " + carry + ")", "-1", ""},
        {"game.GetRandomSpotEnt('Nobody', 0, " + door + ")", "-1", "entity"},
        {"game.GetSpotNameEnt('Tower', 1)", "Door", ""},
        {"game.GetSpotNameEnt('Nobody', 1)", "", "entity"},
        {"game.GetSpotPosEnt('Tower', 2)", "(0, 100, 0)", ""},
        {"game.GetSpotPosEnt('Tower', 99)", "(0, 0, 0)", ""},
        {"game.GetSpotAngleEnt('Tower', 1)", "30", ""},
        {"game.GetSpotAngleEnt('', 1)", "0", "entity"},
        {"game.GetSpotScaleEnt('Tower', 4)", "50", ""},
        {"game.GetSpotScaleEnt('Tower', 99)", "100", ""},
        {"game.GetSpotScaleEnt('Tower', 'x')", "0", "'number' expected"},
        {"game.GetAllSpotsBeginIndexEnt('Tower', 1)", "5", ""},
        {"game.GetAllSpotsEndIndexEnt('Tower', 0)", "5", ""},
        {"game.GetAllSpotsEndIndexEnt('Nobody', 0)", "-1", "entity"},
        {"game.GetSpotsTypeByEnt('Tower', 4)", std::to_string(SpotTypeId(2)), ""},
        {"game.GetSpotsTypeByEnt('Tower', 99)", "-1", ""},
    };
    CheckAll(rows);
}

// Adds a running mission and a walker to the scene. The walker shares the Tower entity with obj,
// so changing its state 0 affects both.
class FastForwardTest : public ObjectMethodsTest {
protected:
    void SetUp() override
    {
        ObjectMethodsTest::SetUp();
        // Called from SetUp and not from a constructor, so the override in a derived fixture is
        // the one that runs.
        Realm* pRealm = MakeRealm();
        WithoutScripts([&] { m_session.StartMission(pRealm); });
        Run("DefineClass('Walker', {'CObject'}, {walk_state = 0, pfclass = 2, radius = 30}) game.ReloadStaticClasses()");
        GameObject* p = CreateGameObject("Walker");
        p->BindEntity(BAS::StringKey("Tower"), false);
        p->PlaceAt(Point(100, 100, 0));
        // Must remain the last object added, because Walker() returns the end of the list.
        m_objects.push_back(p);
        PushLuaGameObject(L, p);
        lua_setglobal(L, "walker");
        EntityState& walk = g_entityTables.m_entities[BAS::StringKey("Tower")]->m_pStates[0];
        // A step covers 80 units in 1000 ms, and at half speed it takes 2000. Those are the step
        // length and time the finder is expected to receive.
        walk.m_nStepLength = 80;
        walk.m_tAnimDuration = 1000;
        walk.m_nAnimSpeedModifier = 50;
    }

    void TearDown() override
    {
        // The mission ends before the base fixture deletes the objects.
        WithoutScripts([&] { m_session.EndMission(); });
        ObjectMethodsTest::TearDown();
    }

    // A realm whose main finder hands out scripted paths.
    virtual Realm* MakeRealm()
    {
        m_pFinder = new ScriptedPathfinder;
        Realm* pRealm = new Realm;
        // The realm owns the finder; m_pFinder is a plain pointer for the tests to script it and
        // read back the parameters.
        pRealm->m_pDestlockPF.reset(m_pFinder);
        return pRealm;
    }

    GameObject& Walker() { return *m_objects.back(); }

    // Null in the grid fixture, whose realm uses a real finder.
    ScriptedPathfinder* m_pFinder = nullptr;
};

// One walk: what the path answers, the time allowed in ms, the state returned to the script, and
// where the walker must then stand.
struct WalkCase {
    std::vector<Step> steps;
    int32_t iTime;
    const char* szAnswer;
    Point placed;
};

TEST_F(FastForwardTest, WalksForTheTimeAndStopsWhereTheLastStepWrote)
{
    const Point home(100, 100, 0);
    // The answers are 1 in progress, 2 finished, 3 destination locked and 4 failed. A step is
    // taken whole once begun: with 100 ms allowed and a first step of 500 the walker stands at its
    // end, (180, 100), and the second is not started. Zero or negative time takes no step at all.
    // A step that does not answer pfInProgress writes no position, so the walker keeps the last
    // one written.
    const WalkCase cases[] = {
        {{{pfInProgress, {180, 100}, 500}, {pfInProgress, {260, 100}, 500}}, 100, "1", {180, 100}},
        {{{pfInProgress, {180, 100}, 500}, {pfInProgress, {260, 100}, 500}, {pfFinished, {}, 0}}, 5000, "2", {260, 100}},
        {{{pfInProgress, {180, 100}, 500}, {pfDestLocked, {}, 0}}, 5000, "3", {180, 100}},
        {{{pfInProgress, {180, 100}, 500}}, 0, "1", home},
        {{{pfInProgress, {180, 100}, 500}}, -5, "1", home},
        {{{pfFailed, {}, 0}}, 1000, "4", home},
        {{{pfFinished, {}, 0}}, 1000, "2", home},
    };
    for (const WalkCase& c : cases) {
        // Each case starts from the same place, since a walk leaves the walker where it stopped.
        Walker().PlaceAt(home);
        m_pFinder->m_steps = c.steps;
        Check({(std::string("o.GotoFastForward(walker, point(900, 800), ") + std::to_string(c.iTime) + ")").c_str(),
               c.szAnswer, ""});
        EXPECT_EQ(Walker().m_ptPos, c.placed) << c.iTime << " ms, answer " << c.szAnswer;
        EXPECT_EQ(Walker().GetPath(), nullptr) << "the path is not kept";
    }
    EXPECT_EQ(m_pFinder->m_start, home);
    // Step length 80, step time 1000 * 100 / 50 = 2000, then the radius and pfclass of the Walker
    // class.
    EXPECT_EQ(m_pFinder->m_params, (std::vector<int32_t>{80, 2000, 30, 2}));
    // A speed of 0 cannot be divided by; the step time handed to the finder has to be 0 instead.
    g_entityTables.m_entities[BAS::StringKey("Tower")]->m_pStates[0].m_nAnimSpeedModifier = 0;
    m_pFinder->m_steps = cases[0].steps;
    Check({"o.GotoFastForward(walker, point(900, 800), 100)", "1", ""});
    EXPECT_EQ(m_pFinder->m_params[1], 0) << "a state speed of 0: steps take no time";
    // With no steps the finder returns null, so the call reports the missing path and the walker
    // does not move.
    m_pFinder->m_steps.clear();
    Walker().PlaceAt(home);
    Check({"o.GotoFastForward(walker, point(900, 800), 100)", "4", "pPath != 0"});
    EXPECT_EQ(Walker().m_ptPos, home);
}

TEST_F(FastForwardTest, DestinationAndLockFollowThePath)
{
    // Needs no steps because the two queries only ask for the final point and the lock, without
    // walking the path.
    auto* pPath = new ScriptedPath({});
    pPath->m_pDestlock = m_objects[1];
    Walker().SetPath(pPath);
    CheckAll({
        {"o.destination(walker)", "(900, 800)", ""},
        {"o.GetDestlock(walker) == other", "true", ""},
    });
}

// The walk on the realm's own grid finder, round a wall from (750, 0) to
// (800, 1200) between the walker and his goal.
class FastForwardOnGridTest : public FastForwardTest {
protected:
    Realm* MakeRealm() override
    {
        Realm* pRealm = new Realm;
        pRealm->m_pTerrain = std::make_unique<Terrain>(MakeTerrain(9, 9));
        Terrain& terrain = *pRealm->m_pTerrain;
        // Cells are 50 units wide: column 15 begins at x = 750, and 24 rows reach up to y = 1200.
        for (int32_t j = 0; j < 24; ++j) terrain.SetPassBits(15, j, kPassBlocked);
        pRealm->m_pPFSettings = std::make_unique<PathfindSettings>();
        PathfindSettings& settings = *pRealm->m_pPFSettings;
        settings.m_iHor = 10;
        // A diagonal step costs 14 against 10 for a straight one, close to the square root of 2.
        settings.m_iDiag = 14;
        settings.m_iPqInitSize = 32;
        // All classes get the same settings, which covers the walker's class 2, and kPassBlocked
        // makes the wall count for each.
        for (PathfindClass& c : settings.m_aClasses) c = {5000, 1, 1, 2, false, false, kPassBlocked};
        settings.m_pTerrain = &terrain;
        // Terrain and settings are filled in before the finder is created from the realm.
        pRealm->m_pDestlockPF.reset(AStarPathfinder::Create(pRealm));
        // The session and the settings only point at the terrain; the realm owns it.
        m_session.m_pTerrain = &terrain;
        return pRealm;
    }
};

TEST_F(FastForwardOnGridTest, WalksRoundAWall)
{
    EntityState& walk = g_entityTables.m_entities[BAS::StringKey("Tower")]->m_pStates[0];
    walk.m_nAnimSpeedModifier = 100;
    const Point home(400, 400, 0);
    // 12.5 ms a unit: the straight way of 800 units would be over.
    Walker().PlaceAt(home);
    // The 800 units of the straight way take exactly 10000 ms. Round the wall's end it is about
    // 1790 units, over 22 seconds, so the walker is still on the way.
    Check({"o.GotoFastForward(walker, point(1200, 400), 10000)", "1", ""});
    EXPECT_LT(Walker().m_ptPos.x, 1200);
    EXPECT_GT(Walker().m_ptPos.y, 700) << "on the way round the wall's end";
    Walker().PlaceAt(home);
    // Enough time for 8000 units, so the walk has to end at the goal; its height is not compared.
    Check({"o.GotoFastForward(walker, point(1200, 400), 100000)", "2", ""});
    EXPECT_TRUE(Walker().m_ptPos.EqualXY(Point(1200, 400)));
}

} // namespace
