// The script table "gfx": each function reaches what it reloads.
#include "GFX/Engine/reGfxLib.h"

#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Textures/reTextureVars.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"
#include "tests/GFX/ShaderFixture.h"

namespace {

// Scripts run here against the real "gfx" function table in a fresh Lua state, and the tests then
// read the C++ globals that the scripts changed. Config, shader cache pointer and render settings
// outlive a test, so TearDown resets them.
class GfxLib : public ShaderFixture {
protected:
    void SetUp() override
    {
        ShaderFixture::SetUp();
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        luaL_register(L, "gfx", GFX::GetGfxLibFunctions());
        // luaL_register leaves the table on the stack; popping it keeps the stack balanced.
        lua_pop(L, 1);
    }

    void TearDown() override
    {
        DoneLua();
        g_Config = nullptr;
        // The pointer borrows the fixture's own cache, so it is dropped before the base class
        // tears down.
        GFX::g_pShaderCache = nullptr;
        GFX::GetRenderSettingsState() = {};
        ShaderFixture::TearDown();
    }

    // A failed assertion returns from Run alone, so the calling test goes on. On failure Lua
    // leaves its message on top of the stack.
    void Run(const char* szScript) { ASSERT_EQ(luaL_dostring(L, szScript), 0) << lua_tostring(L, -1); }

    lua_State* L = nullptr;
};

TEST_F(GfxLib, ReloadsMarkWhatTheNextPassApplies)
{
    GFX::RenderSettingsState& state = GFX::GetRenderSettingsState();
    const uint32_t uGeneration = state.uRenderPathGeneration;
    Run("gfx.ReloadShaders()");
    EXPECT_EQ(state.uRenderPathGeneration, uGeneration + 1);
    EXPECT_FALSE(state.bFullReload);
    Run("gfx.Reload()");
    EXPECT_TRUE(state.bFullReload);
    GFX::g_varTextureSet.ClearTouched();
    Run("gfx.ReloadTextures()");
    EXPECT_TRUE(GFX::g_varTextureSet.IsTouched());
    GFX::g_varTextureSet.ClearTouched();
}

TEST_F(GfxLib, RecalcShaderVersionHashesTheIncludesAgain)
{
    Run("gfx.RecalcShaderVersion()"); // no cache: nothing to do
    GFX::g_pShaderCache = &Cache();
    const std::string strBefore = Cache().GetShaderVersion();
    // A new .fh file is enough to change the hash.
    MakeFile("shaders/GFX/Extra.fh", "// one more include\n");
    Run("gfx.RecalcShaderVersion()");
    EXPECT_NE(Cache().GetShaderVersion(), strBefore);
}

} // namespace
