/*
 * Stands in for a real render object where only its answers and lifetime matter: mesh, material
 * and submission are ignored, and it reports no operations. Tests change the public fields, and
 * the getters return the current values.
 */
#pragma once
// A render object that draws nothing, says when it is destroyed and answers
// the type id, sphere, opacity and blending a test gives it.
#include <functional>

#include "GFX/Scene/gfxRenderObj.h"

class CountedRenderObj : public GFX::IRenderObj {
public:
    explicit CountedRenderObj(int* pDestroyed = nullptr, uint32_t uTypeId = GFX::kStaticMeshRenderObjId)
        : m_pDestroyed(pDestroyed), m_uTypeId(uTypeId)
    {
    }
    ~CountedRenderObj() override
    {
        // The counter is borrowed and must outlive the object; null turns counting off. It is
        // raised before onDestroy runs, so the callback sees the new count.
        if (m_pDestroyed)
            ++*m_pDestroyed;
        if (onDestroy)
            onDestroy();
    }

    void SetMesh(const BAS::RCPtr<GFX::IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<GFX::Material>&) override {}
    void Submit(GFX::RenderQueue*) override {}
    bool IsNoShadowCast() override { return bNoShadowCast; }
    // Points at the member itself, so later edits show through a pointer already handed out.
    const float* GetLocalSphere() override { return afSphere; }
    const float* GetLocalBox() override { return afBox; }
    uint32_t GetOpCount() override { return 0; }
    GFX::IRenderOp* GetOp(uint32_t) override { return nullptr; }
    float GetEffectiveOpacity() override { return GetOpacity(); }
    bool IsTransparent() override { return bTransparent; }
    uint32_t GetTypeId() override { return m_uTypeId; }

    bool bNoShadowCast = false;
    bool bTransparent = false;
    float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float afBox[6] = {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    std::function<void()> onDestroy;

private:
    int* m_pDestroyed;
    uint32_t m_uTypeId;
};
