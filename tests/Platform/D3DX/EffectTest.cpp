// The effect dialect over the recording device: what the parser refuses and
// where, what reflection answers, what passes set and Begin saves, and the
// compiled form.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "Platform/D3DX/D3DXEffect.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/Platform/D3DX/MemoryInclude.h"

using namespace DeviceTest;

namespace {

// Source shared by the tests below, which depend on its order and counts. It declares twelve
// parameters, World comes before Colour, and First has a pass for depth and culling followed by
// one for blending. ZFunc and DepthBias name parameters in angle brackets while the other states
// are literals, so both ways of giving a state are used. Changing a declaration here means
// changing the expected numbers in those tests.
const char* const kEffect = R"(float4x4 World;
float4 Colour = {1, 0.5, 0.25, 1};
float Scale = 2.0;
int Count = 3;
bool Enabled = true;
int ZFuncValue = 3;
float Bias = 0.5;
float4 Bones[4];
string FallbackShader = "Other.fx";
texture DiffuseMap;
texture2D Typed;
sampler2D DiffuseSampler = sampler_state { Texture = <DiffuseMap>; MinFilter = Linear; AddressU = Clamp; };
glsl V {
layout(location = VL_POSITION) in vec3 p;
void main() { vl_Position(vec4(p, 1.0) * World); }
}
glsl P { void main() { vl_Output(Colour * Scale * float(Count) * (Enabled ? 1.0 : 0.0) * texture(DiffuseSampler, vec2(0.5))); } }
technique First {
    pass A { VertexShader = V; PixelShader = P; ZFunc = <ZFuncValue>; CullMode = None; DepthBias = <Bias>; }
    pass B { VertexShader = V; PixelShader = P; AlphaBlendEnable = true; SrcBlend = SrcAlpha; }
}
technique Second { pass { VertexShader = V; PixelShader = P; } }
)";

// Fixture that owns a recording Direct3D object, a 16 by 16 windowed device and at most one
// effect. Create replaces the effect, and TearDown releases whatever is left, so a test that stops
// at a failed ASSERT still cleans up.
class Effect : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pD3D = CreateRecordingDirect3D();
        D3DPRESENT_PARAMETERS params = WindowedParams(16, 16);
        IDirect3DDevice9* pDevice = nullptr;
        // A failure here returns from SetUp with m_pDevice still null. The test body is then
        // skipped but TearDown still runs, which is why it checks the device and the effect before
        // releasing them.
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice), D3D_OK);
        // The concrete class is kept because the tests read State() from it, to see bound textures
        // and the current program.
        m_pDevice = static_cast<CDevice9*>(pDevice);
    }
    void TearDown() override
    {
        // Objects go in the reverse order of their making: the effect was created on the device,
        // and the device by the Direct3D object.
        if (m_pEffect) m_pEffect->Release();
        if (m_pDevice) m_pDevice->Release();
        m_pD3D->Release();
    }

    // The messages of a failed creation, empty when it succeeds.
    std::string Create(const std::string& strSource, const D3DXMACRO* pDefines = nullptr)
    {
        // Drops the effect of an earlier call, so Create can be used repeatedly in one test. The
        // pointer is then nulled so that a failed creation leaves null and not a released effect,
        // which RefusesWithFileAndLine checks.
        if (m_pEffect) m_pEffect->Release();
        m_pEffect = nullptr;
        ID3DXBuffer* pErrors = nullptr;
        const HRESULT hr = D3DXCreateEffect(m_pDevice, strSource.data(), uint32_t(strSource.size()), "fx.fx", pDefines,
                                            &m_include, D3DXFX_NOT_CLONEABLE, nullptr, &m_pEffect, &pErrors);
        // The text is copied into a string before the buffer holding it is released. A missing
        // buffer counts as no messages.
        std::string strErrors = pErrors ? static_cast<const char*>(pErrors->GetBufferPointer()) : "";
        if (pErrors) pErrors->Release();
        // Success and an empty message must go together: a failure without a message fails the
        // test, and so does a success that comes with one.
        EXPECT_EQ(SUCCEEDED(hr), strErrors.empty()) << strErrors;
        return strErrors;
    }

    // Runs source through the effect compiler and returns the compiled bytes as a copy the caller
    // owns. A null pDefines compiles without macros.
    std::vector<uint8_t> Compile(const std::string& strSource, const D3DXMACRO* pDefines)
    {
        ID3DXEffectCompiler* pCompiler = nullptr;
        EXPECT_EQ(D3DXCreateEffectCompiler(strSource.data(), uint32_t(strSource.size()), "fx.fx", pDefines, &m_include, 0,
                                           m_pDevice, &pCompiler, nullptr),
                  D3D_OK);
        ID3DXBuffer* pCompiled = nullptr;
        EXPECT_EQ(pCompiler->CompileEffect(0, &pCompiled, nullptr), D3D_OK);
        pCompiler->Release();
        const uint8_t* p = static_cast<const uint8_t*>(pCompiled->GetBufferPointer());
        // The range constructor copies the bytes out, since the buffer's memory can't be used
        // after the Release that follows.
        std::vector<uint8_t> bytes(p, p + pCompiled->GetBufferSize());
        pCompiled->Release();
        return bytes;
    }

    // Returns the state's raw 32 bits. States that hold a float, such as the depth bias, come back
    // as the float's bit pattern and must be reinterpreted by the caller.
    uint32_t RenderState(D3DRENDERSTATETYPE state)
    {
        uint32_t u = 0;
        m_pDevice->GetRenderState(state, &u);
        return u;
    }

    CDirect3D9* m_pD3D = nullptr;
    CDevice9* m_pDevice = nullptr;
    ID3DXEffect* m_pEffect = nullptr;
    MemoryInclude m_include{{{"common.fh", "float Shared = 1.0;\n#if 1 +\n#endif"}}};
};

// One refused source and the whole message expected for it, including the file name, the line and
// the closing newline.
struct ParseCase {
    const char* szSource;
    const char* szMessage;
};

const char* const kStages = "glsl V { void main() {} }\nglsl P { void main() {} }\n";

// Joins the device fixture with the table's parameter. WithParamInterface is used because Effect
// already derives from testing::Test.
class EffectParse : public Effect, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(EffectParse, RefusesWithFileAndLine)
{
    // The comparison is exact, so a second message or a changed wording fails as well as a wrong
    // line.
    EXPECT_EQ(Create(std::string(kStages) + GetParam().szSource), GetParam().szMessage);
    EXPECT_EQ(m_pEffect, nullptr);
}

const ParseCase kParseCases[] = {
    {"", "fx.fx(2): error: the effect has no technique\n"},
    {"float4 C = {1, 2};\ntechnique T { pass { VertexShader = V; PixelShader = P; } }",
     "fx.fx(3): error: 'C' takes 4 values, not 2\n"},
    {"half H;", "fx.fx(3): error: unknown type 'half'\n"},
    {"float A;\nfloat A;", "fx.fx(4): error: 'A' declared twice\n"},
    {"int I[4];", "fx.fx(3): error: only float parameters can be arrays\n"},
    {"float F < string s = \"x\"; >;", "fx.fx(3): error: annotations are not supported\n"},
    {"sampler S;", "fx.fx(3): error: sampler 'S' needs a sampler_state\n"},
    {"texture T;\nsampler S = sampler_state { MinFilter = Linear; };", "fx.fx(4): error: sampler 'S' names no texture\n"},
    {"texture T;\nsampler S = sampler_state { Texture = <T>; MinFilter = Fuzzy; };",
     "fx.fx(4): error: 'Fuzzy' is no value of MinFilter\n"},
    {"technique T { pass { VertexShader = V; } }", "fx.fx(3): error: pass '' needs a VertexShader and a PixelShader\n"},
    {"technique T { pass { VertexShader = W; PixelShader = P; } }", "fx.fx(3): error: no glsl body 'W'\n"},
    {"technique T {\n pass { VertexShader = V; PixelShader = P; Sparkle = 1; } }",
     "fx.fx(4): error: unknown render state 'Sparkle'\n"},
    {"technique T { pass { VertexShader = V; PixelShader = P; ZFunc = <Missing>; } }",
     "fx.fx(3): error: 'Missing' is no bool, int or float parameter\n"},
    {"technique T { }", "fx.fx(3): error: technique 'T' has no pass\n"},
    {"glsl Open { void main() {", "fx.fx(3): error: glsl body without its closing '}'\n"},
    {"#include \"common.fh\"", "common.fh(2): error: #if expression ends early\n"},
    {"float F = 1.0\ntechnique", "fx.fx(4): error: ';' expected, not 'technique'\n"},
};

// The cases are named by their index in the table, so a case inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, EffectParse, ::testing::ValuesIn(kParseCases));

TEST_F(Effect, ReflectsParametersTechniquesAndPasses)
{
    ASSERT_EQ(Create(kEffect), "");
    D3DXEFFECT_DESC desc;
    ASSERT_EQ(m_pEffect->GetDesc(&desc), D3D_OK);
    // Textures, the sampler and the string count as parameters beside the numeric ones; the two
    // glsl bodies do not.
    EXPECT_EQ(desc.Parameters, 12u);
    EXPECT_EQ(desc.Techniques, 2u);

    // The expected shape of one parameter. Scalars are 1 by 1, float4 is one row of four columns,
    // and objects have no rows or columns. uElements is 0 for anything that is not an array, so
    // Bones has 4 and Colour 0.
    struct Expected {
        const char* szName;
        D3DXPARAMETER_CLASS cls;
        D3DXPARAMETER_TYPE type;
        uint32_t uRows, uColumns, uElements;
    };
    for (const Expected& e : {Expected{"World", D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 0},
                              Expected{"Colour", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 0},
                              Expected{"Count", D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0},
                              Expected{"Enabled", D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0},
                              Expected{"Bones", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 4},
                              Expected{"FallbackShader", D3DXPC_OBJECT, D3DXPT_STRING, 0, 0, 0},
                              Expected{"DiffuseMap", D3DXPC_OBJECT, D3DXPT_TEXTURE, 0, 0, 0},
                              Expected{"Typed", D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 0, 0, 0},
                              Expected{"DiffuseSampler", D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 0, 0, 0}}) {
        D3DXPARAMETER_DESC p;
        ASSERT_EQ(m_pEffect->GetParameterDesc(m_pEffect->GetParameterByName(nullptr, e.szName), &p), D3D_OK) << e.szName;
        EXPECT_STREQ(p.Name, e.szName);
        EXPECT_EQ(p.Class, e.cls) << e.szName;
        EXPECT_EQ(p.Type, e.type) << e.szName;
        EXPECT_EQ(p.Rows, e.uRows) << e.szName;
        EXPECT_EQ(p.Columns, e.uColumns) << e.szName;
        EXPECT_EQ(p.Elements, e.uElements) << e.szName;
    }
    // An unknown name gives a null handle, not an error code.
    EXPECT_EQ(m_pEffect->GetParameterByName(nullptr, "Nothing"), nullptr);

    int32_t iCount = 0, bEnabled = 0;
    float colour[4] = {};
    const char* szFallback = nullptr;
    EXPECT_EQ(m_pEffect->GetInt("Count", &iCount), D3D_OK);
    EXPECT_EQ(m_pEffect->GetBool("Enabled", &bEnabled), D3D_OK);
    EXPECT_EQ(m_pEffect->GetFloatArray("Colour", colour, 4), D3D_OK);
    EXPECT_EQ(m_pEffect->GetString("FallbackShader", &szFallback), D3D_OK);
    EXPECT_EQ(iCount, 3);
    EXPECT_EQ(bEnabled, 1);
    EXPECT_EQ(colour[1], 0.5f);
    EXPECT_STREQ(szFallback, "Other.fx");
    // Getters and setters check the parameter's type: an int can't be read as a string, nor a
    // texture set from a float.
    EXPECT_EQ(m_pEffect->GetString("Count", &szFallback), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pEffect->SetFloat("DiffuseMap", 1.0f), D3DERR_INVALIDCALL);

    D3DXTECHNIQUE_DESC technique;
    EXPECT_EQ(m_pEffect->GetCurrentTechnique(), m_pEffect->GetTechnique(0)) << "the first technique is current";
    ASSERT_EQ(m_pEffect->GetTechniqueDesc(m_pEffect->GetCurrentTechnique(), &technique), D3D_OK);
    EXPECT_STREQ(technique.Name, "First");
    EXPECT_EQ(technique.Passes, 2u);
    // Begin reports the passes of the technique chosen here, so the count drops from First's two
    // to Second's one.
    EXPECT_EQ(m_pEffect->SetTechnique(m_pEffect->GetTechniqueByName("Second")), D3D_OK);
    uint32_t uPasses = 0;
    EXPECT_EQ(m_pEffect->Begin(&uPasses, 0), D3D_OK);
    EXPECT_EQ(uPasses, 1u);
    EXPECT_EQ(m_pEffect->End(), D3D_OK);
}

TEST_F(Effect, PassesSetStatesFromLiteralsAndParametersAndUploadValues)
{
    ASSERT_EQ(Create(kEffect), "");
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    ASSERT_EQ(m_pEffect->SetTexture("DiffuseMap", pTexture), D3D_OK);
    uint32_t uPasses = 0;
    // With these flags nothing is saved, so the states the passes set are still there after End,
    // as the last render state check of this test shows.
    ASSERT_EQ(m_pEffect->Begin(&uPasses, 7), D3D_OK);
    ASSERT_EQ(m_pEffect->BeginPass(0), D3D_OK);
    // ZFunc takes its value from the ZFuncValue parameter, whose initial value is 3.
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), 3u);
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
    float fBias = 0;
    const uint32_t uBias = RenderState(D3DRS_DEPTHBIAS);
    // The depth bias is a float stored in a 32-bit state, so its bits are copied back into a
    // float; a numeric conversion would give a large integer value.
    std::memcpy(&fBias, &uBias, 4);
    EXPECT_EQ(fBias, 0.5f);
    uint32_t uMin = 0, uAddress = 0;
    // DiffuseSampler is the one sampler of the effect and lands in stage 0, together with the
    // texture that its Texture entry names.
    m_pDevice->GetSamplerState(0, D3DSAMP_MINFILTER, &uMin);
    m_pDevice->GetSamplerState(0, D3DSAMP_ADDRESSU, &uAddress);
    EXPECT_EQ(uMin, uint32_t(D3DTEXF_LINEAR));
    EXPECT_EQ(uAddress, uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_NE(m_pDevice->State().textures[0], nullptr);
    // An ASSERT, because the next line dereferences the program.
    ASSERT_NE(m_pDevice->State().pProgram, nullptr);
    const CProgram& program = *m_pDevice->State().pProgram;
    // World's 16 floats come first, then Colour's four.
    EXPECT_EQ(program.m_values[16 + 2], 0.25f);

    // A parameter changed inside the pass reaches the device at CommitChanges.
    ASSERT_EQ(m_pEffect->SetInt("ZFuncValue", 6), D3D_OK);
    ASSERT_EQ(m_pEffect->SetVector("Colour", std::array<float, 4>{9, 9, 9, 9}.data()), D3D_OK);
    // Setting a parameter changes the effect alone. The device still holds 3 from BeginPass until
    // CommitChanges sends the new value.
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), 3u);
    ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), 6u);
    // Index 16 is Colour's first component, just after World's sixteen floats.
    EXPECT_EQ(m_pDevice->State().pProgram->m_values[16], 9.0f);
    // The refused call must leave pass 0 open, because the EndPass that follows has to succeed.
    EXPECT_EQ(m_pEffect->BeginPass(1), D3DERR_INVALIDCALL) << "one pass at a time";
    ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
    ASSERT_EQ(m_pEffect->BeginPass(1), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA));
    ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
    ASSERT_EQ(m_pEffect->End(), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), 6u) << "flags 7 restore nothing";
    // The effect lets go of the texture before the test gives up its own reference.
    m_pEffect->SetTexture("DiffuseMap", nullptr);
    pTexture->Release();
}

TEST_F(Effect, BeginWithFlagsZeroRestoresWhatItsPassesSet)
{
    ASSERT_EQ(Create(kEffect), "");
    // These starting values differ from what the passes set, so a state that End failed to restore
    // would show. ZFunc becomes 3 in pass A, SrcBlend becomes SrcAlpha in pass B, and the
    // sampler's MinFilter becomes Linear.
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    uint32_t uPasses = 0;
    ASSERT_EQ(m_pEffect->Begin(&uPasses, 0), D3D_OK);
    // Both passes must run, since ZFunc is set in the first and SrcBlend in the second.
    for (uint32_t i = 0; i < uPasses; ++i) {
        ASSERT_EQ(m_pEffect->BeginPass(i), D3D_OK);
        ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
    }
    // EndPass restores nothing: the blend factor of the last pass stays until End.
    EXPECT_EQ(RenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA));
    ASSERT_EQ(m_pEffect->End(), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), uint32_t(D3DCMP_ALWAYS));
    EXPECT_EQ(RenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_ONE));
    uint32_t uMin = 0;
    m_pDevice->GetSamplerState(0, D3DSAMP_MINFILTER, &uMin);
    EXPECT_EQ(uMin, uint32_t(D3DTEXF_POINT));
    // Each End needs its own Begin, so a second one is refused.
    EXPECT_EQ(m_pEffect->End(), D3DERR_INVALIDCALL);
}

TEST_F(Effect, CompiledBytesAreEqualForEqualInputsAndLoadBack)
{
    // The macro list ends with a pair of null pointers.
    const D3DXMACRO defines[] = {{"EXTRA", "2"}, {nullptr, nullptr}};
    // Extra exists only when EXTRA is defined, so the two sets of defines must give different
    // bytes, and the loaded effect can show which set was compiled in.
    const std::string strSource = std::string(kEffect) + "#ifdef EXTRA\nfloat Extra = EXTRA;\n#endif\n";
    const std::vector<uint8_t> first = Compile(strSource, defines);
    // Equal input must give equal bytes, so anything that varies between two compilations, such as
    // an address written to the output, would fail here.
    EXPECT_EQ(Compile(strSource, defines), first);
    EXPECT_NE(Compile(strSource, nullptr), first);
    ASSERT_EQ(std::memcmp(first.data(), "VLFX", 4), 0);

    ID3DXEffect* pLoaded = nullptr;
    // The function that takes source also takes compiled bytes. No defines or include handler are
    // passed, so the value of EXTRA has to come from the bytes themselves.
    ASSERT_EQ(D3DXCreateEffect(m_pDevice, first.data(), uint32_t(first.size()), "fx.fx", nullptr, nullptr, 0, nullptr,
                               &pLoaded, nullptr),
              D3D_OK);
    float fExtra = 0;
    EXPECT_EQ(pLoaded->GetFloat("Extra", &fExtra), D3D_OK);
    EXPECT_EQ(fExtra, 2.0f);
    pLoaded->Release();

    // The cuts leave three bytes, too few for the four-byte tag, then eleven, which end soon after
    // it, and finally all but the last byte. Each must fail to load.
    for (size_t uCut : {size_t(3), size_t(11), first.size() - 1}) {
        std::vector<uint8_t> damaged(first.begin(), first.begin() + long(uCut));
        ID3DXBuffer* pErrors = nullptr;
        EXPECT_TRUE(FAILED(D3DXCreateEffect(m_pDevice, damaged.data(), uint32_t(damaged.size()), "fx.fx", nullptr,
                                            nullptr, 0, nullptr, &pLoaded, &pErrors)))
            << uCut;
        if (pErrors) pErrors->Release();
    }
}

} // namespace
