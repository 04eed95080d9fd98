// Bytes as a UI image: named, measured and placed in a small atlas (or a
// texture of its own), then the atlas rebuilt from it.
#include <cstddef>
#include <cstdint>

#include "GFX/UI/gfxUIImages.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    MountMemoryFiles();
    PutMemoryFile("fuzz.png", pData, uSize);
    {
        FuzzDevice device(1024);
        IDirect3DTexture9 *pSystem = nullptr, *pStaging = nullptr;
        device.pDevice->CreateTexture(96, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pSystem, nullptr);
        device.pDevice->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pStaging, nullptr);
        GFX::UIL::InitImages({device.pDevice, pSystem, pStaging, 96, 64, 32});
        const int32_t i = GFX::UIL::GetImageIndex("Fuzz.png");
        GFX::UIL::MeasureImage("fuzz.png");
        bool bForce = false;
        GFX::UIL::UpdateImageAtlas(bForce);
        if (i >= 0)
            GFX::UIL::UploadImage(i, true);
        GFX::UIL::InvalidateImages();
        GFX::UIL::UpdateImageAtlas(bForce);
        GFX::UIL::ShutdownImages();
        pSystem->Release();
        pStaging->Release();
    }
    BAS::ShutdownGlobalFS();
    return 0;
}
