#pragma once
// The GL draw tests' start: an identity camera, so view space is clip
// space, made current; every device call logged; the target cleared white.
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "Platform/D3D9/D3D9Device.h"

inline void StartIdentityCameraGL(GFX::RenderContext& context, Platform::D3D9::CDevice9& device)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    context.SetMatrix(GFX::kMatView, identity);
    context.SetMatrix(GFX::kMatProjection, identity);
    GFX::SetCurrentRenderContext(&context);
    device.Config().logFilter = {};
    GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
}
