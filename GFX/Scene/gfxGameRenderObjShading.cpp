// A game render object's per-object shader values, its point lights and
// the device state it sets before each of its operations draws.
#include <algorithm>
#include <cstring>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxObjectShading.h"
#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/reShadowBias.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr uint32_t kPlacementChangeBits = 0x78000000;
// Each light takes four floats in m_afLightPos and m_afLightParams, so both arrays need room for
// 12.
constexpr int32_t kMaxObjectLights = 3;

struct ParamKeys {
    BAS::StringKey colorModifier{"ColorModifier"}, siModulation{"SIModulation"}, color{"Color"}, opacity{"Opacity"},
        terrainShading{"TerrainShadingCoef"}, shadowCoef{"ShadowCoef"}, colorMask{"ColorMask"},
        heightFog{"ObjectHeightFog"}, lightPos{"LightPos"}, lightParams{"LightParams"};
};

// The keys are built on the first call and reused, so binding an object does not construct them
// again.
const ParamKeys& Keys()
{
    static const ParamKeys s_keys;
    return s_keys;
}

// Direct3D 9 takes float render states as the raw bits of the float in a 32-bit integer: 1.0f is
// passed as 0x3F800000, not as 1.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// An object without an entity uses record 0. The result is null without a scene engine or bias
// table, and OnBeforeDraw then falls back to a default record.
const ShadowBiasRecord* BiasRecordOf(const TOK::Entity* pEntity)
{
    IShadowBias* pTable = g_pSceneEngine ? g_pSceneEngine->GetShadowBias() : nullptr;
    return pTable ? pTable->Get(pEntity ? pEntity->m_iShadowBias : 0) : nullptr;
}

// Both the map data and the function that reads it must be set; otherwise the result is null,
// which UpdateHeightFog treats as no fog.
const PatchWaterLevels* MapWaterLevels()
{
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    return subsystems.pMapData && subsystems.pfnGetPatchWaterLevels
               ? subsystems.pfnGetPatchWaterLevels(*subsystems.pMapData)
               : nullptr;
}

} // namespace

// Gives the inner object's operations this object's shader values, then brings placement, colours
// and render preparation up to date in that order. Without an inner object the binding is skipped
// but the rest still runs.
void GameRenderObj::BindShaderParams()
{
    if (m_pInner) {
        const ParamKeys& k = Keys();
        IRenderObj& inner = *m_pInner;
        inner.AddShaderParamToOps(k.colorModifier, kParamVector, m_afColorModifier, 1);
        inner.AddShaderParamToOps(k.siModulation, kParamFloat, &m_fSIModulation, 1);
        inner.AddShaderParamToOps(k.color, kParamVector, m_afColor, 1);
        inner.AddShaderParamToOps(k.opacity, kParamFloat, &m_fOpacity, 1);
        inner.AddShaderParamToOps(k.terrainShading, kParamFloat, &m_fTerrainShadingCoef, 1);
        inner.AddShaderParamToOps(k.shadowCoef, kParamVector, m_afShadowCoef, 1);
        inner.AddShaderParamToOps(k.colorMask, kParamVector, m_afColorMask, 1);
        inner.AddShaderParamToOps(k.heightFog, kParamVector, m_afHeightFog, 1);
        inner.AddShaderParamToOps(k.lightPos, kParamVector, m_afLightPos, kMaxObjectLights);
        inner.AddShaderParamToOps(k.lightParams, kParamVector, m_afLightParams, kMaxObjectLights);
        // The handles are rebound once, after the last parameter has been added, so that the
        // rebind covers them all.
        inner.RebindOpParamHandles();
        // The inner object gets the flags as they stand before the change bits are raised below.
        inner.m_uOwnerFlags = m_object.m_gofFlags;
    }
    // The bits are raised before Update so that it sees the object as changed even when it is at
    // rest.
    m_object.m_gofFlags |= kPlacementChangeBits;
    Update();
    // The qualified name calls the base class version directly, in addition to this object's own
    // Update above.
    if (m_pEntity && m_pInner) IRenderObj::Update();
    m_bColoursSet = false;
    RefreshColours();
    PrepareRender();
}

// Chooses the nearest lights once per frame number but reads their parameters again on every call,
// so changes to a chosen light are still picked up within the frame.
void GameRenderObj::CollectLights()
{
    const int32_t iFrame = int32_t(g_pSceneEngine ? g_pSceneEngine->GetFrameNumber() : 0);
    if (iFrame != m_iLightFrame) {
        // A sphere radius of 2 gives a search radius of 100, half of what UpdateHeightFog's factor
        // of 100 would give.
        const int32_t iRadius = int32_t(GetWorldSphere().radius * 50.0f);
        CollectNearestLights(m_object.GetVisualPosNow(), kMaxObjectLights, iRadius, m_lightIds);
        const int32_t nOld = m_nLights;
        m_nLights = int32_t(std::min<size_t>(m_lightIds.size(), kMaxObjectLights));
        m_iLightFrame = iFrame;
        // Only what the old count filled can be non-zero.
        if (m_nLights < nOld) {
            // Going from three lights to one clears floats 4 to 11, so the shader no longer
            // receives the two lights that dropped out.
            std::fill(m_afLightPos + 4 * m_nLights, m_afLightPos + 4 * nOld, 0.0f);
            std::fill(m_afLightParams + 4 * m_nLights, m_afLightParams + 4 * nOld, 0.0f);
        }
    }
    for (int32_t i = 0; i < m_nLights; ++i) {
        D3DXVECTOR4 position, parameters;
        GetPointLightParams(m_lightIds[size_t(i)], position, parameters);
        std::copy(&position.x, &position.x + 4, m_afLightPos + 4 * i);
        std::copy(&parameters.x, &parameters.x + 4, m_afLightParams + 4 * i);
    }
}

void GameRenderObj::UpdateHeightFog()
{
    const PatchWaterLevels* pWater = MapWaterLevels();
    const Sphere& sphere = GetWorldSphere();
    const int32_t iRadius = int32_t(sphere.radius * 100.0f);
    HeightFogRange range;
    if (g_pSceneEngine) {
        const RenderContext& context = g_pSceneEngine->GetRenderContext();
        range = {context.GetScalar(kScHeightFogStart), context.GetScalar(kScHeightFogEnd),
                 context.GetScalar(kScHeightFogDensity)};
    }
    // Without water levels the computation is skipped by the short circuit, and the object counts
    // as outside the fog.
    const bool bInFog = pWater && ComputeObjectHeightFog(*pWater, m_object.GetVisualPos(m_iTime), iRadius,
                                                         sphere.radius, float(g_varHeightFogThreshold.Get()), range,
                                                         m_afHeightFog);
    // The fog bit is cleared first and set again only when needed, which leaves the other shader
    // flags as they were.
    const uint32_t uFlags = GetShaderFlags() & ~kContextHeightFog;
    SetShaderFlags(bInFog ? uFlags | kContextHeightFog : uFlags);
}

void GameRenderObj::UpdateTerrainShading()
{
    const TOK::Terrain* pTerrain = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealmTerrain() : nullptr;
    // Without a terrain or scene engine the previous coefficient stays in force.
    if (!pTerrain || !g_pSceneEngine) return;
    const BAS::Point pos = m_object.GetVisualPos(m_iTime);
    const BAS::Vector3f n = TOK::GetTerrainNormalAt(BAS::Point(pos.x, pos.y), *pTerrain);
    m_fTerrainShadingCoef = ComputeTerrainShading({n.x, n.y, n.z}, g_pSceneEngine->GetRenderContext().GetSunDirWorld());
}

// Sets cull mode, depth writing, blending and bias for one draw from the material flags, the
// object's mirror flag and the entity's bias record. Shadow map shaders take a shorter path that
// returns early.
void GameRenderObj::OnBeforeDraw(Shader* pShader)
{
    if (!pShader || !g_pRenderDevice) return;
    RenderDevice& device = *g_pRenderDevice;
    const ShadowBiasRecord* pBias = BiasRecordOf(m_pEntity);
    const ShadowBiasRecord noBias;
    const ShadowBiasRecord& bias = pBias ? *pBias : noBias;
    const bool bTwoSided = (m_uMaterialFlags & Material::kTwoSided) != 0;
    const bool bMirrored = (m_object.m_gofFlags & TOK::gofMirrored) != 0;
    if (pShader->IsShadowmapShader()) {
        // Two-sided materials win over mirroring, since nothing is culled for them. A mirrored
        // object has its winding reversed, so it needs the opposite cull mode.
        const uint32_t uCull = bTwoSided ? D3DCULL_NONE : bMirrored ? D3DCULL_CW : uint32_t(bias.cull);
        device.SetRenderState(D3DRS_CULLMODE, uCull);
        device.SetRenderState(D3DRS_DEPTHBIAS, FloatBits(bTwoSided ? bias.tsdb : bias.ssdb));
        device.SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(bTwoSided ? bias.tssb : bias.sssb));
        return;
    }
    const float f = m_pInner ? m_pInner->GetOpacity() : 1.0f;
    // Opacity becomes the same byte in red, green and blue: 0.5 gives 127.999, cut to 127, so the
    // factor is 0x7F7F7F. At full opacity the state is left alone.
    if (f < 1.0f) device.SetRenderState(D3DRS_BLENDFACTOR, uint32_t(f * 255.0f + 0.499f) * 0x010101u);
    device.SetRenderState(D3DRS_CULLMODE, bTwoSided ? D3DCULL_NONE : bMirrored ? D3DCULL_CW : D3DCULL_CCW);
    if ((m_uMaterialFlags & Material::kWater) && g_objectRenderHooks.pfnSetWaterMaps) {
        const TOK::GameSession* pSession = TOK::g_pGameSession;
        // The water clock is 0 without a session; otherwise the wind setting chooses between game
        // time and animation time.
        const int32_t iClock =
            !pSession ? 0 : g_varWindGameTime.Get() ? pSession->GetGameTime() : pSession->GetAnimTime();
        g_objectRenderHooks.pfnSetWaterMaps(*pShader, iClock);
    }
    device.SetRenderState(D3DRS_ZWRITEENABLE, (m_uMaterialFlags & Material::kDepthWrite) ? 1u : 0u);
    ID3DXEffect* pEffect = pShader->GetEffect();
    // The bias is set only on effects that declare the parameter, with separate values for
    // two-sided and single-sided materials.
    if (D3DXHANDLE h = pEffect ? pShader->GetStandardHandles().scalars[kScShadowBias] : nullptr)
        pEffect->SetFloat(h, bTwoSided ? bias.tsrb : bias.ssrb);
}

} // namespace GFX
