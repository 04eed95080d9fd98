// Bytes as a material file in a file system in memory, loaded through the
// material cache into a material with its variants: the load answers a
// material or null, never throws, and every texture id it registered is one
// the registry knows.
#include <cstddef>
#include <cstdint>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Render/reMaterialCache.h"
#include "GFX/Textures/reTextureManager.h"

namespace {

void CheckTextures(const GFX::Material& material, int32_t iEntries)
{
    for (int32_t iTexture : material.m_textures)
        if (iTexture < GFX::kNoTexture || iTexture >= iEntries) __builtin_trap();
    if (material.m_iInstances < 1 || (material.m_uFlags & ~0x1FFFu)) __builtin_trap();
    for (size_t i = 0; i < material.GetSubMaterialCount(); ++i) CheckTextures(material.GetSubMaterial(i), iEntries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bQuiet = [] {
        BAS::SetDebuggerOutput(false);
        BAS::g_catDebug.m_bEnabled = false;
        return true;
    }();
    (void)s_bQuiet;
    if (uSize > (1u << 16)) return 0;
    BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
    BAS::FSCreateDir("Data");
    {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen("Data/m.xml", BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
        pFile->SetSize(static_cast<uint32_t>(uSize));
        pFile->Write(0, pData, static_cast<uint32_t>(uSize));
    }
    GFX::CreateTextureManager();
    {
        GFX::MaterialCache cache;
        BAS::RCPtr<GFX::Material> pMaterial;
        cache.GetMaterial(pMaterial, "Data/m.xml");
        if (pMaterial) {
            CheckTextures(*pMaterial, static_cast<int32_t>(GFX::g_pTextureManager->GetLowLevel().GetEntryCount()));
            pMaterial->BuildDefines("Static.fx");
            cache.Release(pMaterial);
        }
    }
    GFX::DestroyTextureManager();
    GFX::ResetMaterialVariantTable();
    BAS::ShutdownGlobalFS();
    return 0;
}
