#pragma once
// The engine's render device on the recording back end (16 x 16) with the
// shader cache over the named effects of the sample's data, read into a file
// system in memory, and a game clock the input sets. Made once a process:
// render targets must not outlive the restorer list, which static
// destruction may end first.
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "GFX/Render/reRenderDevice.h"
#include "GFX/Render/reShaderCache.h"
#include "GFX/Render/reShaderSystem.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/App/appGameSession.h"
#include "BAS/Files/fs.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

class FuzzClockSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return m_iGame; }
    int32_t m_iGame = 0;
};

inline FuzzClockSession* g_pFuzzSession = nullptr;
inline Platform::D3D9::CDirect3D9* g_pFuzzD3D = nullptr;

inline void StartFuzzSceneDevice(std::initializer_list<const char*> effects)
{
    MountMemoryFiles();
    BAS::FSCreateDir("shaders");
    BAS::FSCreateDir("shaders/GFX");
    for (const char* szEffect : effects) {
        std::ifstream file(std::string(VL_SAMPLE_DATA) + "/shaders/" + szEffect, std::ios::binary);
        const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (strText.empty()) __builtin_trap();
        PutMemoryFile((std::string("shaders/") + szEffect).c_str(), reinterpret_cast<const uint8_t*>(strText.data()),
                      strText.size());
    }
    g_pFuzzD3D = Platform::D3D9::CreateRecordingDirect3D();
    Platform::D3D9::SetDirect3DCreator([] {
        g_pFuzzD3D->AddRef();
        return g_pFuzzD3D;
    });
    auto* pDevice = new GFX::RenderDevice;
    if (!pDevice->Init(16, 16, GFX::kDeviceColour32, 60)) __builtin_trap();
    GFX::GetShaderSystem() = {GFX::g_pD3DDevice, "GPU_DX9", 30, -1, nullptr};
    GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
    GFX::g_varUseShaderCache.Set(0);
    auto* pCache = new GFX::ShaderCache(0x12345678);
    pCache->SetNamePrefix("shaders/");
    GFX::g_pShaderCache = pCache;
    g_pFuzzSession = new FuzzClockSession;
    TOK::g_pGameSession = g_pFuzzSession;
}
