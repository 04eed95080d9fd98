// Engine variables owned by the tests: conversions, the change rule, the
// touched flag and the registry's replacement and removal by name.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/Script/luaVar.h"

using namespace TOK;

namespace {

// The fixture resets this count; the VarRegistry tests run without the fixture and pass null
// callbacks, so they never touch it.
int s_iCalls = 0;
void CountCall(LuaVar&) { s_iCalls++; }

class LuaVarTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        s_iCalls = 0;
    }

    // Sets the variable from the value of the expression.
    bool SetFrom(LuaVar& var, const char* szExpression)
    {
        // The leading return leaves the value on top of the stack, where SetFromLua reads it at
        // index -1. If the chunk fails, the error message stands there instead and is printed.
        const std::string strChunk = std::string("return ") + szExpression;
        EXPECT_EQ(luaL_dostring(L, strChunk.c_str()), 0) << lua_tostring(L, -1);
        const bool bAccepted = var.SetFromLua(L, -1);
        lua_pop(L, 1);
        return bAccepted;
    }

    std::string Pushed(const LuaVar& var)
    {
        var.PushToLua(L);
        // Copied before the pop, because Lua may free a string once it is off the stack.
        std::string strText = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strText;
    }
};

} // namespace

TEST_F(LuaVarTest, ScriptValuesConvertByClass)
{
    // An empty optional means the class must refuse the value. Integers stop at the first
    // character that does not fit, so '1.5' gives 1 and ' -12abc' gives -12, and '99999999999' is
    // held at INT32_MAX. Booleans convert for integers alone, and a string variable takes strings
    // but not numbers.
    const struct {
        const char* expression;
        std::optional<int32_t> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asStr;
    } cases[] = {
        {"12", 12, 12.0f, std::nullopt},
        {"-7", -7, -7.0f, std::nullopt},
        {"true", 1, std::nullopt, std::nullopt},
        {"false", 0, std::nullopt, std::nullopt},
        {"'0x1f'", 31, 31.0f, "0x1f"},
        {"' -12abc'", -12, -12.0f, " -12abc"},
        {"'abc'", std::nullopt, std::nullopt, "abc"},
        {"''", std::nullopt, std::nullopt, ""},
        {"'99999999999'", INT32_MAX, 1e11f, "99999999999"},
        {"'1.5'", 1, 1.5f, "1.5"},
        {"nil", std::nullopt, std::nullopt, std::nullopt},
        {"{}", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Fresh variables for each row keep the rows independent. No row yields 555 or "before",
        // so finding them afterwards proves that a refused set stored nothing.
        LuaInt varInt("test.Int", nullptr, 555);
        LuaFloat varFloat("test.Float", nullptr, 555.0f);
        LuaStr varStr("test.Str", nullptr, "before");
        EXPECT_EQ(SetFrom(varInt, c.expression), c.asInt.has_value()) << c.expression;
        EXPECT_EQ(varInt.Get(), c.asInt.value_or(555)) << c.expression;
        EXPECT_EQ(SetFrom(varFloat, c.expression), c.asFloat.has_value()) << c.expression;
        EXPECT_EQ(varFloat.Get(), c.asFloat.value_or(555.0f)) << c.expression;
        EXPECT_EQ(SetFrom(varStr, c.expression), c.asStr.has_value()) << c.expression;
        EXPECT_EQ(varStr.Get(), c.asStr.value_or("before")) << c.expression;
    }
}

TEST_F(LuaVarTest, PushedValuesAndTypeNames)
{
    LuaInt varInt("test.Int", nullptr, -3);
    LuaFloat varFloat("test.Float", nullptr, 1.5f);
    LuaStr varStr("test.Str", nullptr, "terrain/sky");
    EXPECT_EQ(Pushed(varInt), "-3");
    EXPECT_EQ(Pushed(varFloat), "1.50000");
    EXPECT_EQ(Pushed(varStr), "terrain/sky");
    // Five decimals round this to zero, but the sign stays in the text.
    varFloat.Set(-0.000004f);
    EXPECT_EQ(Pushed(varFloat), "-0.00000");
    varFloat.Set(3e38f);
    // 3e38 has 39 digits before the point; the point and five decimals add 6 characters.
    EXPECT_EQ(Pushed(varFloat).size(), 39u + 6u);
    EXPECT_STREQ(varInt.TypeName(), "int");
    EXPECT_STREQ(varFloat.TypeName(), "float");
    EXPECT_STREQ(varStr.TypeName(), "str");
}

TEST_F(LuaVarTest, OnlyAStoredChangeMarksAndCallsBack)
{
    LuaInt varInt("test.Int", CountCall, 32);
    LuaFloat varFloat("test.Float", CountCall, 1.5f);
    LuaStr varStr("test.Str", CountCall, "a");
    // The comparison is made on the converted value: '0x20' becomes 32, which is already stored,
    // so nothing counts as changed.
    EXPECT_TRUE(SetFrom(varInt, "'0x20'"));
    EXPECT_TRUE(SetFrom(varFloat, "'1.5'"));
    EXPECT_TRUE(SetFrom(varStr, "'a'"));
    EXPECT_EQ(s_iCalls, 0);
    EXPECT_FALSE(varInt.IsTouched() || varFloat.IsTouched() || varStr.IsTouched());

    EXPECT_FALSE(SetFrom(varInt, "'abc'"));
    EXPECT_EQ(s_iCalls, 0);
    EXPECT_TRUE(SetFrom(varInt, "33"));
    EXPECT_TRUE(SetFrom(varStr, "'b'"));
    varFloat.Set(NAN);
    varFloat.Set(NAN);  // NaN never equals, so this is a change again
    // One call each for 33 and 'b', and two for the NaN sets; the refused 'abc' adds none.
    EXPECT_EQ(s_iCalls, 4);
    EXPECT_TRUE(varInt.IsTouched() && varFloat.IsTouched() && varStr.IsTouched());

    varInt.ClearTouched();
    varInt.Touch();
    EXPECT_TRUE(varInt.IsTouched());
    EXPECT_EQ(s_iCalls, 5);
}

TEST(VarRegistry, ReplacementByNameAndRemovalOfOwnEntryOnly)
{
    EXPECT_EQ(FindVar("test.Shared"), nullptr);
    {
        LuaInt first("test.Shared", nullptr, 1);
        EXPECT_EQ(FindVar("test.Shared"), &first);
        {
            // A new variable of the same name takes over the entry while the first object is still
            // alive.
            LuaInt second("test.Shared", nullptr, 2);
            EXPECT_EQ(FindVar("test.Shared"), &second);
        }
        // The second took the entry and removed it; the first stays unlisted.
        EXPECT_EQ(FindVar("test.Shared"), nullptr);
        // Destroyed before first, as locals go in reverse order, so it removes its own entry and
        // first then has none to remove.
        LuaInt third("test.Shared", nullptr, 3);
        {
            // Its name begins with the name of third, so its removal must match the whole name and
            // not a prefix.
            LuaInt fourth("test.Shared.Sub", nullptr, 4);
        }
        EXPECT_EQ(FindVar("test.Shared"), &third);
    }
    EXPECT_EQ(FindVar("test.Shared"), nullptr);
}

TEST(VarRegistry, PrefixWalkInNameOrder)
{
    // Built in the order b, a, c, so a walk in order of construction would fail the checks below.
    LuaInt b("test.walk.b", nullptr, 0);
    LuaStr a("test.walk.a", nullptr, "");
    LuaFloat c("test.walk.c", nullptr, 0);
    // Shares test.walk but has no dot after it, so the first search must skip it; the search for
    // test.walke finds it, as a prefix may end inside a word.
    LuaInt outside("test.walker", nullptr, 0);
    const std::vector<LuaVar*> found = FindVarsWithPrefix("test.walk.");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], &a);
    EXPECT_EQ(found[1], &b);
    EXPECT_EQ(found[2], &c);
    EXPECT_EQ(FindVarsWithPrefix("test.walke").size(), 1u);
}
