#pragma once
// What the main window needs of the desktop: one top-level window, its
// message queue, the cursor, the display and the keyboard state. The engine
// talks only to this interface; SdlWindowSystem is the real one and tests
// install a scripted one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Window/WindowMessage.h"

namespace Platform {

struct Rect {
    int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int32_t Width() const { return m_iRight - m_iLeft; }
    int32_t Height() const { return m_iBottom - m_iTop; }
};

struct DisplayMode {
    int32_t m_iWidth = 0, m_iHeight = 0, m_iBitsPerPixel = 0, m_iRefreshRate = 0;
    bool operator==(const DisplayMode&) const = default;
};

// An OpenGL 4.5 core context that draws into the main window.
class IGLWindowContext {
public:
    virtual ~IGLWindowContext() = default;
    // Makes it current on the calling thread when it is not.
    virtual void MakeCurrent() = 0;
    // The calling thread lets go of it.
    virtual void Leave() = 0;
    // Shows what was drawn into the window's framebuffer.
    virtual void Swap() = 0;
};

inline constexpr uint64_t kNoCursor = 0;

class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;

    // The window's client area is placed at the rectangle, in screen coordinates.
    virtual bool CreateMainWindow(const std::string& strTitle, const Rect& rcClient, bool bFullScreen) = 0;
    virtual bool DestroyMainWindow() = 0;
    virtual bool HasWindow() const = 0;
    virtual void PlaceWindow(const Rect& rcClient, bool bFullScreen) = 0;
    // The screen position of the client area's top-left corner.
    virtual void GetClientOrigin(int32_t& iX, int32_t& iY) const = 0;

    // Takes the next queued message; false when the queue is empty.
    virtual bool PeekMessage(WindowMessage& msg) = 0;
    virtual void PostMessage(const WindowMessage& msg) = 0;

    virtual void ShowSystemCursor(bool bShow) = 0;
    // A colour cursor of width x height 0xAARRGGBB pixels, rows top-down,
    // with its hotspot; kNoCursor when none can be made. It lives as long as
    // the window system.
    virtual uint64_t CreateColorCursor(const uint32_t* pPixels, int32_t iWidth, int32_t iHeight, int32_t iHotX,
                                       int32_t iHotY) = 0;
    // The cursor shown over the window from now on; kNoCursor shows none.
    virtual void SetColorCursor(uint64_t uCursor) = 0;
    // Confines the cursor to a screen rectangle, or releases it.
    virtual void ClipCursor(const std::optional<Rect>& rcScreen) = 0;
    virtual void GetCursorScreenPos(int32_t& iX, int32_t& iY) const = 0;
    virtual void SetCursorScreenPos(int32_t iX, int32_t iY) = 0;

    virtual void GetDesktopSize(int32_t& iWidth, int32_t& iHeight) const = 0;
    // The desktop minus task bars and docks; false when it cannot be read.
    virtual bool GetWorkArea(Rect& rc) const = 0;
    // Zero-based enumeration of the primary display's modes.
    virtual bool GetDisplayMode(int32_t iIndex, DisplayMode& mode) const = 0;
    virtual DisplayMode GetCurrentDisplayMode() const = 0;

    virtual bool IsKeyDown(int32_t iVirtualKey) const = 0;
    // The unshifted character the keyboard layout gives the key, 0 for none.
    virtual uint32_t VirtualKeyToChar(int32_t iVirtualKey) const = 0;

    // Clipboard text as UTF-8; nullopt when the clipboard holds no text or
    // cannot be reached.
    virtual bool SetClipboardText(const std::string& strUtf8) = 0;
    virtual std::optional<std::string> GetClipboardText() = 0;

    // A context for the main window, current on the calling thread; null
    // where the window system has no GL.
    virtual std::unique_ptr<IGLWindowContext> CreateGLContext() { return nullptr; }
};

// The process's window system: the one installed by SetWindowSystem, else an
// SdlWindowSystem made on first use.
IWindowSystem& GetWindowSystem();
// Installs a window system (not owned); null returns to the default one.
void SetWindowSystem(IWindowSystem* pSystem);

} // namespace Platform
