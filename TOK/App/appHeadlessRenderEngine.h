#pragma once
// The render engine that draws nothing: it opens the window (SDL's offscreen
// driver when there is no display), calls the frame hooks at the start of a
// frame and after the main pass, and answers the queries that need no
// pixels. The frame time is the time between two frames. A frame waits as
// a display's presentation interval would, so an idle game does not spin.
// A screenshot request is dropped by the next frame, with a "GFX" line.
#include <mutex>
#include <optional>

#include "BAS/Core/crProgressiveLoad.h"
#include "TOK/App/appFramePacer.h"
#include "TOK/App/appRenderEngine.h"

namespace TOK {

class CHeadlessRenderEngine : public IRenderEngine {
public:
    bool Init(const RenderSettings& settings) override;
    bool TestDevice() override { return true; }
    float GetFrameTime() const override { return m_fFrameTime; }
    bool IsPauseRequested() const override { return false; }
    bool IsFrameWaitingForRenderThread() const override { return false; }
    void ApplyRenderVariables() override {}
    void ApplyPendingVideoMode() override {}
    int32_t GetVideoModeState() const override { return 0; }
    void RequestVideoMode(int32_t iWidth, int32_t iHeight, int32_t iColourBits, int32_t iRefreshRate,
                          int32_t iAntialiasing, bool bFullScreen) override;
    void InitScene() override {}
    void InitMap(IMap*, IMap*) override {}
    void ReleaseMapRenderData() override {}
    void RenderFrame(int32_t iGameTime) override;
    void RenderFrameWithoutRealm() override { CountFrame(); }
    void SetCursorFile(const std::string& strFile) override { m_strCursor = strFile; }
    bool RequestScreenshot(const std::string& strFile) override;
    bool IsScreenshotWritten() const override;

    // No particles without a renderer.
    std::unique_ptr<BAS::IProgressiveLoad> CreateParticleLoadStep() override { return nullptr; }
    void UpdateParticles() override {}
    void DeleteLiveParticles() override {}

    // The view: the frames it ran, no camera, the projection offset kept.
    uint32_t GetFrameNumber() const override { return m_uFrames; }
    void SetCameraProjectionOffset(float fX, float fY) override
    {
        m_fProjectionOffsetX = fX;
        m_fProjectionOffsetY = fY;
    }
    float GetProjectionOffsetX() const { return m_fProjectionOffsetX; }
    float GetProjectionOffsetY() const { return m_fProjectionOffsetY; }

    const std::string& GetCursorFile() const { return m_strCursor; }

    static constexpr uint32_t kFramesPerSecond = FramePacer::kFramesPerSecond;

private:
    void CountFrame();
    void DropScreenshotRequest();

    float m_fFrameTime = 0.0f;
    bool m_bFramed = false;
    uint32_t m_uLastFrame = 0;
    FramePacer m_pacer;
    std::string m_strCursor;
    uint32_t m_uFrames = 0;
    float m_fProjectionOffsetX = 0.0f;
    float m_fProjectionOffsetY = 0.0f;
    // Scripts on the simulation thread may ask while the main thread frames.
    mutable std::mutex m_screenshotLock;
    std::optional<std::string> m_pendingScreenshot;
};

} // namespace TOK
