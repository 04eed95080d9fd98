#pragma once
// The mouse cursor: an image drawn by the desktop (the system kind) or by the
// device after the interface (the device kind), chosen once at start-up.
// The game names the image on its thread; the frame applies it at its next
// Update, so the name passes under a lock.
#include <mutex>
#include <optional>
#include <string>

namespace GFX {

inline constexpr const char* kDefaultCursorImage = "Common/ui/cursor.tga";

class Cursor {
public:
    virtual ~Cursor() = default;
    // Once a frame, after the interface.
    virtual void Update() = 0;
    // The image the next Update shows.
    void SetImage(const std::string& strFile);
    // At engine shutdown: the kind forgets what it made with the device and
    // the window system, so a later start begins afresh.
    virtual void Shutdown() = 0;

protected:
    // The name set since the last call; nullopt when none was.
    std::optional<std::string> TakePendingImage();
    void ForgetPendingImage();

private:
    std::mutex m_lock;
    std::optional<std::string> m_pending;
};

// The device kind when [System] UseDXCursor is true or the desktop cannot
// make a cursor of the default image; it then shows the desktop no cursor
// of its own. Either kind starts with the default image pending. The two
// kinds are objects of the process.
Cursor& CreateCursor();

} // namespace GFX
