/*
 * Draws one render group of a particle system for one pass. InitParticleOperation must run first:
 * it resolves textures, shader and blend factors from the group's emitters. At draw time SetParams
 * feeds them to the effect and device, while the Get methods describe geometry and sort order. The
 * quantisation box, world matrix, tween factor and particle count must be filled in before
 * drawing.
 */
#include <iterator>

#include "GFX/Device/gfxTransform.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Particles/parBehavior.h"
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parIRenderObj.h"
#include "GFX/Particles/parParRenderObj.h"
#include "GFX/Particles/parRenderer.h"
#include "GFX/Particles/parShaderData.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX {

namespace {

struct BlendRow {
    uint32_t uSource, uDest;
    uint8_t bAdditive;
};

// By blend mode: blend, add, blend-and-add, overlay.
constexpr BlendRow kBlendTable[] = {
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0},
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1},
    {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, 0},
    {D3DBLEND_INVDESTCOLOR, D3DBLEND_DESTCOLOR, 1},
};

// An unknown mode, such as 7, falls back to row 0, ordinary alpha blending.
const BlendRow& BlendOf(uint32_t uMode) { return kBlendTable[uMode < std::size(kBlendTable) ? uMode : 0]; }

void SetTextureAndRemap(ID3DXEffect& effect, D3DXHANDLE hTexture, D3DXHANDLE hRemap, int32_t iTexture)
{
    if (!g_pTextureManager) return;
    // A null handle is skipped, so effects that declare just some of these parameters still work.
    if (hTexture) effect.SetTexture(hTexture, g_pTextureManager->GetD3DTexture(iTexture));
    if (hRemap) effect.SetVector(hRemap, g_pTextureManager->GetTextureRemap(iTexture).data());
}

void SetMatrix(ID3DXEffect& effect, D3DXHANDLE h, const D3DXMATRIX& m)
{
    if (h) effect.SetMatrix(h, m.Flat());
}

} // namespace

void ParRenderObj::ParRenderOp::InitParticleOperation(Particles::IRenderObj& system, int32_t iGroup, uint8_t uPass)
{
    m_pSystem = &system;
    m_iGroup = iGroup;
    m_uPass = uPass;
    const int32_t iBehaviors = system.GetBehaviorCount();
    // One slot per behaviour, indexed like the system's list; -1 stays for those outside this
    // group.
    m_textureIds.assign(static_cast<size_t>(iBehaviors), -1);
    const Particles::EmitterRenderDesc* pLast = nullptr;
    for (int32_t i = 0; i < iBehaviors; ++i) {
        const Particles::EmitterRenderDesc* pDesc = system.GetBehavior(i)->GetRenderDesc();
        if (!pDesc || system.GetBehaviorRenderGroup(i) != iGroup) continue;
        m_textureIds[static_cast<size_t>(i)] = ParticleTextureId(pDesc->m_strTexture);
        // The first emitter of the group supplies the shared textures, while the values below end
        // up from the last one, so grouped emitters need to agree on them.
        if (!pLast) {
            m_iDiffuseTexture = m_textureIds[static_cast<size_t>(i)];
            if (!pDesc->m_strNormalMap.empty()) m_iNormalMap = ParticleTextureId(pDesc->m_strNormalMap);
        }
        m_bGlobal = pDesc->m_bGlobal ? 1 : 0;
        // Draw order 2 gives a bias of 0.5.
        m_fDrawOrderBias = static_cast<float>(pDesc->m_iDrawOrder) * 0.25f;
        pLast = pDesc;
    }
    if (!pLast) return;
    if (g_pParRenderer) {
        m_pDecl = g_pParRenderer->GetVertexDecl(uPass);
        Shader* pShader = g_pParRenderer->GetShader(uPass, !pLast->m_strNormalMap.empty(), pLast->m_bViewDependentOpacity);
        for (uint32_t uSlot : {kSlotMain, kSlotNoShadow}) SetShader(uSlot, pShader);
    }
    const BlendRow& blend = BlendOf(pLast->m_uBlendMode);
    m_uSrcBlend = blend.uSource;
    m_uDestBlend = blend.uDest;
    m_bAdditive = blend.bAdditive;
    // SetParams reads the fixed direction in pass 0 alone.
    if (uPass == 0) {
        m_bFixedDirectionSet = pLast->m_bFixedDirectionSet ? 1 : 0;
        m_vFixedDirection = pLast->m_vFixedDirection;
    }
}

void ParRenderObj::ParRenderOp::SetParams(Shader* pShader, uint32_t uSlot)
{
    D3DXMATRIX dequantise;
    D3DXMatrixIdentity(&dequantise);
    // Maps stored coordinates from -32767..32767 back to the box: with centre 100 and half size
    // 10, 32767 gives 110 and -32767 gives 90. Translation sits in the last row, so the world
    // matrix is multiplied on the right.
    dequantise.m[0][0] = m_vQuantHalf.x / 32767.0f;
    dequantise.m[1][1] = m_vQuantHalf.y / 32767.0f;
    dequantise.m[2][2] = m_vQuantHalf.z / 32767.0f;
    dequantise.m[3][0] = m_vQuantCentre.x;
    dequantise.m[3][1] = m_vQuantCentre.y;
    dequantise.m[3][2] = m_vQuantCentre.z;
    // Global particles are in world space already.
    if (!m_bGlobal) D3DXMatrixMultiply(&dequantise, &dequantise, &m_world);

    // Handle data is made on the shader's first use and then reused. If the shader carries another
    // data type the cast gives null, and the effect parameters below are skipped.
    if (!pShader->GetShaderData()) pShader->SetShaderData(new PaShaderData());
    auto* pData = dynamic_cast<PaShaderData*>(pShader->GetShaderData());
    pShader->SetObjectParameters(dequantise, nullptr, GetBindings(), GetBindingCount(),
                                 static_cast<uint32_t>(m_iObjectShaderValue), uSlot);
    ID3DXEffect* pEffect = pShader->GetEffect();
    RenderContext* pContext = GetCurrentRenderContext();
    if (pEffect && pData && pContext) {
        ID3DXEffect& effect = *pEffect;
        if (D3DXHANDLE h = pData->Get(PaShaderData::kTweenFactor)) effect.SetFloat(h, m_fTween);
        SetTextureAndRemap(effect, pData->Get(PaShaderData::kDiffuseMap), pData->Get(PaShaderData::kDiffuseRemap),
                           m_iDiffuseTexture);
        // Sun and sky vectors are set just for normal-mapped particles; -1 means there is no map.
        if (m_iNormalMap != -1) {
            SetTextureAndRemap(effect, pData->Get(PaShaderData::kNormalMap), pData->Get(PaShaderData::kNormalRemap),
                               m_iNormalMap);
            // The frame sets these from the realm's scene at the engine's time.
            for (auto [handle, vector] : {std::pair{PaShaderData::kSunDirWorld, kVecSunDirWorld},
                                          std::pair{PaShaderData::kSunColor, kVecSunColor},
                                          std::pair{PaShaderData::kSkyColor, kVecSkyColor}})
                if (D3DXHANDLE h = pData->Get(handle)) effect.SetVector(h, &pContext->GetVector(vector).x);
        }
        // When the destination factor is one, a black source adds nothing, so fogged particles
        // fade out instead of brightening the scene with fog colour.
        if (D3DXHANDLE h = pData->Get(PaShaderData::kFogColor)) {
            const D3DXVECTOR4 black{0.0f, 0.0f, 0.0f, 0.0f};
            effect.SetVector(h, m_bAdditive ? &black.x : &pContext->GetVector(kVecFogColor).x);
        }
        if (m_uPass == 0) {
            SetMatrix(effect, pData->Get(PaShaderData::kWorldView), pContext->GetMatrix(kMatWorldView));
            // Taken by value, so the turn for a fixed direction does not alter the context's
            // matrix. The turn goes between view and projection, which is why this pass needs the
            // two apart.
            D3DXMATRIX projection = pContext->GetMatrix(kMatProjection);
            if (m_bFixedDirectionSet) {
                D3DXMATRIX level, turn;
                LevelViewRotation(m_vFixedDirection, pContext->GetMatrix(kMatView), level, turn);
                D3DXMatrixMultiply(&projection, &turn, &projection);
            }
            SetMatrix(effect, pData->Get(PaShaderData::kProjection), projection);
        } else {
            SetMatrix(effect, pData->Get(PaShaderData::kWorldViewProjection),
                      pContext->GetMatrix(kMatWorldViewProjection));
        }
    }
    // The shader is chosen without regard to blend mode, so operations sharing it must set their
    // own factors here.
    if (g_pD3DDevice) {
        g_pD3DDevice->SetRenderState(D3DRS_SRCBLEND, m_uSrcBlend);
        g_pD3DDevice->SetRenderState(D3DRS_DESTBLEND, m_uDestBlend);
    }
}

// Two triangles, six indices, per particle: 10 particles use 60. Operations share the renderer's
// index buffer and start at 0, matching the first vertex given by GetVertexData. Without a
// renderer the buffer is null.
void ParRenderObj::ParRenderOp::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                             uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    *pVertexCount = m_vertices.m_uCount;
    *ppBuffer = g_pParRenderer ? g_pParRenderer->GetIndexBuffer() : nullptr;
    *pStartIndex = 0;
    *pIndexCount = 6 * static_cast<uint32_t>(m_iParticleCount);
    *pPrimitiveType = D3DPT_TRIANGLELIST;
}

void ParRenderObj::ParRenderOp::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    *ppBuffer = &m_vertices;
    *pFirstVertex = 0;
}

void ParRenderObj::ParRenderOp::GetSortKey(uint64_t* pKey)
{
    IndexBuffer* pIndices = g_pParRenderer ? g_pParRenderer->GetIndexBuffer() : nullptr;
    // The key is built from a dereferenced index buffer, so a missing one has to give key 0
    // instead.
    if (!pIndices) {
        *pKey = 0;
        return;
    }
    *pKey = MakeRenderOpSortKey(*this, m_vertices, *pIndices, 0, 0);
}

} // namespace GFX
