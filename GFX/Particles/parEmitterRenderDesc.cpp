/*
 * Decides whether two render descriptions are interchangeable by comparing all ten fields, so a
 * field added to the struct must be added here too.
 */
#include "GFX/Particles/parEmitterRenderDesc.h"

namespace GFX::Particles {

bool EmitterRenderDesc::operator==(const EmitterRenderDesc& other) const
{
    // Texture names compare by text and the direction's floats exactly, so the slightest
    // difference makes two descriptions unequal.
    return m_uBlendMode == other.m_uBlendMode && m_strTexture == other.m_strTexture &&
           m_strNormalMap == other.m_strNormalMap && m_iFramesX == other.m_iFramesX &&
           m_iFramesY == other.m_iFramesY && m_bGlobal == other.m_bGlobal &&
           m_bFixedDirectionSet == other.m_bFixedDirectionSet &&
           m_bViewDependentOpacity == other.m_bViewDependentOpacity &&
           m_vFixedDirection.x == other.m_vFixedDirection.x && m_vFixedDirection.y == other.m_vFixedDirection.y &&
           m_vFixedDirection.z == other.m_vFixedDirection.z && m_iDrawOrder == other.m_iDrawOrder;
}

} // namespace GFX::Particles
