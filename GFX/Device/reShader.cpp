/*
 * Builds a D3DX effect from source text or compiled bytes and hands the drawing calls on to it. A
 * load drops the old effect, creates the new one and ends in FinishLoad, which reads the companion
 * names, pass count and standard handles. CompileToBlock stands apart: it yields bytes without
 * touching the effect held, so LoadCompiled has to follow. Drawing runs BeginShader, then per pass
 * BeginPass, uploads, CommitChanges and EndPass, then EndShader. After a failed load the effect
 * pointer is null and these calls leave the device alone.
 */
#include "GFX/Device/reShader.h"

#include <memory>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reShaderInclude.h"
#include "GFX/Device/reShaderSystem.h"

namespace GFX {
namespace {

// Shared by all shaders and advanced in ReleaseEffect. A shader's first load does not move it,
// since there is no effect to drop yet.
uint32_t s_uEffectGeneration = 0;

// The effect's source and its defines, kept alive for one compile.
struct Source {
    std::string strFile;
    std::string strText;
    std::vector<ShaderDefine> defines;
    // Holds bare pointers into the strings of defines, so defines must neither change nor go away
    // while a compile reads this.
    std::vector<D3DXMACRO> macros;
};

void Report(ID3DXBuffer* pMessages, const std::string& strName, const char* szTitle)
{
    std::string strText;
    if (pMessages && pMessages->GetBufferSize()) {
        strText.assign(static_cast<const char*>(pMessages->GetBufferPointer()), pMessages->GetBufferSize());
        // Cuts the text at its first zero byte, so a terminator counted in the buffer size does
        // not hide the line break removed next.
        strText = strText.c_str();
        // The last character is the messages' closing line break.
        if (!strText.empty()) strText.pop_back();
    }
    BAS_LOG(g_catGFXShader, "%s:\n%s  %s", szTitle, strName.c_str(), strText.c_str());
}

// False when the file cannot be read; a source past the limit is fatal
// while the shader log is on, else an empty source that fails to compile.
bool LoadSource(const std::string& strName, Source& source)
{
    source.strFile = EffectFileOf(strName);
    uint32_t uSize = 0;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(source.strFile.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        uSize = pFile->GetSize();
        // Exactly 0x10000 bytes still pass; one byte more and the file is not read at all, leaving
        // text, defines and macros empty.
        if (uSize <= kMaxShaderSource) {
            source.strText.resize(uSize);
            pFile->Read(0, source.strText.data(), uSize);
        }
    } catch (const BAS::Exception&) {
        BAS_LOG(g_catGFXShader, "Cannot read the effect file of '%s'", strName.c_str());
        return false;
    }
    if (uSize > kMaxShaderSource) {
        if (g_catGFXShader.m_bEnabled) BAS::FatalError("Shader '%s' has too big source!", strName.c_str());
        return true;
    }
    // The text ends at its first zero byte, whatever size the file has.
    source.strText = source.strText.c_str();
    source.defines = BuildShaderDefines(strName);
    for (const ShaderDefine& define : source.defines)
        source.macros.push_back({define.strName.c_str(), define.strValue.c_str()});
    // D3DX finds the end of the macro list by this null pair, so it has to come last.
    source.macros.push_back({nullptr, nullptr});
    return true;
}

// The messages of a call, released with it.
struct Messages {
    ID3DXBuffer* p = nullptr;
    ~Messages()
    {
        if (p) p->Release();
    }
};

} // namespace

uint32_t GetEffectGeneration() { return s_uEffectGeneration; }

// Joins restore pass 2, whereas render targets are recreated in pass 1.
Shader::Shader() : DeviceLostRestorer(kRestorePass2) {}

Shader::~Shader()
{
    if (m_pShaderData && m_pShaderData->IsOwnedByShader()) delete m_pShaderData;
    if (m_pEffect) m_pEffect->Release();
    m_pZPass = nullptr;
    m_pShadowmap = nullptr;
}

bool Shader::CompileFromSource(const std::string& strName, std::string& strFallback, uint32_t uBucket)
{
    // The old effect goes before the source is even read, so any failure below leaves the shader
    // without one. strFallback is written by PostLoad alone and keeps the caller's value on
    // failure.
    ReleaseEffect();
    m_uBucket = uBucket;
    Source source;
    if (!LoadSource(strName, source)) return false;
    // The include handler and the messages are locals declared ahead of the call, so both outlive
    // it; the messages are released on every return path.
    ShaderInclude include(source.strFile.c_str());
    Messages messages;
    const HRESULT hr = D3DXCreateEffect(GetShaderSystem().pDevice, source.strText.data(),
                                        static_cast<uint32_t>(source.strText.size()), source.strFile.c_str(),
                                        source.macros.data(), &include, D3DXFX_NOT_CLONEABLE, nullptr, &m_pEffect,
                                        &messages.p);
    return FinishLoad(hr, messages.p, strName, "Cannot compile effect", strFallback);
}

bool Shader::CompileToBlock(const std::string& strName, const BAS::RCPtr<BAS::IBlock>& pBlock, ID3DXBuffer** ppCompiled)
{
    *ppCompiled = nullptr;
    Source source;
    if (!LoadSource(strName, source)) return false;
    ShaderInclude include(source.strFile.c_str());
    ID3DXEffectCompiler* pCompiler = nullptr;
    Messages created;
    if (FAILED(D3DXCreateEffectCompiler(source.strText.data(), static_cast<uint32_t>(source.strText.size()),
                                        source.strFile.c_str(), source.macros.data(), &include, 0,
                                        GetShaderSystem().pDevice, &pCompiler, &created.p))) {
        Report(created.p, strName, "Cannot compile effect");
        return false;
    }
    Messages compiled;
    // Creating the compiler parses the source, and this second step produces the bytes. Each step
    // has its own message buffer, so neither pointer overwrites the other.
    const HRESULT hr = pCompiler->CompileEffect(0, ppCompiled, &compiled.p);
    pCompiler->Release();
    if (FAILED(hr)) {
        Report(compiled.p, strName, "Cannot compile effect");
        return false;
    }
    // Success can still bring warnings; those of the compile step win over those of the creation
    // when both exist.
    if (created.p || compiled.p) Report(compiled.p ? compiled.p : created.p, strName, "Shader warning");
    if (pBlock) {
        pBlock->SetSize((*ppCompiled)->GetBufferSize());
        pBlock->Write(0, (*ppCompiled)->GetBufferPointer(), (*ppCompiled)->GetBufferSize());
    }
    return true;
}

bool Shader::LoadCompiled(const std::string& strName, const void* pData, uint32_t uSize, std::string& strFallback,
                          uint32_t uBucket)
{
    // Macros and include handler are null below because both were already applied when the bytes
    // were compiled.
    ReleaseEffect();
    m_uBucket = uBucket;
    Messages messages;
    const std::string strFile = EffectFileOf(strName);
    const HRESULT hr = D3DXCreateEffect(GetShaderSystem().pDevice, pData, uSize, strFile.c_str(), nullptr, nullptr,
                                        D3DXFX_NOT_CLONEABLE, nullptr, &m_pEffect, &messages.p);
    return FinishLoad(hr, messages.p, strName, "Cannot load effect", strFallback);
}

bool Shader::FinishLoad(HRESULT hr, ID3DXBuffer* pMessages, const std::string& strName, const char* szFailure,
                        std::string& strFallback)
{
    if (FAILED(hr)) {
        if (m_pEffect) m_pEffect->Release();
        m_pEffect = nullptr;
        Report(pMessages, strName, szFailure);
        return false;
    }
    if (pMessages) Report(pMessages, strName, "Shader warning");
    // PostLoad runs before the pass count and standard handles are refreshed, so an IShaderData
    // called from it still sees those of the previous load.
    PostLoad(strName, strFallback);
    D3DXTECHNIQUE_DESC technique;
    if (FAILED(m_pEffect->GetTechniqueDesc(m_pEffect->GetCurrentTechnique(), &technique))) {
        if (g_catGFXShader.m_bEnabled) BAS::FatalError("D3DFailSafe: m_pFX->GetTechniqueDesc(hTech, &techDesc)!");
        technique.Passes = 0;
    }
    // BeginShader compares the passes D3DX reports with this count before it calls the shader set
    // up.
    m_uPassCount = technique.Passes;
    FindStandardHandles(*m_pEffect, m_standard);
    m_iInstanceCapacity = m_standard.iInstanceCapacity;
    return true;
}

void Shader::PostLoad(const std::string& strOwnName, std::string& strFallback)
{
    // Cleared first, so an effect without the parameter, or with one that is not a string, gives
    // an empty name.
    strFallback.clear();
    const char* szValue = nullptr;
    if (D3DXHANDLE h = m_pEffect->GetParameterByName(nullptr, "FallbackShader");
        h && SUCCEEDED(m_pEffect->GetString(h, &szValue)))
        strFallback = szValue;
    FindCompanion(strOwnName, "ShadowmapShader", "RT_SHADOWMAP",
                  "Shadowmap shader '%s' referenced another shadowmap shader '%s'!", m_strShadowmapName);
    FindCompanion(strOwnName, "ZPassShader", "RT_ZBUFFER", "Z-pass shader '%s' referenced another z-pass shader '%s'!",
                  m_strZPassName);
    // Handles belong to one effect, so the attached block has to look its own up again in the new
    // one.
    if (m_pShaderData) m_pShaderData->GetHandles(this);
}

// Derives a companion's name from the effect's string parameter and the shader's own defines. For
// "shaders/Static.fx|DIFFUSEMAP" with ShadowmapShader set to "shaders/Depth.fx", the result is
// "shaders/Depth.fx|DIFFUSEMAP|RT_SHADOWMAP". Without the parameter strCompanion stays as it was.
void Shader::FindCompanion(const std::string& strOwnName, const char* szParameter, const char* szDefine,
                           const char* szMessage, std::string& strCompanion)
{
    const char* szValue = nullptr;
    D3DXHANDLE h = m_pEffect->GetParameterByName(nullptr, szParameter);
    if (!h || FAILED(m_pEffect->GetString(h, &szValue))) return;
    const size_t uBar = strOwnName.find('|');
    const std::string strDefines = uBar == std::string::npos ? std::string() : strOwnName.substr(uBar);
    // A shader already built with this define is itself such a companion; naming another would
    // make companions of companions without end. Only the part from the first bar on is searched,
    // so the file name cannot trigger it.
    if (strDefines.find(szDefine) != std::string::npos) {
        BAS_LOG(g_catGFXShader, szMessage, strOwnName.c_str(), szValue);
        return;
    }
    strCompanion = szValue + strDefines + "|" + szDefine;
}

void Shader::ReleaseEffect()
{
    if (m_pEffect) {
        m_pEffect->Release();
        m_pEffect = nullptr;
        ++s_uEffectGeneration;
    }
    // The cached handles came from the dropped effect and mean nothing to the next one.
    m_bindings.clear();
    m_bNeedsSetup = true;
}

void Shader::BeginShader()
{
    if (!m_pEffect) return;
    const TOK::LuaInt* pSave = GetShaderSystem().pSaveShaderState;
    uint32_t uPasses = 0;
    // With flags 0 D3DX saves the device state in Begin and restores it in End. A missing or zero
    // setting skips that, so state set by the effect stays on the device after EndShader.
    const uint32_t uFlags = pSave && pSave->Get() ? 0
                                                  : D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                        D3DXFX_DONOTSAVESAMPLERSTATE;
    if (const HRESULT hr = m_pEffect->Begin(&uPasses, uFlags); FAILED(hr)) {
        ReportDXError(hr, "Shader::BeginShader failed");
        return;
    }
    if (uPasses == m_uPassCount)
        m_bNeedsSetup = false;
    else
        BAS_LOG_ERROR(g_catGFXShader, "Shader::BeginShader: different number of passes!");
}

void Shader::BeginPass(uint32_t uPass)
{
    // D3DX accepts this between Begin and End, with each BeginPass closed by EndPass before the
    // next.
    if (m_pEffect) m_pEffect->BeginPass(uPass);
}

void Shader::EndPass()
{
    if (m_pEffect) m_pEffect->EndPass();
}

void Shader::CommitChanges()
{
    if (!m_pEffect) return;
    // Parameters changed after BeginPass reach the device through this call; without it the draw
    // would use the values from the start of the pass.
    if (const HRESULT hr = m_pEffect->CommitChanges(); FAILED(hr)) ReportDXError(hr, "Shader::CommitChanges() failed");
}

void Shader::EndShader()
{
    if (!m_pEffect) return;
    // An effect holds a reference to each texture set on it. Clearing these four lets the textures
    // go, so the next use has to set them again.
    for (const char* szTexture : {"DiffuseMap", "NormalMap", "ShadowMap", "EnvMap"})
        if (D3DXHANDLE h = m_pEffect->GetParameterByName(nullptr, szTexture)) m_pEffect->SetTexture(h, nullptr);
    if (const HRESULT hr = m_pEffect->End(); FAILED(hr)) ReportDXError(hr, "Shader::EndShader() failed");
}

void Shader::SetFrameParameters()
{
    // The GFX qualifier picks the free function; the bare name would find this member and not
    // compile with these arguments.
    if (m_pEffect) GFX::SetFrameParameters(*m_pEffect, m_standard);
}

void Shader::SetObjectParameters(const D3DXMATRIX& world, const IMaterialParameters* pMaterial,
                                 const ShaderParamBinding* pBindings, uint32_t uBindings, uint32_t uDiffuseMode,
                                 uint32_t uSlot)
{
    if (m_pEffect)
        GFX::SetObjectParameters(*m_pEffect, m_standard, world, pMaterial, pBindings, uBindings, uDiffuseMode, uSlot);
}

void Shader::SetMaterialParameters(const IMaterialParameters* pMaterial, uint32_t uDiffuseMode)
{
    if (m_pEffect) GFX::SetMaterialParameters(*m_pEffect, m_standard, pMaterial, uDiffuseMode);
}

void Shader::AddInstance(const D3DXMATRIX& world, const ShaderParamBinding* pBindings, uint32_t uBindings,
                         uint32_t uSlot)
{
    // Needs no effect, as it only stages the instance; the upload comes with FlushInstances.
    GFX::AddInstance(m_standard, world, pBindings, uBindings, uSlot);
}

void Shader::FlushInstances()
{
    if (m_pEffect)
        GFX::FlushInstances(*m_pEffect, m_standard);
    else
        ResetInstanceStaging();
}

void Shader::SetShaderData(IShaderData* pData)
{
    // The pointer comparison keeps a block that is set again from being deleted and then used.
    if (pData != m_pShaderData && m_pShaderData && m_pShaderData->IsOwnedByShader()) delete m_pShaderData;
    m_pShaderData = pData;
    // Without an effect the lookup waits for PostLoad. Setting the same block again repeats it.
    if (m_pEffect && m_pShaderData) m_pShaderData->GetHandles(this);
}

D3DXHANDLE Shader::GetParameterHandle(const BAS::StringKey& name, int32_t)
{
    if (!m_pEffect) return nullptr;
    auto it = m_bindings.find(name);
    if (it != m_bindings.end()) return it->second;
    D3DXHANDLE h = m_pEffect->GetParameterByName(nullptr, name.c_str());
    // A null handle is stored too, so a name the effect lacks is searched once per load. Nothing
    // is stored while there is no effect, so a later load starts with fresh lookups.
    m_bindings.emplace(name, h);
    return h;
}

void Shader::SetBones(const float* pMatrices, uint32_t uCount)
{
    if (!m_pEffect) return;
    // The count is in float4 vectors: 2 bones give 6 vectors, so 24 floats are read from
    // pMatrices.
    if (D3DXHANDLE h = m_pEffect->GetParameterByName(nullptr, "Skeleton")) m_pEffect->SetVectorArray(h, pMatrices, 3 * uCount);
}

void Shader::OnDeviceLost()
{
    // D3DX effects must let go of their device resources before the device can be reset;
    // OnDeviceReset takes them up again.
    if (m_pEffect) m_pEffect->OnLostDevice();
}

bool Shader::OnDeviceReset(int32_t)
{
    m_bNeedsSetup = true;
    // A shader without an effect has nothing to restore and counts as restored.
    return !m_pEffect || m_pEffect->OnResetDevice() == D3D_OK;
}

} // namespace GFX
