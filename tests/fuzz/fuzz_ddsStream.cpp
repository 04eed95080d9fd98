// Bytes as a DDS file in a file system in memory, its header read through
// the header cache and its levels streamed into a square target on the
// recording device: the request completes, fails or is refused within a
// few polls of the synchronous reader, none stays open and no resource is
// left.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GFX/Textures/txDDSReader.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > (1u << 20))
        return 0;
    // The first byte picks the target: its format and side.
    static const D3DFORMAT kFormats[] = {D3DFMT_DXT1, D3DFMT_DXT5, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4};
    const D3DFORMAT format = kFormats[pData[0] & 3];
    const uint32_t uSide = 1u << ((pData[0] >> 2) & 7);
    MountMemoryFiles();
    PutMemoryFile("f.dds", pData + 1, uSize - 1);
    GFX::CDDSHeaderManager headers;
    headers.GetHeader("f.dds");
    FuzzDevice run;
    IDirect3DTexture9* pTarget = nullptr;
    if (!run.pDevice || run.pDevice->CreateTexture(uSide, uSide, 0, 0, format, D3DPOOL_DEFAULT, &pTarget, nullptr) != D3D_OK)
        return 0;
    {
        std::unique_ptr<GFX::CAsyncDDSReader> pReader = GFX::CAsyncDDSReader::Create(false, run.pDevice);
        const int32_t iRequest = pReader->RequestTexture("f.dds", pTarget);
        int32_t iStatus = iRequest < 0 ? GFX::kDDSFailed : GFX::kDDSLoading;
        for (int i = 0; i < 4 && iStatus == GFX::kDDSLoading; ++i)
            iStatus = pReader->Poll(iRequest);
        if (iStatus == GFX::kDDSLoading || pReader->GetOpenRequestCount() != 0)
            __builtin_trap();
    }
    pTarget->Release();
    BAS::ShutdownGlobalFS();
    return 0;
}
