#pragma once
// A terrain decal: a textured rectangle laid on the ground under a game
// object (roads, footprints, marks). It carries no mesh: its geometry is a
// strip over the terrain's own vertex grid, rebuilt whenever the object's
// placement changes or the ground under it is edited, and kept in the
// shared decal buffers. Heights travel in the vertices for the shader.
#include <cstdint>
#include <vector>

#include "BAS/Core/crRefCount.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Terrain/trDecalGeometry.h"

namespace TOK {
class Terrain;
}

namespace GFX {

inline constexpr uint32_t kDecalSortKeyHigh = 0x31415925u;
inline constexpr int32_t kNoDecalRange = -1;

class TerrainDecalRenderObj final : public IRenderObj {
public:
    // No geometry, no ranges; joins the head of the decal list.
    TerrainDecalRenderObj();
    // Leaves the list and gives its ranges back.
    ~TerrainDecalRenderObj() override;

    // Sizes in world units from the entity state, the object's drawn position
    // in world units (z unused), its heading in whole degrees and its world
    // scale in percent, over the terrain's visible heights.
    void BuildGeometry(const TOK::Terrain& terrain, int32_t iWidth, int32_t iHeight, int32_t iX, int32_t iY,
                       int32_t iZ, int32_t iAngle, int32_t iScale);

    // World units, each (int)(v x 100 + 0.1) of the local box.
    bool GetBoundingBox(BAS::Point& ptMin, BAS::Point& ptMax) override;
    void SetMesh(const BAS::RCPtr<IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<Material>& pMaterial) override;
    // Only with geometry and a material, while gfx.HideDecals is 0.
    void Submit(RenderQueue* pQueue) override;
    bool IsNoShadowCast() override { return true; }
    // Metres of the unscaled local space.
    const float* GetLocalSphere() override { return m_afLocalSphere; }
    const float* GetLocalBox() override { return m_afLocalBox; }
    uint32_t GetOpCount() override { return 1; }
    IRenderOp* GetOp(uint32_t) override { return &m_op; }
    float GetEffectiveOpacity() override { return GetOpacity(); }
    bool IsTransparent() override { return false; }
    uint32_t GetTypeId() override { return kTerrainDecalRenderObjId; }

    void SetSortValue(uint32_t uValue) { m_uSortValue = uValue; }
    uint32_t GetSortValue() const { return m_uSortValue; }
    void SetDistanceValue(float fDistance) { m_op.SetDistance(fDistance); }

    const std::vector<DecalVertex>& GetVertices() const { return m_geometry.vertices; }
    const std::vector<uint16_t>& GetIndices() const { return m_geometry.indices; }
    int32_t GetOriginX() const { return m_geometry.iOriginX; }
    int32_t GetOriginY() const { return m_geometry.iOriginY; }
    const BAS::RCPtr<Material>& GetMaterial() const { return m_pMaterial; }

    // Where the copies lie in the shared buffers; kNoDecalRange for none.
    int32_t m_iVertexStart = kNoDecalRange;
    int32_t m_iIndexStart = kNoDecalRange;
    TerrainDecalRenderObj* m_pPrev = nullptr;
    TerrainDecalRenderObj* m_pNext = nullptr;

private:
    class Op final : public IRenderOp {
    public:
        explicit Op(TerrainDecalRenderObj& owner) : m_owner(owner) {}
        // World: metres from the origin vertex; the clip texture.
        void SetParams(Shader* pShader, uint32_t uSlot) override;
        void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                          uint32_t* pIndexCount, uint32_t* pPrimitiveType) override;
        void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
        IDirect3DVertexDeclaration9* GetVertexDecl() override;
        void GetSortKey(uint64_t* pKey) override { *pKey = uint64_t(kDecalSortKeyHigh) << 32 | m_owner.m_uSortValue; }
        void AddUser() override {}
        void RemoveUser() override {}
        bool IsTransparent() override { return false; }

    private:
        TerrainDecalRenderObj& m_owner;
    };

    void ComputeBounds(const TOK::Terrain& terrain, int32_t iWidth, int32_t iHeight, int32_t iX, int32_t iY,
                       int32_t iScale);

    BAS::RCPtr<Material> m_pMaterial;
    DecalGeometry m_geometry;
    float m_afLocalSphere[4] = {};
    float m_afLocalBox[6] = {};
    uint32_t m_uSortValue = 0;
    Op m_op{*this};
};

} // namespace GFX
