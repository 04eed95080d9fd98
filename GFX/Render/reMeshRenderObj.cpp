/*
 * Gives mesh render objects their bounds, opacity and shader parameters, and animated ones their
 * clock. An object is also its own operation, so questions about the material go to the one its
 * operation half holds. StartClock sets the time and m_uLast, AdvanceTime moves both on from
 * there, and NormaliseTime folds the time into the animation's length.
 */
#include "GFX/Render/reMeshRenderObj.h"

#include <cstring>

#include "GFX/Device/reShader.h"
#include "TOK/World/geObjectFlags.h"

namespace GFX {

void MeshRenderObj::SetMaterial(Material* pMaterial)
{
    m_pMaterial = pMaterial;
    IRenderOp::SetMaterial(pMaterial);
}

float MeshRenderObj::GetEffectiveOpacity()
{
    const Material* pMaterial = IRenderOp::GetMaterial();
    const float fOpacity = GetOpacity();
    // An opacity of 0.5 with a material at 80 percent gives 0.5 * 80 * 0.01 = 0.4.
    return pMaterial ? fOpacity * float(pMaterial->m_iOpacity) * 0.01f : fOpacity;
}

bool MeshRenderObj::IsObjTransparent()
{
    const Material* pMaterial = IRenderOp::GetMaterial();
    return pMaterial && pMaterial->IsBlended();
}

bool MeshRenderObj::HasNormalMap() const
{
    const Material* pMaterial = IRenderOp::GetMaterial();
    return pMaterial && pMaterial->m_textures[kMapNormal] != -1;
}

void MeshRenderObj::SetObjectParams(Shader* pShader, uint32_t uSlot)
{
    pShader->SetObjectParameters(GetWorldMatrix(), IRenderOp::GetMaterial(), GetBindings(), GetBindingCount(), 0,
                                 uSlot);
}

void MeshRenderObj::SetBounds(const float* pCentre, float fRadius, const float* pBoxMin, const float* pBoxMax)
{
    std::memcpy(m_sphere, pCentre, 3 * sizeof(float));
    m_sphere[3] = fRadius;
    std::memcpy(m_box, pBoxMin, 3 * sizeof(float));
    std::memcpy(m_box + 3, pBoxMax, 3 * sizeof(float));
}

void MeshRenderObj::SetBoundsFromSphere(const float* pCentre, float fRadius)
{
    const float boxMin[3] = {pCentre[0] - fRadius, pCentre[1] - fRadius, pCentre[2] - fRadius};
    const float boxMax[3] = {pCentre[0] + fRadius, pCentre[1] + fRadius, pCentre[2] + fRadius};
    SetBounds(pCentre, fRadius, boxMin, boxMax);
}

void MeshRenderObj::ClearBounds()
{
    std::memset(m_sphere, 0, sizeof m_sphere);
    std::memset(m_box, 0, sizeof m_box);
}

// The unsigned difference read as signed survives a wrap of the clock and is negative for a start
// still ahead. In reverse, a 1000 ms animation begins at 1000 - 0 - 1 = 999, its last valid time;
// a duration of -1 runs forward.
void AnimatedMeshRenderObj::StartClock(uint32_t uNow, uint32_t uStart, int32_t iDuration)
{
    const int64_t iElapsed = int32_t(uNow - uStart);
    const bool bReverse = iDuration >= 0 && (m_uOwnerFlags & TOK::gofReverseAnim) != 0;
    m_iTime = int32_t(bReverse ? int64_t(iDuration) - iElapsed - 1 : iElapsed);
    m_uLast = uNow;
}

void AnimatedMeshRenderObj::AdvanceTime(uint32_t uNow)
{
    // The product in 64 bits: a long pause at a high speed must not wrap.
    const int64_t iElapsed = int32_t(uNow - m_uLast);
    m_iTime = int32_t(int64_t(m_iTime) + iElapsed * m_iSpeed / 100);
    m_uLast = uNow;
}

int32_t AnimatedMeshRenderObj::NormaliseTime(int32_t iDuration)
{
    if (iDuration <= 0) return m_iTime = 0;
    if (m_uOwnerFlags & TOK::gofNoLoopAnim) {
        if (m_iSpeed > 0 && m_iTime >= iDuration) m_iTime = iDuration - 1;
        if (m_iSpeed <= 0 && m_iTime < 0) m_iTime = 0;
    }
    // The remainder keeps the sign of the time, hence the second step: with a duration of 1000,
    // 1250 becomes 250, while -1 stays -1 and then becomes 999.
    m_iTime %= iDuration;
    if (m_iTime < 0) m_iTime += iDuration;
    return m_iTime;
}

} // namespace GFX
