// pp_effect tables made from the input, loaded one after another and run on
// the recording device: whatever the names, sizes, formats and counts, the
// chain keeps at most 10 registers and 20 stages, every stage names a
// register or none, no render target is held twice between the registers
// and the pool, and the release leaves no target behind.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Scene/gfxEnginePostproc.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "lua.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzLuaCalls.h"
#include "tests/fuzz/FuzzSceneDevice.h"

namespace {

// Builds random pp_effect tables from short lists of good and bad strings, so that inputs reach
// the loader's deeper paths instead of failing on unknown words. The Push functions each leave one
// finished table on top of the Lua stack, which the caller stores in its parent. Each input loads
// and renders one to four such tables in turn, checking the chain after each load, and releases
// everything only at the end. The Lua state and the settings are shared by all inputs, while the
// scene is made anew for each.
const char* const kPaths[] = {"GPU_DX9", "GPU_DX", "GPU_DX81", "gpu_dx9"};
const char* const kNames[] = {"#screen", "#scene", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "", "zz"};
const char* const kSizes[] = {"0", "1", "2", "0.5", "-1", "nan", "inf", "100000", "0.0001", "x", "0.25", "3"};
const char* const kFormats[] = {"a8r8g8b8", "r5g6b5", "a4r4g4b4", "R5G6B5", ""};
const char* const kShaders[] = {"GFX/PostInvert.fx", "GFX/Missing.fx"};

// N is deduced from the array, so the index stays in range when a list grows. Growing a list does
// change which string an existing input picks.
template <size_t N>
const char* Pick(FuzzBytes& in, const char* const (&choices)[N])
{
    return choices[in.Next() % N];
}

// Needs the target table on top of the stack. The pushed text moves it to -2, and lua_setfield
// pops the text again.
void SetText(lua_State* L, const char* szKey, const char* szText)
{
    lua_pushstring(L, szText);
    lua_setfield(L, -2, szKey);
}

void PushStage(lua_State* L, FuzzBytes& in)
{
    lua_newtable(L);
    SetText(L, "output", Pick(in, kNames));
    // Zero to six inputs, stored from key 1 as a Lua array. Their names need not be among the
    // effect's registers.
    const uint32_t uInputs = in.Next() % 7;
    lua_newtable(L);
    for (uint32_t k = 1; k <= uInputs; ++k) {
        lua_pushstring(L, Pick(in, kNames));
        lua_rawseti(L, -2, int(k));
    }
    lua_setfield(L, -2, "inputs");
}

void PushEffect(lua_State* L, FuzzBytes& in)
{
    lua_newtable(L);
    SetText(L, "renderpath", Pick(in, kPaths));
    SetText(L, "fxfile", Pick(in, kShaders));
    lua_newtable(L);
    // Up to 15 entries over 14 names, so the limit of 10 registers can be exceeded. An entry whose
    // name was already picked replaces the earlier one.
    for (uint32_t r = 0, n = in.Next() % 16; r < n; ++r) {
        lua_newtable(L);
        // Sizes as numbers where the integer script numbers have them.
        const char* szSize = Pick(in, kSizes);
        // atoi stops at the first character that is no digit, so "0.5", "nan" and "x" become 0
        // here, while "-1" and "100000" keep their value.
        if (in.Next() % 2) lua_pushinteger(L, lua_Integer(std::atoi(szSize)));
        else lua_pushstring(L, szSize);
        lua_setfield(L, -2, "size");
        SetText(L, "format", Pick(in, kFormats));
        SetText(L, "texture", "noise.tga");
        lua_setfield(L, -2, Pick(in, kNames));
    }
    lua_setfield(L, -2, "registers");
    lua_newtable(L);
    // Up to 25 stages, more than the 20 a chain may keep.
    for (uint32_t s = 1, n = in.Next() % 26; s <= n; ++s) {
        PushStage(L, in);
        lua_rawseti(L, -2, int(s));
    }
    lua_setfield(L, -2, "stages");
}

void CheckChain()
{
    const GFX::PostprocessChain& chain = GFX::GetPostprocessChain();
    if (chain.registers.size() > GFX::kMaxPostRegisters || chain.stages.size() > GFX::kMaxPostStages) __builtin_trap();
    const int32_t iRegisters = int32_t(chain.registers.size());
    for (const GFX::PostStage& stage : chain.stages) {
        // -1 stands for no register, so with an empty register list it is the only index that
        // passes.
        if (stage.iOutput < -1 || stage.iOutput >= iRegisters) __builtin_trap();
        for (int32_t iInput : stage.aiInputs)
            if (iInput < -1 || iInput >= iRegisters) __builtin_trap();
    }
    // One set serves both loops, so a target held by a register and also lying in the pool fails
    // on the second insert. Register 0 is not looked at, and register targets of 0 or below are
    // passed over.
    std::set<int32_t> held;
    for (size_t i = 1; i < chain.registers.size(); ++i)
        if (chain.registers[i].iKind == GFX::kPostRegisterTarget && chain.registers[i].iTarget > 0 &&
            !held.insert(chain.registers[i].iTarget).second)
            __builtin_trap();
    for (const GFX::PooledPostTarget& pooled : chain.pool)
        if (!held.insert(pooled.iTarget).second) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OpenFuzzLuaState();
    // GFX/Missing.fx from the shader list is left unmounted, so effects naming it ask for a file
    // that is not there.
    MountFuzzEffects({"GFX/ErrorShader.fx", "GFX/PostInvert.fx"});
    GFX::g_catRender.m_bEnabled = false;
    GFX::g_varEnablePostprocess.Set(1);
    GFX::g_varRenderPath.Set("GPU_DX9");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 1024) return 0;
    FuzzBytes in{pData, uSize};
    FuzzScene scene;
    const int iTop = lua_gettop(g_L);
    // Nothing is released between loads, so from the second one on the loader meets the registers
    // and pool left by the previous render.
    for (uint32_t uLoad = 0, uLoads = 1 + in.Next() % 4; uLoad < uLoads; ++uLoad) {
        lua_newtable(g_L);
        for (uint32_t e = 1, n = in.Next() % 4; e <= n; ++e) {
            PushEffect(g_L, in);
            lua_rawseti(g_L, -2, int(e));
        }
        lua_setglobal(g_L, "pp_effect");
        GFX::LoadPostprocessTables();
        CheckChain();
        scene.m_session.m_iGame = int32_t(in.Next() << 24 | in.Next());
        GFX::RenderPostprocess();
    }
    // The Lua state outlives the input, so a value left on the stack would pile up from run to
    // run.
    if (lua_gettop(g_L) != iTop) __builtin_trap();
    GFX::ReleasePostprocess();
    // Asks the device rather than the chain, so a target the chain has lost track of is found too.
    // Index 0 is left out.
    for (uint32_t i = 1; i < GFX::g_pRenderDevice->GetRenderTargetCount(); ++i)
        if (GFX::g_pRenderDevice->GetRenderTarget(int32_t(i))) __builtin_trap();
    return 0;
}
