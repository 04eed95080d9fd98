/*
 * Finds the engine's well-known parameters in an effect and uploads their values from the current
 * render context. FindStandardHandles records handles and bit masks once per effect, and the later
 * steps use the masks to skip what the effect does not declare. A single draw takes
 * SetFrameParameters and SetObjectParameters; an instanced one collects objects with AddInstance
 * and sends them as arrays with FlushInstances. The instances wait in one file-wide staging area,
 * so a batch must be flushed or reset before another effect's batch begins.
 */
#include "GFX/Device/reStandardParams.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <vector>

#include "GFX/Device/reShader.h"

namespace GFX {
namespace {

// The slot must be below 32, the width of the masks.
constexpr uint32_t Bit(uint32_t uSlot) { return 1u << uSlot; }

// The matrices of the camera and of the light, by which group of a mask
// an upload is asked for.
constexpr uint32_t kCameraMatrices = 0x7F;
constexpr uint32_t kLightMatrices = 0x1F00 | Bit(kMatSpecEnvmapTransform);

struct TextureName {
    const char* szTexture;
    const char* szRemap;
};
// The order is that of the texture parameter slots, because an entry's index also picks its handle
// and its bit in uTextureMask. A null remap name means no remap handle is looked up.
constexpr TextureName kTextureNames[kTextureParamCount] = {
    {"DiffuseMap", "DiffuseRemap"}, {"NormalMap", "NormalRemap"}, {"GlossMap", "GlossRemap"},
    {"ColorizationMap", "ColorizationRemap"}, {"AOMap", "AORemap"}, {"ShadowMap", nullptr},
    {"SIMap", "SIRemap"}, {"EnvMap", nullptr},
};

// The handle of a top-level parameter of that class and type; null otherwise.
D3DXHANDLE Declared(ID3DXEffect& effect, const char* szName, D3DXPARAMETER_CLASS cls, D3DXPARAMETER_TYPE type)
{
    // A parameter with the right name but another class or type counts as absent, so the uploads
    // need no type check of their own.
    D3DXHANDLE h = effect.GetParameterByName(nullptr, szName);
    D3DXPARAMETER_DESC desc;
    if (!h || FAILED(effect.GetParameterDesc(h, &desc)) || desc.Class != cls || desc.Type != type) return nullptr;
    return h;
}

// Fills the handles and returns a mask in which bit i is set exactly when handles[i] is not null:
// with only names 0 and 2 declared the mask is 5. N may not exceed 32.
template <size_t N>
uint32_t FindTable(ID3DXEffect& effect, D3DXHANDLE (&handles)[N], const char* (*pfnName)(uint32_t),
                   D3DXPARAMETER_CLASS cls)
{
    uint32_t uMask = 0;
    for (uint32_t i = 0; i < N; ++i) {
        handles[i] = Declared(effect, pfnName(i), cls, D3DXPT_FLOAT);
        if (handles[i]) uMask |= Bit(i);
    }
    return uMask;
}

// Owners may write a bound value while a draw reads it: read whole words.
uint32_t ReadWord(const void* pValue, size_t uIndex)
{
    // atomic_ref needs a non-const word here; the cast is used for a load only and the owner's
    // value is not written.
    auto* pWord = const_cast<uint32_t*>(static_cast<const uint32_t*>(pValue) + uIndex);
    // The guarantee is per word. Relaxed loads set no order between words, so an owner writing
    // during the read can leave old and new components side by side.
    return std::atomic_ref<uint32_t>(*pWord).load(std::memory_order_relaxed);
}

float ReadFloat(const void* pValue, size_t uIndex) { return std::bit_cast<float>(ReadWord(pValue, uIndex)); }

const uint32_t* ReadWords(const void* pValue, size_t uCount)
{
    // One buffer per thread, reused to spare an allocation per upload. The returned pointer holds
    // only until the same thread calls ReadWords again, so a caller has to upload before it reads
    // the next value.
    static thread_local std::vector<uint32_t> s_words;
    s_words.resize(uCount);
    for (size_t i = 0; i < uCount; ++i) s_words[i] = ReadWord(pValue, i);
    return s_words.data();
}

void UploadBinding(ID3DXEffect& effect, const ShaderParamBinding& binding, D3DXHANDLE h)
{
    // A count of 0 is treated as 1, so at least one element is read and pValue must point to one.
    const uint32_t n = std::max(binding.uCount, 1u);
    switch (binding.uKind) {
    case kParamFloat: {
        const float* p = reinterpret_cast<const float*>(ReadWords(binding.pValue, n));
        n < 2 ? effect.SetFloat(h, p[0]) : effect.SetFloatArray(h, p, n);
        break;
    }
    // Four words per vector: a count of 3 reads 12 words from the owner's value.
    case kParamVector: {
        const float* p = reinterpret_cast<const float*>(ReadWords(binding.pValue, 4 * size_t(n)));
        n < 2 ? effect.SetVector(h, p) : effect.SetVectorArray(h, p, n);
        break;
    }
    case kParamMatrix: {
        const float* p = reinterpret_cast<const float*>(ReadWords(binding.pValue, 16 * size_t(n)));
        n < 2 ? effect.SetMatrix(h, p) : effect.SetMatrixArray(h, p, n);
        break;
    }
    case kParamInt: {
        const int32_t* p = reinterpret_cast<const int32_t*>(ReadWords(binding.pValue, n));
        n < 2 ? effect.SetInt(h, p[0]) : effect.SetIntArray(h, p, n);
        break;
    }
    // An unknown kind uploads nothing and leaves the effect's value as it was.
    default: break;
    }
}

void UploadMatrix(ID3DXEffect& effect, const StandardParamHandles& handles, RenderContext& context, uint32_t uSlot)
{
    // The mask is tested before the context is asked, so an undeclared matrix is neither fetched
    // nor set.
    if (handles.uMatrixMask & Bit(uSlot)) effect.SetMatrix(handles.matrices[uSlot], context.GetMatrix(uSlot).Flat());
}

void UploadVector(ID3DXEffect& effect, const StandardParamHandles& handles, RenderContext& context, uint32_t uSlot)
{
    if (handles.uVectorMask & Bit(uSlot)) effect.SetVector(handles.vectors[uSlot], &context.GetVector(uSlot).x);
}

// One batch's instances; filled and emptied on the drawing thread.
struct InstanceStaging {
    uint32_t uCount = 0;
    D3DXMATRIX world[kMaxStagedInstances];
    D3DXMATRIX worldViewProjection[kMaxStagedInstances];
    D3DXMATRIX lightWorldViewProjection[kMaxStagedInstances];
    D3DXMATRIX lightPersp[kMaxStagedInstances];
    D3DXVECTOR4 sunDirModel[kMaxStagedInstances];
    D3DXVECTOR4 eyePosModel[kMaxStagedInstances];
    // Handles and count from the first instance.
    uint32_t uFloatBindings = 0;
    D3DXHANDLE floatHandles[kMaxStagedBindings] = {};
    // Indexed by binding first and instance second, so that one binding's values lie together and
    // go up in a single SetFloatArray.
    float floats[kMaxStagedBindings][kMaxStagedInstances] = {};
    uint32_t uVectorBindings = 0;
    D3DXHANDLE vectorHandles[kMaxStagedBindings] = {};
    uint32_t vectorCounts[kMaxStagedBindings] = {};
    // Packed by the binding's actual vector count, not by the maximum: the row is sized for the
    // worst case, and a smaller count uses only its front.
    D3DXVECTOR4 vectors[kMaxStagedBindings][kMaxStagedInstances * kMaxStagedVectorsPerBinding];
};
InstanceStaging s_staging;

D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

// Copies the bindings of instance n into the staging rows. Rows are numbered by the order in which
// usable bindings turn up, and handles are kept from instance 0 only, so every instance of a batch
// must pass the same bindings in the same order. Only floats and vectors are staged, and of a
// float binding only the first element.
void StageBindings(const ShaderParamBinding* pBindings, uint32_t uBindings, uint32_t uSlot, uint32_t n)
{
    InstanceStaging& s = s_staging;
    uint32_t uFloat = 0, uVector = 0;
    for (uint32_t i = 0; i < uBindings; ++i) {
        const ShaderParamBinding& binding = pBindings[i];
        const D3DXHANDLE h = binding.handles[uSlot];
        // A binding this slot's shader lacks takes no row, so the rows stay without gaps.
        if (!h) continue;
        // Past the room of each kind nothing is staged.
        if (binding.uKind == kParamFloat && uFloat < kMaxStagedBindings) {
            // Only the first instance names the row; later ones just add their value at index n.
            if (n == 0) s.floatHandles[uFloat] = h;
            s.floats[uFloat++][n] = ReadFloat(binding.pValue, 0);
        } else if (binding.uKind == kParamVector && uVector < kMaxStagedBindings) {
            if (n == 0) {
                s.vectorHandles[uVector] = h;
                s.vectorCounts[uVector] = std::clamp(binding.uCount, 1u, kMaxStagedVectorsPerBinding);
            }
            // As many as the first instance's; a binding of fewer is read no further than its end.
            const uint32_t uCount = s.vectorCounts[uVector];
            const uint32_t uOwn = std::min(std::max(binding.uCount, 1u), uCount);
            // With 2 vectors per instance, instance 3 starts at element 6 and fills 6 and 7. The
            // clamp on the count keeps the last instance inside the row.
            D3DXVECTOR4* pOut = &s.vectors[uVector++][n * uCount];
            for (uint32_t j = 0; j < uCount; ++j) {
                const size_t uFirst = 4 * size_t(j);
                pOut[j] = j < uOwn ? D3DXVECTOR4{ReadFloat(binding.pValue, uFirst), ReadFloat(binding.pValue, uFirst + 1),
                                                 ReadFloat(binding.pValue, uFirst + 2), ReadFloat(binding.pValue, uFirst + 3)}
                                   : D3DXVECTOR4{0, 0, 0, 0};
            }
        }
    }
    // Fixed by the first instance, these counts decide how many rows FlushInstances uploads.
    if (n == 0) {
        s.uFloatBindings = uFloat;
        s.uVectorBindings = uVector;
    }
}

} // namespace

void FindStandardHandles(ID3DXEffect& effect, StandardParamHandles& handles)
{
    // Everything is reset first because the masks below are built up with |=, and bits or handles
    // from an earlier effect would otherwise survive.
    handles = StandardParamHandles();
    handles.uMatrixMask = FindTable(effect, handles.matrices, RenderContext::GetMatrixName, D3DXPC_MATRIX_ROWS);
    handles.uScalarMask = FindTable(effect, handles.scalars, RenderContext::GetScalarName, D3DXPC_SCALAR);
    handles.uVectorMask = FindTable(effect, handles.vectors, RenderContext::GetVectorName, D3DXPC_VECTOR);
    // An effect without InstancesSupported, or one whose value cannot be read, keeps the capacity
    // set by the reset; a negative value becomes 0.
    int32_t iInstances = 0;
    if (D3DXHANDLE h = effect.GetParameterByName(nullptr, "InstancesSupported");
        h && SUCCEEDED(effect.GetInt(h, &iInstances)))
        handles.iInstanceCapacity = std::clamp(iInstances, 0, kMaxShaderInstances);
    for (uint32_t i = 0; i < kTextureParamCount; ++i) {
        handles.textures[i] = Declared(effect, kTextureNames[i].szTexture, D3DXPC_OBJECT, D3DXPT_TEXTURE);
        if (handles.textures[i]) handles.uTextureMask |= Bit(i);
    }
    handles.uniformScale = Declared(effect, "UniformScale", D3DXPC_SCALAR, D3DXPT_FLOAT);
    // The scale shares the mask with the textures, so its bit has to stay clear of the texture
    // slots.
    if (handles.uniformScale) handles.uTextureMask |= kUniformScaleBit;
    // Remaps, the skeleton and the unpack coefficients get no mask bit; their null handles alone
    // show that they are absent.
    for (uint32_t i = 0; i < kTextureParamCount; ++i)
        if (kTextureNames[i].szRemap)
            handles.remaps[i] = Declared(effect, kTextureNames[i].szRemap, D3DXPC_VECTOR, D3DXPT_FLOAT);
    handles.skeleton = Declared(effect, "Skeleton", D3DXPC_VECTOR, D3DXPT_FLOAT);
    handles.unpackCoef = Declared(effect, "UnpackCoef", D3DXPC_VECTOR, D3DXPT_FLOAT);
}

// Uploads what does not depend on the object's world matrix. Without a current context the effect
// keeps its previous values.
void SetFrameParameters(ID3DXEffect& effect, const StandardParamHandles& handles)
{
    RenderContext* pContext = GetCurrentRenderContext();
    if (!pContext) return;
    RenderContext& context = *pContext;
    // One test skips the whole group; inside it UploadMatrix still checks each matrix's own bit.
    if (handles.uMatrixMask & kCameraMatrices)
        for (uint32_t uSlot : {kMatView, kMatViewIT, kMatProjection, kMatViewProjection})
            UploadMatrix(effect, handles, context, uSlot);
    if (handles.uMatrixMask & kLightMatrices)
        for (uint32_t uSlot : {kMatLightView, kMatLightProjection, kMatLightViewProjection, kMatSpecEnvmapTransform})
            UploadMatrix(effect, handles, context, uSlot);
    if (handles.uTextureMask & Bit(kParamShadowMap))
        effect.SetTexture(handles.textures[kParamShadowMap], context.GetShadowTexture());
    if (handles.uTextureMask & Bit(kParamEnvMap))
        effect.SetTexture(handles.textures[kParamEnvMap], RenderContext::GetEnvTexture());
    for (uint32_t uSlot = 0; uSlot < kScalarCount; ++uSlot)
        if (handles.uScalarMask & Bit(uSlot)) effect.SetFloat(handles.scalars[uSlot], context.GetScalar(uSlot));
    // The model-space vectors, from kVecSunDirModel on, depend on the world matrix and are left to
    // SetObjectParameters.
    for (uint32_t uSlot = 0; uSlot <= kVecHeightFogCoef; ++uSlot) UploadVector(effect, handles, context, uSlot);
}

void SetObjectParameters(ID3DXEffect& effect, const StandardParamHandles& handles, const D3DXMATRIX& world,
                         const IMaterialParameters* pMaterial, const ShaderParamBinding* pBindings, uint32_t uBindings,
                         uint32_t uDiffuseMode, uint32_t uSlot)
{
    RenderContext* pContext = GetCurrentRenderContext();
    if (!pContext) return;
    RenderContext& context = *pContext;
    // Must come before the uploads: the world products and model-space vectors below are fetched
    // from the context for this world. The context keeps it after the call.
    context.SetMatrix(kMatWorld, world);
    // These three are asked for outside the group tests, so each depends on its own bit alone.
    for (uint32_t uMatrix : {kMatWorldViewProjection, kMatLightWorldViewProjection, kMatLightWorldViewProjectionPersp})
        UploadMatrix(effect, handles, context, uMatrix);
    if (handles.uMatrixMask & kCameraMatrices)
        for (uint32_t uMatrix : {kMatWorld, kMatWorldIT, kMatWorldView}) UploadMatrix(effect, handles, context, uMatrix);
    if (handles.uMatrixMask & kLightMatrices)
        for (uint32_t uMatrix : {kMatLightWorldView, kMatSpecEnvmapTransform}) UploadMatrix(effect, handles, context, uMatrix);
    if (handles.uTextureMask & kUniformScaleBit) effect.SetFloat(handles.uniformScale, 1.0f);
    // The slot indexes handles[], so a slot out of range skips the bindings altogether.
    if (uSlot < kShaderSlotCount)
        for (uint32_t i = 0; i < uBindings; ++i)
            if (D3DXHANDLE h = pBindings[i].handles[uSlot]) UploadBinding(effect, pBindings[i], h);
    // Set after the bindings, so a parameter that both write ends up with the material's value.
    SetMaterialParameters(effect, handles, pMaterial, uDiffuseMode);
    for (uint32_t uVector = kVecSunDirModel; uVector < kVectorCount; ++uVector)
        UploadVector(effect, handles, context, uVector);
}

void SetMaterialParameters(ID3DXEffect& effect, const StandardParamHandles& handles,
                           const IMaterialParameters* pMaterial, uint32_t uDiffuseMode)
{
    // Without a material the effect keeps the values set before.
    if (pMaterial) pMaterial->SetStandardParameters(effect, handles, uDiffuseMode);
}

// Stages one object for the next FlushInstances without touching the effect. Only the arrays named
// by the handles' masks are filled, so the flush must be given the same handles.
void AddInstance(const StandardParamHandles& handles, const D3DXMATRIX& world, const ShaderParamBinding* pBindings,
                 uint32_t uBindings, uint32_t uSlot)
{
    InstanceStaging& s = s_staging;
    RenderContext* pContext = GetCurrentRenderContext();
    const uint32_t n = s.uCount;
    // With a full batch or no context nothing is staged and the count stays, so a caller has to
    // flush once kMaxStagedInstances is reached.
    if (n == kMaxStagedInstances || !pContext) return;
    RenderContext& context = *pContext;
    const uint32_t uMatrices = handles.uMatrixMask;
    if (uMatrices & Bit(kMatWorld)) s.world[n] = world;
    // Each instanced product in an array of its own, from the world-free products.
    if (uMatrices & Bit(kMatWorldViewProjection))
        s.worldViewProjection[n] = Product(world, context.GetMatrix(kMatViewProjection));
    if (uMatrices & Bit(kMatLightWorldViewProjection))
        s.lightWorldViewProjection[n] = Product(world, context.GetMatrix(kMatLightViewProjection));
    if (uMatrices & Bit(kMatLightWorldViewProjectionPersp))
        s.lightPersp[n] = Product(world, context.GetMatrix(kMatLightViewProjectionPersp));
    // Both model-space vectors need this instance's world.
    if (handles.uVectorMask & (Bit(kVecSunDirModel) | Bit(kVecEyePosModel))) context.SetMatrix(kMatWorld, world);
    if (handles.uVectorMask & Bit(kVecSunDirModel)) s.sunDirModel[n] = context.GetVector(kVecSunDirModel);
    if (handles.uVectorMask & Bit(kVecEyePosModel)) s.eyePosModel[n] = context.GetVector(kVecEyePosModel);
    if (uSlot < kShaderSlotCount) StageBindings(pBindings, uBindings, uSlot, n);
    // Raised last: until here n is the index of this instance, and n equal to 0 marks the one that
    // sets up the binding rows.
    s.uCount = n + 1;
}

void FlushInstances(ID3DXEffect& effect, const StandardParamHandles& handles)
{
    InstanceStaging& s = s_staging;
    const uint32_t k = s.uCount;
    const uint32_t uMatrices = handles.uMatrixMask;
    // The staged matrices are contiguous, so the pointer to the first one's floats serves for all
    // k.
    if (uMatrices & Bit(kMatWorld)) effect.SetMatrixArray(handles.matrices[kMatWorld], s.world[0].Flat(), k);
    if (uMatrices & Bit(kMatWorldViewProjection))
        effect.SetMatrixArray(handles.matrices[kMatWorldViewProjection], s.worldViewProjection[0].Flat(), k);
    if (uMatrices & Bit(kMatLightWorldViewProjection))
        effect.SetMatrixArray(handles.matrices[kMatLightWorldViewProjection], s.lightWorldViewProjection[0].Flat(), k);
    if (uMatrices & Bit(kMatLightWorldViewProjectionPersp))
        effect.SetMatrixArray(handles.matrices[kMatLightWorldViewProjectionPersp], s.lightPersp[0].Flat(), k);
    if (handles.uVectorMask & Bit(kVecSunDirModel))
        effect.SetVectorArray(handles.vectors[kVecSunDirModel], &s.sunDirModel[0].x, k);
    if (handles.uVectorMask & Bit(kVecEyePosModel))
        effect.SetVectorArray(handles.vectors[kVecEyePosModel], &s.eyePosModel[0].x, k);
    // The count is in vectors, not instances: 5 instances with 2 vectors each upload 10.
    for (uint32_t i = 0; i < s.uVectorBindings; ++i)
        effect.SetVectorArray(s.vectorHandles[i], &s.vectors[i][0].x, k * s.vectorCounts[i]);
    for (uint32_t i = 0; i < s.uFloatBindings; ++i) effect.SetFloatArray(s.floatHandles[i], s.floats[i], k);
    // Emptied at once, so the next AddInstance is instance 0 again and records fresh handles.
    ResetInstanceStaging();
}

uint32_t GetStagedInstanceCount() { return s_staging.uCount; }

void ResetInstanceStaging()
{
    // Clearing the counts is enough: stale array contents are overwritten as instances are staged,
    // and a flush reads no further than the counts. Calling this without a flush drops the batch.
    s_staging.uCount = 0;
    s_staging.uFloatBindings = 0;
    s_staging.uVectorBindings = 0;
}

} // namespace GFX
