// The state, timing, entity, step and size methods and the five functions
// of "game" that go with them, run from script over a small flat realm:
// each row's forms, its result, its fallback after a bad call and the
// report it writes; the nearest object of a list and the cylinder test.
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/World/MethodRowFixture.h"

namespace {

using namespace TOK;
using BAS::Point;

// Runs short script expressions and compares the text of each result, and the logged report, with
// what the row expects. SetUp builds two entities and four script classes, then places man, which
// has an entity and a radius, and bare, which has neither. A row gives the expression, the result
// and a piece of the report, with an empty piece for a call that must report nothing. Rows run in
// order on the same objects, so a setter changes what later rows read.
constexpr const char* kCount = kCountReport;

class StateMethodsTest : public MethodRowFixture {
protected:
    void SetUp() override
    {
        MethodRowFixture::SetUp();
        Entity& man = AddWalkingEntity("Man");
        man.m_pDefaultState = std::make_unique<EntityState>();
        // The three radii differ, so a result shows which one was read: GetMaxRadius gives this
        // 70, while GetRadius follows the class's 100 and not the sphere's 50.
        man.m_nMaxRadius = 70;
        EntityState& idle = man.m_pStates[0];
        idle.m_name = "idle";
        idle.m_tAnimDuration = 1000;
        idle.m_tActionMoment = 400;
        idle.m_nStepLength = 50;
        // Stored along +y, the direction of angle 90. An object at angle 0 gets it turned to +x,
        // hence (120, 0, 0) in StepForms.
        idle.m_ptStepVector = Point(0, 120, 0);
        idle.m_ptBSphereCentre = Point(0, 0, 30);
        idle.m_nBSphereRadius = 50;
        idle.m_ptBoxMin = Point(-40, -40, 0);
        idle.m_ptBoxMax = Point(40, 40);
        EntityState& walk = man.m_pStates[1];
        walk.m_name = "walk";
        walk.m_tAnimDuration = 600;
        // A percentage: at 200 the 600 ms take 600 * 100 / 200 = 300.
        walk.m_nAnimSpeedModifier = 200;
        walk.m_nStepLength = 80;
        walk.m_ptStepVector = Point(0, 60, 0);
        AddEntity("Fur", false).m_nMaxRadius = 90;
        // Wolf descends from Shapeshifter and ManClass does not; EntityForms depends on that
        // difference. The classes must exist before Make asks for ManClass below.
        Run(R"(
DefineClass("Shapeshifter", { "CObject" }, {})
DefineClass("ManClass", { "CObject" }, { entity = "Man", radius = 100 })
DefineClass("Wolf", { "Shapeshifter" }, { entity = "Man" })
DefineClass("Beast", { "CObject" }, { entity = "Fur" })
game.ReloadStaticClasses())");
        m_pMan = &Make("man", Point(100, 100, 0), "", "ManClass");
        m_pBare = &Make("bare", Point(400, 500, 0), "");
    }

    GameObject* m_pMan = nullptr;
    GameObject* m_pBare = nullptr;
};

TEST_F(StateMethodsTest, StateForms)
{
    // The refused SetState with four arguments must leave state 1 in place, as the GetState after
    // it shows. An index of -1 is no state for HasState, yet GetStateName answers it with a name.
    // Fallbacks differ by method: -1 for GetState, 0 for HasState, nothing for GetStateName.
    CheckAll({
        {"o.GetState(man)", "0", ""},
        {"o.SetState(man, 1)", "", ""},
        {"o.GetState(man)", "1", ""},
        {"o.SetState(man, 0, 1, 2)", "", "Invalid number of arguments - 2 expected, got 4"},
        {"o.GetState(man)", "1", ""},
        {"o.GetState('x')", "-1", "arg 1 - "},
        {"o.HasState(man, 1)", "true", ""},
        {"o.HasState(man, 2)", "false", ""},
        {"o.HasState(man, 3)", "false", ""},
        {"o.HasState(man, -1)", "false", ""},
        {"o.HasState(bare, 0)", "false", ""},
        {"o.HasState(man)", "0", kCount},
        {"o.GetNumStates(man)", "2", ""},
        {"o.GetNumStates(bare)", "0", ""},
        {"o.GetNumStates()", "0", kCount},
        {"table.concat(o.EnumValidStates(man), ' ')", "0 1", ""},
        {"#o.EnumValidStates(bare)", "0", ""},
        {"o.EnumValidStates(man, 1)", "", kCount},
        {"o.GetStateName(man, 1)", "walk", ""},
        {"o.GetStateName(man, -1)", "default", ""},
        {"o.GetStateName(man, 2)", "nil", ""},
        {"o.GetStateName(bare, 0)", "nil", ""},
        {"o.GetStateName(man)", "", kCount},
    });
}

TEST_F(StateMethodsTest, StaticFrameAndStateClearEachOthersPause)
{
    Check({"o.SetStaticFrame(man, 0, 0)", "", ""});
    EXPECT_TRUE(m_pMan->m_gofFlags & gofPauseAnim);
    // SetState has to lower the pause bit that SetStaticFrame raised, or the object would enter
    // its new state still paused.
    Check({"o.SetState(man, 0)", "", ""});
    EXPECT_FALSE(m_pMan->m_gofFlags & gofPauseAnim);
    Check({"o.SetStaticFrame(man, 0)", "", kCount});
}

TEST_F(StateMethodsTest, TimingForms)
{
    m_session.m_tGame = 5000;
    CheckAll({
        {"o.SetState(man, 0)", "", ""},
        {"o.AnimDuration(man)", "1000", ""},
        {"o.AnimDuration(man, 1)", "300", ""},
        {"o.AnimDuration(bare)", "0", ""},
        {"o.AnimDuration(man, 1, 2)", "-1", "Invalid number of arguments - 1 expected, got 3"},
        {"o.TimeOfActionMoment(man)", "400", ""},
        {"o.TimeOfActionMoment(man, 1)", "0", ""},
        {"o.TimeOfActionMoment('x')", "-1", "arg 1 - "},
    });
    // 100 ms after the start, 400 - 100 = 300 remain to the action moment. The time from the start
    // counts one more, 101, and the time to the end is 1000 - 101 = 899, so these two add up to
    // the duration.
    m_session.m_tGame = 5100;
    // For the static frame begun at 0, 5100 ms have passed; in a 1000 ms animation that is 100
    // into a loop, which gives 300 and 101 again.
    CheckAll({
        {"o.TimeToActionMoment(man)", "300", ""},
        {"o.TimeToAnimEnd(man)", "899", ""},
        {"o.TimeFromAnimStart(man)", "101", ""},
        {"o.TimeToActionMoment()", "-1", kCount},
        {"o.TimeToAnimEnd(man, 1)", "-1", kCount},
        {"o.TimeFromAnimStart(2)", "-1", "arg 1 - "},
        // As if begun 250 ms ago; an offset of 0 is no offset.
        {"o.SetState(man, 0, 250)", "", ""},
        {"o.TimeToActionMoment(man)", "150", ""},
        {"o.TimeFromAnimStart(man)", "251", ""},
        {"o.SetState(man, 0, 0)", "", ""},
        {"o.TimeToActionMoment(man)", "400", ""},
        // A static frame counts from the time given, here the clock's 0.
        {"o.SetStaticFrame(man, 0, 0)", "", ""},
        {"o.TimeToActionMoment(man)", "300", ""},
        {"o.TimeFromAnimStart(man)", "101", ""},
    });
}

TEST_F(StateMethodsTest, SpeedBlendAndBirthForms)
{
    // Rows without a third member expect no report. The modifier is held between 1 and 255, while
    // a blend time keeps even a negative value. At modifier 50 the 1000 ms last 1000 * 100 / 50 =
    // 2000.
    const std::vector<MethodCallRow> rows = {
        {"o.GetAnimSpeedModifier(bare)", "100"},
        {"o.SetAnimSpeedModifier(man, 0)", ""},
        {"o.GetAnimSpeedModifier(man)", "1"},
        {"o.SetAnimSpeedModifier(man, 1000)", ""},
        {"o.GetAnimSpeedModifier(man)", "255"},
        {"o.SetAnimSpeedModifier(man, 50)", ""},
        {"o.AnimDuration(man)", "2000"},
        {"o.SetAnimSpeedModifier(man)", "", kCount},
        {"o.GetAnimSpeedModifier()", "0", kCount},
        {"o.SetBlendTime(man, 250)", ""},
        {"o.GetBlendTime(man)", "250"},
        {"o.SetBlendTime(man, -3)", ""},
        {"o.GetBlendTime(man)", "-3"},
        {"o.GetBlendTime(bare, 1)", "0", kCount},
        {"o.GetBornTime(man)", std::to_string(m_pMan->GetBornTime())},
        {"o.GetBornTime()", "0", kCount},
    };
    CheckAll(rows);
}

TEST_F(StateMethodsTest, EntityForms)
{
    Make("wolf", Point(300, 300, 0), "", "Wolf");
    // ChangeEntity takes a class name and adopts that class's entity, so Beast leads to Fur and
    // 90. On man it changes nothing and reports nothing; the refusal shows only in the radius that
    // stays 70.
    CheckAll({
        {"o.HasEntity(man)", "true", ""},
        {"o.HasEntity(bare)", "false", ""},
        {"o.HasEntity()", "false", kCount},
        {"o.GetMaxRadius(wolf)", "70", ""},
        {"o.ChangeEntity(wolf, 'Beast')", "", ""},
        {"o.GetMaxRadius(wolf)", "90", ""},
        {"o.ChangeEntity(man, 'Beast')", "", ""},
        {"o.GetMaxRadius(man)", "70", ""},
        {"o.ChangeEntity(wolf, 5)", "", "arg 2 - "},
        {"o.ChangeEntity(wolf)", "", kCount},
        {"o.GetMaxRadius(bare)", "0", ""},
        {"o.GetMaxRadius()", "0", kCount},
    });
}

TEST_F(StateMethodsTest, StepForms)
{
    // The state is optional and defaults to the current one. GetStepVectorWithAngle takes the
    // angle last: with two arguments 90 is the angle, with three the 1 is the state.
    CheckAll({
        {"o.GetStepLength(man)", "50", ""},
        {"o.GetStepLength(man, 1)", "80", ""},
        {"o.GetStepLength(bare)", "0", ""},
        {"o.GetStepLength(man, 1, 2)", "0", kCount},
        {"o.GetStepVector(man)", "(120, 0, 0)", ""},
        {"o.GetStepVector(man, 1)", "(60, 0, 0)", ""},
        {"o.GetStepVector('x')", "0", "arg 1 - "},
        {"o.GetStepVectorWithAngle(man, 90)", "(0, 120, 0)", ""},
        {"o.GetStepVectorWithAngle(man, 1, 180)", "(-60, 0, 0)", ""},
        {"o.GetStepVectorWithAngle(man)", "0", kCount},
        {"o.SetAngle(man, 90)", "", ""},
        {"o.GetStepVector(man)", "(0, 120, 0)", ""},
    });
}

TEST_F(StateMethodsTest, SizeForms)
{
    // At scale 50 the step is 50 * 50 / 100 = 25 and the class radius gives 100 * 50 / 100 = 50.
    // The box is expected unscaled, 100 - 40 = 60 to 100 + 40 = 140.
    CheckAll({
        {"o.SetScale(man, 50)", "", ""},
        {"o.GetScale(man)", "50", ""},
        {"o.GetWorldScale(man)", "50", ""},
        {"o.GetStepLength(man)", "25", ""},
        {"o.GetRadius(man)", "50", ""},
        {"o.GetHeight(man)", "40", ""},
        {"o.GetBSphere(man)", "(100, 100, 0),50", ""},
        {"o.GetBBox(man)", "(60, 60)-(140, 140)", ""},
        {"o.GetRadius(bare)", "0", ""},
        {"o.GetHeight(bare)", "0", ""},
        {"o.GetBBox(bare)", "(400, 500, 0)-(400, 500, 0)", ""},
        {"o.SetScale(man)", "", kCount},
        {"o.GetScale()", "0", kCount},
        {"o.GetWorldScale()", "-1", kCount},
        {"o.GetRadius({})", "-1", "arg 1 - "},
        {"o.GetHeight()", "-1", kCount},
        {"o.GetBSphere()", "", kCount},
        {"o.GetBBox()", "", kCount},
    });
}

TEST_F(StateMethodsTest, EntityStepsByName)
{
    // The scale belongs to the object, while these functions look up the entity by name:
    // StepLength stays 80, not 160, and StepVector comes back unturned.
    m_pMan->SetScale(200);
    CheckAll({
        {"game.HasState('Man', 1)", "true", ""},
        {"game.HasState('Man', 2)", "false", ""},
        {"game.HasState('Man', -1)", "false", ""},
        {"game.HasState('', 0)", "false", ""},
        {"game.HasState('Nobody', 0)", "false", ""},
        {"game.HasState('Man')", "false", kCount},
        {"game.StepLength('Man', 1)", "80", ""},
        {"game.StepLength('Nobody', 0)", "0", ""},
        {"game.StepLength('Man', 'x')", "0", "arg 2 - "},
        {"game.StepVector('Man', 0)", "(0, 120, 0)", ""},
        {"game.StepVector('Man', 2)", "(0, 0, 0)", ""},
        {"game.StepVector('Man')", "0", kCount},
    });
}

TEST_F(StateMethodsTest, NearestObjectOfAList)
{
    Make("b", Point(300, 100, 500), "");
    Make("c", Point(99, 100, 0), "");
    // Man and b are both 100 from (200, 100) when z is left out, so list order decides. An entry
    // that is no object is passed over, but a plain table in place of an objlist is refused.
    CheckAll({
        {"game.FindNearestObject(game.objlist:new{}, point(0, 0))", "false", ""},
        {"game.FindNearestObject(game.objlist:new{man, b}, point(200, 100)) == man", "true", ""},
        {"game.FindNearestObject(game.objlist:new{b, man}, point(200, 100)) == b", "true", ""},
        // Seen from above the two are as near; in 3-D b is nearer.
        {"game.FindNearestObject(game.objlist:new{bare, b}, point(350, 300, 500)) == b", "true", ""},
        {"game.FindNearestObject(game.objlist:new{bare, b}, point(350, 300)) == bare", "true", ""},
        {"game.FindNearestObject(game.objlist:new{5, b}, point(0, 0)) == b", "true", ""},
        // 100001 and 100000 away: the roots of the cut squares agree, so
        // the first of the two wins.
        {"game.FindNearestObject(game.objlist:new{c, man}, point(100100, 100)) == c", "true", ""},
        {"game.FindNearestObject({man}, point(0, 0))", "", "objlist"},
        {"game.FindNearestObject(game.objlist:new{man})", "", kCount},
    });
}

TEST_F(StateMethodsTest, CylinderOfAnUprightObject)
{
    // Radius and top are exclusive, the base is inclusive: 99 away is inside and 100 is not, 1999
    // up is inside and 2000 is not. A point without z also works; (150, 150) is about 71 from the
    // axis.
    CheckAll({
        {"game.IsObjInsideCylinder(man, point(199, 100, 0))", "true", ""},
        {"game.IsObjInsideCylinder(man, point(200, 100, 0))", "false", ""},
        {"game.IsObjInsideCylinder(man, point(100, 100, 1999))", "true", ""},
        {"game.IsObjInsideCylinder(man, point(100, 100, 2000))", "false", ""},
        {"game.IsObjInsideCylinder(man, point(100, 100, -1))", "false", ""},
        {"game.IsObjInsideCylinder(man, point(150, 150))", "true", ""},
        {"game.IsObjInsideCylinder(man)", "", kCount},
        {"game.IsObjInsideCylinder(man, 3)", "", "arg 2 - "},
    });
}

TEST_F(StateMethodsTest, CylinderFollowsTheAxis)
{
    // A quarter turn about x lays the cylinder along -y.
    m_pMan->SetAxis(Point(4096, 0, 0), 0, 0);
    // The angle is in minutes here, 90 * 60 = 5400, whereas the script rows pass degrees.
    m_pMan->SetAngle(90 * 60, 0, 0);
    // From the object's y of 100, -900 lies 1000 along the axis and 1100 lies 1000 behind the
    // base. The last point is 1000 off the axis, well past the radius of 100.
    CheckAll({
        {"game.IsObjInsideCylinder(man, point(100, -900, 0))", "true", ""},
        {"game.IsObjInsideCylinder(man, point(100, 1100, 0))", "false", ""},
        {"game.IsObjInsideCylinder(man, point(100, 100, 1000))", "false", ""},
    });
}

TEST_F(StateMethodsTest, CylinderWithoutRadiusOrAxisHoldsNothing)
{
    Check({"game.IsObjInsideCylinder(bare, point(400, 500, 10))", "false", ""});
    // An upright axis has its whole length in z, so this leaves a zero vector with no direction to
    // measure along.
    m_pMan->m_Orientation.m_axisZ = 0;
    Check({"game.IsObjInsideCylinder(man, point(100, 100, 10))", "false", ""});
}

} // namespace
