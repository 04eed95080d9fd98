// SetVar, GetVar, TouchVar and EnumVars over variables the test owns, with
// the console texts of their failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TOK/ConsoleCapture.h"
#include "TOK/Script/luaVar.h"
#include "TOK/Script/luaVarLib.h"

using namespace TOK;

namespace {

// Kept at file scope because CountCall receives nothing but the variable and cannot reach a
// fixture; SetUp sets it back to 0 for each test.
int s_iCalls = 0;
void CountCall(LuaVar&) { s_iCalls++; }

class LuaVarLibTest : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        RegisterVarLib(L);
        s_iCalls = 0;
    }

    // The first console line of each report since the last call.
    std::vector<std::string> Reports()
    {
        // TakeLines hands over the captured lines, so those that fail the filter are gone as well
        // and a later call does not see them.
        std::vector<std::string> reports;
        for (const std::string& strLine : TakeLines())
            if (strLine.find("function '") != std::string::npos) reports.push_back(strLine);
        return reports;
    }

    // Three names share the prefix test.gfx. and the fourth does not, which gives EnumVars
    // something to leave out. FogStart alone has the counting callback.
    LuaInt m_fogStart{"test.gfx.FogStart", CountCall, 100};
    LuaFloat m_fogDensity{"test.gfx.FogDensity", nullptr, 1.5f};
    LuaStr m_skybox{"test.gfx.Skybox", nullptr, "terrain/sky/mountain/morning"};
    LuaInt m_roadWidth{"test.const.RoadWidth", nullptr, 50};
};

} // namespace

TEST_F(LuaVarLibTest, SetVarConvertsConsoleText)
{
    // The rows run in order on one variable, so a refused row expects the -7 stored by the row
    // before the refusals. Moving rows changes the expected values.
    const struct {
        const char* value;
        int32_t stored;
        bool accepted;
    } cases[] = {
        {"'0x20'", 32, true}, {"'12abc'", 12, true}, {"true", 1, true},
        {"' -7'", -7, true},  {"'abc'", -7, false},  {"{}", -7, false},
    };
    for (const auto& c : cases) {
        // The value is pasted in as Lua source: the inner quotes of '0x20' make a string, while
        // true and {} arrive as a boolean and a table.
        Run(std::string("ok = SetVar('test.gfx.FogStart', ") + c.value + ")");
        EXPECT_EQ(m_fogStart.Get(), c.stored) << c.value;
        EXPECT_EQ(Global("ok"), c.accepted ? "true" : "nil") << c.value;
        const std::vector<std::string> reports = Reports();
        // Lua names a string chunk by its source, so the report quotes the script that ran. Long
        // sources are shortened there, so a much longer variable name or value would change this
        // text.
        if (c.accepted) EXPECT_TRUE(reports.empty()) << c.value;
        else EXPECT_EQ(reports, std::vector<std::string>{"[string \"ok = SetVar('test.gfx.FogStart', " + std::string(c.value) +
                                                           ")\"]:1: function 'SetVar' - SetVar(VarID, Value): Invalid Value"})
                 << c.value;
    }
}

TEST_F(LuaVarLibTest, ChangeRuleAndTouch)
{
    m_fogStart.ClearTouched();
    // 100 is already stored, so the set is accepted but neither calls back nor marks the variable.
    Run("ok = SetVar('test.gfx.FogStart', 100)");
    EXPECT_EQ(Global("ok"), "true");
    EXPECT_EQ(s_iCalls, 0);
    EXPECT_FALSE(m_fogStart.IsTouched());
    // Touching calls back and marks without a change of value; the later set to 101 is a real
    // change and makes the second call.
    Run("TouchVar('test.gfx.FogStart')");
    EXPECT_EQ(s_iCalls, 1);
    EXPECT_TRUE(m_fogStart.IsTouched());
    Run("SetVar('test.gfx.FogStart', 101)");
    EXPECT_EQ(s_iCalls, 2);
}

TEST_F(LuaVarLibTest, GetVarGivesValueAndTypeName)
{
    Run("v1, t1 = GetVar('test.gfx.FogDensity') v2, t2 = GetVar('test.gfx.FogStart') "
        "v3, t3 = GetVar('test.gfx.Skybox')");
    EXPECT_EQ(Global("v1"), "1.50000");
    EXPECT_EQ(Global("t1"), "float");
    EXPECT_EQ(Global("v2"), "100");
    EXPECT_EQ(Global("t2"), "int");
    EXPECT_EQ(Global("v3"), "terrain/sky/mountain/morning");
    EXPECT_EQ(Global("t3"), "str");
    Run("ok = SetVar('test.gfx.Skybox', 5)");
    EXPECT_EQ(m_skybox.Get(), "terrain/sky/mountain/morning");
}

TEST_F(LuaVarLibTest, EnumVarsByPrefix)
{
    // The order of pairs is not defined, so the entries are sorted before they are joined. Keys
    // come back without the prefix: test.gfx.FogStart is listed as FogStart.
    Run("t = EnumVars('test.gfx.') keys = {} for k, v in pairs(t) do keys[#keys + 1] = k .. '=' .. v end "
        "table.sort(keys) listed = table.concat(keys, ' ') all = EnumVars('')['test.const.RoadWidth']");
    EXPECT_EQ(Global("listed"), "FogDensity=1.50000 FogStart=100 Skybox=terrain/sky/mountain/morning");
    EXPECT_EQ(Global("all"), "50");
}

TEST_F(LuaVarLibTest, FailuresAreReportedAndChangeNothing)
{
    const struct {
        const char* call;
        const char* report;
    } cases[] = {
        {"SetVar(5, 1)", "SetVar(VarID, Value): Invalid VarID"},
        {"SetVar('test.nothing', 1)", "SetVar(VarID, Value): Invalid VarID"},
        {"SetVar('test.gfx.FogStart', 1, 2)", "SetVar(VarID, Value): Invalid number of arguments (2 expected)"},
        {"GetVar('test.nothing')", "GetVar(VarID): Invalid VarID"},
        {"TouchVar('test.nothing')", "TouchVar(VarID): Invalid VarID"},
        {"GetVar()", "Invalid number of arguments - 1 expected, got 0"},
    };
    for (const auto& c : cases) {
        // Counting the results with select tells a call that gives nothing from one that gives
        // nil.
        Run(std::string("r = select('#', ") + c.call + ")");
        EXPECT_EQ(Global("r"), "0") << c.call;
        const std::vector<std::string> reports = Reports();
        // Fatal on a mismatch, since the next line reads reports[0].
        ASSERT_EQ(reports.size(), 1u) << c.call;
        EXPECT_TRUE(reports[0].ends_with(c.report)) << reports[0];
    }
    EXPECT_EQ(m_fogStart.Get(), 100);
    EXPECT_EQ(s_iCalls, 0);
}
