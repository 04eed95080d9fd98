#pragma once
// What the static, skinned and vertex-animated render objects share. Each
// is at once a render object and its own single render operation; as both
// bases ask IsTransparent with one signature but mean different things (the
// material's blending for the object, the effective opacity for the queue),
// each base's answer is routed to a function of its own name here.
#include <cstdint>

#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderOp.h"

namespace GFX {

class MeshRenderObjPart : public IRenderObj {
public:
    bool IsTransparent() final { return IsObjTransparent(); }

protected:
    virtual bool IsObjTransparent() = 0;
};

class MeshRenderOpPart : public IRenderOp {
public:
    bool IsTransparent() final { return IsOpTransparent(); }

protected:
    virtual bool IsOpTransparent() = 0;
};

class MeshRenderObj : public MeshRenderObjPart, public MeshRenderOpPart {
public:
    void SetMaterial(const BAS::RCPtr<Material>& pMaterial) override { SetMaterial(pMaterial.Get()); }
    // The op's slot; the object keeps a reference, so the op's raw pointer cannot dangle.
    void SetMaterial(Material* pMaterial) override;
    bool IsNoShadowCast() override { return false; }
    const float* GetLocalSphere() override { return m_sphere; }
    const float* GetLocalBox() override { return m_box; }
    uint32_t GetOpCount() override { return 1; }
    IRenderOp* GetOp(uint32_t) override { return this; }
    // The object's opacity times the material's percentage.
    float GetEffectiveOpacity() override;

    void AddUser() override { ++m_iUseCount; }
    void RemoveUser() override { --m_iUseCount; }

protected:
    bool IsObjTransparent() override;
    bool IsOpTransparent() override { return GetEffectiveOpacity() < 1.0f; }
    // True when the op's material has a normal map, which picks the wider declaration.
    bool HasNormalMap() const;
    // The object parameters every mesh op sets when drawn alone.
    void SetObjectParams(Shader* pShader, uint32_t uSlot);
    void SetBounds(const float* pCentre, float fRadius, const float* pBoxMin, const float* pBoxMax);
    // The cube around the sphere, as the animated objects answer it.
    void SetBoundsFromSphere(const float* pCentre, float fRadius);
    void ClearBounds();

private:
    BAS::RCPtr<Material> m_pMaterial;
    float m_sphere[4] = {};
    float m_box[6] = {};
};

// The clock of the skinned and vertex-animated objects: times in game
// milliseconds, the speed in percent.
class AnimatedMeshRenderObj : public MeshRenderObj {
public:
    void AdvanceTime(uint32_t uNow) override;
    void SetAnimSpeed(int32_t iSpeed) override { m_iSpeed = iSpeed; }

    int32_t GetAnimTime() const { return m_iTime; }
    int32_t GetAnimSpeed() const { return m_iSpeed; }

protected:
    // Restarts the clock for the animation (null allowed) and takes its bounds.
    template <class Anim>
    void StartAnim(const Anim* pAnim, uint32_t uNow, uint32_t uStart)
    {
        StartClock(uNow, uStart, pAnim ? pAnim->GetDuration() : -1);
        if (pAnim)
            SetBoundsFromSphere(pAnim->GetSphereCentre(), pAnim->GetSphereRadius());
        else
            ClearBounds();
    }
    // Brings the time into 0 to D - 1, or stops it at an end when the owner
    // does not loop; a duration of 0 holds the first frame.
    int32_t NormaliseTime(int32_t iDuration);

private:
    // A duration of -1 stands for no animation.
    void StartClock(uint32_t uNow, uint32_t uStart, int32_t iDuration);

    uint32_t m_uLast = 0;
    int32_t m_iSpeed = 100;
    int32_t m_iTime = 0;
};

} // namespace GFX
