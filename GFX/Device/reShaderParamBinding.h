#pragma once
// A shader parameter an owner feeds from a live value of its own: the value
// is read at every draw, never copied, so the owner may change it while its
// operations stay queued. One handle per shader slot, since each slot's
// shader has its own effect.
#include <cstdint>

#include "BAS/Core/crStringKey.h"
#include "Platform/D3DX/D3DXEffect.h"

namespace GFX {

inline constexpr uint32_t kShaderSlotCount = 4;

struct ShaderParamBinding {
    // The empty key in an entry not in use.
    BAS::StringKey name;
    const void* pValue = nullptr;
    // A ParameterKind: float, float4, matrix or integer.
    uint32_t uKind = 0;
    D3DXHANDLE handles[kShaderSlotCount] = {};
    uint32_t uCount = 1;
};

} // namespace GFX
