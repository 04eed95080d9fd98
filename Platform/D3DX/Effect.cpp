// The effect object: parameter values in one block laid out as the passes'
// uniforms, so a pass uploads them in one call, textures beside them, and a
// program per pass. States a pass takes from parameters are set again at
// CommitChanges, as are the samplers' textures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "Platform/D3DX/EffectCompiled.h"
#include "Platform/D3DX/EffectObject.h"
#include "Platform/D3DX/EffectPreprocessor.h"
#include "Platform/D3DX/EffectPrograms.h"
#include "Platform/D3DX/EffectText.h"

namespace Platform::D3DX {
namespace {

// A reference-counted block of bytes. It copies its input, so the caller may free the source at
// once, and it starts with one reference that belongs to whoever receives it.
class CBuffer final : public ID3DXBuffer {
public:
    CBuffer(const void* pData, size_t uSize) : m_bytes(static_cast<const uint8_t*>(pData), static_cast<const uint8_t*>(pData) + uSize) {}
    uint32_t AddRef() override { return ++m_uRefs; }
    uint32_t Release() override
    {
        // The count is kept in a local because m_uRefs is gone once the object deletes itself.
        const uint32_t uRefs = --m_uRefs;
        if (!uRefs) delete this;
        return uRefs;
    }
    void* GetBufferPointer() override { return m_bytes.data(); }
    uint32_t GetBufferSize() override { return static_cast<uint32_t>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_uRefs = 1;
};

// Tells whether a pointer lies inside a vector's storage, which is how handles are told apart from
// names. std::less gives a total order even for unrelated pointers, where the built-in < promises
// none.
template <class T>
bool Within(const void* p, const std::vector<T>& items)
{
    return !items.empty() && std::less_equal<const void*>()(items.data(), p) &&
           std::less<const void*>()(p, items.data() + items.size());
}

// Handles given out are addresses inside m_desc, whose vectors do not change after construction,
// so they hold for the effect's life. Drawing runs Begin, BeginPass, EndPass, End; setters called
// within a pass reach the device only at CommitChanges. m_bBegun and m_iPass track where in that
// sequence the effect is, and calls out of order return D3DERR_INVALIDCALL.
class CEffect final : public ID3DXEffect {
public:
    CEffect(IDirect3DDevice9* pDevice, std::shared_ptr<const EffectDesc> desc)
        : m_pDevice(pDevice), m_desc(std::move(desc)), m_offsets(ValueOffsets(*m_desc)),
          m_samplers(SamplerParameters(*m_desc)), m_textures(m_desc->parameters.size(), nullptr)
    {
        m_pDevice->AddRef();
        m_values.reserve(m_offsets.back());
        for (size_t i = 0; i < m_desc->parameters.size(); ++i) {
            // emplace keeps the first entry, so of two parameters with the same name the earlier
            // one is found.
            m_byName.emplace(m_desc->parameters[i].strName, static_cast<uint32_t>(i));
            const auto& initial = m_desc->parameters[i].initial;
            // Initial values are joined in parameter order and must match m_offsets, since getters
            // and setters reach a parameter's floats by its offset. Textures, samplers and strings
            // have a FloatCount of 0.
            m_values.insert(m_values.end(), initial.begin(), initial.end());
        }
    }

    // Makes one program per pass, so m_programs has the same technique and pass indices as m_desc.
    // It stops at the first failure; programs already stored are released by the destructor.
    bool BuildPrograms(std::string& strMessages)
    {
        for (const EffectTechnique& technique : m_desc->techniques) {
            m_programs.emplace_back();
            for (const EffectPass& pass : technique.passes) {
                IProgram* pProgram = nullptr;
                const HRESULT hr = m_pDevice->CreateProgram(MakeProgramDesc(*m_desc, pass), &pProgram);
                if (FAILED(hr)) {
                    strMessages += Message(pass.place.strFile, pass.place.uLine,
                                           "pass '" + pass.strName + "' of technique '" + technique.strName +
                                               "' does not build: " + (pProgram ? pProgram->GetLog() : ResultText(hr)));
                    // A failed CreateProgram may still hand back a program carrying its log. It is
                    // not in m_programs yet, so it is released here, after the log has been read.
                    if (pProgram) pProgram->Release();
                    return false;
                }
                m_programs.back().push_back(pProgram);
            }
        }
        return true;
    }

    uint32_t AddRef() override { return ++m_uRefs; }
    uint32_t Release() override
    {
        const uint32_t uRefs = --m_uRefs;
        if (!uRefs) delete this;
        return uRefs;
    }

    HRESULT GetDesc(D3DXEFFECT_DESC* pDesc) override
    {
        if (!pDesc) return D3DERR_INVALIDCALL;
        *pDesc = {static_cast<uint32_t>(m_desc->parameters.size()), static_cast<uint32_t>(m_desc->techniques.size())};
        return D3D_OK;
    }

    D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, const char* szName) override
    {
        // Parameters have no children here, so a lookup under a parent finds nothing.
        if (hParent || !szName) return nullptr;
        auto it = m_byName.find(szName);
        return it == m_byName.end() ? nullptr : &m_desc->parameters[it->second];
    }

    D3DXHANDLE GetParameter(D3DXHANDLE hParent, uint32_t uIndex) override
    {
        return !hParent && uIndex < m_desc->parameters.size() ? &m_desc->parameters[uIndex] : nullptr;
    }

    HRESULT GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) override
    {
        const EffectParameter* p = Parameter(hParameter);
        if (!p || !pDesc) return D3DERR_INVALIDCALL;
        pDesc->Name = p->strName.c_str();
        pDesc->Class = p->cls;
        pDesc->Type = p->type;
        pDesc->Rows = p->uRows;
        pDesc->Columns = p->uColumns;
        pDesc->Elements = p->uElements;
        // Strings, textures and samplers count as one 4-byte handle. A numeric parameter counts
        // its floats: a 4x4 matrix array of 3 elements is 16 * 3 * 4 = 192 bytes.
        pDesc->Bytes = p->type == D3DXPT_STRING || p->IsTexture() || p->IsSampler() ? 4 : p->FloatCount() * 4;
        return D3D_OK;
    }

    D3DXHANDLE GetTechnique(uint32_t uIndex) override
    {
        return uIndex < m_desc->techniques.size() ? &m_desc->techniques[uIndex] : nullptr;
    }

    D3DXHANDLE GetTechniqueByName(const char* szName) override
    {
        for (const EffectTechnique& technique : m_desc->techniques)
            if (szName && technique.strName == szName) return &technique;
        return nullptr;
    }

    HRESULT GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) override
    {
        const EffectTechnique* t = Technique(hTechnique);
        if (!t || !pDesc) return D3DERR_INVALIDCALL;
        *pDesc = {t->strName.c_str(), static_cast<uint32_t>(t->passes.size())};
        return D3D_OK;
    }

    D3DXHANDLE GetPass(D3DXHANDLE hTechnique, uint32_t uIndex) override
    {
        const EffectTechnique* t = Technique(hTechnique);
        return t && uIndex < t->passes.size() ? &t->passes[uIndex] : nullptr;
    }

    HRESULT GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) override
    {
        // Each technique has its own pass vector, so the handle is looked for in each of them.
        // Unlike parameters and techniques, a pass is not accepted by name.
        for (const EffectTechnique& t : m_desc->techniques) {
            if (!Within(hPass, t.passes) || !pDesc) continue;
            pDesc->Name = static_cast<const EffectPass*>(hPass)->strName.c_str();
            return D3D_OK;
        }
        return D3DERR_INVALIDCALL;
    }

    D3DXHANDLE GetCurrentTechnique() override { return &m_desc->techniques[m_uTechnique]; }

    HRESULT SetTechnique(D3DXHANDLE hTechnique) override
    {
        const EffectTechnique* t = Technique(hTechnique);
        // The technique cannot change between Begin and End, because the saved states and the open
        // pass index belong to the one that Begin saw.
        if (!t || m_bBegun) return D3DERR_INVALIDCALL;
        m_uTechnique = static_cast<uint32_t>(t - m_desc->techniques.data());
        return D3D_OK;
    }

    HRESULT GetBool(D3DXHANDLE h, int32_t* pValue) override
    {
        float f = 0;
        const HRESULT hr = GetFloatArray(h, &f, 1);
        if (SUCCEEDED(hr)) *pValue = f != 0.0f;
        return hr;
    }

    HRESULT GetInt(D3DXHANDLE h, int32_t* pValue) override
    {
        // Ints and bools are stored as floats too, so they are read as one float and converted
        // back. An array or vector gives its first component.
        float f = 0;
        const HRESULT hr = GetFloatArray(h, &f, 1);
        if (SUCCEEDED(hr)) *pValue = IntOf(f);
        return hr;
    }

    HRESULT GetFloat(D3DXHANDLE h, float* pValue) override { return GetFloatArray(h, pValue, 1); }

    // Copies at most the parameter's own floats: asking for 16 from a 4-component vector writes 4
    // and leaves the other 12 of the caller's buffer untouched, still returning D3D_OK.
    HRESULT GetFloatArray(D3DXHANDLE h, float* pValues, uint32_t uCount) override
    {
        const int32_t i = Numeric(h);
        if (i < 0 || !pValues) return D3DERR_INVALIDCALL;
        const uint32_t uFloats = std::min(uCount, m_desc->parameters[size_t(i)].FloatCount());
        std::copy_n(m_values.begin() + m_offsets[size_t(i)], uFloats, pValues);
        return D3D_OK;
    }

    HRESULT GetString(D3DXHANDLE h, const char** pszValue) override
    {
        const EffectParameter* p = Parameter(h);
        if (!p || p->type != D3DXPT_STRING || !pszValue) return D3DERR_INVALIDCALL;
        *pszValue = p->strInitial.c_str();
        return D3D_OK;
    }

    HRESULT GetTexture(D3DXHANDLE h, IDirect3DBaseTexture9** ppTexture) override
    {
        const int32_t i = Texture(h);
        if (i < 0 || !ppTexture) return D3DERR_INVALIDCALL;
        *ppTexture = m_textures[size_t(i)];
        // The caller gets a reference of its own and has to release it.
        if (*ppTexture) (*ppTexture)->AddRef();
        return D3D_OK;
    }

    HRESULT SetBool(D3DXHANDLE h, int32_t bValue) override
    {
        const float f = bValue ? 1.0f : 0.0f;
        return SetFloats(h, &f, 1);
    }

    HRESULT SetInt(D3DXHANDLE h, int32_t iValue) override
    {
        const float f = static_cast<float>(iValue);
        return SetFloats(h, &f, 1);
    }

    HRESULT SetIntArray(D3DXHANDLE h, const int32_t* pValues, uint32_t uCount) override
    {
        if (!pValues) return D3DERR_INVALIDCALL;
        std::vector<float> floats(pValues, pValues + uCount);
        return SetFloats(h, floats.data(), uCount);
    }

    HRESULT SetFloat(D3DXHANDLE h, float fValue) override { return SetFloats(h, &fValue, 1); }
    HRESULT SetFloatArray(D3DXHANDLE h, const float* p, uint32_t uCount) override { return SetFloats(h, p, uCount); }
    HRESULT SetVector(D3DXHANDLE h, const float* p) override { return SetFloats(h, p, 4); }
    // Counts become floats before SetFloats cuts them to fit: 3 vectors are 12 floats, and for a
    // parameter of 2 float4 elements the first 8 are kept.
    HRESULT SetVectorArray(D3DXHANDLE h, const float* p, uint32_t uCount) override { return SetFloats(h, p, 4 * uCount); }
    HRESULT SetMatrix(D3DXHANDLE h, const float* p) override { return SetFloats(h, p, 16); }
    HRESULT SetMatrixArray(D3DXHANDLE h, const float* p, uint32_t uCount) override { return SetFloats(h, p, 16 * uCount); }

    HRESULT SetTexture(D3DXHANDLE h, IDirect3DBaseTexture9* pTexture) override
    {
        const int32_t i = Texture(h);
        if (i < 0) return D3DERR_INVALIDCALL;
        IDirect3DBaseTexture9*& pSlot = m_textures[size_t(i)];
        // The new texture is referenced before the old one is released. If both are the same and
        // the slot holds the last reference, the other order would destroy it. A null texture
        // empties the slot.
        if (pTexture) pTexture->AddRef();
        if (pSlot) pSlot->Release();
        pSlot = pTexture;
        return D3D_OK;
    }

    HRESULT Begin(uint32_t* pPasses, uint32_t uFlags) override
    {
        if (m_bBegun) return D3DERR_INVALIDCALL;
        m_savedRender.clear();
        m_savedSampler.clear();
        const EffectTechnique& technique = m_desc->techniques[m_uTechnique];
        // Saves the states of every pass in the technique before any pass has run, so End can
        // restore what the caller had, whichever passes were drawn. Parameter-driven states are
        // included, as both kinds are in pass.states.
        if (!(uFlags & D3DXFX_DONOTSAVESTATE))
            for (const EffectPass& pass : technique.passes)
                for (const StateAssignment& a : pass.states) SaveRenderState(a.state);
        // A sampler's position in m_samplers is its stage number. All of the effect's samplers are
        // saved, not just those a pass reads, because BeginPass sets all of them.
        if (!(uFlags & D3DXFX_DONOTSAVESAMPLERSTATE))
            for (size_t stage = 0; stage < m_samplers.size(); ++stage)
                for (const auto& [state, uValue] : m_desc->parameters[m_samplers[stage]].samplerStates)
                    SaveSamplerState(static_cast<uint32_t>(stage), state);
        m_bBegun = true;
        if (pPasses) *pPasses = static_cast<uint32_t>(technique.passes.size());
        return D3D_OK;
    }

    HRESULT BeginPass(uint32_t uPass) override
    {
        // Only one pass may be open at a time, and only between Begin and End.
        if (!m_bBegun || m_iPass >= 0 || uPass >= m_programs[m_uTechnique].size()) return D3DERR_INVALIDCALL;
        IProgram* pProgram = m_programs[m_uTechnique][uPass];
        HRESULT hr = m_pDevice->SetProgram(pProgram);
        if (FAILED(hr)) return hr;
        // Recorded only once the program is set, so a failed SetProgram leaves no pass open and
        // BeginPass can be called again.
        m_iPass = static_cast<int32_t>(uPass);
        const EffectPass& pass = m_desc->techniques[m_uTechnique].passes[uPass];
        // Literal states cannot change during a pass, so they are set once here. Those with a
        // parameter are left to CommitChanges, which is called at the end.
        for (const StateAssignment& a : pass.states)
            if (a.iParameter < 0) m_pDevice->SetRenderState(a.state, a.uValue);
        for (size_t stage = 0; stage < m_samplers.size(); ++stage)
            for (const auto& [state, uValue] : m_desc->parameters[m_samplers[stage]].samplerStates)
                m_pDevice->SetSamplerState(static_cast<uint32_t>(stage), state, uValue);
        // The values must go up for this pass's program even if no parameter changed since the
        // last upload, so the flag is forced on.
        m_bDirty = true;
        return CommitChanges();
    }

    HRESULT CommitChanges() override
    {
        if (m_iPass < 0) return D3DERR_INVALIDCALL;
        const EffectPass& pass = m_desc->techniques[m_uTechnique].passes[size_t(m_iPass)];
        for (const StateAssignment& a : pass.states)
            if (a.iParameter >= 0) m_pDevice->SetRenderState(a.state, StateValueOf(a));
        // Each sampler names its texture parameter by index, so several stages can share one
        // texture. Textures and parameter states are set again on every call; only the float block
        // is skipped when unchanged.
        for (size_t stage = 0; stage < m_samplers.size(); ++stage)
            m_pDevice->SetTexture(static_cast<uint32_t>(stage),
                                  m_textures[size_t(m_desc->parameters[m_samplers[stage]].iTexture)]);
        // An effect with no numeric parameters has nothing to upload. Otherwise the whole block
        // goes up from constant 0, even if one float changed, and the count passed is in floats,
        // not in 4-float registers.
        if (!m_bDirty || m_values.empty()) return D3D_OK;
        m_bDirty = false;
        return m_pDevice->SetProgramConstantF(0, m_values.data(), static_cast<uint32_t>(m_values.size()));
    }

    HRESULT EndPass() override
    {
        if (m_iPass < 0) return D3DERR_INVALIDCALL;
        // Closes the pass without touching the device; the saved states come back in End.
        m_iPass = -1;
        return D3D_OK;
    }

    HRESULT End() override
    {
        if (!m_bBegun) return D3DERR_INVALIDCALL;
        // End also closes a pass left open, so the next Begin starts with none.
        m_iPass = -1;
        m_bBegun = false;
        // Restores what Begin saved. With the do-not-save flags the lists are empty and the states
        // stay as the passes left them.
        for (const auto& [state, uValue] : m_savedRender) m_pDevice->SetRenderState(state, uValue);
        for (const auto& [key, uValue] : m_savedSampler)
            m_pDevice->SetSamplerState(key.first, key.second, uValue);
        return D3D_OK;
    }

    // Programs live in the managed pool: nothing to release or remake.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    ~CEffect() override
    {
        // Drops the references the effect holds: its programs, the textures still in their slots,
        // and last the device that made the programs.
        for (auto& programs : m_programs)
            for (IProgram* pProgram : programs) pProgram->Release();
        for (IDirect3DBaseTexture9* pTexture : m_textures)
            if (pTexture) pTexture->Release();
        m_pDevice->Release();
    }

    static std::string ResultText(HRESULT hr)
    {
        char sz[32];
        std::snprintf(sz, sizeof sz, "result 0x%08X", static_cast<uint32_t>(hr));
        return sz;
    }

    static int32_t IntOf(float f)
    {
        // Converting a float outside the int range is undefined in C++, so such values give 0. The
        // test is written as a negated "inside the range" so that NaN, which fails every
        // comparison, also gives 0. Other values truncate: 2.7 gives 2 and -2.7 gives -2.
        if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
        return static_cast<int32_t>(f);
    }

    // Handles, or the names D3DX also takes in their place.
    const EffectParameter* Parameter(D3DXHANDLE h) const
    {
        // A handle may be an address in m_desc or a name. Addresses of techniques and passes are
        // ruled out before the lookup by name, since reading one of those objects as a C string
        // would be wrong. Anything left is taken as a null-terminated name.
        if (Within(h, m_desc->parameters)) return static_cast<const EffectParameter*>(h);
        if (!h || Within(h, m_desc->techniques)) return nullptr;
        for (const EffectTechnique& t : m_desc->techniques)
            if (Within(h, t.passes)) return nullptr;
        auto it = m_byName.find(static_cast<const char*>(h));
        return it == m_byName.end() ? nullptr : &m_desc->parameters[it->second];
    }

    const EffectTechnique* Technique(D3DXHANDLE h) const
    {
        // Works like Parameter with the roles swapped: an address of a technique is used as it is,
        // parameter and pass addresses are refused, and the rest is a name.
        if (Within(h, m_desc->techniques)) return static_cast<const EffectTechnique*>(h);
        if (!h || Within(h, m_desc->parameters)) return nullptr;
        for (const EffectTechnique& t : m_desc->techniques)
            if (Within(h, t.passes)) return nullptr;
        const EffectTechnique* pFound = nullptr;
        // The first technique of that name wins, as in GetTechniqueByName.
        for (const EffectTechnique& t : m_desc->techniques)
            if (!pFound && t.strName == static_cast<const char*>(h)) pFound = &t;
        return pFound;
    }

    int32_t IndexOf(const EffectParameter* p) const
    {
        return p ? static_cast<int32_t>(p - m_desc->parameters.data()) : -1;
    }
    int32_t Numeric(D3DXHANDLE h) const
    {
        const EffectParameter* p = Parameter(h);
        return p && p->IsNumeric() ? IndexOf(p) : -1;
    }
    int32_t Texture(D3DXHANDLE h) const
    {
        const EffectParameter* p = Parameter(h);
        return p && p->IsTexture() ? IndexOf(p) : -1;
    }

    // Values beyond the parameter's floats are dropped.
    HRESULT SetFloats(D3DXHANDLE h, const float* pValues, uint32_t uCount)
    {
        // Numeric gives -1 for unknown handles and for textures, samplers and strings, so those
        // cannot write into the float block.
        const int32_t i = Numeric(h);
        if (i < 0 || !pValues) return D3DERR_INVALIDCALL;
        const uint32_t uFloats = std::min(uCount, m_desc->parameters[size_t(i)].FloatCount());
        std::copy_n(pValues, uFloats, m_values.begin() + m_offsets[size_t(i)]);
        // Marks the block for upload at the next CommitChanges; nothing goes to the device here.
        m_bDirty = true;
        return D3D_OK;
    }

    // Device states are 32-bit words. A state that takes a float gets the bits unchanged, so 1.0
    // becomes 0x3F800000; others get the whole number, so 2.0 becomes 2. An array or vector
    // parameter gives its first float.
    uint32_t StateValueOf(const StateAssignment& a) const
    {
        const float f = m_values[m_offsets[size_t(a.iParameter)]];
        if (a.bFloat) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return u;
        }
        return static_cast<uint32_t>(IntOf(f));
    }

    void SaveRenderState(D3DRENDERSTATETYPE state)
    {
        // Several passes may set the same state; it is saved, and later restored, once.
        for (const auto& saved : m_savedRender)
            if (saved.first == state) return;
        uint32_t uValue = 0;
        // A state the device will not report is not stored, so End leaves it alone.
        if (SUCCEEDED(m_pDevice->GetRenderState(state, &uValue))) m_savedRender.emplace_back(state, uValue);
    }

    void SaveSamplerState(uint32_t uStage, D3DSAMPLERSTATETYPE state)
    {
        const std::pair<uint32_t, D3DSAMPLERSTATETYPE> key(uStage, state);
        for (const auto& saved : m_savedSampler)
            if (saved.first == key) return;
        uint32_t uValue = 0;
        if (SUCCEEDED(m_pDevice->GetSamplerState(uStage, state, &uValue))) m_savedSampler.emplace_back(key, uValue);
    }

    uint32_t m_uRefs = 1;
    IDirect3DDevice9* m_pDevice;
    // Declared before m_offsets, m_samplers and m_textures because their initializers read it, and
    // members are initialized in declaration order.
    std::shared_ptr<const EffectDesc> m_desc;
    std::unordered_map<std::string, uint32_t> m_byName;
    // Where each parameter's floats start in m_values, by parameter index.
    std::vector<uint32_t> m_offsets;
    // Indices of the sampler parameters; the position in this list is the texture stage.
    std::vector<uint32_t> m_samplers;
    // The current values of all numeric parameters, ints and bools included. As they are floats,
    // whole numbers are exact only up to 16777216 in size.
    std::vector<float> m_values;
    // One slot per parameter, null for those that are not textures, so a parameter index works
    // here directly. A filled slot owns a reference.
    std::vector<IDirect3DBaseTexture9*> m_textures;
    std::vector<std::vector<IProgram*>> m_programs;
    uint32_t m_uTechnique = 0;
    bool m_bBegun = false;
    // The open pass, or -1 when none is open.
    int32_t m_iPass = -1;
    // True when m_values has changes that have not been uploaded.
    bool m_bDirty = true;
    std::vector<std::pair<D3DRENDERSTATETYPE, uint32_t>> m_savedRender;
    std::vector<std::pair<std::pair<uint32_t, D3DSAMPLERSTATETYPE>, uint32_t>> m_savedSampler;
};

} // namespace

// The effect starts with one reference, which passes to the caller. *ppEffect is written only on
// success, so callers set it to null beforehand.
HRESULT MakeEffect(IDirect3DDevice9* pDevice, std::shared_ptr<const EffectDesc> desc, ID3DXEffect** ppEffect,
                   std::string& strMessages)
{
    CEffect* pEffect = new CEffect(pDevice, std::move(desc));
    if (!pEffect->BuildPrograms(strMessages)) {
        // Dropping the only reference runs the destructor, which frees the programs built before
        // the failure and the device reference.
        pEffect->Release();
        return E_FAIL;
    }
    *ppEffect = pEffect;
    return D3D_OK;
}

ID3DXBuffer* MakeBuffer(const void* pData, size_t uSize) { return new CBuffer(pData, uSize); }

void HandOutMessages(const std::string& strMessages, ID3DXBuffer** ppErrors)
{
    // No messages gives a null buffer rather than an empty one. The extra byte is the terminator,
    // so the buffer can be read as a C string.
    if (ppErrors) *ppErrors = strMessages.empty() ? nullptr : MakeBuffer(strMessages.c_str(), strMessages.size() + 1);
}

bool ReadSource(std::string_view source, const char* szSourceName, const D3DXMACRO* pDefines, ID3DXInclude* pInclude,
                std::string& strPreprocessed, EffectDesc& desc, std::string& strMessages)
{
    // Parsing runs only if preprocessing succeeded. The preprocessed text goes back to the caller
    // as well, because the effect compiler stores it as its output.
    return Preprocess(source, szSourceName ? szSourceName : "memory", DefinesOf(pDefines), pInclude, strPreprocessed,
                      strMessages) &&
           ParseEffect(strPreprocessed, desc, strMessages);
}

} // namespace Platform::D3DX

HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, const void* pData, uint32_t uSize, const char* szSourceName,
                         const D3DXMACRO* pDefines, ID3DXInclude* pInclude, uint32_t, void*, ID3DXEffect** ppEffect,
                         ID3DXBuffer** ppErrors)
{
    using namespace Platform::D3DX;
    // Cleared before the argument check so that a refused call does not leave an old pointer in
    // place.
    if (ppErrors) *ppErrors = nullptr;
    if (!pDevice || !pData || !ppEffect) return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    std::string strMessages, strPreprocessed;
    auto desc = std::make_shared<EffectDesc>();
    bool bRead;
    // Compiled data is already preprocessed text, so the defines and the include handler play no
    // part in this branch; it goes straight to the parser.
    if (IsCompiledEffect(pData, uSize)) {
        bRead = ReadCompiledEffect(pData, uSize, strPreprocessed) && ParseEffect(strPreprocessed, *desc, strMessages);
        // ReadCompiledEffect reports no message of its own, so one is made here. If the parser
        // failed instead, its message is kept.
        if (!bRead && strMessages.empty()) strMessages = Message(szSourceName ? szSourceName : "memory", 1, "damaged compiled effect");
    } else {
        bRead = ReadSource(std::string_view(static_cast<const char*>(pData), uSize), szSourceName, pDefines, pInclude,
                           strPreprocessed, *desc, strMessages);
    }
    const HRESULT hr = bRead ? MakeEffect(pDevice, std::move(desc), ppEffect, strMessages) : E_FAIL;
    // Runs after success as well as failure, so whatever was collected reaches the caller.
    HandOutMessages(strMessages, ppErrors);
    return hr;
}

HRESULT D3DXCreateBuffer(uint32_t uSize, ID3DXBuffer** ppBuffer)
{
    if (!ppBuffer) return D3DERR_INVALIDCALL;
    // MakeBuffer copies from a source, so a zeroed one is made first; the new buffer therefore
    // starts as all zeros.
    const std::vector<uint8_t> zeros(uSize);
    *ppBuffer = Platform::D3DX::MakeBuffer(zeros.data(), zeros.size());
    return D3D_OK;
}
