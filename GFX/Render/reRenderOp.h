#pragma once
// A render operation: one indexed draw of one piece of geometry with one
// material, the unit a render queue sorts and draws. It answers the queue's
// questions about its geometry, keeps one shader per kind of pass (the
// material's variants for its context flags and their companions), and
// holds up to twelve parameter bindings through which its owner feeds live
// values to those shaders. The queue issues the draw; the operation only
// sets its parameters when asked.
#include <array>
#include <cstdint>

#include "BAS/Core/crStringKey.h"
#include "GFX/Device/reShaderParamBinding.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

class IndexBuffer;
class Material;
class Shader;
class VertexBuffer;

// The shader slots a queue draws with.
enum ShaderSlot : uint32_t { kSlotMain = 0, kSlotNoShadow = 1, kSlotShadowmap = 2, kSlotZPass = 3 };

inline constexpr uint32_t kMaxOpBindings = 12;
// What the context flags of operations and objects start as.
inline constexpr uint32_t kInitialContextFlags = 0x40000000u;

// Per-object device state set just before the shader commits a draw.
class IRenderObjCallback {
public:
    virtual ~IRenderObjCallback() = default;
    virtual void OnBeforeDraw(Shader* pShader) = 0;
};

class IRenderOp {
public:
    IRenderOp() = default;
    virtual ~IRenderOp() = default;
    IRenderOp(const IRenderOp&) = delete;
    IRenderOp& operator=(const IRenderOp&) = delete;

    // Drawn alone: every parameter of the draw.
    virtual void SetParams(Shader* pShader, uint32_t uSlot);
    // First of a batch: what the batch shares.
    virtual void SetBatchParams(Shader* pShader, uint32_t uSlot);
    // Each of a batch: its own instance's values.
    virtual void SetInstanceParams(Shader* pShader, uint32_t uSlot);
    // Start index and first vertex are relative to the buffers' ranges;
    // the primitive type is a Direct3D one (4 list, 5 strip).
    virtual void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                              uint32_t* pIndexCount, uint32_t* pPrimitiveType) = 0;
    virtual void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) = 0;
    virtual IDirect3DVertexDeclaration9* GetVertexDecl() = 0;
    virtual void GetSortKey(uint64_t* pKey) = 0;
    // How many identical operations one draw may take.
    virtual uint32_t GetMaxInstances() { return 1; }
    virtual void AddUser() = 0;
    virtual void RemoveUser() = 0;
    // Picks the shaders for the new material at once.
    virtual void SetMaterial(Material* pMaterial);
    virtual void SetShaderFlags(uint32_t uContextFlags);
    virtual bool IsTransparent() = 0;

    // Nothing once twelve are in use; the handles wait for BindParamHandles.
    void AddBinding(BAS::StringKey name, uint32_t uKind, const void* pValue, uint32_t uCount);
    // Rebinds the slot only when the shader changes.
    void SetShader(uint32_t uSlot, Shader* pShader);
    // Leaves the handles as they are while the slot has no shader.
    void BindParamHandles(uint32_t uSlot);
    void BindAllParamHandles();

    Shader* GetShader(uint32_t uSlot) const { return m_shaders[uSlot]; }
    Material* GetMaterial() const { return m_pMaterial; }
    uint32_t GetContextFlags() const { return m_uContextFlags; }
    uint32_t GetBindingCount() const { return m_uBindingCount; }
    const ShaderParamBinding* GetBindings() const { return m_bindings.data(); }
    const ShaderParamBinding& GetBinding(uint32_t uIndex) const { return m_bindings[uIndex]; }
    IRenderObjCallback* GetCallback() const { return m_pCallback; }
    void SetCallback(IRenderObjCallback* pCallback) { m_pCallback = pCallback; }
    bool IsEnabled() const { return m_iEnabled != 0; }
    void SetEnabled(bool bEnabled) { m_iEnabled = bEnabled ? 1 : 0; }
    float GetDistance() const { return m_fDistance; }
    void SetDistance(float fDistance) { m_fDistance = fDistance; }
    float GetSize() const { return m_fSize; }
    void SetSize(float fSize) { m_fSize = fSize; }
    void SetStoredSortKey(uint64_t uKey) { m_uSortKey = uKey; }
    uint64_t GetStoredSortKey() const { return m_uSortKey; }

private:
    // What the queue reads comes first, within the first cache lines; the
    // bindings, read only by the operation itself, last.
    int32_t m_iEnabled = 1;
    uint32_t m_uBindingCount = 0;
    Material* m_pMaterial = nullptr;
    IRenderObjCallback* m_pCallback = nullptr;
    uint32_t m_uContextFlags = kInitialContextFlags;
    float m_fDistance = 0.0f;
    float m_fSize = 0.0f;
    uint64_t m_uSortKey = 0;
    std::array<Shader*, kShaderSlotCount> m_shaders{};
    std::array<ShaderParamBinding, kMaxOpBindings> m_bindings{};
};

} // namespace GFX
