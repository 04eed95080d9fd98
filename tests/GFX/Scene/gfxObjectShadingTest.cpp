// Per-object shader values of game render objects: the bindings of their
// operations, the device state set before each draw, height fog over patch
// water levels and the shading of slopes.
#include <cstring>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Scene/gfxObjectShading.h"
#include "GFX/Scene/gfxPatchWaterLevels.h"
#include "GFX/Scene/gfxPointLights.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/GameObjectRenderFixture.h"

using namespace GFX;

namespace {

class ObjectShading : public GameObjectRenderTest {
protected:
    // Builds an entity with one state and one mesh and draws an object of it. The flags are set
    // before Draw so that the render object is made from a game object that already has them.
    GameRenderObj& DrawTriangle(uint32_t uGameFlags = 0)
    {
        TOK::Entity& entity = NewEntity("thing", {{"idle", {{"tri.smsh"}}}});
        TOK::GameObject& object = NewObject(entity);
        object.m_gofFlags |= uGameFlags;
        return Draw(object);
    }

    static uint32_t State(D3DRENDERSTATETYPE state)
    {
        uint32_t u = 0;
        g_pD3DDevice->GetRenderState(state, &u);
        return u;
    }

    // Render states are 32-bit words, and a float state such as the depth bias is passed as its
    // bit pattern. The copy keeps the bits, where a cast would convert the number.
    static uint32_t Bits(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
};

// A binding stores a pointer, so comparing addresses shows that the shader reads the object's own
// values and sees later changes without binding again. A null pValue in the table means that the
// address isn't compared.
TEST_F(ObjectShading, EveryOperationBindsTheObjectValuesInOrder)
{
    GameRenderObj& object = DrawTriangle();
    ASSERT_GT(object.GetOpCount(), 0u);
    const IRenderOp& op = *object.GetOp(0);
    const struct {
        const char* szName;
        uint32_t uKind, uCount;
        const void* pValue;
    } expected[] = {
        {"ColorModifier", kParamVector, 1, object.GetColorModifier()},
        {"SIModulation", kParamFloat, 1, nullptr},
        {"Color", kParamVector, 1, object.GetColor()},
        {"Opacity", kParamFloat, 1, nullptr},
        {"TerrainShadingCoef", kParamFloat, 1, nullptr},
        {"ShadowCoef", kParamVector, 1, object.GetShadowCoef()},
        {"ColorMask", kParamVector, 1, object.GetColorMask()},
        {"ObjectHeightFog", kParamVector, 1, object.GetHeightFog()},
        {"LightPos", kParamVector, 3, object.GetLightPos()},
        {"LightParams", kParamVector, 3, object.GetLightParams()},
    };
    // After the op's own ones.
    ASSERT_GE(op.GetBindingCount(), std::size(expected));
    // The shared bindings are the last ten, whatever number the operation has of its own: with 12
    // bindings they start at index 2. The size check above keeps this unsigned subtraction from
    // wrapping.
    const uint32_t uFirst = op.GetBindingCount() - uint32_t(std::size(expected));
    for (uint32_t i = 0; i < std::size(expected); ++i) {
        const ShaderParamBinding& binding = op.GetBinding(uFirst + i);
        EXPECT_STREQ(binding.name.c_str(), expected[i].szName) << i;
        EXPECT_EQ(binding.uKind, expected[i].uKind) << expected[i].szName;
        EXPECT_EQ(binding.uCount, expected[i].uCount) << expected[i].szName;
        if (expected[i].pValue) {
            EXPECT_EQ(binding.pValue, expected[i].pValue) << expected[i].szName;
        }
    }
    // Offset 4 in the table is TerrainShadingCoef, which starts at 1, as do the four shadow
    // coefficients.
    EXPECT_EQ(*static_cast<const float*>(op.GetBinding(uFirst + 4).pValue), 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(object.GetShadowCoef()[i], 1.0f);
}

// The colour word is alpha, red, green, blue from the top byte down. 0x80FF3300 gives red 255 /
// 255 = 1, green 51 / 255 = 0.2 and blue 0, while its alpha of 128 / 255 turns up in the last
// component of the colour mask. The values are read after Update, which carries the word over.
TEST_F(ObjectShading, ColourValuesFollowTheirWordsAtTheUpdate)
{
    GameRenderObj& object = DrawTriangle();
    TOK::GameObject& game = object.GetGameObject();
    game.SetColor(0x80FF3300);
    object.Update();
    EXPECT_FLOAT_EQ(object.GetColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(object.GetColor()[1], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(object.GetColor()[2], 0.0f);
    EXPECT_FLOAT_EQ(object.GetColorMask()[3], 0x80 / 255.0f);
}

// The expected states for one drawing. A uDepthWrite of 7 means that the hook must leave the state
// alone, as 7 is the marker put there before the call.
struct HookCase {
    const char* szCase;
    uint32_t uMaterialFlags;
    bool bMirrored, bShadowShader;
    uint32_t uCull, uDepthWrite;
};

// Culling follows the material and the mirroring under both kinds of shader: a mirrored object
// turns its winding round, so CCW becomes CW, and a two-sided material culls nothing either way.
// Depth differs: an ordinary shader has depth writes set from the material and the bias left as it
// was, a shadow map shader has the bias set and depth writes left.
TEST_F(ObjectShading, HookSetsCullingAndDepthByMaterialMirrorAndShader)
{
    // The default bias set: zeros, its faces counter-clockwise.
    const HookCase cases[] = {
        {"single", Material::kDepthWrite, false, false, D3DCULL_CCW, 1},
        {"single mirrored", 0, true, false, D3DCULL_CW, 0},
        {"two-sided mirrored", Material::kTwoSided, true, false, D3DCULL_NONE, 0},
        {"shadow single", 0, false, true, D3DCULL_CCW, 7},
        {"shadow mirrored", 0, true, true, D3DCULL_CW, 7},
        {"shadow two-sided mirrored", Material::kTwoSided, true, true, D3DCULL_NONE, 7},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.szCase);
        GameRenderObj& object = DrawTriangle(c.bMirrored ? TOK::gofMirrored : 0);
        BAS::RCPtr<Material> pMaterial(new Material);
        pMaterial->m_uFlags = c.uMaterialFlags;
        object.SetMaterial(pMaterial);
        BAS::RCPtr<Shader> pShader(new Shader);
        if (c.bShadowShader) pShader->MarkAsShadowmapShader();
        // Markers that the hook itself wouldn't set. Reading 7 or 5 back afterwards proves that
        // the state wasn't touched, and they are set again per case because the device keeps its
        // state between cases.
        g_pD3DDevice->SetRenderState(D3DRS_ZWRITEENABLE, 7);
        g_pD3DDevice->SetRenderState(D3DRS_DEPTHBIAS, 5);
        object.OnBeforeDraw(pShader.Get());
        EXPECT_EQ(State(D3DRS_CULLMODE), c.uCull);
        EXPECT_EQ(State(D3DRS_ZWRITEENABLE), c.uDepthWrite);
        EXPECT_EQ(State(D3DRS_DEPTHBIAS), c.bShadowShader ? Bits(0.0f) : 5u);
    }
}

TEST_F(ObjectShading, OnlyWaterMaterialsAskForTheWaterMaps)
{
    // The hook is a plain function pointer, so its lambda can't capture and has to record into a
    // static. Being static, the list outlives the test and is cleared first.
    static std::vector<const Shader*> s_asked;
    s_asked.clear();
    g_objectRenderHooks.pfnSetWaterMaps = [](Shader& shader, int32_t) { s_asked.push_back(&shader); };
    GameRenderObj& object = DrawTriangle();
    Shader shader;
    for (const uint32_t uFlags : {0u, uint32_t(Material::kWater), uint32_t(Material::kDepthWrite)}) {
        BAS::RCPtr<Material> pMaterial(new Material);
        pMaterial->m_uFlags = uFlags;
        object.SetMaterial(pMaterial);
        object.OnBeforeDraw(&shader);
    }
    // The hooks are global; without this the recorder would stay installed for tests that run
    // later.
    g_objectRenderHooks.pfnSetWaterMaps = nullptr;
    // Three materials are drawn with the same shader and just one entry is expected, the one from
    // the water material.
    EXPECT_EQ(s_asked, std::vector<const Shader*>{&shader});
}

// At full opacity the blend factor isn't written, so the marker 0x123456 survives. Below that the
// opacity is scaled to a byte and repeated in the three channels: 0.5 * 255 = 127.5 is cut to 127,
// giving 0x7F7F7F, and 0 gives black.
TEST_F(ObjectShading, FadingSetsAGreyBlendFactor)
{
    GameRenderObj& object = DrawTriangle();
    Shader shader;
    for (const auto& [fOpacity, uFactor] : {std::pair{1.0f, 0x123456u}, {0.5f, 0x7F7F7Fu}, {0.0f, 0u}}) {
        g_pD3DDevice->SetRenderState(D3DRS_BLENDFACTOR, 0x123456);
        object.SetOpacity(fOpacity);
        object.OnBeforeDraw(&shader);
        EXPECT_EQ(State(D3DRS_BLENDFACTOR), uFactor) << fOpacity;
    }
}

// Game positions are in centimetres and shader values in metres: the lamps at x = 0, 100, 200 and
// 300 become 0, 1, 2 and 3 m, and y = 1000 becomes 10. Three lights fit, so the lamp at 3 m is
// left out.
TEST_F(ObjectShading, TheThreeStrongestLightsReachTheShaders)
{
    TOK::Entity& entity = NewEntity("lamp", {{"idle", {{"tri.smsh"}}}});
    // White lamps 1 m apart along x from the lit object's place, 1 m to 5 m.
    for (int32_t i = 0; i < 4; ++i) {
        TOK::GameObject& lamp = NewObject(entity, {100 * i, 1000, 0},
                                          {{"radiusInner", 100}, {"radiusOuter", 500}, {"color0", 0xFFFFFF},
                                           {"color1", 0xFFFFFF}, {"intensity0", 100}, {"intensity1", 100},
                                           {"time0", -1}, {"time1", -1}, {"behavior", 0}});
        lamp.m_gofFlags |= TOK::gofPointLight;
        Draw(lamp);
    }
    // The order matters: the lamps are drawn with their light flag set, then the lights are
    // updated, and the lit object is drawn after that so that it finds them.
    UpdatePointLights(0, 0);
    GameRenderObj& lit = DrawTriangle();
    lit.SetShaderFlags(0);
    EXPECT_EQ(lit.GetLightCount(), 3);
    // 0 was passed as the flags, yet the point light field holds 3: the object puts its own light
    // count there, shifted into place.
    EXPECT_EQ(lit.GetShaderFlags() & kContextPointLights, 3u << kContextPointLightShift);
    const float* pPos = lit.GetLightPos();
    const float* pParams = lit.GetLightParams();
    // Each light takes four floats in both arrays, so light i starts at 4 * i.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(pPos[4 * i], float(i)) << "nearest first";
        EXPECT_FLOAT_EQ(pPos[4 * i + 1], 10.0f);
        EXPECT_FLOAT_EQ(pPos[4 * i + 3], 1.0f);
        EXPECT_FLOAT_EQ(pParams[4 * i + 3], 0.25f);
    }
}

// Two by two patches of 3200 units; levels in centimetres.
PatchWaterLevels Water(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { return {2, 2, {a, b, c, d}}; }

// Position and radius are in centimetres, the threshold in metres. The threshold decides whether
// an object is large enough to look at neighbouring patches too.
struct FogCase {
    const char* szCase;
    BAS::Point p;
    int32_t iRadius;
    float fThreshold;
    bool bInFog;
};

// The object is in fog when it lies strictly below a water level that counts for it; exactly at
// 500 it isn't. With radius 200 at x = 3100 it reaches past the patch edge at 3200. Its 2 m are
// under a threshold of 3, so only its own level of 500 counts and z = 800 is clear; over a
// threshold of 1 the neighbour's 2000 counts as well. Positions off the map are clamped to the
// nearest patch, and a point without z is never in fog.
TEST(HeightFog, PatchesUnderTheObjectDecide)
{
    const PatchWaterLevels water = Water(500, 2000, 0, 0);
    const FogCase cases[] = {
        {"bottom below its patch", {1000, 1000, 450}, 0, 0.0f, true},
        {"bottom at the level", {1000, 1000, 500}, 0, 0.0f, false},
        {"small: own patch only", {3100, 1000, 800}, 200, 3.0f, false},
        {"large: reaches the higher patch", {3100, 1000, 800}, 200, 1.0f, true},
        {"no z", {1000, 1000}, 0, 0.0f, false},
        {"off the map takes the edge patch", {-5000, -5000, 100}, 10, 0.0f, true},
        {"far past the map", {99000, 1000, 1900}, 10, 0.0f, true},
    };
    const HeightFogRange range{10.0f, 50.0f, 0.25f};
    for (const FogCase& c : cases) {
        float afFog[4] = {};
        EXPECT_EQ(ComputeObjectHeightFog(water, c.p, c.iRadius, float(c.iRadius) / 100.0f, c.fThreshold, range, afFog),
                  c.bInFog)
            << c.szCase;
    }
}

TEST(HeightFog, ValuesComeFromTheRangeAboveThePatchWater)
{
    const PatchWaterLevels water = Water(1000, 0, 0, 0);
    float afFog[4] = {};
    // h = 10 m: A = 50 + 10 - 30 = 30, B = 10 + 10 - 30 = -10.
    ASSERT_TRUE(ComputeObjectHeightFog(water, {100, 100, 0}, 0, 0.0f, 0.0f, {10.0f, 50.0f, 0.25f}, afFog));
    // The first two values are the slope and offset of a line: 0.003125 and 0.53125. At A = 30 it
    // gives 0.09375 + 0.53125 = 0.625, and at B = -10 it gives 0.5. The last value is the range's
    // third number passed through.
    EXPECT_FLOAT_EQ(afFog[0], -0.125f / -40.0f);
    EXPECT_FLOAT_EQ(afFog[1], 0.625f - 30.0f * 0.125f / 40.0f);
    EXPECT_EQ(afFog[2], 0.0f);
    EXPECT_EQ(afFog[3], 0.25f);
    // A range whose two ends are equal would make A - B zero, the divisor above, so it's refused,
    // as is a map without patches.
    EXPECT_FALSE(ComputeObjectHeightFog(water, {100, 100, 0}, 0, 0.0f, 0.0f, {20.0f, 20.0f, 0.25f}, afFog));
    EXPECT_FALSE(ComputeObjectHeightFog(PatchWaterLevels{}, {100, 100, 0}, 0, 0.0f, 0.0f, {}, afFog));
}

TEST(TerrainShading, SlopeAgainstFlatGround)
{
    const struct {
        D3DXVECTOR3 normal, sun;
        float fCoef;
    } cases[] = {
        {{0, 0, 1}, {0, 0, -1}, 1.0f},
        {{0, 0, 1}, {-1, 0, -1}, 1.0f},
        {{1, 0, 1}, {-1, 0, -1}, 1.4142135f},
        {{-1, 0, 1}, {-1, 0, -1}, 0.0f},
        {{0, 0, 1}, {-1, 0, 0}, 0.0f},
        {{0, 0, 1}, {-1, 0, 1}, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ComputeTerrainShading(c.normal, c.sun), c.fCoef, 1e-5f) << c.sun.x << ", " << c.sun.z;
}

} // namespace
