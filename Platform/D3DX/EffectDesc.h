#pragma once
// What an effect declares, as the parser reads it from preprocessed text:
// parameters with their initial values, samplers over texture parameters,
// named GLSL bodies, and techniques of passes that name their two stages and
// set device states to literals or to parameters.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/D3DX/D3DXEffect.h"

namespace Platform::D3DX {

struct SourcePlace {
    std::string strFile;
    uint32_t uLine = 0;
};

struct EffectParameter {
    std::string strName;
    D3DXPARAMETER_CLASS cls = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE type = D3DXPT_FLOAT;
    uint32_t uRows = 1, uColumns = 1;
    uint32_t uElements = 0;   // 0: not an array
    std::vector<float> initial; // numeric parameters: every float, zero when not given
    std::string strInitial;   // string parameters
    // Samplers: the texture parameter they read and their sampler states.
    int32_t iTexture = -1;
    std::vector<std::pair<D3DSAMPLERSTATETYPE, uint32_t>> samplerStates;

    bool IsNumeric() const { return type == D3DXPT_BOOL || type == D3DXPT_INT || type == D3DXPT_FLOAT; }
    bool IsTexture() const { return type >= D3DXPT_TEXTURE && type <= D3DXPT_TEXTURECUBE; }
    bool IsSampler() const { return type >= D3DXPT_SAMPLER && type <= D3DXPT_SAMPLERCUBE; }
    uint32_t ElementFloats() const { return uRows * uColumns; }
    uint32_t FloatCount() const { return IsNumeric() ? ElementFloats() * (uElements ? uElements : 1) : 0; }
};

// A device state a pass sets: to uValue, or to the value of a parameter.
struct StateAssignment {
    D3DRENDERSTATETYPE state;
    uint32_t uValue = 0;
    int32_t iParameter = -1;
    bool bFloat = false; // the state takes a float's bits
};

struct EffectPass {
    std::string strName;
    SourcePlace place;
    int32_t iVertex = -1, iPixel = -1; // indices of bodies
    std::vector<StateAssignment> states;
};

struct EffectTechnique {
    std::string strName;
    std::vector<EffectPass> passes;
};

// A GLSL body; its text begins with a GLSL #line for the line it starts on.
struct EffectBody {
    std::string strName;
    std::string strText;
};

struct EffectDesc {
    std::vector<EffectParameter> parameters;
    std::vector<EffectBody> bodies;
    std::vector<EffectTechnique> techniques;
};

// Reads preprocessed text; false with the first error in strMessages.
bool ParseEffect(std::string_view text, EffectDesc& desc, std::string& strMessages);

} // namespace Platform::D3DX
