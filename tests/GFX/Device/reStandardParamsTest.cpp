// The standard parameter uploads on a recording effect: which names count
// as declared, what each upload sends and in which order, and the instance
// staging of a batch.
#include "GFX/Device/reStandardParams.h"

#include <gtest/gtest.h>

#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Textures/reStandardTextures.h"
#include "GFX/Textures/reTextureManager.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/RecordingEffect.h"
#include "tests/GFX/Matrices.h"
#include "tests/GFX/DDSBytes.h"

using namespace GFX;

namespace {

// Declares nearly all the standard names, some with a type the lookup must refuse: SkyColor is a
// matrix and GlossMap is a texture2D. InstancesSupported says 20 while the arrays hold 16, which
// tests the cap. Fade, Tint, Extra, Bone and Mode are there for the bindings.
const std::string kEverything = std::string(R"(
float4x4 World[16];
float4x4 WorldIT;
float4x4 View;
float4x4 Projection;
float4x4 ViewProjection;
float4x4 WorldViewProjection[16];
float4x4 LightViewProjection;
float4x4 LightWorldViewProjection[16];
float4x4 LightWorldViewProjectionPersp[16];
float NearZ;
float FogStart;
float Time;
float4 SunColor;
float4 FogCoef;
float4x4 SkyColor;
float4 SunDirModel[16];
float4 EyePosModel[16];
float4 DebugConst;
texture DiffuseMap;
float4 DiffuseRemap;
texture NormalMap;
texture2D GlossMap;
float4 GlossRemap;
texture SIMap;
float UniformScale;
int InstancesSupported = 20;
float Fade[16];
float4 Tint[16];
float Extra[16];
float4x4 Bone;
int Mode;
)") + kEmptyTechnique;

// Lays the matrices end to end, 16 floats each, the form in which the recording effect returns an
// uploaded matrix array.
std::vector<float> FlatOf(std::initializer_list<D3DXMATRIX> matrices)
{
    std::vector<float> values;
    for (const D3DXMATRIX& m : matrices) values.insert(values.end(), m.Flat(), m.Flat() + 16);
    return values;
}

// The size check is fatal because the loop indexes both vectors by the length of the first.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* szWhat)
{
    ASSERT_EQ(actual.size(), expected.size()) << szWhat;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << szWhat << " [" << i << "]";
}

// Supplies a render context with known values and makes it current, so that each expected upload
// can be computed by hand. NearZ and the light's projection are left unset on purpose of the
// checks that rely on their defaults.
class StandardParams : public RecordingEffectFixture {
protected:
    void SetUp() override
    {
        // Staged instances are shared state that outlives a test, so they are cleared both before
        // and after each one.
        ResetInstanceStaging();
        m_context.SetMatrix(kMatView, Translation(0, 0, 5));
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
        m_context.SetMatrix(kMatProjection, projection);
        m_context.SetMatrix(kMatLightView, Translation(1, 2, 3));
        m_context.SetScalar(kScFogStart, 10.0f);
        // Start 10 and end 430 give a fog range of 420, the divisor in the expected fog
        // coefficients.
        m_context.SetScalar(kScFogEnd, 430.0f);
        m_context.SetScalar(kScTime, 2.5f);
        m_context.SetVector(kVecSunColor, {0.5f, 0.25f, 1.0f, 1.0f});
        m_context.SetVector(kVecSunDirWorld, {0.0f, 0.0f, -1.0f, 1.0f});
        m_context.SetVector(kVecDebugConst, {7, 8, 9, 10});
        m_context.SetVector(kVecEyePosWorld, {4, 6, 8, 1});
        // The context is a member of the fixture, so TearDown has to withdraw this pointer before
        // the fixture is destroyed.
        SetCurrentRenderContext(&m_context);
    }
    void TearDown() override
    {
        SetCurrentRenderContext(nullptr);
        ResetInstanceStaging();
        RecordingEffectFixture::TearDown();
    }

    // Fills m_handles for the new effect. Handles belong to the effect they were looked up in, so
    // a test that makes another effect has to look them up again.
    RecordingEffect& Everything()
    {
        RecordingEffect& effect = MakeEffect(kEverything);
        FindStandardHandles(effect, m_handles);
        return effect;
    }

    RenderContext m_context;
    StandardParamHandles m_handles;
};

TEST_F(StandardParams, OnlyTheTablesClassAndTypeCountAsDeclared)
{
    Everything();
    // Sets one bit per slot number: slots 0 and 2 would give 1 | 4 = 5.
    auto bits = [](std::initializer_list<uint32_t> slots) {
        uint32_t u = 0;
        for (uint32_t uSlot : slots) u |= 1u << uSlot;
        return u;
    };
    EXPECT_EQ(m_handles.uMatrixMask,
              bits({kMatWorld, kMatWorldIT, kMatView, kMatProjection, kMatViewProjection, kMatWorldViewProjection,
                    kMatLightViewProjection, kMatLightWorldViewProjection, kMatLightWorldViewProjectionPersp}));
    EXPECT_EQ(m_handles.uScalarMask, bits({kScNearZ, kScFogStart, kScTime}));
    EXPECT_EQ(m_handles.uVectorMask, bits({kVecSunColor, kVecFogCoef, kVecSunDirModel, kVecEyePosModel, kVecDebugConst}))
        << "SkyColor as a matrix is no vector";
    // The uniform scale is a float, yet its flag is kept in the texture mask, so it has to be
    // added to the expected bits.
    EXPECT_EQ(m_handles.uTextureMask, bits({kParamDiffuseMap, kParamNormalMap, kParamSIMap}) | kUniformScaleBit)
        << "a 2-D texture is not the generic type";
    EXPECT_NE(m_handles.remaps[kParamDiffuseMap], nullptr);
    EXPECT_NE(m_handles.remaps[kParamGlossMap], nullptr) << "found, though its texture is not";
    EXPECT_EQ(m_handles.remaps[kParamNormalMap], nullptr);
    // The effect asks for 20 instances and is held to 16.
    EXPECT_EQ(m_handles.iInstanceCapacity, 16);

    // The same handle structure is filled again from a much smaller effect, so the zero masks also
    // show that nothing of the first lookup stays behind. UnpackCoef is declared as a plain float
    // and is not accepted, and without InstancesSupported the capacity is 1.
    MakeEffect(std::string("float4 Skeleton[6]; float UnpackCoef;") + kEmptyTechnique);
    FindStandardHandles(*m_pEffect, m_handles);
    EXPECT_NE(m_handles.skeleton, nullptr);
    EXPECT_EQ(m_handles.unpackCoef, nullptr);
    EXPECT_EQ(m_handles.iInstanceCapacity, 1);
    EXPECT_EQ(m_handles.uMatrixMask | m_handles.uScalarMask | m_handles.uVectorMask | m_handles.uTextureMask, 0u);
}

TEST_F(StandardParams, TheFrameSendsCameraLightAndSceneValuesOnly)
{
    RecordingEffect& effect = Everything();
    SetFrameParameters(effect, m_handles);
    // The log is compared as a whole, so order counts: matrices, then scalars, then vectors.
    // Values that depend on an object, such as World or SunDirModel, must be absent although the
    // effect declares them.
    const std::vector<std::string> expected = {
        "SetMatrix View",   "SetMatrix Projection", "SetMatrix ViewProjection", "SetMatrix LightViewProjection",
        "SetFloat NearZ",   "SetFloat FogStart",    "SetFloat Time",            "SetVector SunColor",
        "SetVector FogCoef",
    };
    EXPECT_EQ(effect.TakeLog(), expected);
    ExpectNear(effect.Floats("ViewProjection", 16),
               FlatOf({Product(m_context.GetMatrix(kMatView), m_context.GetMatrix(kMatProjection))}), "ViewProjection");
    // SetUp gives the light a view but no projection, and the combined matrix is expected to equal
    // the view alone.
    ExpectNear(effect.Floats("LightViewProjection", 16), FlatOf({Translation(1, 2, 3)}), "LightViewProjection");
    // The pair turns a distance into a fog factor as distance * x + y: at 10 it gives (430 - 10) /
    // 420 = 1, at 430 it gives 0.
    ExpectNear(effect.Floats("FogCoef", 2), {-1.0f / 420.0f, 430.0f / 420.0f}, "FogCoef");
    ExpectNear(effect.Floats("NearZ", 1), {0.0f}, "NearZ");
    ExpectNear(effect.Floats("Time", 1), {2.5f}, "Time");

    SetCurrentRenderContext(nullptr);
    SetFrameParameters(effect, m_handles);
    EXPECT_TRUE(effect.TakeLog().empty()) << "no context, no uploads";
}

TEST_F(StandardParams, AnObjectSendsItsMatricesBindingsMaterialAndModelVectors)
{
    RecordingEffect& effect = Everything();
    float fFade = 0.75f;
    int32_t iMode = 3;
    ShaderParamBinding bindings[3];
    bindings[0] = {BAS::StringKey("Fade"), &fFade, kParamFloat, {}, 1};
    // A binding keeps one handle per slot, and the last argument of SetObjectParameters picks the
    // slot. Fade and Mode have a handle in slot 1, Tint in slot 0 only, so with slot 1 Tint must
    // be passed over.
    bindings[0].handles[1] = effect.GetParameterByName(nullptr, "Fade");
    bindings[1] = {BAS::StringKey("Mode"), &iMode, kParamInt, {}, 1};
    bindings[1].handles[1] = effect.GetParameterByName(nullptr, "Mode");
    bindings[2] = {BAS::StringKey("Tint"), &fFade, kParamVector, {}, 1};
    bindings[2].handles[0] = effect.GetParameterByName(nullptr, "Tint");
    Material material;
    const D3DXMATRIX world = Translation(3, 0, 0);
    SetObjectParameters(effect, m_handles, world, &material, bindings, 3, 0, 1);
    // GlossRemap is missing from this list although its handle was found: a remap goes out with
    // its texture, and GlossMap was not accepted as one.
    const std::vector<std::string> expected = {
        "SetMatrix WorldViewProjection", "SetMatrix LightWorldViewProjection",
        "SetMatrix LightWorldViewProjectionPersp", "SetMatrix World", "SetMatrix WorldIT", "SetFloat UniformScale",
        "SetFloat Fade", "SetInt Mode", "SetTexture DiffuseMap", "SetVector DiffuseRemap", "SetTexture NormalMap",
        "SetTexture SIMap", "SetVector SunDirModel", "SetVector EyePosModel", "SetVector DebugConst",
    };
    EXPECT_EQ(effect.TakeLog(), expected) << "slot 1's bindings only; the material's declared maps, no texture for -1";
    const D3DXMATRIX viewProjection = Product(m_context.GetMatrix(kMatView), m_context.GetMatrix(kMatProjection));
    ExpectNear(effect.Floats("WorldViewProjection", 16), FlatOf({Product(world, viewProjection)}), "WorldViewProjection");
    ExpectNear(effect.Floats("World", 16), FlatOf({world}), "World");
    ExpectNear(effect.Floats("Fade", 1), {0.75f}, "Fade");
    ExpectNear(effect.Floats("Mode", 1), {3.0f}, "Mode");
    // The world matrix is a pure translation, so its scale is 1.
    ExpectNear(effect.Floats("UniformScale", 1), {1.0f}, "UniformScale");
    ExpectNear(effect.Floats("DiffuseRemap", 4), {0, 0, 1, 1}, "DiffuseRemap");
    ExpectNear(effect.Floats("DebugConst", 4), {7, 8, 9, 10}, "DebugConst");
    EXPECT_EQ(effect.Texture("DiffuseMap"), nullptr);

    // Six of the 15 calls drop out: Fade and Mode with the bindings, and DiffuseMap, DiffuseRemap,
    // NormalMap and SIMap with the material. The nine that remain are the object's matrices, its
    // scale and the three vectors.
    SetObjectParameters(effect, m_handles, world, nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(effect.TakeLog().size(), expected.size() - 6) << "no material, no bindings";
}

// One row of the table below: the kind and count of a binding, the parameter it feeds, and the
// single call it should cause.
struct BindingCase {
    uint32_t uKind;
    uint32_t uCount;
    const char* szName;
    const char* szCall;
};

TEST_F(StandardParams, BindingsUploadByKindAndCount)
{
    // The standard handles are not looked up here, so m_handles stays empty and the binding's own
    // upload is the whole log.
    RecordingEffect& effect = MakeEffect(kEverything);
    // A count of 1 selects the single-value call and a larger count the array call, even where the
    // parameter itself is an array, as with Fade and World.
    const BindingCase cases[] = {
        {kParamFloat, 1, "Fade", "SetFloat Fade"},        {kParamFloat, 3, "Fade", "SetFloatArray Fade 3"},
        {kParamVector, 1, "Tint", "SetVector Tint"},      {kParamVector, 2, "Tint", "SetVectorArray Tint 2"},
        {kParamMatrix, 1, "Bone", "SetMatrix Bone"},      {kParamMatrix, 1, "World", "SetMatrix World"},
        {kParamMatrix, 2, "World", "SetMatrixArray World 2"}, {kParamInt, 1, "Mode", "SetInt Mode"},
        {kParamInt, 4, "Mode", "SetIntArray Mode 4"},
    };
    // 32 floats cover the largest case, two matrices of 16. Each value equals its index, which
    // makes a wrong offset visible.
    std::vector<float> values(32);
    for (size_t i = 0; i < values.size(); ++i) values[i] = float(i);
    const int32_t ints[4] = {4, 5, 6, 7};
    for (const BindingCase& c : cases) {
        ShaderParamBinding binding{BAS::StringKey(c.szName), c.uKind == kParamInt ? static_cast<const void*>(ints) : values.data(),
                                   c.uKind, {}, c.uCount};
        binding.handles[2] = effect.GetParameterByName(nullptr, c.szName);
        SetObjectParameters(effect, m_handles, Translation(0, 0, 0), nullptr, &binding, 1, 0, 2);
        EXPECT_EQ(effect.TakeLog(), std::vector<std::string>{c.szCall});
    }
    // The integers are recorded as floats. The first of the four is 4, while Tint still holds the
    // two vectors from its last upload.
    ExpectNear(effect.Floats("Mode", 1), {4}, "Mode");
    ExpectNear(effect.Floats("Tint", 8), {0, 1, 2, 3, 4, 5, 6, 7}, "Tint");
}

TEST_F(StandardParams, ATwoSidedMaterialLeavesCullingOff)
{
    RecordingEffect& effect = Everything();
    // The material upload reaches the device through the shader system and not through the effect,
    // so the test's device has to be set there first.
    GetShaderSystem().pDevice = m_pDevice;
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    Material material;
    // A material without the two-sided flag leaves the culling mode as it was set.
    SetMaterialParameters(effect, m_handles, &material, 0);
    uint32_t uCull = 0;
    m_pDevice->GetRenderState(D3DRS_CULLMODE, &uCull);
    EXPECT_EQ(uCull, uint32_t(D3DCULL_CCW));
    material.m_uFlags |= Material::kTwoSided;
    SetMaterialParameters(effect, m_handles, &material, 0);
    // A null material after the two-sided one does not bring culling back: the mode is still NONE
    // when it is read.
    SetMaterialParameters(effect, m_handles, nullptr, 0);
    m_pDevice->GetRenderState(D3DRS_CULLMODE, &uCull);
    EXPECT_EQ(uCull, uint32_t(D3DCULL_NONE));
    // The shader system is global, so it is emptied to keep later tests from using this test's
    // device.
    GetShaderSystem() = {};
}

TEST_F(StandardParams, ABatchStagesSixteenInstancesEachInItsOwnArrays)
{
    RecordingEffect& effect = Everything();
    float fades[17], extras[17];
    D3DXVECTOR4 tints[17];
    ShaderParamBinding bindings[7];
    // Five float bindings, one more than a batch takes: Fade first, then Extra four times. The log
    // must therefore show Fade once and Extra three times.
    for (int i = 0; i < 5; ++i) {
        bindings[i] = {BAS::StringKey(i ? "Extra" : "Fade"), nullptr, kParamFloat, {}, 1};
        bindings[i].handles[3] = effect.GetParameterByName(nullptr, i ? "Extra" : "Fade");
    }
    bindings[5] = {BAS::StringKey("Tint"), nullptr, kParamVector, {}, 1};
    bindings[5].handles[3] = effect.GetParameterByName(nullptr, "Tint");
    bindings[6] = {BAS::StringKey("Bone"), nullptr, kParamMatrix, {}, 1};
    bindings[6].handles[3] = effect.GetParameterByName(nullptr, "Bone");
    // A world matrix that belongs to no instance. If the upload used it in place of the staged
    // ones, instance 0 would come out at x = 50 and not at 0.
    m_context.SetMatrix(kMatWorld, Translation(50, 0, 0));
    // One instance more than the 16 the arrays hold. Each has its own elements in the value
    // arrays, so the pointers put into the bindings stay valid until the flush.
    for (int i = 0; i < 17; ++i) {
        fades[i] = float(i);
        extras[i] = 100.0f + float(i);
        tints[i] = {float(i), 0, 0, 1};
        bindings[0].pValue = &fades[i];
        for (int j = 1; j < 5; ++j) bindings[j].pValue = &extras[i];
        bindings[5].pValue = &tints[i];
        bindings[6].pValue = &tints[i];
        AddInstance(m_handles, Translation(float(i), 0, 0), bindings, 7, 3);
    }
    EXPECT_EQ(GetStagedInstanceCount(), 16u) << "the seventeenth is not staged";
    FlushInstances(effect, m_handles);
    EXPECT_EQ(GetStagedInstanceCount(), 0u);
    // The order is matrices, model-space vectors, bound vectors, then bound floats, so Tint comes
    // before Fade although Fade is bound first. WorldIT and UniformScale have no per-instance
    // array and are not sent.
    const std::vector<std::string> expected = {
        "SetMatrixArray World 16",          "SetMatrixArray WorldViewProjection 16",
        "SetMatrixArray LightWorldViewProjection 16", "SetMatrixArray LightWorldViewProjectionPersp 16",
        "SetVectorArray SunDirModel 16",    "SetVectorArray EyePosModel 16",
        "SetVectorArray Tint 16",           "SetFloatArray Fade 16",
        "SetFloatArray Extra 16",           "SetFloatArray Extra 16",
        "SetFloatArray Extra 16",
    };
    EXPECT_EQ(effect.TakeLog(), expected) << "four float bindings at most; matrices are not instanced";

    const D3DXMATRIX viewProjection = Product(m_context.GetMatrix(kMatView), m_context.GetMatrix(kMatProjection));
    const D3DXMATRIX lightViewProjection = m_context.GetMatrix(kMatLightViewProjection);
    // 256 floats are 16 matrices of 16, and 64 floats are 16 vectors of 4.
    const std::vector<float> world = effect.Floats("World", 256);
    const std::vector<float> wvp = effect.Floats("WorldViewProjection", 256);
    const std::vector<float> lwvp = effect.Floats("LightWorldViewProjection", 256);
    const std::vector<float> eye = effect.Floats("EyePosModel", 64);
    const std::vector<float> fade = effect.Floats("Fade", 16);
    const std::vector<float> tint = effect.Floats("Tint", 64);
    const D3DXVECTOR4 eyeWorld = m_context.GetVector(kVecEyePosWorld);
    for (int i = 0; i < 16; ++i) {
        const D3DXMATRIX instance = Translation(float(i), 0, 0);
        // Cuts one instance out of the flat array: instance 2 takes the floats from 32 up to, but
        // not including, 48.
        ExpectNear({world.begin() + 16 * i, world.begin() + 16 * (i + 1)}, FlatOf({instance}), "World");
        ExpectNear({wvp.begin() + 16 * i, wvp.begin() + 16 * (i + 1)}, FlatOf({Product(instance, viewProjection)}),
                   "world x ViewProjection, not the last object's world");
        ExpectNear({lwvp.begin() + 16 * i, lwvp.begin() + 16 * (i + 1)},
                   FlatOf({Product(instance, lightViewProjection)}), "LightWorldViewProjection in its own array");
        // Moving an object by i along x moves the eye by -i in its own space: with the eye at x =
        // 4, instance 3 sees it at 1.
        EXPECT_NEAR(eye[4 * i], eyeWorld.x - float(i), 1e-4f) << "the eye in each instance's model space";
        EXPECT_EQ(fade[i], float(i));
        EXPECT_EQ(tint[4 * i], float(i));
    }
}

// A game object's three lights are one binding of three vectors: each copy
// of a batch takes its own three, after the copies before it.
TEST_F(StandardParams, EachInstancedCopyTakesAllTheVectorsOfItsBindings)
{
    RecordingEffect& effect =
        MakeEffect(std::string("float4 LightPos[48]; float4 Tint[16]; int InstancesSupported = 16;") + kEmptyTechnique);
    FindStandardHandles(effect, m_handles);
    // Twelve floats are the three vectors of one copy. The values are 100 * i + j, so copy 1 holds
    // 100 to 111 and each float tells which copy it came from.
    float lights[3][12];
    ShaderParamBinding bindings[2];
    bindings[0] = {BAS::StringKey("LightPos"), nullptr, kParamVector, {}, 3};
    bindings[0].handles[0] = effect.GetParameterByName(nullptr, "LightPos");
    bindings[1] = {BAS::StringKey("Tint"), nullptr, kParamVector, {}, 1};
    bindings[1].handles[0] = effect.GetParameterByName(nullptr, "Tint");
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 12; ++j) lights[i][j] = float(100 * i + j);
        // Both bindings point at the same twelve floats. The count alone decides how much is
        // taken: LightPos reads all three vectors, Tint just the first, which for copy 2 is 200 to
        // 203.
        bindings[0].pValue = bindings[1].pValue = lights[i];
        AddInstance(m_handles, Translation(float(i), 0, 0), bindings, 2, 0);
    }
    FlushInstances(effect, m_handles);
    // Three copies of three vectors make 9, three copies of one make 3. The array length sent
    // follows the staged copies and not the declared size.
    EXPECT_EQ(effect.TakeLog(), (std::vector<std::string>{"SetVectorArray LightPos 9", "SetVectorArray Tint 3"}));
    std::vector<float> expected;
    for (const float(&copy)[12] : lights) expected.insert(expected.end(), copy, copy + 12);
    EXPECT_EQ(effect.Floats("LightPos", 36), expected);
    EXPECT_EQ(effect.Floats("Tint", 12), (std::vector<float>{0, 1, 2, 3, 100, 101, 102, 103, 200, 201, 202, 203}))
        << "a binding of one vector stages one";
}

TEST_F(StandardParams, TheEyeInModelSpaceFollowsEachInstanceWithoutTheSunDirection)
{
    // This effect declares the eye but not the sun direction, so the eye's transform cannot lean
    // on work done for the other vector.
    RecordingEffect& effect = MakeEffect(std::string("float4 EyePosModel[16]; int InstancesSupported = 4;") + kEmptyTechnique);
    FindStandardHandles(effect, m_handles);
    for (int i = 0; i < 3; ++i) AddInstance(m_handles, Translation(0, float(i) * 10.0f, 0), nullptr, 0, 0);
    FlushInstances(effect, m_handles);
    EXPECT_EQ(effect.TakeLog(), std::vector<std::string>{"SetVectorArray EyePosModel 3"});
    const std::vector<float> eye = effect.Floats("EyePosModel", 12);
    const float fEyeY = m_context.GetVector(kVecEyePosWorld).y;
    // Index 4 * i + 1 is the y of instance i. With the eye at y = 6 and the instances at 0, 10 and
    // 20, the values are 6, -4 and -14.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(eye[4 * i + 1], fEyeY - float(i) * 10.0f, 1e-4f) << i;
}

TEST_F(StandardParams, AShaderWithoutAnEffectStagesButUploadsNothing)
{
    // A default-made shader holds no effect, and each of its upload calls has to cope with that.
    // Staging still counts the instance, and the flush must empty the stage although it has
    // nowhere to send it, or the instance would leak into the next shader's batch.
    Shader shader;
    shader.SetFrameParameters();
    shader.SetObjectParameters(Translation(1, 0, 0), nullptr, nullptr, 0, 0, 0);
    shader.AddInstance(Translation(1, 0, 0), nullptr, 0, 0);
    EXPECT_EQ(GetStagedInstanceCount(), 1u);
    shader.FlushInstances();
    EXPECT_EQ(GetStagedInstanceCount(), 0u) << "the next batch starts empty";
}

} // namespace
