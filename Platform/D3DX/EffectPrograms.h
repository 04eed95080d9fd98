#pragma once
// How an effect's passes become device programs: every numeric parameter is
// a uniform (an array one uniform per element, bool and int floats behind a
// GLSL define, since the device sets floats), every sampler a GLSL sampler
// on the stage of its place in the list, and each stage is the declarations
// followed by its body.
#include <cstdint>
#include <vector>

#include "Platform/D3DX/EffectDesc.h"

namespace Platform::D3DX {

// Where each parameter's floats start in the effect's value block, which is
// laid out as the programs' uniforms are; the size of the block last.
std::vector<uint32_t> ValueOffsets(const EffectDesc& desc);

ProgramDesc MakeProgramDesc(const EffectDesc& desc, const EffectPass& pass);

// The sampler parameters in the order of their stages.
std::vector<uint32_t> SamplerParameters(const EffectDesc& desc);

} // namespace Platform::D3DX
