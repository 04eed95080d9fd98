#pragma once
// A render engine that keeps the video mode requests and a device-failed
// flag the test sets.
#include <tuple>
#include <vector>

#include "TOK/App/appHeadlessRenderEngine.h"

class RecordingVideoEngine : public TOK::CHeadlessRenderEngine {
public:
    // Width, height, colour bits, refresh rate, antialiasing, full screen.
    using Request = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, bool>;

    void RequestVideoMode(int32_t iWidth, int32_t iHeight, int32_t iBits, int32_t iRate, int32_t iAntialiasing,
                          bool bFullScreen) override
    {
        m_requests.emplace_back(iWidth, iHeight, iBits, iRate, iAntialiasing, bFullScreen);
    }
    int32_t GetVideoModeState() const override { return m_iState; }
    bool IsDeviceFailed() const override { return m_bFailed; }
    void ClearDeviceFailed() override { m_bFailed = false; }

    std::vector<Request> m_requests;
    int32_t m_iState = 0;
    bool m_bFailed = false;
};
