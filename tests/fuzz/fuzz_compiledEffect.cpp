// Compiled effects come from the shader pack on the disk: the loader takes
// any bytes behind the magic and either makes an effect on the recording
// device, whose every pass then begins and ends, or fails with a message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/EffectCompiled.h"

namespace {

IDirect3DDevice9* Device()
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > 65536)
        return 0;
    // The first byte chooses raw bytes or text behind a valid header.
    std::vector<uint8_t> bytes(pData + 1, pData + uSize);
    if (pData[0] & 1)
        bytes = Platform::D3DX::WriteCompiledEffect(std::string_view(reinterpret_cast<const char*>(pData + 1), uSize - 1));
    ID3DXEffect* pEffect = nullptr;
    ID3DXBuffer* pErrors = nullptr;
    const HRESULT hr = D3DXCreateEffect(Device(), bytes.data(), uint32_t(bytes.size()), "fuzz.fx", nullptr, nullptr,
                                        D3DXFX_NOT_CLONEABLE, nullptr, &pEffect, &pErrors);
    if (pErrors)
        pErrors->Release();
    if (FAILED(hr))
        return 0;
    uint32_t uPasses = 0;
    if (FAILED(pEffect->Begin(&uPasses, 0)))
        __builtin_trap();
    for (uint32_t i = 0; i < uPasses; ++i) {
        if (FAILED(pEffect->BeginPass(i)) || FAILED(pEffect->EndPass()))
            __builtin_trap();
    }
    pEffect->End();
    pEffect->Release();
    return 0;
}
