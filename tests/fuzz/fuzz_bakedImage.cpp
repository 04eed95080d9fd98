// Any bytes as the "baked.dds" of a terrain pack, loaded into a 64 x 64
// baked image. Checked: nothing reads or writes outside the image, and
// every level below level 0 is rebuilt from it by the box filter.
#include <cstdlib>
#include <memory>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Terrain/trTerrainBaked.h"
#include "Platform/D3D9/D3D9Device.h"

namespace {

// One device and one image of 16-bit texels serve every run, so FillLevel0 first paints level 0
// with a fixed value, and nothing left by an earlier input decides the outcome. The input then
// becomes a file in a fresh pack in memory, which ReadBakedImage reads. Afterwards Texels copies
// the levels out one by one, and levels 1 to 4 are each compared with the level above.
constexpr uint32_t kSide = 64;
constexpr uint16_t kBefore = 0x1234;

void Check(bool bHolds)
{
    if (!bHolds) std::abort();
}

struct Baked {
    Baked()
    {
        Platform::D3D9::SetDirect3DCreator([] { return Platform::D3D9::CreateRecordingDirect3D(); });
        if (!pDevice->Init(16, 16, GFX::kDeviceColour32, 60)) __builtin_trap();
        GFX::CreateBakedTerrain(*pDevice, kSide, kSide);
        // Level 4 is the smallest one compared later, 64 >> 4 = 4 texels a side.
        if (!GFX::GetBakedLevel(4) || !GFX::GetBakedTexture()) __builtin_trap();
    }
    std::unique_ptr<GFX::RenderDevice> pDevice = std::make_unique<GFX::RenderDevice>();
};

std::vector<uint16_t> Texels(uint32_t uLevel)
{
    IDirect3DSurface9* pSurface = GFX::GetBakedLevel(uLevel);
    const uint32_t uSide = kSide >> uLevel;
    D3DLOCKED_RECT locked;
    Check(SUCCEEDED(pSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY)));
    std::vector<uint16_t> texels;
    for (uint32_t y = 0; y < uSide; ++y) {
        // Rows lie Pitch bytes apart, which may be more than uSide * 2, so the row is found in
        // bytes before the cast. The copy has no such gaps: texel (x, y) is at y * uSide + x.
        const auto* p = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * uint32_t(locked.Pitch));
        texels.insert(texels.end(), p, p + uSide);
    }
    pSurface->UnlockRect();
    return texels;
}

void FillLevel0()
{
    D3DLOCKED_RECT locked;
    Check(SUCCEEDED(GFX::GetBakedLevel(0)->LockRect(&locked, nullptr, 0)));
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + y * uint32_t(locked.Pitch))[x] = kBefore;
    GFX::GetBakedLevel(0)->UnlockRect();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static Baked s_baked;
    FillLevel0();
    BAS::RCPtr<BAS::IFileSystem> pPack = BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8));
    {
        // The inner scope drops this reference to the file before ReadBakedImage looks for it.
        BAS::RCPtr<BAS::IBlock> pFile = pPack->Open(GFX::kBakedFileName, 0xE);
        pFile->SetSize(uint32_t(uSize));
        if (uSize) pFile->Write(0, pData, uint32_t(uSize));
    }
    GFX::ReadBakedImage(*pPack);
    std::vector<uint16_t> above = Texels(0);
    for (uint32_t k = 1; k <= 4; ++k) {
        const std::vector<uint16_t> level = Texels(k);
        const uint32_t uSide = kSide >> k;
        for (uint32_t y = 0; y < uSide; ++y)
            for (uint32_t x = 0; x < uSide; ++x) {
                // The level above is twice as wide, hence uSide * 2. At k = 1, texel (3, 5)
                // averages (6, 10), (7, 10), (6, 11) and (7, 11) of level 0, the last at index 11
                // * 64 + 7 = 711.
                const auto at = [&](uint32_t ax, uint32_t ay) { return above[size_t(ay) * uSide * 2 + ax]; };
                Check(level[size_t(y) * uSide + x] ==
                      GFX::AverageR5G6B5(at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)));
            }
        above = level;
    }
    return 0;
}
