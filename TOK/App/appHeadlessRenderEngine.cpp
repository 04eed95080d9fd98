#include "TOK/App/appHeadlessRenderEngine.h"

#include "BAS/Core/crTerminal.h"
#include "Platform/Clock/Sleep.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appOptions.h"
#include "TOK/World/geSkyboxPrefetch.h"

TOK::IRenderEngine* g_pRenderEngine = nullptr;

namespace TOK {

namespace {

RenderEngineFactory s_pfnFactory = nullptr;

} // namespace

void SetRenderEngineFactory(RenderEngineFactory pfnFactory)
{
    s_pfnFactory = pfnFactory;
}

IRenderEngine* CreateRenderEngine()
{
    return s_pfnFactory ? s_pfnFactory() : new CHeadlessRenderEngine;
}

void IRenderEngine::StepSkyboxPrefetch()
{
    if (!IsSkyboxFetched())
        FinishSkyboxPrefetch();
}

bool CHeadlessRenderEngine::Init(const RenderSettings& settings)
{
    ApplyRenderConfig();
    if (BAS::Terminal::HasWindow())
        return true;
    return BAS::RenderWindow::Init(settings.strCaption.c_str(), 0, settings.iWidth, settings.iHeight,
                                   settings.bFullScreen ? 1u : 0u);
}

// Nothing is drawn, so the mode is taken at once.
void CHeadlessRenderEngine::RequestVideoMode(int32_t iWidth, int32_t iHeight, bool bFullScreen)
{
    if (BAS::Terminal::HasWindow())
        BAS::Terminal::SetMode(iWidth, iHeight, bFullScreen);
}

void CHeadlessRenderEngine::RenderFrame(int32_t)
{
    CallHooks(kRenderPointFrameStart);
    CallHooks(kRenderPointMainPass);
    CountFrame();
}

// Through the tick and sleep seams, which tests replace to run the clock.
void CHeadlessRenderEngine::WaitForPresentation()
{
    const uint32_t uNow = Platform::GetTickCount();
    const uint32_t uDue = m_uPacedSince + static_cast<uint32_t>(m_uPacedFrames * 1000 / kFramesPerSecond);
    const int32_t iEarly = static_cast<int32_t>(uDue - uNow);
    // A frame more than an interval late starts the count again instead of
    // running the missed ones back to back.
    if (m_uPacedFrames == 0 || iEarly < -static_cast<int32_t>(1000 / kFramesPerSecond)) {
        m_uPacedSince = uNow;
        m_uPacedFrames = 0;
    } else if (iEarly > 0) {
        Platform::Sleep(static_cast<uint32_t>(iEarly));
    }
    ++m_uPacedFrames;
}

void CHeadlessRenderEngine::CountFrame()
{
    WaitForPresentation();
    const uint32_t uNow = Platform::GetTickCount();
    m_fFrameTime = m_bFramed ? static_cast<float>(uNow - m_uLastFrame) * 0.001f : 0.0f;
    m_uLastFrame = uNow;
    m_bFramed = true;
    ++m_uFrames;
    StepSkyboxPrefetch();
}

} // namespace TOK
