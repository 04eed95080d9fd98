#pragma once
// A trail: a ribbon behind a moving object. The trail is a game object of a
// trail class hung on a spot of its parent; its render object poses the
// parent at a fixed time step and keeps the world positions of two to eight
// of the parent's spots as the rows of a ring in its slot of the shared
// trail buffer. The strip is drawn from the oldest row to the newest, the
// shader fading it along "Phase" and "LengthScale". A new sample writes one
// row, never the whole strip.
#include <cstdint>

#include "BAS/Core/crStringKey.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Scene/gfxTrails.h"

namespace TOK {
class GameObject;
}

namespace GFX {

class TrailRenderObj : public IRenderObj {
public:
    TrailRenderObj();
    ~TrailRenderObj() override;

    // Set-up from the trail object and its parent; false leaves no slot,
    // so the next Advance tries again.
    bool Init(TOK::GameObject& trail);
    // Samples the parent at every step due by uNow (ms).
    void Advance(TOK::GameObject& trail, uint32_t uNow);

    void SetMesh(const BAS::RCPtr<IMesh>&) override {}
    void AdvanceTime(uint32_t) override {}
    void SetMaterial(const BAS::RCPtr<Material>&) override {}
    void Submit(RenderQueue* pQueue) override;
    // The rows are in world space already.
    void Update() override {}
    bool IsNoShadowCast() override { return true; }
    const float* GetLocalSphere() override { return m_afLocalSphere; }
    const float* GetLocalBox() override { return m_afLocalBox; }
    uint32_t GetOpCount() override { return 1; }
    IRenderOp* GetOp(uint32_t) override { return &m_op; }
    float GetEffectiveOpacity() override { return GetOpacity(); }
    bool IsTransparent() override { return true; }
    uint32_t GetTypeId() override { return kTrailRenderObjId; }

    int32_t GetSlot() const { return m_iSlot; }
    uint32_t GetColumns() const { return m_uColumns; }
    uint32_t GetCapacity() const { return m_uCapacity; }
    uint32_t GetRowCount() const { return m_uRowCount; }
    uint32_t GetHead() const { return m_uHead; }
    uint32_t GetLastSampleTime() const { return m_uLastSampleTime; }
    float GetPhase() const { return m_fPhase; }
    float GetLengthScale() const { return m_fLengthScale; }
    int32_t GetSpot(uint32_t uColumn) const { return m_aiSpots[uColumn]; }
    const Material& GetMaterial() const { return m_material; }

private:
    // The trail's one operation: the strip in its slot.
    class Op final : public IRenderOp {
    public:
        explicit Op(TrailRenderObj& owner) : m_owner(owner) {}
        void SetParams(Shader* pShader, uint32_t uSlot) override;
        void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                          uint32_t* pIndexCount, uint32_t* pPrimitiveType) override;
        void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
        IDirect3DVertexDeclaration9* GetVertexDecl() override { return GetTrailVertexDecl(); }
        void GetSortKey(uint64_t* pKey) override;
        void AddUser() override {}
        void RemoveUser() override {}
        // Filed under its shader's bucket, drawn with the opaque operations.
        bool IsTransparent() override { return false; }

    private:
        TrailRenderObj& m_owner;
    };

    // Finds the columns; false when there are fewer than two distinct spots.
    bool FindSpots(TOK::GameObject& trail, TOK::GameObject& parent);
    void AddSample(IRenderObj& owner);
    // Counts a row as written: the ring grows to the capacity, then the head moves.
    void CountRow();
    uint32_t FirstVertex() const { return uint32_t(m_iSlot) * GetTrailRows() * kMaxTrailColumns; }

    int32_t m_iSlot = -1;
    uint32_t m_uColumns = 0;
    IndexBuffer* m_pIndices = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uRowCount = 0;
    uint32_t m_uHead = 0;
    uint32_t m_uLastSampleTime = 0;
    float m_fPhase = 0.0f;
    float m_fLengthScale = 0.0f;
    Material m_material;
    int32_t m_aiSpots[kMaxTrailColumns] = {};
    float m_afLocalSphere[4] = {};
    float m_afLocalBox[6] = {};
    Op m_op{*this};
};

// Advances every trail hung on the object with the object's animation time.
void AdvanceAttachedTrails(TOK::GameObject& object, uint32_t uTime);

} // namespace GFX
