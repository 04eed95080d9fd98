#pragma once
// A device on either back end, for tests that hold on both. The GL one needs
// an EGL context; where none can be made the test is skipped with the reason,
// and fails instead under CI, where one must exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/D3D9/D3D9Device.h"

namespace DeviceTest {

using namespace Platform::D3D9;

inline D3DPRESENT_PARAMETERS WindowedParams(uint32_t uWidth, uint32_t uHeight)
{
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = uWidth;
    params.BackBufferHeight = uHeight;
    params.BackBufferFormat = D3DFMT_A8R8G8B8;
    params.Windowed = 1;
    params.EnableAutoDepthStencil = 1;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    return params;
}

// A windowed device of the size on the adapter; null when none is made.
inline CDevice9* CreateWindowedDevice(CDirect3D9* pD3D, uint32_t uWidth, uint32_t uHeight)
{
    D3DPRESENT_PARAMETERS params = WindowedParams(uWidth, uHeight);
    IDirect3DDevice9* pDevice = nullptr;
    if (pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice) != D3D_OK)
        return nullptr;
    return static_cast<CDevice9*>(pDevice);
}

// The adapter of the named back end ("recording", "gl", or "glCpuDxt": GL
// decoding DXT itself), or null with the reason none can be made.
inline CDirect3D9* MakeAdapter(const std::string& strBackend, std::string& strWhy)
{
    if (strBackend == "recording") return CreateRecordingDirect3D();
    CDirect3D9* pD3D = CreateGLDirect3D(strWhy);
    if (pD3D && strBackend == "glCpuDxt") pD3D->Config().bDecodeDXT = true;
    return pD3D;
}

// Skips a test that has no GL context, or fails it under CI, where one must exist.
#define DEVICE_TEST_REQUIRE(pAdapter, strWhy)                                        \
    do {                                                                             \
        if (!(pAdapter)) {                                                           \
            if (std::getenv("CI")) FAIL() << "no GL 4.5 context under CI: " << strWhy; \
            GTEST_SKIP() << "no GL 4.5 context: " << strWhy;                         \
        }                                                                            \
    } while (0)

class DeviceFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        std::string strWhy;
        m_pD3D = MakeAdapter(GetParam(), strWhy);
        DEVICE_TEST_REQUIRE(m_pD3D, strWhy);
        D3DPRESENT_PARAMETERS params = WindowedParams(64, 64);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                       &pDevice),
                  D3D_OK);
        m_pDevice = static_cast<CDevice9*>(pDevice);
    }
    void TearDown() override
    {
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
    }

    // The texel at (x, y) of a surface of 32-bit texels.
    uint32_t Texel(IDirect3DSurface9* pSurface, uint32_t x, uint32_t y)
    {
        D3DSURFACE_DESC desc;
        pSurface->GetDesc(&desc);
        const std::vector<uint8_t>& bytes = m_pDevice->ReadSurface(pSurface);
        uint32_t u;
        std::memcpy(&u, bytes.data() + size_t(y) * desc.Width * 4 + size_t(x) * 4, 4);
        return u;
    }
    uint32_t BackBufferTexel(uint32_t x, uint32_t y)
    {
        IDirect3DSurface9* pBack = nullptr;
        m_pDevice->GetBackBuffer(0, 0, 0, &pBack);
        const uint32_t u = Texel(pBack, x, y);
        pBack->Release();
        return u;
    }
    bool HasMessage(const std::string& strPart) const
    {
        for (const std::string& m : m_pDevice->Messages())
            if (m.find(strPart) != std::string::npos) return true;
        return false;
    }

    CDirect3D9* m_pD3D = nullptr;
    CDevice9* m_pDevice = nullptr;
};

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace DeviceTest
