/*
 * Keeps an operation's shader slots and parameter handles in step with its material and context
 * flags. SetMaterial goes through SetShaderFlags to SetShader, which looks up the handles again
 * for a slot whose shader changed. A binding added after that gets its handles only when
 * BindParamHandles or BindAllParamHandles runs, or the slot's shader changes.
 */
#include "GFX/Render/reRenderOp.h"

#include "GFX/Device/reShader.h"
#include "GFX/Render/reMaterial.h"

namespace GFX {

void IRenderOp::SetParams(Shader*, uint32_t) {}

void IRenderOp::SetBatchParams(Shader*, uint32_t) {}

void IRenderOp::SetInstanceParams(Shader*, uint32_t) {}

void IRenderOp::SetMaterial(Material* pMaterial)
{
    m_pMaterial = pMaterial;
    SetShaderFlags(m_uContextFlags);
}

void IRenderOp::SetShaderFlags(uint32_t uContextFlags)
{
    // Without a material the slots keep their shaders, but the flags are still stored for the next
    // SetMaterial to pick with. The shadowmap and z-pass slots take companions of the main shader,
    // so they are null when there is no main shader.
    if (m_pMaterial) {
        Shader* pMain = m_pMaterial->GetShader(Material::GetVariantIndex(uContextFlags));
        SetShader(kSlotMain, pMain);
        SetShader(kSlotNoShadow, m_pMaterial->GetShader(Material::GetVariantIndex(uContextFlags & ~kContextShadow)));
        SetShader(kSlotShadowmap, pMain ? pMain->GetShadowmapShader().Get() : nullptr);
        SetShader(kSlotZPass, pMain ? pMain->GetZPassShader().Get() : nullptr);
    }
    m_uContextFlags = uContextFlags;
}

void IRenderOp::AddBinding(BAS::StringKey name, uint32_t uKind, const void* pValue, uint32_t uCount)
{
    if (m_uBindingCount == kMaxOpBindings) return;
    ShaderParamBinding& binding = m_bindings[m_uBindingCount++];
    binding.name = name;
    binding.uKind = uKind;
    binding.pValue = pValue;
    binding.uCount = uCount;
}

void IRenderOp::SetShader(uint32_t uSlot, Shader* pShader)
{
    if (m_shaders[uSlot] == pShader) return;
    m_shaders[uSlot] = pShader;
    BindParamHandles(uSlot);
}

void IRenderOp::BindParamHandles(uint32_t uSlot)
{
    Shader* pShader = m_shaders[uSlot];
    if (!pShader) return;
    for (uint32_t i = 0; i < m_uBindingCount; ++i)
        m_bindings[i].handles[uSlot] = pShader->GetParameterHandle(m_bindings[i].name, int32_t(m_bindings[i].uKind));
}

void IRenderOp::BindAllParamHandles()
{
    for (uint32_t uSlot = 0; uSlot < kShaderSlotCount; ++uSlot) BindParamHandles(uSlot);
}

} // namespace GFX
