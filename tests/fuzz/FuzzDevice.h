// One device on the recording back end for the whole fuzzing run.
#pragma once

#include "Platform/D3D9/D3D9Device.h"

inline IDirect3DDevice9* FuzzDevice()
{
    static IDirect3DDevice9* s_pDevice = [] {
        IDirect3DDevice9* pDevice = nullptr;
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = params.BackBufferHeight = 16;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        Platform::D3D9::CreateRecordingDirect3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice);
        return pDevice;
    }();
    return s_pDevice;
}
