// Bytes as a folder's index.xml read by the atlas reader into the main atlas
// list: parsing ends or is logged, every slot names a registered atlas, and
// rectangles and sizes are answered for every id without a fault.
#include <cstddef>
#include <cstdint>

#include "GFX/Textures/reTextureManager.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 16))
        return 0;
    MountMemoryFiles();
    BAS::FSCreateDir("atlas");
    PutMemoryFile("atlas/index.xml", pData, uSize);
    GFX::CreateTextureManager();
    GFX::TextureManager& registry = *GFX::g_pTextureManager;
    GFX::TextureAtlasList& atlases = registry.GetMainAtlases();
    atlases.Load("atlas/", GFX::TextureKind::Standalone);
    for (size_t i = 0, n = registry.GetLowLevel().GetEntryCount(); i < n; ++i) {
        const auto iId = static_cast<int32_t>(i);
        const GFX::TextureAtlasSlot& slot = atlases.SlotFor(iId);
        if (slot.atlas != GFX::kNoTexture && !registry.GetLowLevel().IsValid(slot.atlas))
            __builtin_trap();
        registry.GetTextureRemap(iId);
        registry.GetTextureSize(iId);
        registry.GetD3DTexture(iId);
    }
    GFX::DestroyTextureManager();
    BAS::ShutdownGlobalFS();
    return 0;
}
