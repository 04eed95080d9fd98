// Post-processing on the recording device: which effect a script's
// pp_effect gives, its registers and stages within their limits, the target
// pool across reloads, and what each stage draws with.
#include <gtest/gtest.h>

#include "GFX/Device/reRenderContext.h"
#include "tests/GFX/Scene/PostprocessFixture.h"

namespace {

// Feeds small Lua scripts to the post-processing loader and examines the chain it builds, then
// renders that chain and looks at what each stage binds. The chain is global: registers 0 and 1
// are the screen and the scene, those of the script follow from 2, and stages refer to registers
// by index, with -1 for none. Loading a new effect moves the old targets to a pool from which the
// new registers are served first. Tests that need a fresh start release the chain before loading,
// while the others rely on what the previous load left.
constexpr const char* kTestEffect = R"(float4 params;
float4 data;
float4x4 Projection;
texture tex0;
texture tex1;
glsl V { layout(location = VL_POSITION) in vec3 p; void main() { vl_Position(vec4(p, 1.0)); } }
glsl P { void main() { vl_Output(data + params); } }
technique T {
    pass A { VertexShader = V; PixelShader = P; }
    pass B { VertexShader = V; PixelShader = P; }
}
)";

class Postprocess : public PostprocessFixture {
protected:
    void SetUp() override
    {
        StartPost("recording");
        // A skip or failure inside StartPost only leaves that function, so it has to be asked for
        // here before any files are written.
        if (IsSkipped() || HasFatalFailure()) return;
        MakeFile("shaders/PostTest.fx", kTestEffect);
        MakeFile("Textures/noise.tga", "");
    }

    // An effect for GPU_DX9 with the registers and stages given as script text.
    static std::string Effect(const std::string& strRegisters, const std::string& strStages)
    {
        // Both strings are pasted between braces as table contents, so an empty one gives an empty
        // table and several entries need their own commas.
        return "pp_effect = { { renderpath = 'GPU_DX9', registers = {" + strRegisters + "}, stages = {" + strStages +
               "}, fxfile = 'PostTest.fx' } }";
    }

    // A negative index means no register. It is caught before the cast, which would turn -1 into a
    // huge index.
    static std::string RegisterName(int32_t i) { return i < 0 ? "none" : Chain().registers[size_t(i)].strName; }

    uint32_t TargetWidth(int32_t iTarget)
    {
        // Both start at 0, so a size that is not written reads as no width.
        uint32_t uWidth = 0, uHeight = 0;
        m_pRenderDevice->GetRenderTargetSize(iTarget, uWidth, uHeight);
        return uWidth;
    }
};

TEST_F(Postprocess, TheEffectOfTheRenderPathWithAFirstStage)
{
    // In the second case the list of stages ends at the first one with an empty output, so the
    // valid stage after it does not count and only 1 is left.
    const struct {
        const char* szScript;
        size_t uStages;
        const char* szFirstOutput;
    } cases[] = {
        // A prefix of the render path is another path.
        {"pp_effect = { { renderpath = 'GPU_DX', stages = { { output = '#screen' } }, fxfile = 'PostTest.fx' },"
         "              { renderpath = 'GPU_DX9', stages = { { output = '#scene' } }, fxfile = 'PostTest.fx' } }",
         1, "#scene"},
        {"pp_effect = { { renderpath = 'GPU_DX9', stages = { { output = '#screen' }, { output = '' },"
         "  { output = '#scene' } }, fxfile = 'PostTest.fx' } }",
         1, "#screen"},
        {"pp_effect = { { renderpath = 'GPU_DX9', stages = { { output = '#screen' }, { output = '#scene' } },"
         "  fxfile = 'PostTest.fx' } }",
         2, "#screen"},
        // The tables are read raw: no script function runs outside a protected call.
        {"local e = { renderpath = 'GPU_DX9', stages = { { output = '#scene' } }, fxfile = 'PostTest.fx' }"
         " setmetatable(e, { __index = function() error('read') end }) pp_effect = { e }"
         " setmetatable(_G, { __index = function() error('global') end, __newindex = function() error('set') end })",
         1, "#scene"},
    };
    for (const auto& c : cases) {
        // Released first, because a load that finds no effect keeps the old chain, which could
        // then pass for the result of this case.
        ReleasePostprocessAndLoad(c.szScript);
        ASSERT_EQ(Chain().stages.size(), c.uStages) << c.szScript;
        EXPECT_EQ(RegisterName(Chain().stages[0].iOutput), c.szFirstOutput) << c.szScript;
        ASSERT_GE(Chain().registers.size(), 2u);
        // Register 0 stands for the screen, which is render target 0. Register 1 is the scene at
        // the full width of 64.
        EXPECT_EQ(Chain().registers[0].iTarget, 0);
        EXPECT_EQ(TargetWidth(Chain().registers[1].iTarget), 64u);
        lua_pushstring(g_LuaState, "pp_effect");
        // Read raw because the last script puts a metatable on the globals whose __index raises an
        // error. An ordinary read of the cleared pp_effect would run it outside a protected call.
        lua_rawget(g_LuaState, LUA_GLOBALSINDEX);
        EXPECT_TRUE(lua_isnil(g_LuaState, -1)) << "the table is cleared";
        lua_pop(g_LuaState, 1);
    }
}

TEST_F(Postprocess, ALoadWithoutAnEffectKeepsTheChainAndItsTargets)
{
    Load(Effect("half = { size = '0.5' }", "{ output = 'half', inputs = { '#scene' } }"));
    // Index 2 is the first register declared by a script, and size 0.5 of the 64 pixel screen is
    // 32.
    const int32_t iHalf = Chain().registers[2].iTarget;
    ASSERT_EQ(TargetWidth(iHalf), 32u);
    // Four ways to have no effect: another render path, a first stage without output, a value that
    // is no table, and a script that does not compile. Each must leave the chain from before the
    // loop as it was.
    for (const char* szScript : {"pp_effect = { { renderpath = 'GPU_DX81', stages = { { output = '#screen' } } } }",
                                 "pp_effect = { { renderpath = 'GPU_DX9', stages = { { output = '' } } } }",
                                 "pp_effect = 5", "this is no script"}) {
        Load(szScript);
        ASSERT_EQ(Chain().stages.size(), 1u) << szScript;
        EXPECT_EQ(Chain().registers[2].iTarget, iHalf) << szScript;
        EXPECT_TRUE(Chain().pool.empty()) << szScript << ": no target is given back twice";
    }
}

TEST_F(Postprocess, RegistersTakeTargetsByTheirSizeAndFormat)
{
    // The size is a factor of the screen and may be a number or a string: 0.5 * 64 is 32 and 2 *
    // 64 is 128. Format names are matched by case, so the one in capitals gets the same default as
    // none at all. A negative size, nan, 0.001, which is less than one pixel, and 1000, which is
    // 64000 pixels, get no target.
    const struct {
        const char* szRegister;
        int32_t iKind;
        uint32_t uWidth;   // 0: no target
        D3DFORMAT format;
    } cases[] = {
        {"r = { size = '0.5', format = 'r5g6b5' }", GFX::kPostRegisterTarget, 32, D3DFMT_R5G6B5},
        {"r = { size = 2, format = 'a4r4g4b4' }", GFX::kPostRegisterTarget, 128, D3DFMT_A4R4G4B4},
        {"r = { size = 1, format = 'a8r8g8b8' }", GFX::kPostRegisterTarget, 64, D3DFMT_A8R8G8B8},
        {"r = { size = 1, format = 'A8R8G8B8' }", GFX::kPostRegisterTarget, 64, D3DFMT_X8R8G8B8},
        {"r = { size = 1 }", GFX::kPostRegisterTarget, 64, D3DFMT_X8R8G8B8},
        {"r = { size = -1 }", GFX::kPostRegisterTarget, 0, D3DFMT_UNKNOWN},
        {"r = { size = '0.001' }", GFX::kPostRegisterTarget, 0, D3DFMT_UNKNOWN},
        {"r = { size = 'nan' }", GFX::kPostRegisterTarget, 0, D3DFMT_UNKNOWN},
        {"r = { size = 1000 }", GFX::kPostRegisterTarget, 0, D3DFMT_UNKNOWN},
        {"r = { size = 0, texture = 'Textures/noise.tga' }", GFX::kPostRegisterTexture, 0, D3DFMT_UNKNOWN},
    };
    for (const auto& c : cases) {
        ReleasePostprocessAndLoad(Effect(c.szRegister, "{ output = 'r' }"));
        // The screen, the scene and r. The register is there even when its size gives it no
        // target.
        ASSERT_EQ(Chain().registers.size(), 3u) << c.szRegister;
        const GFX::PostRegister& reg = Chain().registers[2];
        EXPECT_EQ(reg.iKind, c.iKind) << c.szRegister;
        // A stage finds its output by name, so the index is 2 whether or not a target stands
        // behind it.
        EXPECT_EQ(Chain().stages[0].iOutput, 2) << c.szRegister;
        if (c.iKind == GFX::kPostRegisterTexture) {
            EXPECT_NE(reg.iTexture, -1) << c.szRegister;
        } else if (c.uWidth == 0) {
            EXPECT_EQ(reg.iTarget, -1) << c.szRegister;
        } else {
            EXPECT_EQ(TargetWidth(reg.iTarget), c.uWidth) << c.szRegister;
            EXPECT_EQ(reg.format, c.format) << c.szRegister;
            // The device may make another format; a reload finds the targets all the same.
            const uint32_t uTargets = m_pRenderDevice->GetRenderTargetCount();
            Load(Effect(c.szRegister, "{ output = 'r' }"));
            // An unchanged count together with an empty pool shows that the reload took back the
            // same targets instead of making new ones.
            EXPECT_EQ(m_pRenderDevice->GetRenderTargetCount(), uTargets) << c.szRegister;
            EXPECT_TRUE(Chain().pool.empty()) << c.szRegister;
        }
    }
    EXPECT_FALSE(m_pRenderDevice->IsDeviceFailed()) << "a size no target has is never asked of the device";
}

TEST_F(Postprocess, UnknownNamesAreLoggedAndBindNothing)
{
    Load(Effect("a = { size = 1 }", "{ output = 'a', inputs = { '#scene', 'b', '', 'a' } }, { output = 'c' }"));
    ASSERT_EQ(Chain().stages.size(), 2u);
    const GFX::PostStage& first = Chain().stages[0];
    // Inputs keep their places, so an unknown or empty name leaves a gap of -1 and 'a' is still
    // the fourth.
    EXPECT_EQ(first.aiInputs[0], 1);
    EXPECT_EQ(first.aiInputs[1], -1);
    EXPECT_EQ(first.aiInputs[2], -1);
    EXPECT_EQ(first.aiInputs[3], 2);
    // A stage whose output is unknown stays in the chain with no register, unlike an empty output,
    // which ends the list.
    EXPECT_EQ(Chain().stages[1].iOutput, -1);
    const std::vector<std::string> lines = m_log.Take("Unknown register");
    // One line for b and one for c. The empty input name is not reported.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Unknown register b in stage 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Unknown register c in stage 1"), std::string::npos) << lines[1];

    // A second load does not keep the first one's index for a name it lacks.
    Load(Effect("z = { size = 1 }", "{ output = 'a', inputs = { 'z' } }"));
    // In the first load 'a' was index 2, the place 'z' has now. A remembered index would make this
    // stage write to 'z'.
    EXPECT_EQ(Chain().stages[0].iOutput, -1);
    EXPECT_EQ(Chain().stages[0].aiInputs[0], 2);
}

TEST_F(Postprocess, RegistersAndStagesPastTheirLimitsAreDroppedWithOneLine)
{
    std::string strRegisters, strStages;
    // The screen and the scene take up places too, so these twelve come on top of two registers
    // that are already there.
    for (int i = 0; i < 12; ++i) strRegisters += "r" + std::to_string(i) + " = { size = 1 },";
    for (int i = 0; i < 25; ++i) strStages += "{ output = '#screen' },";
    Load(Effect(strRegisters, strStages));
    EXPECT_EQ(Chain().registers.size(), GFX::kMaxPostRegisters);
    EXPECT_EQ(Chain().stages.size(), GFX::kMaxPostStages);
    const std::vector<std::string> lines = m_log.Take("beyond");
    // One line for the registers and one for the stages, not one for each entry that was dropped.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("registers beyond"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("stages beyond"), std::string::npos) << lines[1];
}

TEST_F(Postprocess, ReloadsTakeTheirTargetsFromThePool)
{
    const std::string strScript = Effect("half = { size = '0.5' }, full = { size = 1 }", "{ output = 'half' }");
    Load(strScript);
    std::vector<int32_t> first;
    for (const GFX::PostRegister& reg : Chain().registers) first.push_back(reg.iTarget);
    const uint32_t uTargets = m_pRenderDevice->GetRenderTargetCount();
    for (int i = 0; i < 3; ++i) {
        Load(strScript);
        std::vector<int32_t> again;
        for (const GFX::PostRegister& reg : Chain().registers) again.push_back(reg.iTarget);
        // Which register gets which pooled target is not fixed, so the two lists are compared by
        // content and not by order.
        std::sort(first.begin(), first.end());
        std::sort(again.begin(), again.end());
        EXPECT_EQ(again, first);
        EXPECT_TRUE(Chain().pool.empty());
        EXPECT_EQ(m_pRenderDevice->GetRenderTargetCount(), uTargets);
    }
    // A smaller chain leaves what it does not use in the pool.
    Load(Effect("", "{ output = '#screen' }"));
    // The two left over are the targets of half and full; the screen and the scene remain in use.
    EXPECT_EQ(Chain().pool.size(), 2u);

    GFX::ReleasePostprocess();
    for (int32_t iTarget : first)
        EXPECT_TRUE(iTarget <= 0 || !m_pRenderDevice->GetRenderTarget(iTarget)) << iTarget;
    EXPECT_TRUE(Chain().registers.empty());
    EXPECT_TRUE(Chain().pool.empty());
}

TEST_F(Postprocess, EachStageDrawsItsQuadIntoItsOutputWithItsInputs)
{
    Load(Effect("half = { size = '0.5' }",
                "{ output = 'half', inputs = { '#scene' } }, { output = '#screen', inputs = { 'half', '#scene' } }"));
    // Expected below as 2.345: the time is turned from thousandths into seconds and 12.345 is
    // wrapped to stay small.
    m_session.m_iGame = 12345;
    RecordDraws("PostTest.fx");
    GFX::RenderContext context;
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    // A value that neither an identity matrix nor an unset parameter would have, so finding it in
    // the effect proves that the matrix came from this context.
    projection.m[0][0] = 3.0f;
    context.SetMatrix(GFX::kMatProjection, projection);
    GFX::SetCurrentRenderContext(&context);
    struct Seen {
        int32_t iTarget;
        float data[4];
        bool bTex0;
        float fProjection;
    };
    std::vector<Seen> seen;
    // The observer runs inside each draw, while the effect still holds the values of that stage.
    // After RenderPostprocess only those of the last stage could be read.
    m_pD3D->Config().drawObserver = [&](const Platform::D3D9::DrawState&, const Platform::D3D9::DrawCall& call) {
        ID3DXEffect* pEffect = m_pCache->GetShader("PostTest.fx")->GetEffect();
        Seen s{m_pRenderDevice->GetCurrentRenderTarget(), {}, false, 0.0f};
        pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "data"), s.data, 4);
        float afProjection[16];
        pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "Projection"), afProjection, 16);
        s.fProjection = afProjection[0];
        IDirect3DBaseTexture9* pTexture = nullptr;
        pEffect->GetTexture(pEffect->GetParameterByName(nullptr, "tex0"), &pTexture);
        s.bTex0 = pTexture != nullptr;
        // GetTexture adds a reference for the caller, which has to be given back or the texture
        // would outlive its owner. The flag is taken before the release.
        if (pTexture) pTexture->Release();
        seen.push_back(s);
        // The quad is passed as user memory and belongs to the caller, so it is read during the
        // draw and not kept.
        const float* v = static_cast<const float*>(call.pUserVertices);
        ASSERT_NE(v, nullptr);
        float quad[20];
        // The expected quad is built from the size the effect was given, which ties the vertices
        // to that stage's own output. Four vertices of x, y, z, u, v make the 20 floats.
        GFX::BuildPostQuad(s.data[0], s.data[1], quad);
        for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(v[i], quad[i]) << i;
        EXPECT_EQ(call.type, D3DPT_TRIANGLESTRIP);
    };
    GFX::RenderPostprocess();
    // The context is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    GFX::SetCurrentRenderContext(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].fProjection, 3.0f) << "the current view's projection";
    EXPECT_EQ(seen[0].iTarget, Chain().registers[2].iTarget);
    EXPECT_FLOAT_EQ(seen[0].data[0], 32.0f);
    EXPECT_FLOAT_EQ(seen[0].data[2], 2.345f);
    EXPECT_TRUE(seen[0].bTex0);
    // The second stage writes to the screen, so its target is 0 and its size is the full 64, where
    // the first had 32.
    EXPECT_EQ(seen[1].iTarget, 0);
    EXPECT_FLOAT_EQ(seen[1].data[1], 64.0f);

    float quad[20];
    GFX::BuildPostQuad(64.0f, 32.0f, quad);
    // The corner is moved by half a pixel, up and to the left, so that Direct3D 9 texels fall on
    // pixel centres. A pixel is 2 / 64 of clip space, so half of one is 1 / 64.
    EXPECT_FLOAT_EQ(quad[0], -1.0f - 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(quad[1], 1.0f + 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(quad[19], 1.0f);

    seen.clear();
    GFX::g_varWireframe.Set(1);
    GFX::RenderPostprocess();
    EXPECT_TRUE(seen.empty()) << "nothing in wireframe";
    // Wireframe goes off again before the next check, so that only the other switch can be the
    // reason why nothing is drawn.
    GFX::g_varWireframe.Set(0);
    GFX::g_varEnablePostprocess.Set(0);
    GFX::RenderPostprocess();
    EXPECT_TRUE(seen.empty()) << "nothing while off";
    // The observer holds references to locals of this test and must be gone before they are.
    m_pD3D->Config().drawObserver = {};
}

TEST_F(Postprocess, ThePreRenderLoadsOnceAndAgainWhenTheFileChanges)
{
    // The scripts differ in their number of stages, so the size of the chain tells which text was
    // loaded: 1 for the first a.lua, 2 for b.lua and 3 for the rewritten a.lua.
    MakeFile("a.lua", Effect("", "{ output = '#screen' }"));
    MakeFile("b.lua", Effect("", "{ output = '#screen' }, { output = '#screen' }"));
    GFX::g_varEnablePostprocess.Set(0);
    GFX::g_varPostprocess.Set("a.lua");
    GFX::PreparePostprocess();
    EXPECT_TRUE(Chain().stages.empty()) << "off: nothing is loaded";
    GFX::g_varEnablePostprocess.Set(1);
    GFX::PreparePostprocess();
    EXPECT_EQ(Chain().stages.size(), 1u);
    GFX::PreparePostprocess();
    // The content changes while the name stays. The next call must not reload, because it goes by
    // the name in g_varPostprocess and not by the file itself.
    MakeFile("a.lua", Effect("", "{ output = '#screen' }, { output = '#screen' }, { output = '#screen' }"));
    GFX::PreparePostprocess();
    EXPECT_EQ(Chain().stages.size(), 1u) << "loaded once";
    // A new name is what makes the next call load again, and the chain of a.lua is replaced by the
    // two stages of b.lua.
    GFX::g_varPostprocess.Set("b.lua");
    GFX::PreparePostprocess();
    EXPECT_EQ(Chain().stages.size(), 2u);
}

} // namespace
