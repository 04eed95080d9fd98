/*
 * Runs Lua snippets against the particle functions of the game table and checks them through Lua
 * globals, captured console lines and g_pParticleManager. Each test gets its own manager, made
 * last in SetUp and destroyed first in TearDown.
 */
#include "GFX/Particles/parScriptFunctions.h"

#include "GFX/Particles/parManager.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "tests/TOK/ConsoleCapture.h"

using namespace GFX::Particles;

namespace {

class ParticleScripts : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        OpenPointLib(L);
        SetGameParticleFunctions(GetParticleScriptFunctions());
        RegisterClassLib(L);
        // The pointer is not kept: the tests reach the manager through g_pParticleManager, and
        // DestroyParticleManager ends it.
        new ManagerImpl(1);
    }
    void TearDown() override
    {
        DestroyParticleManager();
        SetGameParticleFunctions(nullptr);
        ConsoleCapture::TearDown();
    }
};

TEST_F(ParticleScripts, DetailIsReadAndSetWithoutARangeTest)
{
    Run("before = game.GetParticleDetail() game.SetParticleDetail(250) after = game.GetParticleDetail()");
    EXPECT_EQ(Global("before"), "100");
    EXPECT_EQ(Global("after"), "250");
    // A string that is no number must leave the 250 in place and write to the console.
    Run("game.SetParticleDetail('x')");
    EXPECT_EQ(g_pParticleManager->GetParticleDetail(), 250);
    EXPECT_FALSE(TakeLines().empty());
}

TEST_F(ParticleScripts, PlacingAnUnknownSystemReportsPObj)
{
    Run("game.ParticlePlace('particles/none', point(100, 200))");
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("pObj"), std::string::npos) << lines[0];
    EXPECT_EQ(g_pParticleManager->GetLiveCount(), 0u);
    Run("game.ParticlesReload()");
}

} // namespace
