#pragma once
// The standard effect parameters: every name below that an effect declares
// with the right class and type is filled from the current render context,
// the drawn object, its material and the operation's bindings, without the
// effect asking. Handles are found once per load and a mask bit per name
// lets each upload test one bit. Frame values go up once per shader change,
// object values once per draw; a batch stages each instance's values and
// sends them as arrays in one go. A material uploads its own share, as
// materials come above the device.
#include <cstdint>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShaderParamBinding.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

// Texture parameters and their mask bits; UniformScale shares the mask.
enum StandardTextureParam : uint32_t {
    kParamDiffuseMap, kParamNormalMap, kParamGlossMap, kParamColorizationMap, kParamAOMap, kParamShadowMap,
    kParamSIMap, kParamEnvMap, kTextureParamCount
};
inline constexpr uint32_t kUniformScaleBit = 0x100;

// The most instances one batch stages, and bindings of each instanced kind.
inline constexpr uint32_t kMaxStagedInstances = 16;
inline constexpr uint32_t kMaxStagedBindings = 4;
// Vectors one vector binding stages for each instance (a copy's three point
// lights); each instance's follow the instances before it in the array.
inline constexpr uint32_t kMaxStagedVectorsPerBinding = 3;

struct StandardParamHandles {
    D3DXHANDLE matrices[kMatrixCount] = {};
    uint32_t uMatrixMask = 0;
    D3DXHANDLE scalars[kScalarCount] = {};
    uint32_t uScalarMask = 0;
    D3DXHANDLE vectors[kVectorCount] = {};
    uint32_t uVectorMask = 0;
    D3DXHANDLE textures[kTextureParamCount] = {};
    // Null for the two textures that have no remap.
    D3DXHANDLE remaps[kTextureParamCount] = {};
    uint32_t uTextureMask = 0;
    D3DXHANDLE uniformScale = nullptr;
    D3DXHANDLE skeleton = nullptr;
    D3DXHANDLE unpackCoef = nullptr;
    // "InstancesSupported", 0 to 16; 1 when the effect does not say.
    int32_t iInstanceCapacity = 1;
};

void FindStandardHandles(ID3DXEffect& effect, StandardParamHandles& handles);

// A material's share of the uploads: its textures with their remaps and its culling.
class IMaterialParameters {
public:
    virtual void SetStandardParameters(ID3DXEffect& effect, const StandardParamHandles& handles,
                                       uint32_t uDiffuseMode) const = 0;

protected:
    ~IMaterialParameters() = default;
};

// The uploads read the current render context and do nothing without one.
void SetFrameParameters(ID3DXEffect& effect, const StandardParamHandles& handles);
// For one operation drawn alone; includes SetMaterialParameters.
void SetObjectParameters(ID3DXEffect& effect, const StandardParamHandles& handles, const D3DXMATRIX& world,
                         const IMaterialParameters* pMaterial, const ShaderParamBinding* pBindings, uint32_t uBindings,
                         uint32_t uDiffuseMode, uint32_t uSlot);
// The material's share; nothing without a material.
void SetMaterialParameters(ID3DXEffect& effect, const StandardParamHandles& handles,
                           const IMaterialParameters* pMaterial, uint32_t uDiffuseMode);
// Stages one operation of a batch; past the sixteenth nothing is staged.
void AddInstance(const StandardParamHandles& handles, const D3DXMATRIX& world, const ShaderParamBinding* pBindings,
                 uint32_t uBindings, uint32_t uSlot);
// Uploads what was staged and empties the staging.
void FlushInstances(ID3DXEffect& effect, const StandardParamHandles& handles);
uint32_t GetStagedInstanceCount();
// Empties the staging without uploading.
void ResetInstanceStaging();

} // namespace GFX
