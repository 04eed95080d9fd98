// Bytes as the [Engine] section of the configuration, read by the render
// engine's settings reader and started on the recording device in a fake
// window: the engine starts or refuses with a critical error, and either
// way shuts down leaving no device, no window and no resource behind. The
// file system is a pack in memory, where the shader cache keeps its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crTerminal.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Engine/reEngine.h"
#include "Platform/D3D9/D3D9Device.h"
#include "tests/BAS/Data/TextBlock.h"
#include "tests/BAS/FakeWindowSystem.h"

namespace {

void Check(bool b)
{
    if (!b) __builtin_trap();
}

// Sizes past the recording adapter's budget are refused by it, so no run
// allocates more than that.
Platform::D3D9::CDirect3D9* Adapter()
{
    static Platform::D3D9::CDirect3D9* s_pD3D = [] {
        BAS::SetDebuggerOutput(false);
        BAS::g_catDebug.m_bEnabled = false;
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
        Platform::D3D9::AdapterConfig config = Platform::D3D9::DefaultAdapterConfig();
        config.uDefaultPoolBudget = 64ull << 20;
        Platform::D3D9::CDirect3D9* pD3D = Platform::D3D9::CreateRecordingDirect3D(config);
        Platform::D3D9::SetDirect3DCreator([pD3D] {
            pD3D->AddRef();
            return pD3D;
        });
        return pD3D;
    }();
    return s_pD3D;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    Platform::D3D9::CDirect3D9* pD3D = Adapter();
    static FakeWindowSystem s_window;
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    pIni->Read(TextBlock("[Engine]\n" + std::string(reinterpret_cast<const char*>(pData), uSize)));
    GFX::EngineSettings settings;
    GFX::Engine::ReadSettings(settings, *pIni, "Engine");
    Check(settings.iWidth > 0 && settings.iHeight > 0);
    Check(settings.strCaption.size() <= TOK::kMaxCaptionLength);
    {
        GFX::Engine engine;
        try {
            engine.Init(settings);
            engine.InitScene();
            engine.RenderFrameWithoutRealm();
        } catch (const BAS::ExCritical&) {
        }
    }
    Check(GFX::g_pD3DDevice == nullptr);
    Check(!BAS::Terminal::HasWindow());
    Check(pD3D->Leaks().empty());
    return 0;
}
