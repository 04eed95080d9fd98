/*
 * Answers the render object interface with fixed values: opaque, casting shadows and without
 * render operations, so GetOp has only null to return and the setters ignore their arguments.
 */
#pragma once
// A render object that only stands somewhere: enough to be filed on a
// terrain patch.
#include "GFX/Render/gfxRenderObj.h"

class StandingObject final : public GFX::IRenderObj {
public:
    void SetMesh(const BAS::RCPtr<GFX::IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<GFX::Material>&) override {}
    void Submit(GFX::RenderQueue*) override {}
    bool IsNoShadowCast() override { return false; }
    const float* GetLocalSphere() override { return m_afSphere; }
    const float* GetLocalBox() override { return m_afSphere; }
    uint32_t GetOpCount() override { return 0; }
    GFX::IRenderOp* GetOp(uint32_t) override { return nullptr; }
    float GetEffectiveOpacity() override { return 1.0f; }
    bool IsTransparent() override { return false; }
    uint32_t GetTypeId() override { return GFX::kStaticMeshRenderObjId; }

private:
    // Sphere and box both point at these six zeros, so the object sits at its local origin without
    // extent.
    float m_afSphere[6] = {};
};
