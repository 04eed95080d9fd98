// Bytes as a DDS file in a file system in memory, its header read through
// the header cache and its levels streamed into a square target on the
// recording device: the request completes, fails or is refused within a
// few polls of the synchronous reader, none stays open and no resource is
// left.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Textures/txDDSReader.h"
#include "Platform/D3D9/D3D9Device.h"

namespace {

void PutFile(const uint8_t* pData, size_t uSize)
{
    static const bool s_bQuiet = [] {
        BAS::SetDebuggerOutput(false);
        BAS::g_catDebug.m_bEnabled = false;
        return true;
    }();
    (void)s_bQuiet;
    BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen("f.dds", BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
    pFile->SetSize(static_cast<uint32_t>(uSize));
    pFile->Write(0, pData, static_cast<uint32_t>(uSize));
}

// A device of its own a run, for the recording device keeps a record of
// every resource it ever made; the run leaves no resource behind.
struct RunDevice {
    RunDevice()
    {
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = params.BackBufferHeight = 16;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice);
    }
    ~RunDevice()
    {
        if (pDevice) pDevice->Release();
        if (!pD3D->Leaks().empty())
            __builtin_trap();
        pD3D->Release();
    }
    Platform::D3D9::CDirect3D9* pD3D = Platform::D3D9::CreateRecordingDirect3D();
    IDirect3DDevice9* pDevice = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > (1u << 20))
        return 0;
    // The first byte picks the target: its format and side.
    static const D3DFORMAT kFormats[] = {D3DFMT_DXT1, D3DFMT_DXT5, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4};
    const D3DFORMAT format = kFormats[pData[0] & 3];
    const uint32_t uSide = 1u << ((pData[0] >> 2) & 7);
    PutFile(pData + 1, uSize - 1);
    GFX::CDDSHeaderManager headers;
    headers.GetHeader("f.dds");
    RunDevice run;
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
