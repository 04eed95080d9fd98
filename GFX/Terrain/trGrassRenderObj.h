#pragma once
// One material's range of the tufts baked into a grass slot, drawn with one
// indexed call. Its transform undoes the cell's normalisation, so the
// quantised positions come back to world metres in the shader; "UnpackCoef"
// carries the scale of that transform. Made only by the grass bake and
// destroyed with its cell.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "GFX/Device/reShader.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reMeshRenderObj.h"

namespace GFX {

struct GrassFrame;
struct GrassSlot;

inline constexpr uint32_t kMaxGrassLights = 3;
// The object flag every grass object carries.
inline constexpr uint32_t kGrassObjectFlag = 0x40;

// The grass effect's own handles, looked up when it is attached.
class GrassShaderData final : public IShaderData {
public:
    void GetHandles(Shader* pShader) override;
    bool IsOwnedByShader() override { return true; }

    D3DXHANDLE hGrassCoef = nullptr, hShadowRangeSq = nullptr;
};

// "GFX/Grass.fx", single-pass unless the material blends and single-pass
// grass is not forced.
std::string GrassShaderBase(const Material& material);
// (-min² a, a, deviation / m00, 0) with a = 1 / (max² - min²); a fade range
// whose maximum is not above its minimum gives a = 0.
D3DXVECTOR4 GrassFadeCoef(int32_t iFadeMin, int32_t iFadeMax, int32_t iDeviation, float fM00);

class GrassRenderObj final : public MeshRenderObjPart, public MeshRenderOpPart, public IRenderObjCallback {
public:
    // The vertex start is not kept: the range is drawn from the slot's start.
    GrassRenderObj(GrassSlot& slot, uint32_t uVertexStart, uint32_t uVertexEnd, uint32_t uIndexStart, uint32_t uIndexEnd,
                   const Material& material, const D3DXMATRIX& inverseNormalisation, const D3DXVECTOR4& cellParams);
    ~GrassRenderObj() override;

    void SetMesh(const BAS::RCPtr<IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<Material>&) override {}
    void Submit(RenderQueue* pQueue) override;
    bool IsNoShadowCast() override { return false; }
    const float* GetLocalSphere() override { return m_sphere; }
    const float* GetLocalBox() override { return m_box; }
    uint32_t GetOpCount() override { return 1; }
    IRenderOp* GetOp(uint32_t) override { return this; }
    float GetEffectiveOpacity() override { return float(m_material.m_iOpacity) * 0.01f; }
    uint32_t GetTypeId() override { return kGrassRenderObjId; }

    void SetParams(Shader* pShader, uint32_t uSlot) override;
    void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex, uint32_t* pIndexCount,
                      uint32_t* pPrimitiveType) override;
    void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
    IDirect3DVertexDeclaration9* GetVertexDecl() override;
    void GetSortKey(uint64_t* pKey) override { *pKey = GetStoredSortKey(); }
    void AddUser() override { ++m_iUseCount; }
    void RemoveUser() override { --m_iUseCount; }

    void OnBeforeDraw(Shader* pShader) override;

    // The slot's bounds: the size and the world box follow from them.
    void SetBounds(const float* pSphere, const float* pBoxMin, const float* pBoxMax);
    // Once a frame it is shown: texture priority, distance, lights.
    void UpdateForView(float fDistance, const GrassFrame& frame);

    const Material& GetOwnMaterial() const { return m_material; }
    const GrassSlot& GetSlot() const { return m_slot; }
    uint32_t GetFirstIndex() const { return m_uFirstIndex; }
    uint32_t GetVertexEnd() const { return m_uVertexEnd; }
    uint32_t GetIndexEnd() const { return m_uIndexEnd; }
    const BAS::Box& GetWorldBox() const { return m_worldBox; }
    const D3DXVECTOR4& GetUnpackCoef() const { return m_unpackCoef; }
    const D3DXVECTOR4& GetCellParams() const { return m_cellParams; }
    uint32_t GetLightCount() const { return uint32_t(m_lights.size()); }

protected:
    bool IsObjTransparent() override { return m_material.IsBlended(); }
    bool IsOpTransparent() override { return GetEffectiveOpacity() < 1.0f; }

private:
    Material m_material;
    GrassSlot& m_slot;
    uint32_t m_uFirstIndex, m_uVertexEnd, m_uIndexEnd;
    float m_sphere[4] = {};
    float m_box[6] = {};
    D3DXVECTOR4 m_cellParams;
    D3DXVECTOR4 m_colorModifier{1.0f, 1.0f, 1.0f, 1.0f};
    // What "Opacity" reads; grass is drawn whole.
    float m_fOpacityParam = 1.0f;
    BAS::Box m_worldBox;
    D3DXVECTOR4 m_unpackCoef;
    uint32_t m_uLightFrame = 0;
    bool m_bLightsQueried = false;
    std::vector<int32_t> m_lights;
    D3DXVECTOR4 m_lightPos[kMaxGrassLights] = {};
    D3DXVECTOR4 m_lightParams[kMaxGrassLights] = {};
};

} // namespace GFX
