#pragma once
// The render device on the recording adapter, for benchmarks that draw
// nothing real; started and stopped where the benchmark's order needs it.
#include <memory>

#include "GFX/Device/reRenderDevice.h"
#include "Platform/D3D9/D3D9Device.h"

class BenchRecordingDevice {
public:
    void Start()
    {
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        m_pDevice = std::make_unique<GFX::RenderDevice>();
        m_pDevice->Init(64, 64, 0, 75);
    }
    void Stop()
    {
        m_pDevice.reset();
        Platform::D3D9::SetDirect3DCreator({});
        m_pD3D->Release();
        m_pD3D = nullptr;
    }

private:
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::RenderDevice> m_pDevice;
};
