/*
 * Links each ground decal into the list kept with the shared decal buffers and draws it from its
 * ranges there. BuildGeometry makes the strip, uploads it and derives the bounds from its heights.
 * Submit queues the decal's single op once there are both vertices and a material. When the op is
 * drawn it has the buffers repacked, reports where the decal's ranges lie and sets the clip
 * texture and the world matrix.
 */
#include "GFX/Terrain/trTerrainDecal.h"

#include <algorithm>
#include <cmath>

#include "GFX/Device/reShader.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Terrain/trDecalBuffers.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr const char* kClipTextureName = "Common/UI/System/clip.dds";

// The 0.1 makes up for float error before the cast truncates: a product of 28.99999 gives 29, not
// 28.
int32_t ToWorldUnits(float fMetres) { return int32_t(fMetres * 100.0f + 0.1f); }

} // namespace

TerrainDecalRenderObj::TerrainDecalRenderObj()
{
    RegisterDecalBufferRelease();
    DecalBuffers& s = GetDecalBuffers();
    m_pNext = s.pHead;
    if (s.pHead) s.pHead->m_pPrev = this;
    s.pHead = this;
}

TerrainDecalRenderObj::~TerrainDecalRenderObj()
{
    DecalBuffers& s = GetDecalBuffers();
    if (m_pPrev) m_pPrev->m_pNext = m_pNext;
    else s.pHead = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
    // Emptied first, so that the two uploads find nothing to store and the old ranges are given
    // up.
    m_geometry = DecalGeometry{};
    UploadDecalVertices(*this);
    UploadDecalIndices(*this);
}

void TerrainDecalRenderObj::BuildGeometry(const TOK::Terrain& terrain, int32_t iWidth, int32_t iHeight, int32_t iX,
                                          int32_t iY, int32_t, int32_t iAngle, int32_t iScale)
{
    // Comes first because the uploads and the bounds all read m_geometry. The unnamed parameter is
    // the object's height, which is not used: the decal follows the ground.
    BuildDecalGeometry(terrain, {iWidth, iHeight, iX, iY, iAngle, iScale}, m_geometry);
    UploadDecalVertices(*this);
    UploadDecalIndices(*this);
    ComputeBounds(terrain, iWidth, iHeight, iX, iY, iScale);
}

void TerrainDecalRenderObj::ComputeBounds(const TOK::Terrain& terrain, int32_t iWidth, int32_t iHeight, int32_t iX,
                                          int32_t iY, int32_t iScale)
{
    TOK::NoteRenderObjBoxChange();
    std::fill(std::begin(m_afLocalBox), std::end(m_afLocalBox), 0.0f);
    std::fill(std::begin(m_afLocalSphere), std::end(m_afLocalSphere), 0.0f);
    // A decal without vertices keeps the zeroed box and sphere.
    if (m_geometry.vertices.empty()) return;
    const float hc = float(TOK::SampleHeightGrid({iX, iY, 0}, terrain, terrain.m_pHeight)) * 0.01f;
    const float hMin = float(m_geometry.iMinHeight) * 0.01f, hMax = float(m_geometry.iMaxHeight) * 0.01f;
    // Turns world metres into the unscaled local space; just the heights need it. At a scale of
    // 200 k is 0.5, so with the ground at 10 m under the centre and heights from 9 to 12 m, the
    // box runs from -0.55 to 1.05. The 0.1 m on both sides gives a decal on flat ground some
    // thickness.
    const float k = 100.0f / float(iScale);
    const float fHalfWidth = float(iWidth) * 0.005f, fHalfHeight = float(iHeight) * 0.005f;
    const float afBox[6] = {-fHalfWidth, -fHalfHeight, (hMin - hc - 0.1f) * k,
                            fHalfWidth,  fHalfHeight,  (hMax - hc + 0.1f) * k};
    std::copy(std::begin(afBox), std::end(afBox), m_afLocalBox);
    const float fDepth = float(m_geometry.iMaxHeight - m_geometry.iMinHeight) * 50.0f / float(iScale);
    m_afLocalSphere[2] = ((hMin + hMax) * 0.5f - hc) * k;
    m_afLocalSphere[3] = std::sqrt(fHalfWidth * fHalfWidth + fHalfHeight * fHalfHeight + fDepth * fDepth);
}

bool TerrainDecalRenderObj::GetBoundingBox(BAS::Point& ptMin, BAS::Point& ptMax)
{
    ptMin = {ToWorldUnits(m_afLocalBox[0]), ToWorldUnits(m_afLocalBox[1]), ToWorldUnits(m_afLocalBox[2])};
    ptMax = {ToWorldUnits(m_afLocalBox[3]), ToWorldUnits(m_afLocalBox[4]), ToWorldUnits(m_afLocalBox[5])};
    return true;
}

void TerrainDecalRenderObj::SetMaterial(const BAS::RCPtr<Material>& pMaterial)
{
    // The member is assigned first, since the op is handed the plain pointer taken from it.
    m_pMaterial = pMaterial;
    m_op.SetMaterial(m_pMaterial.Get());
}

void TerrainDecalRenderObj::Submit(RenderQueue* pQueue)
{
    // A decal that has no room in the buffers is queued all the same; GetIndexData then reports 0
    // indices for it.
    if (g_varHideDecals.Get() == 0 && !m_geometry.vertices.empty() && m_pMaterial) pQueue->AddOp(&m_op);
}

void TerrainDecalRenderObj::Op::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                             uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    // A repack can change the starts, so it must come before they are read. GetVertexData does the
    // same, so neither depends on being called first.
    RepackDecalBuffers();
    DecalBuffers& s = GetDecalBuffers();
    // A decal that found no room is drawn as nothing until a repack places it.
    const bool bPlaced = m_owner.m_iIndexStart != kNoDecalRange && m_owner.m_iVertexStart != kNoDecalRange;
    *pVertexCount = uint32_t(m_owner.m_geometry.vertices.size());
    *ppBuffer = s.pIndices.get();
    *pStartIndex = bPlaced ? uint32_t(m_owner.m_iIndexStart) : 0;
    *pIndexCount = bPlaced ? uint32_t(m_owner.m_geometry.indices.size()) : 0;
    *pPrimitiveType = D3DPT_TRIANGLESTRIP;
}

void TerrainDecalRenderObj::Op::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    RepackDecalBuffers();
    DecalBuffers& s = GetDecalBuffers();
    *ppBuffer = s.pVertices.get();
    *pFirstVertex = m_owner.m_iVertexStart != kNoDecalRange ? uint32_t(m_owner.m_iVertexStart) : 0;
}

IDirect3DVertexDeclaration9* TerrainDecalRenderObj::Op::GetVertexDecl() { return GetDecalVertexDecl(); }

void TerrainDecalRenderObj::Op::SetParams(Shader* pShader, uint32_t uSlot)
{
    DecalBuffers& s = GetDecalBuffers();
    // The index is kept with the shared buffers, so one lookup serves all decals; it is tried
    // again while the index is negative.
    if (s.iClipTexture < 0 && g_pTextureManager)
        s.iClipTexture = g_pTextureManager->FindOrAddTexture(kClipTextureName, TextureKind::Standalone);
    if (ID3DXEffect* pEffect = pShader->GetEffect())
        if (D3DXHANDLE h = pEffect->GetParameterByName(nullptr, "ClipTexture"))
            pEffect->SetTexture(h, g_pTextureManager ? g_pTextureManager->GetD3DTexture(s.iClipTexture) : nullptr);
    // Positions are world units from the origin vertex, two metres a tile.
    D3DXMATRIX world;
    // Origin vertex 50 lies at 100 m, and a position 250 units further on ends at 102.5 m.
    D3DXMatrixTranslation(&world, float(m_owner.m_geometry.iOriginX) * 2.0f, float(m_owner.m_geometry.iOriginY) * 2.0f,
                          0.0f);
    // Set after the translation call, which writes the whole matrix with ones on the diagonal. The
    // offset in the last row stays in metres.
    for (int i = 0; i < 3; ++i) world.m[i][i] = 0.01f;
    pShader->SetObjectParameters(world, m_owner.m_pMaterial.Get(), GetBindings(), GetBindingCount(),
                                 m_owner.GetShaderFlags(), uSlot);
}

} // namespace GFX
