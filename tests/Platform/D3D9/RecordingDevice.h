/*
 * Sets up a recording device ready for use and tears it down at the end of the scope. The
 * constructor turns its arguments into an adapter configuration, creates the Direct3D object from
 * it and then a 16x16 windowed device. Get and Recording hand out that one pointer without adding
 * a reference, so callers must not keep it beyond this object or release it.
 */
#pragma once
// A recording device for image and texture tests, its maximum texture size
// configurable; its call log keeps the evictions, or the calls a filter names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/D3D9/D3D9Device.h"

class RecordingDevice {
public:
    explicit RecordingDevice(uint32_t uMaxSide = 4096,
                             std::function<bool(const std::string&)> logFilter = [](const std::string& strCall) {
                                 return strCall == "EvictManagedResources";
                             })
    {
        Platform::D3D9::AdapterConfig config = Platform::D3D9::DefaultAdapterConfig();
        config.caps.MaxTextureWidth = config.caps.MaxTextureHeight = uMaxSide;
        config.logFilter = std::move(logFilter);
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D(std::move(config));
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = params.BackBufferHeight = 16;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        // EXPECT, because a gtest ASSERT returns from its function, which a constructor does not
        // allow.
        EXPECT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &m_pDevice), D3D_OK);
    }
    ~RecordingDevice()
    {
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
    }
    // A copy would hold the same two pointers and release them a second time.
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    IDirect3DDevice9* Get() const { return m_pDevice; }
    Platform::D3D9::CDevice9& Recording() const { return *static_cast<Platform::D3D9::CDevice9*>(m_pDevice); }

    static D3DSURFACE_DESC TopLevel(IDirect3DBaseTexture9* pTexture)
    {
        D3DSURFACE_DESC desc;
        // The cast is unchecked: pass a 2D texture, not a cube or volume.
        static_cast<IDirect3DTexture9*>(pTexture)->GetLevelDesc(0, &desc);
        return desc;
    }

private:
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
};
