/*
 * Keeps at most one pending screenshot request behind a lock. The request methods read the
 * interface setting when called and post the request, and TakeDue gives it out once, to the stage
 * before or after the interface that it was made for.
 */
#include "GFX/Engine/gfxScreenshotRequest.h"

#include "GFX/Engine/reRenderVars.h"

namespace GFX {

namespace {

bool IsInterfaceInScreenshot() { return g_varInterfaceInScreenshot.Get() != 0; }

} // namespace

ScreenshotRequest& GetScreenshotRequest()
{
    static ScreenshotRequest s_request;
    return s_request;
}

// Returns whether the shot will be taken after the interface.
bool ScreenshotRequest::RequestFile(const std::string& strFile)
{
    Screenshot shot;
    shot.iKind = kScreenshotToFile;
    shot.bAfterInterface = IsInterfaceInScreenshot();
    shot.strFile = strFile;
    const bool bAfterInterface = shot.bAfterInterface;
    Post(std::move(shot));
    return bAfterInterface;
}

void ScreenshotRequest::RequestUpsampleSample(int32_t iX, int32_t iY)
{
    Screenshot shot;
    shot.iKind = kScreenshotUpsampleSample;
    shot.bAfterInterface = IsInterfaceInScreenshot();
    shot.iX = iX;
    shot.iY = iY;
    Post(std::move(shot));
}

// A newer request replaces one not yet taken.
void ScreenshotRequest::Post(Screenshot shot)
{
    std::lock_guard lock(m_lock);
    m_pending = std::move(shot);
}

std::optional<Screenshot> ScreenshotRequest::TakeDue(bool bAfterInterface)
{
    std::lock_guard lock(m_lock);
    if (!m_pending || m_pending->bAfterInterface != bAfterInterface)
        return std::nullopt;
    std::optional<Screenshot> due = std::move(m_pending);
    // A moved-from optional still holds a value, so without the reset the request would stay
    // pending.
    m_pending.reset();
    return due;
}

bool ScreenshotRequest::IsPending() const
{
    std::lock_guard lock(m_lock);
    return m_pending.has_value();
}

} // namespace GFX
