/*
 * Lets a test see which effect parameters the code under test uploads, in which order, and what
 * values they end up with. Setters forward to the inner effect and pass its result through Note,
 * which logs the call; getters and pass control forward silently. TakeLog empties the log, so a
 * test can look at one step at a time, while Floats and Texture read the inner effect directly and
 * leave the log alone. The fixture makes the device on the first MakeEffect and keeps it for later
 * effects.
 */
#pragma once
// An effect that passes every call to a real one made from source on the
// recording device and writes each parameter upload in its call log, as
// "SetMatrixArray World 3": the call, the parameter's name and, for arrays,
// the element count. Values are read back from the real effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "tests/Platform/D3D9/DeviceFixture.h"

class RecordingEffect final : public ID3DXEffect {
public:
    // Takes over the caller's reference without an AddRef; the destructor gives it back. pInner
    // must not be null, since every forwarded call and the destructor use it.
    explicit RecordingEffect(ID3DXEffect* pInner) : m_pInner(pInner) {}
    ~RecordingEffect() override { m_pInner->Release(); }

    // Reference counting is inert: the wrapper lives as long as its C++ owner keeps it, so a
    // Release by the code under test neither deletes it nor touches the inner effect.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    HRESULT GetDesc(D3DXEFFECT_DESC* p) override { return m_pInner->GetDesc(p); }
    D3DXHANDLE GetParameterByName(D3DXHANDLE h, const char* sz) override { return m_pInner->GetParameterByName(h, sz); }
    D3DXHANDLE GetParameter(D3DXHANDLE h, uint32_t u) override { return m_pInner->GetParameter(h, u); }
    HRESULT GetParameterDesc(D3DXHANDLE h, D3DXPARAMETER_DESC* p) override { return m_pInner->GetParameterDesc(h, p); }
    D3DXHANDLE GetTechnique(uint32_t u) override { return m_pInner->GetTechnique(u); }
    D3DXHANDLE GetTechniqueByName(const char* sz) override { return m_pInner->GetTechniqueByName(sz); }
    HRESULT GetTechniqueDesc(D3DXHANDLE h, D3DXTECHNIQUE_DESC* p) override { return m_pInner->GetTechniqueDesc(h, p); }
    D3DXHANDLE GetPass(D3DXHANDLE h, uint32_t u) override { return m_pInner->GetPass(h, u); }
    HRESULT GetPassDesc(D3DXHANDLE h, D3DXPASS_DESC* p) override { return m_pInner->GetPassDesc(h, p); }
    D3DXHANDLE GetCurrentTechnique() override { return m_pInner->GetCurrentTechnique(); }
    HRESULT SetTechnique(D3DXHANDLE h) override { return m_pInner->SetTechnique(h); }
    HRESULT GetBool(D3DXHANDLE h, int32_t* p) override { return m_pInner->GetBool(h, p); }
    HRESULT GetInt(D3DXHANDLE h, int32_t* p) override { return m_pInner->GetInt(h, p); }
    HRESULT GetFloat(D3DXHANDLE h, float* p) override { return m_pInner->GetFloat(h, p); }
    HRESULT GetFloatArray(D3DXHANDLE h, float* p, uint32_t u) override { return m_pInner->GetFloatArray(h, p, u); }
    HRESULT GetString(D3DXHANDLE h, const char** p) override { return m_pInner->GetString(h, p); }
    HRESULT GetTexture(D3DXHANDLE h, IDirect3DBaseTexture9** p) override { return m_pInner->GetTexture(h, p); }

    // In each setter the inner call is an argument of Note, so the upload has already happened
    // when the line is written. The 0 passed by the non-array setters is never printed.
    HRESULT SetBool(D3DXHANDLE h, int32_t b) override { return Note("SetBool", h, 0, m_pInner->SetBool(h, b)); }
    HRESULT SetInt(D3DXHANDLE h, int32_t i) override { return Note("SetInt", h, 0, m_pInner->SetInt(h, i)); }
    HRESULT SetIntArray(D3DXHANDLE h, const int32_t* p, uint32_t u) override
    {
        return Note("SetIntArray", h, u, m_pInner->SetIntArray(h, p, u));
    }
    HRESULT SetFloat(D3DXHANDLE h, float f) override { return Note("SetFloat", h, 0, m_pInner->SetFloat(h, f)); }
    HRESULT SetFloatArray(D3DXHANDLE h, const float* p, uint32_t u) override
    {
        return Note("SetFloatArray", h, u, m_pInner->SetFloatArray(h, p, u));
    }
    HRESULT SetVector(D3DXHANDLE h, const float* p) override { return Note("SetVector", h, 0, m_pInner->SetVector(h, p)); }
    HRESULT SetVectorArray(D3DXHANDLE h, const float* p, uint32_t u) override
    {
        return Note("SetVectorArray", h, u, m_pInner->SetVectorArray(h, p, u));
    }
    HRESULT SetMatrix(D3DXHANDLE h, const float* p) override { return Note("SetMatrix", h, 0, m_pInner->SetMatrix(h, p)); }
    HRESULT SetMatrixArray(D3DXHANDLE h, const float* p, uint32_t u) override
    {
        return Note("SetMatrixArray", h, u, m_pInner->SetMatrixArray(h, p, u));
    }
    HRESULT SetTexture(D3DXHANDLE h, IDirect3DBaseTexture9* p) override
    {
        return Note("SetTexture", h, 0, m_pInner->SetTexture(h, p));
    }

    // Begin, passes and CommitChanges leave no line, so a log taken around a draw holds parameter
    // uploads alone.
    HRESULT Begin(uint32_t* p, uint32_t u) override { return m_pInner->Begin(p, u); }
    HRESULT BeginPass(uint32_t u) override { return m_pInner->BeginPass(u); }
    HRESULT CommitChanges() override { return m_pInner->CommitChanges(); }
    HRESULT EndPass() override { return m_pInner->EndPass(); }
    HRESULT End() override { return m_pInner->End(); }
    HRESULT OnLostDevice() override { return m_pInner->OnLostDevice(); }
    HRESULT OnResetDevice() override { return m_pInner->OnResetDevice(); }

    // The uploads since the last look.
    std::vector<std::string> TakeLog() { return std::exchange(m_log, {}); }

    // Reads uCount floats of a top-level parameter, 16 for one 4x4 matrix. A failed read fails the
    // test under the parameter's name, and the vector starts out as zeros.
    std::vector<float> Floats(const char* szName, uint32_t uCount)
    {
        std::vector<float> values(uCount);
        EXPECT_EQ(m_pInner->GetFloatArray(m_pInner->GetParameterByName(nullptr, szName), values.data(), uCount), D3D_OK)
            << szName;
        return values;
    }

    // Returns a borrowed pointer, or null when no texture is set. GetTexture adds a reference for
    // its caller, which is dropped here so that tests need not release anything; the pointer stays
    // good only while something else, such as the effect, holds the texture.
    IDirect3DBaseTexture9* Texture(const char* szName)
    {
        IDirect3DBaseTexture9* pTexture = nullptr;
        m_pInner->GetTexture(m_pInner->GetParameterByName(nullptr, szName), &pTexture);
        if (pTexture) pTexture->Release();
        return pTexture;
    }

private:
    // Writes the line even when the upload failed, then fails the test with that line and hands hr
    // on unchanged, so the caller sees what the inner effect answered.
    HRESULT Note(const char* szCall, D3DXHANDLE h, uint32_t uCount, HRESULT hr)
    {
        D3DXPARAMETER_DESC desc;
        // A handle the inner effect cannot describe is logged as "(unknown)" instead of reading an
        // unfilled desc.
        std::string strLine = std::string(szCall) + " " +
                              (SUCCEEDED(m_pInner->GetParameterDesc(h, &desc)) ? desc.Name : "(unknown)");
        // The call's own name decides on the count: "SetFloatArray" with 4 elements ends in " 4",
        // "SetFloat" ends with the parameter's name.
        if (std::string(szCall).find("Array") != std::string::npos) strLine += " " + std::to_string(uCount);
        m_log.push_back(strLine);
        EXPECT_EQ(hr, D3D_OK) << strLine;
        return hr;
    }

    ID3DXEffect* m_pInner;
    std::vector<std::string> m_log;
};

// A technique whose bodies use nothing, for effects whose declarations alone matter.
inline const char* const kEmptyTechnique = R"(
glsl V { void main() { vl_Position(vec4(0.0)); } }
glsl P { void main() { vl_Output(vec4(0.0)); } }
technique T { pass P0 { VertexShader = V; PixelShader = P; } }
)";

// A recording device and an effect made on it from the given source.
class RecordingEffectFixture : public ::testing::Test {
protected:
    // The effect goes first because it was made on the device, and the device before the object
    // that created it. The tests for null cover a test that never called MakeEffect.
    void TearDown() override
    {
        m_pEffect.reset();
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
    }

    // Compiles strSource and returns the wrapper owned by the fixture. The next call replaces that
    // wrapper, so a reference from an earlier call must not be used afterwards.
    RecordingEffect& MakeEffect(const std::string& strSource)
    {
        if (!m_pDevice) {
            m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
            D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(16, 16);
            IDirect3DDevice9* pDevice = nullptr;
            EXPECT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice), D3D_OK);
            // The downcast relies on the recording Direct3D object handing out CDevice9 devices.
            m_pDevice = static_cast<Platform::D3D9::CDevice9*>(pDevice);
        }
        ID3DXEffect* pInner = nullptr;
        ID3DXBuffer* pMessages = nullptr;
        const HRESULT hr = D3DXCreateEffect(m_pDevice, strSource.data(), static_cast<uint32_t>(strSource.size()), "test.fx",
                                            nullptr, nullptr, 0, nullptr, &pInner, &pMessages);
        // Any compiler message fails the test with its text, even if the effect was created.
        if (pMessages) {
            ADD_FAILURE() << static_cast<const char*>(pMessages->GetBufferPointer());
            pMessages->Release();
        }
        EXPECT_EQ(hr, D3D_OK);
        m_pEffect = std::make_unique<RecordingEffect>(pInner);
        return *m_pEffect;
    }

    // These two are counted by hand and released in TearDown; only the wrapper is owned by a smart
    // pointer.
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    Platform::D3D9::CDevice9* m_pDevice = nullptr;
    std::unique_ptr<RecordingEffect> m_pEffect;
};
