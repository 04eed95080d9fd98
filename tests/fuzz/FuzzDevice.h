#pragma once
// A recording device of its own a fuzz run, for the recording device keeps a
// record of every resource it ever made; the run must leave none behind.
#include "Platform/D3D9/D3D9Device.h"

struct FuzzDevice {
    explicit FuzzDevice(uint32_t uMaxSide = 4096)
    {
        pD3D->Config().caps.MaxTextureWidth = pD3D->Config().caps.MaxTextureHeight = uMaxSide;
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = params.BackBufferHeight = 16;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice);
    }
    ~FuzzDevice()
    {
        if (pDevice) pDevice->Release();
        if (!pD3D->Leaks().empty())
            __builtin_trap();
        pD3D->Release();
    }
    FuzzDevice(const FuzzDevice&) = delete;
    FuzzDevice& operator=(const FuzzDevice&) = delete;

    Platform::D3D9::CDirect3D9* pD3D = Platform::D3D9::CreateRecordingDirect3D();
    IDirect3DDevice9* pDevice = nullptr;
};
