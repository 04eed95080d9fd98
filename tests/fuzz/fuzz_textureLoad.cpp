// Bytes as a texture file in a file system in memory, under a name the first
// byte picks (DDS, cube DDS, TGA, PNG), loaded whole by the texture registry
// on a recording device with a small size limit, synchronously and as an
// async entry: the entry has its own texture or draws as the error texture,
// sizes stay within the device's limits, and nothing is left behind.
#include <cstddef>
#include <cstdint>

#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDtmVars.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > (1u << 20))
        return 0;
    static const char* const kNames[] = {"t.dds", "t.cube.dds", "t.tga", "t.png"};
    const char* szName = kNames[pData[0] & 3];
    constexpr uint32_t kMaxSide = 256;
    MountMemoryFiles();
    PutMemoryFile(szName, pData + 1, uSize - 1);
    {
        FuzzDevice run(kMaxSide);
        GFX::CreateTextureManager();
        GFX::TextureManager& registry = *GFX::g_pTextureManager;
        registry.GetLowLevel().SetDevice(run.pDevice);
        GFX::g_bDtmUseAsyncReader = false;
        const int32_t iId = registry.FindOrAddTexture(szName, GFX::TextureKind::Standalone);
        const BAS::Point size = registry.GetTextureSize(iId);
        if (size.x < 0 || size.y < 0 || uint32_t(size.x) > kMaxSide || uint32_t(size.y) > kMaxSide)
            __builtin_trap();
        IDirect3DBaseTexture9* pTexture = registry.GetD3DTexture(iId);
        if (pTexture != registry.GetLowLevel().GetEntry(iId).texture || (pTexture && pTexture->GetLevelCount() == 0))
            __builtin_trap();
        // Async reads always make 2-D textures; for other names both roads agree.
        const int32_t iAsync = registry.FindOrAddTexture(szName, GFX::TextureKind::Async);
        registry.FrameStep();
        registry.FrameStep();
        const bool bCubeName = (pData[0] & 3) == 1;
        if (!bCubeName && (registry.GetLowLevel().GetEntry(iAsync).texture != nullptr) != (pTexture != nullptr))
            __builtin_trap();
        GFX::DestroyTextureManager();
    }
    BAS::ShutdownGlobalFS();
    return 0;
}
