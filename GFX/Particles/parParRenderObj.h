#pragma once
// The render object of one visible effect. It owns a particle system
// instance and two operations per render group of it: pass 0 draws the
// group's camera-facing particles, which the shader turns towards the
// camera, pass 1 its oriented particles, whose corners are built here. The
// operations' vertices are ranges of the renderer's one dynamic buffer,
// rebuilt only after a tick; between ticks the shader tweens.
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crStringKey.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Particles/parVertexFormat.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reRenderOp.h"

namespace GFX {

namespace Particles {
class IRenderObj;
}

// A build's vertices for a system with more than this many 16-bit indices would wrap.
inline constexpr int32_t kMaxParticleBudget = 16384;

class ParRenderObj final : public IRenderObj {
public:
    class ParRenderOp final : public IRenderOp {
    public:
        ParRenderOp() = default;
        ~ParRenderOp() override = default;

        // Texture, blend, draw order and shader from the emitters of the group.
        void InitParticleOperation(Particles::IRenderObj& system, int32_t iGroup, uint8_t uPass);
        // The draw: dequantisation, textures, fog, matrices and blend states.
        void SetParams(Shader* pShader, uint32_t uSlot) override;
        void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                          uint32_t* pIndexCount, uint32_t* pPrimitiveType) override;
        void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
        IDirect3DVertexDeclaration9* GetVertexDecl() override { return m_pDecl; }
        void GetSortKey(uint64_t* pKey) override;
        void AddUser() override {}
        void RemoveUser() override {}
        bool IsTransparent() override { return true; }

        Particles::IRenderObj* m_pSystem = nullptr;
        VertexBuffer m_vertices;
        int32_t m_iGroup = 0;
        uint8_t m_uPass = 0;
        std::vector<int32_t> m_textureIds;
        int32_t m_iDiffuseTexture = -1;
        int32_t m_iNormalMap = -1;
        uint32_t m_uSrcBlend = 0;
        uint32_t m_uDestBlend = 0;
        IDirect3DVertexDeclaration9* m_pDecl = nullptr;
        float m_fTween = 0.0f;
        float m_fDrawOrderBias = 0.0f;
        D3DXVECTOR3 m_vQuantCentre;
        D3DXVECTOR3 m_vQuantHalf;
        float m_afBounds[6] = {};
        D3DXMATRIX m_world;
        int32_t m_iObjectShaderValue = 0;
        uint8_t m_bAdditive = 0;
        uint8_t m_bGlobal = 0;
        int32_t m_iParticleCount = 0;
        uint8_t m_bFixedDirectionSet = 0;
        D3DXVECTOR3 m_vFixedDirection;
    };

    // Under the particle lock; a description of the name must exist.
    ParRenderObj(BAS::StringKey name, int32_t iStartTime);
    ~ParRenderObj() override;

    void SetMesh(const BAS::RCPtr<IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<Material>&) override {}
    // Joins the renderer's frame list; the frame step builds and submits.
    void Submit(RenderQueue* pQueue) override;
    // The world sphere, then the system's transform under the particle lock.
    void Update() override;
    bool IsNoShadowCast() override { return true; }
    const float* GetLocalSphere() override { return m_afBoundSphere; }
    const float* GetLocalBox() override { return m_afBoundBox; }
    uint32_t GetOpCount() override { return static_cast<uint32_t>(m_iSubmittedCount); }
    IRenderOp* GetOp(uint32_t uIndex) override { return m_submitted[uIndex]; }
    float GetEffectiveOpacity() override { return GetOpacity(); }
    bool IsTransparent() override { return true; }
    uint32_t GetTypeId() override { return kParRenderObjId; }

    void BuildOperations();
    // Depth sort when the object sorts, then every operation's vertices.
    void BuildObjectVertices(const D3DXVECTOR3& vViewDirection);
    // Tween and depth key of the built operations; into the queue.
    void SubmitOperations(RenderQueue* pQueue, const D3DXPLANE& viewPlane);
    // Every operation's range back to the stack; the built flag clears.
    void ReleaseVertexRanges();

    Particles::IRenderObj& GetSystem() const { return *m_pSystem; }
    int32_t GetVertexTime() const { return m_iVertexTime; }
    int32_t GetPrevVertexTime() const { return m_iPrevVertexTime; }
    bool IsBuilt() const { return m_bBuilt != 0; }
    bool IsSorting() const { return m_bSorting != 0; }
    int32_t GetOperationCount() const { return static_cast<int32_t>(m_operations.size()); }
    ParRenderOp& GetOperation(int32_t iIndex) { return *m_operations[iIndex]; }
    int32_t m_iListIndex = -1;
    // Handed to the operations at submission.
    int32_t m_iObjectShaderValue = 0;

private:
    Particles::IRenderObj* m_pSystem = nullptr;
    int32_t m_iVertexTime = 0;
    int32_t m_iPrevVertexTime = 0;
    float m_afBoundSphere[4] = {};
    float m_afBoundBox[6] = {};
    std::vector<std::unique_ptr<ParRenderOp>> m_operations;
    uint8_t m_bSorting = 0;
    uint8_t m_bBuilt = 0;
    std::vector<ParRenderOp*> m_submitted;
    int32_t m_iSubmittedCount = 0;
};

// Fills the operation's range, quantisation box, bounds and count from the
// particles of its group and pass, visited in the order when one is given.
void GenerateOperationVertices(ParRenderObj::ParRenderOp& op, const D3DXMATRIX& world,
                               const ParticleSortEntry* pOrder, int32_t iOrderCount);

} // namespace GFX
