// The flocking helpers in the table "game", the order of script objects
// on game objects of the bundled base classes.
#include <gtest/gtest.h>

#include <memory>

#include "Src/appBoids.h"
#include "tests/TOK/ConsoleCapture.h"
#include "tests/TOK/ObjectFixture.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaPointLib.h"

namespace {

class BoidsTest : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        OpenPointLib(L);
        OpenBoidFunctions(L);
    }

    std::string Eval(const std::string& strExpression)
    {
        Run("__r = {" + strExpression + "}");
        Run("for i = 1, #__r do __r[i] = tostring(__r[i]) end __r = table.concat(__r, ', ')");
        return Global("__r");
    }
};

class BoidObjectsTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        OpenBoidFunctions(L);
    }

    // A new object of the class whose script object becomes the global.
    std::unique_ptr<TOK::GameObject> MakeObject(const char* szGlobal)
    {
        std::unique_ptr<TOK::GameObject> pObject(TOK::CreateGameObject("CObject"));
        auto& peer = dynamic_cast<TOK::CLuaClassInstance&>(*pObject->m_pClassInstance);
        TOK::PushLuaObjRef(L, peer.GetHandle());
        lua_setglobal(L, szGlobal);
        return pObject;
    }

    std::string Eval(const std::string& strExpression)
    {
        Run("__r = tostring((" + strExpression + "))");
        return Global("__r");
    }
};

} // namespace

TEST_F(BoidObjectsTest, CompTablesOrdersByEngineObject)
{
    std::unique_ptr<TOK::GameObject> pA = MakeObject("a"), pB = MakeObject("b");
    EXPECT_EQ(Eval("game.CompTables(a, a)"), "0");
    const std::string strExpected = pA.get() < pB.get() ? "-1" : "1";
    EXPECT_EQ(Eval("game.CompTables(a, b)"), strExpected);
    EXPECT_EQ(Eval("game.CompTables(b, a)"), strExpected == "1" ? "-1" : "1");
    // A second script reference to one object is the same object.
    Run("a2 = a");
    EXPECT_EQ(Eval("game.CompTables(a2, a)"), "0");
    EXPECT_EQ(Eval("game.CompTables(a, {})"), "nil");
    EXPECT_EQ(Eval("game.CompTables(a)"), "nil");
}

TEST_F(BoidsTest, AverageOfTheOtherMembers)
{
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(10, 10), point(4, 4), 3)"), "(3, 3)");
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(10, 10, 10), point(4, 4, 1), 3)"), "(3, 3, 4)");
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(10, 10, 10), point(4, 4), 3)"), "(3, 3)");
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(10, 10, 10), point(4, 4, 4), 1)"), "(0, 0)");
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(10, 10, 10), point(4, 3, 4), 0)"), "(-6, -7, -6)");
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(-7, 7), point(0, 0), 3)"), "(-3, 3)");
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(-2147483647 - 1, 0), point(0, 0), 0)"), "(-2147483648, 0)");
    EXPECT_EQ(Eval("game.CalculateOtherBoidsAverage(point(1, 1), point(0, 0))"), "");
}

TEST_F(BoidsTest, VelocitySteersTowardsTheTargetWithinTheLimit)
{
    struct Case {
        const char* szVelocity;
        const char* szArguments;
        const char* szResult;
    } cases[] = {
        {"point(0, 0)", "point(100, 0), point(0, 0), 1, 10", "(10, 0)"},
        {"point(0, 0)", "point(100, 0), point(0, 0), 1, 1000", "(100, 0)"},
        {"point(5, 5)", "point(100, 0), point(0, 0), 0, 10", "(5, 5)"},
        {"point(1, 2, 3)", "point(30, 40, 120), point(0, 0, 0), 10, 100", "(4, 6, 15)"},
        // A step of length 13 over a limit of 5: each component times 5 / 13.
        {"point(0, 0, 0)", "point(50, 120, 0), point(0, 0, 0), 10, 5", "(1, 4, 0)"},
        // A velocity without z keeps none.
        {"point(0, 0)", "point(0, 0, 50), point(0, 0, 0), 1, 1000", "(0, 0)"},
        // Limits above 46340 are squared in 64 bits: no wrap makes this step too long.
        {"point(0, 0)", "point(60000, 0), point(0, 0), 1, 50000", "(50000, 0)"},
        {"point(0, 0)", "point(40000, 0), point(0, 0), 1, 50000", "(40000, 0)"},
        // INT_MIN / -1 stays INT_MIN, a step of length 2^31 cut to the limit.
        {"point(0, 0)", "point(-2147483647 - 1, 0), point(0, 0), -1, 2147483647", "(-2147483647, 0)"},
    };
    for (const Case& c : cases) {
        Run(std::string("v = ") + c.szVelocity);
        EXPECT_EQ(Eval(std::string("game.UpdateVelocityTowardsTarget(v, ") + c.szArguments + ")"), "") << c.szArguments;
        EXPECT_EQ(Eval("v"), c.szResult) << c.szArguments;
    }
    EXPECT_TRUE(TakeLines().empty());
    Run("v = point(1, 1) game.UpdateVelocityTowardsTarget(v, point(5, 5), point(0, 0), 1)");
    EXPECT_EQ(Eval("v"), "(1, 1)");
    EXPECT_FALSE(TakeLines().empty());
}
