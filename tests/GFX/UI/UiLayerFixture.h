#pragma once
// The interface layer started over a square device of a back end, the
// sample's UIL.fx from a shader cache and a screen of the device's size: a
// small UI texture (64 × 32 unless given, its text area 16 wide, so the
// atlas takes images up to 24 × 16). Renderers queue through a function.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilFrame.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/UI/uilRender.h"
#include "GFX/UI/uilVars.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/GFX/ShaderFixture.h"

class QueueingRenderer : public GFX::IUILRenderer {
public:
    QueueingRenderer(std::function<void()> queue, int& iCalls) : m_queue(std::move(queue)), m_iCalls(iCalls) {}
    void Render() override
    {
        ++m_iCalls;
        m_queue();
    }

private:
    std::function<void()> m_queue;
    int& m_iCalls;
};

class UiLayerFixture : public ShaderFixture {
protected:
    static constexpr int32_t kTextureWidth = 64, kTextureHeight = 32, kTextWidth = 16;

    // StartLayer makes the device: a second one made here would leak.
    void SetUp() override {}

    void StartLayer(const std::string& strBackend, uint32_t uSide, int32_t iTextureWidth = kTextureWidth,
                    int32_t iTextureHeight = kTextureHeight, int32_t iTextWidth = kTextWidth)
    {
        Start(strBackend, uSide);
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        BAS::Terminal::SetMode(int32_t(uSide), int32_t(uSide), false);
        GFX::g_pD3DDevice = m_pDevice;
        GFX::g_pShaderCache = &Cache();
        GFX::UIL::g_varUiTextureWidth.Set(iTextureWidth);
        GFX::UIL::g_varUiTextureHeight.Set(iTextureHeight);
        GFX::UIL::g_varUiTextCacheWidth.Set(iTextWidth);
        GFX::UIL::Init();
        m_bStarted = true;
    }

    void TearDown() override
    {
        if (m_bStarted) GFX::UIL::Shutdown();
        GFX::UIL::g_varUiTextureWidth.Set(2048);
        GFX::UIL::g_varUiTextureHeight.Set(1024);
        GFX::UIL::g_varUiTextCacheWidth.Set(1024);
        GFX::g_pD3DDevice = nullptr;
        GFX::g_pShaderCache = nullptr;
        GFX::UIL::ResetState();
        BAS::Terminal::Done();
        ShaderFixture::TearDown();
    }

    // Registers a renderer in layer -1 and asks for a rebuild.
    void Queue(std::function<void()> queue)
    {
        GFX::UIL::RegisterRenderer(-1, std::make_unique<QueueingRenderer>(std::move(queue), m_iRendererCalls));
        GFX::UIL::Invalidate();
    }

    void Frame()
    {
        GFX::UIL::Update();
        GFX::UIL::Render();
    }

    // One frame of the layer over black, and the side × side back buffer it left.
    std::vector<uint32_t> FrameOverBlack(uint32_t uSide)
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        EXPECT_EQ(m_pDevice->BeginScene(), D3D_OK);
        Frame();
        EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
        for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;
        IDirect3DSurface9* pBack = nullptr;
        m_pDevice->GetBackBuffer(0, 0, 0, &pBack);
        const std::vector<uint8_t>& bytes = m_pDevice->ReadSurface(pBack);
        pBack->Release();
        std::vector<uint32_t> picture(size_t(uSide) * uSide);
        EXPECT_GE(bytes.size(), picture.size() * 4);
        std::memcpy(picture.data(), bytes.data(), std::min(bytes.size(), picture.size() * 4));
        return picture;
    }

    FakeWindowSystem m_system;
    int m_iRendererCalls = 0;
    bool m_bStarted = false;
};

// An image command as the image functions queue it, with the current clip box.
inline void QueueImageCommand(int32_t iImage, const BAS::Box& dest, const BAS::Box& source)
{
    BAS::ScopedLock lock(&GFX::UIL::GetLock());
    GFX::UIL::Command cmd;
    cmd.uType = GFX::UIL::uilImageSlice;
    cmd.iIndex = iImage;
    cmd.uColor = GFX::UIL::GetColor();
    cmd.a = dest;
    cmd.b = source;
    cmd.clip = GFX::UIL::GetClipRect();
    GFX::UIL::Commands().push_back(cmd);
    GFX::UIL::MarkDirty();
}
