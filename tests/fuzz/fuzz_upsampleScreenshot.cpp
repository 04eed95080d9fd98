// Values through the upsampled screenshot's script functions on a recording
// device of 16 x 8 pixels, the image written into a file system in memory:
// any factor, offset, downsample and divisor is taken or refused without a
// fault, an ended or cancelled screenshot leaves no buffer, and the written
// image has the size its arguments give.
#include <cstddef>
#include <cstdint>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Engine/reRenderScriptFunctions.h"
#include "GFX/Engine/reScreenshots.h"
#include "TOK/App/appGame.h"
#include "Platform/D3D9/D3D9Device.h"
#include "lauxlib.h"
#include "lua.h"
#include "tests/fuzz/FuzzLuaCalls.h"

namespace {

constexpr int32_t kWidth = 16, kHeight = 8;
// The buffer grows with the square of the factor; larger valid ones are the
// unit tests' to try.
constexpr int32_t kLargestTriedFactor = 8;

// Lives to the end of the process: its render targets must not outlive the
// restorer list, which static destruction may end first.
GFX::RenderDevice* g_pDevice = nullptr;

void Call(const char* szName, std::initializer_list<int32_t> numbers, const char* szFile = nullptr)
{
    lua_getglobal(g_L, szName);
    if (szFile) lua_pushstring(g_L, szFile);
    for (int32_t i : numbers) lua_pushinteger(g_L, i);
    if (lua_pcall(g_L, int(numbers.size()) + (szFile ? 1 : 0), 0, 0) != 0) __builtin_trap();
}

// A factor the script may pass: out of range ones are refused as they are.
int32_t Factor(int32_t iRaw)
{
    if (!GFX::IsUpsampleFactorValid(iRaw, kWidth, kHeight)) return iRaw;
    return 1 + (iRaw - 1) % kLargestTriedFactor;
}

uint32_t TGASize(const char* szFile)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szFile, BAS::FS::omRead);
    return pFile->GetSize();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BAS::SetDebuggerOutput(false);
    BAS::g_catDebug.m_bEnabled = false;
    OpenFuzzLuaState();
    // The refused arguments' reports go to a console that is up and shows
    // nothing, rather than waiting for one in a queue.
    g_pGame = new TOK::Game;
    if (luaL_dostring(g_L, "UI = {IsInited = function() return true end, AddConsoleLog = function() end}") != 0)
        __builtin_trap();
    GFX::RegisterRenderScriptFunctions(g_L);
    Platform::D3D9::SetDirect3DCreator([] { return Platform::D3D9::CreateRecordingDirect3D(); });
    g_pDevice = new GFX::RenderDevice;
    if (!g_pDevice->Init(kWidth, kHeight, GFX::kDeviceColour32, 60)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 512) return 0;
    BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
    Numbers in{pData, uSize};
    int32_t iFactor = 0;
    while (in.uPos < uSize) {
        switch (uint32_t(in.Next()) % 6) {
        case 0: {
            // A refused factor leaves a screenshot begun before as it was.
            const int32_t iTried = Factor(in.Next());
            const bool bValid = GFX::IsUpsampleFactorValid(iTried, kWidth, kHeight), bWas = g_pDevice->IsUpsampling();
            Call("BeginUpsampledScreenshot", {iTried});
            if (g_pDevice->IsUpsampling() != (bValid || bWas)) __builtin_trap();
            if (bValid) iFactor = iTried;
            break;
        }
        case 1: {
            const D3DRECT rect{in.Next() % kWidth, in.Next() % kHeight, kWidth, kHeight};
            GFX::g_pD3DDevice->Clear(1, &rect, D3DCLEAR_TARGET, uint32_t(in.Next()), 1.0f, 0);
            break;
        }
        case 2: {
            const int32_t x = in.Next(), y = in.Next();
            Call("AddUpsampledScreenshotSample", {x, y});
            g_pDevice->AddUpsampleSample(x, y);
            break;
        }
        case 3: {
            const bool bWas = g_pDevice->IsUpsampling();
            const int32_t iDownsample = in.Next(), iDivisor = in.Next();
            Call("EndUpsampledScreenshot", {iDownsample, iDivisor}, "shot.tga");
            if (g_pDevice->IsUpsampling()) __builtin_trap();
            if (bWas) {
                const uint32_t f = iDownsample > 1 ? 1u : uint32_t(iFactor);
                if (TGASize("shot.tga") != 18 + f * kWidth * f * kHeight * 3) __builtin_trap();
            }
            break;
        }
        case 4:
            Call("CancelUpsampledScreenshot", {});
            if (g_pDevice->IsUpsampling()) __builtin_trap();
            break;
        default: Call("GetRenderStatistics", {}); break;
        }
    }
    g_pDevice->CancelUpsampledScreenshot();
    BAS::ShutdownGlobalFS();
    return 0;
}
