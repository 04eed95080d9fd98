#pragma once
// The engine's render device (16 x 16) on a recording back end, made once
// for a whole fuzz run: the targets that draw through the engine share it.
#include <memory>

#include "GFX/Device/reRenderDevice.h"
#include "Platform/D3D9/D3D9Device.h"

struct FuzzRenderDevice {
    FuzzRenderDevice()
    {
        Platform::D3D9::SetDirect3DCreator([this] { return pD3D = Platform::D3D9::CreateRecordingDirect3D(); });
        if (!pDevice->Init(16, 16, GFX::kDeviceColour32, 60)) __builtin_trap();
    }
    ~FuzzRenderDevice()
    {
        pDevice.reset();
        Platform::D3D9::SetDirect3DCreator({});
    }
    FuzzRenderDevice(const FuzzRenderDevice&) = delete;
    FuzzRenderDevice& operator=(const FuzzRenderDevice&) = delete;

    Platform::D3D9::CDirect3D9* pD3D = nullptr;
    std::unique_ptr<GFX::RenderDevice> pDevice = std::make_unique<GFX::RenderDevice>();
};
