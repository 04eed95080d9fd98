// The sample game's scenes of visual settings, shape-shifting and animation
// timing, played on a fake clock: the houses take their owners' colours, a
// ruin fades out and goes, a shape-shifter changes its shape every three
// seconds, and the worker strikes once a loop of its work animation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Clock/TickCount.h"
#include "tests/TOK/SampleProgram.h"
#include "tests/TOK/SaveFolder.h"
#include "lauxlib.h"

namespace {

constexpr const char* kSceneQueries = R"(
function Find(class_name)
  for _, o in pairs(game.g_LuaObjRefs) do
    if getmetatable(o) and getmetatable(o).class == class_name and game.IsValid(o) then return o end
  end
  return nil
end
function HouseColours(colours)
  local out = {}
  for handle = 1, game.last_handle do
    local house = game.g_LuaObjRefs[handle]
    if house and house.class == 'House' and house.__cobject then
      local player = g_CObjectFuncs.GetPlayer(house)
      out[#out + 1] = player .. ':' .. tostring(g_CObjectFuncs.GetColor(house) == colours[player + 1])
    end
  end
  return table.concat(out, ' ')
end
)";

class SampleScenes : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        ASSERT_TRUE(CopySampleDataHere());
        Platform::SetTickSource([] { return s_uTick; });
        s_uTick = 5000;
        m_pProgram = std::make_unique<SampleProgram>();
        ASSERT_TRUE(m_pProgram->IsStarted());
        L = g_LuaState;
        Run(kSceneQueries);
    }

    void TearDown() override
    {
        m_pProgram.reset();
        Platform::SetTickSource(nullptr);
        SaveFolder::TearDown();
    }

    void Run(const std::string& strScript) { ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1); }

    std::string Eval(const std::string& strExpression)
    {
        Run("r = tostring(" + strExpression + ")");
        lua_getglobal(L, "r");
        std::string strValue = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strValue;
    }

    // Until the game clock reads at least t.
    void PlayTo(int32_t t)
    {
        while (TOK::g_pGameSession->GetGameTime() < t) {
            s_uTick += 16;
            TOK::g_pGameSession->Advance(s_uTick);
        }
    }

    static inline uint32_t s_uTick = 0;
    lua_State* L = nullptr;
    std::unique_ptr<SampleProgram> m_pProgram;
};

TEST_F(SampleScenes, HousesTakeTheirOwnersColours)
{
    // Without the construction functions of the game's layer there is one.
    const std::string strColours = Eval("HouseColours({ RGB(200, 40, 40), RGB(40, 80, 200) })");
    EXPECT_EQ(strColours.rfind("0:true", 0), 0u) << strColours;
    EXPECT_EQ(strColours.find("false"), std::string::npos) << strColours;
}

TEST_F(SampleScenes, TheRuinFadesOutAndGoes)
{
    ASSERT_EQ(Eval("Find('Ruin') ~= nil"), "true");
    PlayTo(1000);
    const int iOpacity = std::stoi(Eval("g_CObjectFuncs.GetOpacity(Find('Ruin'))"));
    EXPECT_GT(iOpacity, 30);
    EXPECT_LT(iOpacity, 60);
    PlayTo(2500);
    EXPECT_EQ(Eval("Find('Ruin')"), "nil");
}

TEST_F(SampleScenes, TheShapeshifterChangesOnATimer)
{
    EXPECT_EQ(Eval("g_CObjectFuncs.GetMaxRadius(Find('Werewolf'))"), "150");
    PlayTo(3100);
    EXPECT_EQ(Eval("Find('Werewolf').current_class"), "Hound");
    EXPECT_EQ(Eval("g_CObjectFuncs.GetMaxRadius(Find('Werewolf'))"), "120");
    EXPECT_EQ(Eval("g_CObjectFuncs.GetStepLength(Find('Werewolf'), const.esWalk)"), "180");
    PlayTo(6100);
    EXPECT_EQ(Eval("Find('Werewolf').current_class"), "Worker");
    EXPECT_EQ(Eval("g_CObjectFuncs.GetStepLength(Find('Werewolf'), const.esWalk)"), "120");
}

TEST_F(SampleScenes, TheWorkerStrikesAtTheActionMoment)
{
    EXPECT_EQ(Eval("g_CObjectFuncs.GetState(Find('Worker')) == const.esWork"), "true");
    PlayTo(880);
    EXPECT_EQ(Eval("game.SampleState.strokes"), "0");
    PlayTo(920);
    EXPECT_EQ(Eval("game.SampleState.strokes"), "1");
    // 900, 2500, 4100 and 5700 ms into a loop of 1600.
    PlayTo(6000);
    EXPECT_EQ(Eval("game.SampleState.strokes"), "4");
}

} // namespace
