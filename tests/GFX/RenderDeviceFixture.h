#pragma once
// The render device on a recording adapter the test configures first; every
// device call is in the recording device's call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GFX/Device/reRenderDevice.h"
#include "Platform/D3D9/D3D9Device.h"
#include "tests/TOK/LogCapture.h"

class RenderDeviceFixture : public ::testing::Test {
protected:
    RenderDeviceFixture()
    {
        m_config.logFilter = [](const std::string&) { return true; };
    }
    void TearDown() override
    {
        m_pDevice.reset();
        Platform::D3D9::SetDirect3DCreator({});
        if (m_pD3D) m_pD3D->Release();
    }

    // Creates the render device over an adapter with m_config.
    bool Start(uint32_t uDeviceFlags = 0, int32_t iWidth = 64, int32_t iHeight = 64)
    {
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D(m_config);
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        m_pDevice = std::make_unique<GFX::RenderDevice>();
        return m_pDevice->Init(iWidth, iHeight, uDeviceFlags, 75);
    }

    Platform::D3D9::CDevice9& Device() { return *static_cast<Platform::D3D9::CDevice9*>(GFX::g_pD3DDevice); }
    Platform::D3D9::AdapterConfig& Adapter() { return m_pD3D->Config(); }
    // The device calls since the last look whose line begins with the text.
    std::vector<std::string> Calls(const std::string& strPrefix)
    {
        std::vector<std::string> calls;
        for (const std::string& line : Device().CallLog())
            if (line.rfind(strPrefix, 0) == 0) calls.push_back(line);
        Device().ClearCallLog();
        return calls;
    }

    Platform::D3D9::AdapterConfig m_config = Platform::D3D9::DefaultAdapterConfig();
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::RenderDevice> m_pDevice;
    LogCapture m_log;
};
