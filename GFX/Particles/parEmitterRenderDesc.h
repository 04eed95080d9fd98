#pragma once
// What the renderer needs of an emitter: texture, blend mode, frames, draw
// order and flags.
#include <cstdint>
#include <string>

#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX::Particles {

enum BlendMode : uint32_t {
    bmBlend = 0,
    bmAdd = 1,
    bmBlendAndAdd = 2,
    bmOverlay = 3,
};

struct EmitterRenderDesc {
    uint32_t m_uBlendMode = bmBlend;
    std::string m_strTexture;
    std::string m_strNormalMap;
    int32_t m_iFramesX = 1;
    int32_t m_iFramesY = 1;
    bool m_bGlobal = false;
    bool m_bFixedDirectionSet = false;
    bool m_bViewDependentOpacity = false;
    D3DXVECTOR3 m_vFixedDirection;
    int32_t m_iDrawOrder = 0;

    bool operator==(const EmitterRenderDesc& other) const;
};

} // namespace GFX::Particles
