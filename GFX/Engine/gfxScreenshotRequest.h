#pragma once
// The one screenshot request of the process. It is asked for from outside
// the frame (the game and its scripts, the samples of a tiled screenshot)
// and taken by the main pass at one of its two checks: before the 2-D
// interface is drawn, or after the interface and the cursor, as
// gfx.InterfaceInScreenshot said when the request was made. A later request
// replaces one not yet taken. Scripts on the simulation thread may ask while
// the main thread draws, so the record has a lock.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace GFX {

inline constexpr int32_t kScreenshotToFile = 0;
inline constexpr int32_t kScreenshotUpsampleSample = 2;

struct Screenshot {
    int32_t iKind = kScreenshotToFile;
    bool bAfterInterface = false;
    // The sample's sub-pixel offset in the upsampled image.
    int32_t iX = 0;
    int32_t iY = 0;
    // The image file; its extension picks the format.
    std::string strFile;
};

class ScreenshotRequest {
public:
    // Answers whether the image will include the interface.
    bool RequestFile(const std::string& strFile);
    void RequestUpsampleSample(int32_t iX, int32_t iY);

    // The request when it is due at this check; it is no longer pending.
    std::optional<Screenshot> TakeDue(bool bAfterInterface);
    bool IsPending() const;

private:
    void Post(Screenshot shot);

    mutable std::mutex m_lock;
    std::optional<Screenshot> m_pending;
};

// The process's one request, posted by the engine's game side and by the
// upsampled screenshot's script functions.
ScreenshotRequest& GetScreenshotRequest();

} // namespace GFX
