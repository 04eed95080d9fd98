/*
 * Draws one material's index range of a baked grass slot and keeps its view-dependent state. The
 * constructor sets the transform that leads from the cell's cube back to world metres and binds
 * the shader parameters to members. SetBounds then has to run before the first UpdateForView,
 * which gathers point lights for the world box computed there. At draw time SetParams uploads the
 * fade and shadow values, and the index and vertex getters describe the range within the slot's
 * shared buffers.
 */
#include "GFX/Terrain/trGrassRenderObj.h"

#include <algorithm>
#include <cmath>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxObjectPass.h"
#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Terrain/trGrassRenderer.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

int32_t WorldUnits(float fMetres) { return int32_t(fMetres * 100.0f + 0.1f); }

D3DXVECTOR3 TransformPoint(const float* v, const D3DXMATRIX& m)
{
    const D3DXVECTOR3 p{v[0], v[1], v[2]};
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &p, &m);
    return out;
}

} // namespace

void GrassShaderData::GetHandles(Shader* pShader)
{
    hGrassCoef = pShader->GetParameterHandle(BAS::StringKey("GrassCoef"), kParamVector);
    hShadowRangeSq = pShader->GetParameterHandle(BAS::StringKey("ShadowRangeSq"), kParamFloat);
}

std::string GrassShaderBase(const Material& material)
{
    const bool bTwoPass = g_varSinglePassGrass.Get() == 0 && material.m_iBlendMode != kBlendNone;
    return bTwoPass ? std::string(kGrassShaderName) : std::string(kGrassShaderName) + "|SINGLE_PASS";
}

// x + y d² runs from 0 at the minimum distance to 1 at the maximum. For 30 and 50, a = 1 / 1600,
// so x = -0.5625 and y = 0.000625; at 40 the sum is 0.4375. Squares are taken in double because
// they can exceed 32 bits. Comparing them as well covers negative settings, such as -5 to 3, whose
// squares run the other way.
D3DXVECTOR4 GrassFadeCoef(int32_t iFadeMin, int32_t iFadeMax, int32_t iDeviation, float fM00)
{
    const double dMin2 = double(iFadeMin) * iFadeMin, dMax2 = double(iFadeMax) * iFadeMax;
    // No range to fade over: nothing fades.
    const double a = iFadeMax > iFadeMin && dMax2 > dMin2 ? 1.0 / (dMax2 - dMin2) : 0.0;
    return {float(-dMin2 * a), float(a), fM00 != 0.0f ? float(iDeviation) / fM00 : 0.0f, 0.0f};
}

GrassRenderObj::GrassRenderObj(GrassSlot& slot, uint32_t, uint32_t uVertexEnd, uint32_t uIndexStart, uint32_t uIndexEnd,
                               const Material& material, const D3DXMATRIX& inverseNormalisation,
                               const D3DXVECTOR4& cellParams)
    : m_slot(slot), m_uFirstIndex(uIndexStart), m_uVertexEnd(uVertexEnd), m_uIndexEnd(uIndexEnd),
      m_cellParams(cellParams), m_unpackCoef{0.0f, 0.0f, 0.0f, inverseNormalisation.m[0][0]}
{
    m_material.Assign(material);
    Transform& transform = GetTransform();
    transform = TransformFromMatrix(inverseNormalisation);
    // The inverse normalisation only leads back to metres from the cell's corner, so the corner's
    // world position is added here. This has to happen before UpdateWorldMatrix.
    transform.P.x += float(slot.cellX * TOK::kGrassCellSize) * 0.01f;
    transform.P.y += float(slot.cellY * TOK::kGrassCellSize) * 0.01f;
    UpdateWorldMatrix();
    SetOpacity(1.0f);
    // The parameters are given by address, and UpdateForView fills the light arrays in place later
    // on, so the object must stay where it was created.
    AddShaderParamToOps("UnpackCoef", kParamVector, &m_unpackCoef, 1);
    AddShaderParamToOps("ColorModifier", kParamVector, &m_colorModifier, 1);
    AddShaderParamToOps("Opacity", kParamFloat, &m_fOpacityParam, 1);
    AddShaderParamToOps("LightPos", kParamVector, m_lightPos, kMaxGrassLights);
    AddShaderParamToOps("LightParams", kParamVector, m_lightParams, kMaxGrassLights);
    m_material.BuildDefines(GrassShaderBase(material));
    IRenderOp::SetMaterial(&m_material);
    IRenderObj::SetShaderFlags(GetShaderFlags() | kContextHeightFog);
    SetOpCallback(this);
    MakeRenderOpSortKey(*this, slot.vertices, slot.indices, 0, 0);
}

GrassRenderObj::~GrassRenderObj()
{
    // The ids are the class material's: the copy must not unload them.
    m_material.m_textures.fill(kNoTexture);
}

void GrassRenderObj::Submit(RenderQueue* pQueue)
{
    // Without a scene engine the pass counts as no reflection, and the grass is queued.
    const bool bReflection = g_pSceneEngine && g_pSceneEngine->GetObjectPass().bReflection;
    if (g_varRenderGrass.Get() != 0 && !bReflection) pQueue->AddOp(this);
}

void GrassRenderObj::SetParams(Shader* pShader, uint32_t uSlot)
{
    pShader->SetObjectParameters(GetWorldMatrix(), &m_material, GetBindings(), GetBindingCount(), 0, uSlot);
    // The handles are created at the first grass draw with this shader and then serve all later
    // ones. If the shader carries data of another type the cast gives null, and only the common
    // object parameters are set.
    if (!pShader->GetShaderData()) pShader->SetShaderData(new GrassShaderData);
    auto* pData = dynamic_cast<GrassShaderData*>(pShader->GetShaderData());
    ID3DXEffect* pEffect = pShader->GetEffect();
    if (!pData || !pEffect) return;
    if (pData->hGrassCoef) {
        // Worked out at each draw, so changed settings take effect at once. Dividing by the world
        // scale turns the deviation into cube units: 2 at a scale of 0.0834 gives about 24.
        const D3DXVECTOR4 coef = GrassFadeCoef(g_varGrassFadeRangeMin.Get(), g_varGrassFadeRangeMax.Get(),
                                               g_varGrassDeviation.Get(), GetWorldMatrix().m[0][0]);
        pEffect->SetVector(pData->hGrassCoef, &coef.x);
    }
    if (pData->hShadowRangeSq) {
        const float fRange = g_pSceneEngine ? g_pSceneEngine->GetRenderContext().GetScalar(kScShadowmapRange) : 0.0f;
        pEffect->SetFloat(pData->hShadowRangeSq, fRange * fRange);
    }
}

// The indices count from the slot's first vertex, so the vertex count is the range's end and not
// its length. It matches the first vertex of 0 in GetVertexData.
void GrassRenderObj::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                  uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    *pVertexCount = m_uVertexEnd;
    *ppBuffer = &m_slot.indices;
    *pStartIndex = m_uFirstIndex;
    *pIndexCount = m_uIndexEnd - m_uFirstIndex;
    *pPrimitiveType = D3DPT_TRIANGLELIST;
}

void GrassRenderObj::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    *ppBuffer = &m_slot.vertices;
    *pFirstVertex = 0;
}

IDirect3DVertexDeclaration9* GrassRenderObj::GetVertexDecl() { return GetGrassVertexDecl(); }

void GrassRenderObj::OnBeforeDraw(Shader*)
{
    // Set in both cases, so that the cull mode of whatever was drawn before does not carry over.
    if (g_pD3DDevice)
        g_pD3DDevice->SetRenderState(D3DRS_CULLMODE, m_material.HasFlag(Material::kTwoSided) ? D3DCULL_NONE : D3DCULL_CCW);
}

void GrassRenderObj::SetBounds(const float* pSphere, const float* pBoxMin, const float* pBoxMax)
{
    std::copy_n(pSphere, 4, m_sphere);
    std::copy_n(pBoxMin, 3, m_box);
    std::copy_n(pBoxMax, 3, m_box + 3);
    const float fScale = GetTransform().S;
    const float fSize = fScale != 0.0f ? m_sphere[3] / fScale : 0.0f;
    SetOpSize(fSize * fSize);
    // Two opposite corners are enough because the transform only scales and shifts. Taking the
    // smaller and larger of each pair keeps the box in order even if a scale were negative.
    const D3DXVECTOR3 lo = TransformPoint(pBoxMin, GetWorldMatrix());
    const D3DXVECTOR3 hi = TransformPoint(pBoxMax, GetWorldMatrix());
    m_worldBox = {BAS::Point(WorldUnits(std::min(lo.x, hi.x)), WorldUnits(std::min(lo.y, hi.y)), WorldUnits(std::min(lo.z, hi.z))),
                  BAS::Point(WorldUnits(std::max(lo.x, hi.x)), WorldUnits(std::max(lo.y, hi.y)), WorldUnits(std::max(lo.z, hi.z)))};
}

void GrassRenderObj::UpdateForView(float fDistance, const GrassFrame& frame)
{
    const float fRadius = m_cellParams.w;
    // Measured to the near side of the grass and never below 1, which keeps the division finite
    // with the viewer inside it. A width of 1920, a distance of 10.5 and a radius of 0.5 give 1920
    // / 10 x 1 = 192 pixels.
    const float d = std::max(fDistance - fRadius, 1.0f);
    const float fPixels = frame.fViewportWidth / d * fRadius * 2.0f;
    if (fPixels > frame.fTextureBudget && g_pTextureManager) SetMaterialTexturePriority(*g_pTextureManager, &m_material, fPixels);
    SetDistance(fDistance);
    // One query a frame is enough even when several slots list this object. The flag is needed
    // beside the frame number, whose starting value of 0 could equal a real frame.
    if (!m_bLightsQueried || m_uLightFrame != frame.uFrame) {
        m_lights.clear();
        CollectPointLightsForBox(m_worldBox, int32_t(kMaxGrassLights), m_lights);
        m_uLightFrame = frame.uFrame;
        m_bLightsQueried = true;
    }
    // Cleared first, so that with fewer lights than before the unused entries are zero and do not
    // keep an earlier light.
    std::fill(std::begin(m_lightPos), std::end(m_lightPos), D3DXVECTOR4{});
    std::fill(std::begin(m_lightParams), std::end(m_lightParams), D3DXVECTOR4{});
    for (size_t i = 0; i < m_lights.size() && i < kMaxGrassLights; ++i)
        GetPointLightParams(m_lights[i], m_lightPos[i], m_lightParams[i]);
}

} // namespace GFX
