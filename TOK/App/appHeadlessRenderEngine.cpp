/*
 * Keeps the frame loop going without drawing. A frame with a realm calls the hooks and then
 * CountFrame, which a frame without one calls directly; it drops a waiting screenshot, waits for
 * the pacer and measures the time. The factory kept here decides which engine CreateRenderEngine
 * makes.
 */
#include "TOK/App/appHeadlessRenderEngine.h"

#include "BAS/Core/crTerminal.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appOptions.h"
#include "TOK/App/appRenderLog.h"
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
    // The headless engine stands in as long as no factory is set.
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
    // A window that is already open is kept, and the caption and size from the settings are not
    // applied.
    if (BAS::Terminal::HasWindow())
        return true;
    return BAS::RenderWindow::Init(settings.strCaption.c_str(), settings.iWindowIcon, settings.iWidth,
                                   settings.iHeight, settings.uWindowFlags);
}

// Nothing is drawn, so the mode is taken at once.
void CHeadlessRenderEngine::RequestVideoMode(int32_t iWidth, int32_t iHeight, int32_t, int32_t, int32_t,
                                             bool bFullScreen)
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

bool CHeadlessRenderEngine::RequestScreenshot(const std::string& strFile)
{
    std::lock_guard lock(m_screenshotLock);
    // Kept only until the next frame; a second request before then replaces the name.
    m_pendingScreenshot = strFile;
    return false;
}

bool CHeadlessRenderEngine::IsScreenshotWritten() const
{
    std::lock_guard lock(m_screenshotLock);
    return !m_pendingScreenshot;
}

void CHeadlessRenderEngine::DropScreenshotRequest()
{
    std::lock_guard lock(m_screenshotLock);
    if (!m_pendingScreenshot)
        return;
    BAS::Log(g_catGFX, "Screenshot dropped, nothing is drawn: \"%s\"\n", m_pendingScreenshot->c_str());
    m_pendingScreenshot.reset();
}

void CHeadlessRenderEngine::CountFrame()
{
    DropScreenshotRequest();
    // The wait comes before the clock is read, so it counts into the frame time.
    m_pacer.WaitForPresentation();
    const uint32_t uNow = Platform::GetTickCount();
    // In seconds: 16 ms between frames gives 0.016. The first frame has nothing to measure from
    // and gives 0.
    m_fFrameTime = m_bFramed ? static_cast<float>(uNow - m_uLastFrame) * 0.001f : 0.0f;
    m_uLastFrame = uNow;
    m_bFramed = true;
    ++m_uFrames;
    StepSkyboxPrefetch();
}

} // namespace TOK
