#pragma once
// The engine's render device on a recording back end of its own (16 x 16)
// with the shader cache over named effects of the sample's data, read once
// into a file system in memory, and a game clock the input sets. A scene
// lives for one input: the recording device keeps every resource it ever
// made until it goes.
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "BAS/Files/fs.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/App/appGameSession.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

class FuzzClockSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return m_iGame; }
    int32_t m_iGame = 0;
};

inline Platform::D3D9::CDirect3D9* g_pFuzzD3D = nullptr;

inline void MountFuzzEffects(std::initializer_list<const char*> effects)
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
    Platform::D3D9::SetDirect3DCreator([] { return g_pFuzzD3D = Platform::D3D9::CreateRecordingDirect3D(); });
}

class FuzzScene {
public:
    FuzzScene()
    {
        if (!m_pDevice->Init(16, 16, GFX::kDeviceColour32, 60)) __builtin_trap();
        GFX::GetShaderSystem() = {GFX::g_pD3DDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_varUseShaderCache.Set(0);
        m_pCache->SetNamePrefix("shaders/");
        GFX::g_pShaderCache = m_pCache.get();
        TOK::g_pGameSession = &m_session;
    }
    ~FuzzScene()
    {
        TOK::g_pGameSession = nullptr;
        GFX::g_pShaderCache = nullptr;
        m_pCache.reset();
        GFX::GetShaderSystem() = {};
        m_pDevice.reset();
    }
    FuzzScene(const FuzzScene&) = delete;
    FuzzScene& operator=(const FuzzScene&) = delete;

    std::unique_ptr<GFX::RenderDevice> m_pDevice = std::make_unique<GFX::RenderDevice>();
    std::unique_ptr<GFX::ShaderCache> m_pCache = std::make_unique<GFX::ShaderCache>(0x12345678);
    FuzzClockSession m_session;
};
