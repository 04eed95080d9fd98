#pragma once
// The engine's render device (recording or GL back end, 64 x 64) in a
// temporary working folder with the sample's shaders, the shader cache, the
// texture registry, the immediate-mode renderer and a game clock the test
// sets. Every draw is kept with the sky or post effect's parameters of
// that moment when the test names the effect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDtmVars.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/App/appGameSession.h"
#include "tests/GFX/ShaderFixture.h"

class FixedClockSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return m_iGame; }
    int32_t m_iGame = 0;
};

struct SceneDraw {
    D3DPRIMITIVETYPE type;
    bool bIndexed;
    uint32_t uElements;
    uint32_t uSrcBlend, uDestBlend, uAlphaBlend, uBlendFactor, uZWrite;
    float viewport[2];       // MinZ, MaxZ
    float remap[4];
    float modulation[4];
    D3DXMATRIX view;
    const void* pTexture;
    std::vector<float> userVertices;
};

class SceneDeviceFixture : public ShaderFixture {
protected:
    void SetUp() override { StartScene("recording"); }

    void StartScene(const std::string& strBackend)
    {
        MountSampleShadersAndAdapter(strBackend);
        if (!m_pD3D) return;
        m_pD3D->Config().logFilter = [](const std::string&) { return false; };
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        m_pRenderDevice = std::make_unique<GFX::RenderDevice>();
        ASSERT_TRUE(m_pRenderDevice->Init(64, 64, 0, 75));
        GFX::GetShaderSystem() = {GFX::g_pD3DDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_pShaderCache = &Cache();
        // Textures registered for reading in the background arrive at the next frame step.
        GFX::g_bDtmUseAsyncReader = false;
        GFX::CreateTextureManager();
        GFX::g_pTextureManager->GetLowLevel().SetDevice(GFX::g_pD3DDevice);
        GFX::GrInit(GFX::g_pD3DDevice);
        GFX::GrResetState();
        TOK::g_pGameSession = &m_session;
        ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    }

    void TearDown() override
    {
        if (GFX::g_pD3DDevice) GFX::g_pD3DDevice->EndScene();
        TOK::g_pGameSession = nullptr;
        GFX::GrShutdown();
        GFX::DestroyTextureManager();
        GFX::g_bDtmUseAsyncReader = true;
        GFX::g_pShaderCache = nullptr;
        m_pCache.reset();
        m_pRenderDevice.reset();
        Platform::D3D9::SetDirect3DCreator({});
        ShaderFixture::TearDown();
    }

    // The texture registry's frame steps that finish synchronous reads.
    static void StepTextures()
    {
        GFX::g_pTextureManager->FrameStep();
        GFX::g_pTextureManager->FrameStep();
    }

    Platform::D3D9::CDevice9& Device() { return *static_cast<Platform::D3D9::CDevice9*>(GFX::g_pD3DDevice); }

    // Keeps every draw from now on, with the named effect's parameters of
    // that moment (TexRemap, diff_modulation, matView), when it has them.
    void RecordDraws(const std::string& strEffect)
    {
        m_pD3D->Config().drawObserver = [this, strEffect](const Platform::D3D9::DrawState& state,
                                                          const Platform::D3D9::DrawCall& call) {
            const auto& rs = state.states.renderStates;
            SceneDraw draw{call.type, call.bIndexed, call.uElements, rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND],
                           rs[D3DRS_ALPHABLENDENABLE], rs[D3DRS_BLENDFACTOR], rs[D3DRS_ZWRITEENABLE],
                           {state.states.viewport.MinZ, state.states.viewport.MaxZ}, {}, {}, {}, state.textures[0], {}};
            if (ID3DXEffect* pEffect = m_pCache->GetShader(strEffect)->GetEffect()) {
                pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "TexRemap"), draw.remap, 4);
                pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "diff_modulation"), draw.modulation, 4);
                pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "matView"), draw.view.Flat(), 16);
            }
            if (call.pUserVertices) {
                const auto* p = static_cast<const float*>(call.pUserVertices);
                draw.userVertices.assign(p, p + size_t(call.uElements) * call.uUserStride / 4);
            }
            m_draws.push_back(std::move(draw));
        };
    }

    // An uncompressed 32-bit TGA of one colour (0xAARRGGBB) per column band:
    // colour i covers columns [i w / n, (i + 1) w / n).
    void WriteTga(const std::string& strPath, uint32_t uWidth, uint32_t uHeight, const std::vector<uint32_t>& colours)
    {
        std::filesystem::create_directories((m_root / strPath).parent_path());
        std::ofstream file(m_root / strPath, std::ios::binary);
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(uWidth), uint8_t(uWidth >> 8),
                                    uint8_t(uHeight), uint8_t(uHeight >> 8), 32, 0x28};
        file.write(reinterpret_cast<const char*>(header), sizeof header);
        for (uint32_t y = 0; y < uHeight; ++y)
            for (uint32_t x = 0; x < uWidth; ++x) {
                const uint32_t c = colours[size_t(x) * colours.size() / uWidth];
                file.write(reinterpret_cast<const char*>(&c), 4);
            }
    }

    std::unique_ptr<GFX::RenderDevice> m_pRenderDevice;
    FixedClockSession m_session;
    std::vector<SceneDraw> m_draws;
};
