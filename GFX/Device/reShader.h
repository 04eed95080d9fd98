#pragma once
// A shader: one effect built from an effect file and a define list, with the
// names of its shadow-map and z-pass companions, which repeat its defines
// and add one of their own. Only the shader cache creates and loads shaders.
// A shader whose effect could not be built begins, uploads and ends as
// nothing, so drawing code need not test it.
#include <cstdint>
#include <map>
#include <string>

#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Files/blk.h"
#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reStandardParams.h"
#include "Platform/D3DX/D3DXEffect.h"

namespace GFX {

class Shader;

// A block of effect handles another subsystem keeps beside a shader for
// parameters outside the standard set; looked up again after every load.
class IShaderData {
public:
    virtual ~IShaderData() = default;
    virtual void GetHandles(Shader* pShader) = 0;
    // True when the shader deletes the block as it is replaced.
    virtual bool IsOwnedByShader() { return false; }
};

// How a bound parameter's value is uploaded.
enum ParameterKind : int32_t { kParamFloat = 0, kParamVector = 1, kParamMatrix = 2, kParamInt = 3 };

// Sources beyond this many bytes are refused.
inline constexpr uint32_t kMaxShaderSource = 0x10000;
// The most instances an effect may declare in "InstancesSupported".
inline constexpr int32_t kMaxShaderInstances = 16;

// Advanced each time a loaded effect is dropped for another; render objects
// look their handles up again when it changed.
uint32_t GetEffectGeneration();

class Shader : public DeviceLostRestorer, public virtual BAS::CRefCounted {
public:
    Shader();
    ~Shader() override;

    // Each answers true on success; fallback receives the effect's
    // "FallbackShader" (empty when it has none).
    bool CompileFromSource(const std::string& strName, std::string& strFallback, uint32_t uBucket);
    // The compiled bytes in *ppCompiled, which the caller releases, and in the block when one is given.
    bool CompileToBlock(const std::string& strName, const BAS::RCPtr<BAS::IBlock>& pBlock, ID3DXBuffer** ppCompiled);
    bool LoadCompiled(const std::string& strName, const void* pData, uint32_t uSize, std::string& strFallback,
                      uint32_t uBucket);
    void ReleaseEffect();

    void BeginShader();
    void BeginPass(uint32_t uPass);
    void EndPass();
    void CommitChanges();
    void EndShader();
    ID3DXEffect* GetEffect() const { return m_pEffect; }

    // The standard parameter uploads, in the order of one draw sequence:
    // after BeginShader the frame's values; in each pass, per operation
    // drawn alone its object's, or per batch the first operation's material,
    // each operation's instance and the flush before the draw. A shader
    // without an effect uploads nothing, though a flush still empties the
    // staging.
    void SetFrameParameters();
    void SetObjectParameters(const D3DXMATRIX& world, const IMaterialParameters* pMaterial,
                             const ShaderParamBinding* pBindings, uint32_t uBindings, uint32_t uDiffuseMode,
                             uint32_t uSlot);
    void SetMaterialParameters(const IMaterialParameters* pMaterial, uint32_t uDiffuseMode);
    void AddInstance(const D3DXMATRIX& world, const ShaderParamBinding* pBindings, uint32_t uBindings, uint32_t uSlot);
    void FlushInstances();
    // Those of the last good load.
    const StandardParamHandles& GetStandardHandles() const { return m_standard; }

    // The block may be the one attached already, or null.
    void SetShaderData(IShaderData* pData);
    IShaderData* GetShaderData() const { return m_pShaderData; }
    // The effect's top-level parameter of that name, null when it has none;
    // kind only says how callers upload to it.
    D3DXHANDLE GetParameterHandle(const BAS::StringKey& name, int32_t iKind);
    // Three float4 rows a bone.
    void SetBones(const float* pMatrices, uint32_t uCount);

    const std::string& GetShadowmapShaderName() const { return m_strShadowmapName; }
    void SetShadowmapShader(const BAS::RCPtr<Shader>& pShader) { m_pShadowmap = pShader; }
    const BAS::RCPtr<Shader>& GetShadowmapShader() const { return m_pShadowmap; }
    const std::string& GetZPassShaderName() const { return m_strZPassName; }
    void SetZPassShader(const BAS::RCPtr<Shader>& pShader) { m_pZPass = pShader; }
    const BAS::RCPtr<Shader>& GetZPassShader() const { return m_pZPass; }
    void MarkAsShadowmapShader() { m_bIsShadowmap = true; }
    void MarkAsZPassShader() { m_bIsZPass = true; }
    bool IsShadowmapShader() const { return m_bIsShadowmap; }
    bool IsZPassShader() const { return m_bIsZPass; }

    const std::string& GetName() const { return m_strName; }
    void SetName(std::string strName) { m_strName = std::move(strName); }
    const std::string& GetFallbackName() const { return m_strFallbackName; }
    void SetFallbackName(std::string strName) { m_strFallbackName = std::move(strName); }
    uint32_t GetBucketIndex() const { return m_uBucket; }
    uint32_t GetPassCount() const { return m_uPassCount; }
    int32_t GetInstanceCapacity() const { return m_iInstanceCapacity; }
    bool NeedsSetup() const { return m_bNeedsSetup; }

    void OnDeviceLost() override;
    bool OnDeviceReset(int32_t iPass) override;

private:
    // Takes the effect a creation answered, or reports why there is none.
    bool FinishLoad(HRESULT hr, ID3DXBuffer* pMessages, const std::string& strName, const char* szFailure,
                    std::string& strFallback);
    void PostLoad(const std::string& strOwnName, std::string& strFallback);
    void FindCompanion(const std::string& strOwnName, const char* szParameter, const char* szDefine,
                       const char* szMessage, std::string& strCompanion);

    ID3DXEffect* m_pEffect = nullptr;
    uint32_t m_uPassCount = 0;
    int32_t m_iInstanceCapacity = 1;
    StandardParamHandles m_standard;
    std::string m_strName;
    std::string m_strFallbackName;
    std::map<BAS::StringKey, D3DXHANDLE> m_bindings;
    std::string m_strShadowmapName;
    BAS::RCPtr<Shader> m_pShadowmap;
    std::string m_strZPassName;
    BAS::RCPtr<Shader> m_pZPass;
    uint32_t m_uBucket = 0;
    bool m_bIsShadowmap = false;
    bool m_bIsZPass = false;
    bool m_bNeedsSetup = true;
    IShaderData* m_pShaderData = nullptr;
};

} // namespace GFX
