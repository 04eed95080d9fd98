/*
 * Implements the window system interface wholly in memory, so window code can run without a real
 * desktop. Constructing the object installs it as the global window system and destroying it
 * clears that again. Calls from the code under test either leave a trace in public fields or are
 * answered from fields the test has set. Messages pass through a single queue, which Queue and
 * PostMessage fill at the back and PeekMessage empties from the front.
 */
#pragma once
// A scripted desktop for window tests: queued messages, a cursor, a display.
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "Platform/Window/WindowSystem.h"

class FakeWindowSystem : public Platform::IWindowSystem {
public:
    // Only one instance should live at a time: the destructor sets the global pointer to null
    // whichever instance is installed, so the end of a second one would leave the first
    // unregistered.
    FakeWindowSystem() { Platform::SetWindowSystem(this); }
    ~FakeWindowSystem() override { Platform::SetWindowSystem(nullptr); }

    bool CreateMainWindow(const std::string& strTitle, const Platform::Rect& rc, bool bFull) override
    {
        // A failed creation returns before any field changes, so title, rectangle and window flag
        // keep their earlier values.
        if (m_bFailCreate)
            return false;
        m_strTitle = strTitle;
        m_rcClient = rc;
        m_bFullScreen = bFull;
        m_bWindow = true;
        return true;
    }
    bool DestroyMainWindow() override
    {
        // Only the flag is cleared. Title, rectangle and full-screen state stay readable after the
        // window is gone, and the call succeeds even without a window.
        m_bWindow = false;
        return true;
    }
    bool HasWindow() const override { return m_bWindow; }
    void PlaceWindow(const Platform::Rect& rc, bool bFull) override
    {
        m_rcClient = rc;
        m_bFullScreen = bFull;
    }
    void GetClientOrigin(int32_t& iX, int32_t& iY) const override
    {
        // The window has no frame here: the client origin is simply the top left corner of the
        // last rectangle given on creation or placement.
        iX = m_rcClient.m_iLeft;
        iY = m_rcClient.m_iTop;
    }
    bool PeekMessage(Platform::WindowMessage& msg) override
    {
        // With an empty queue the caller's message is left untouched.
        if (m_queue.empty())
            return false;
        msg = m_queue.front();
        m_queue.pop_front();
        return true;
    }
    void PostMessage(const Platform::WindowMessage& msg) override { m_queue.push_back(msg); }
    void ShowSystemCursor(bool bShow) override { m_showCalls.push_back(bShow); }
    // Handle n is m_colorCursors[n - 1]; none made while m_bFailCursors.
    uint64_t CreateColorCursor(const uint32_t* pPixels, int32_t iWidth, int32_t iHeight, int32_t iHotX,
                               int32_t iHotY) override
    {
        // A failed call stores nothing, so the numbering of later handles has no gaps.
        if (m_bFailCursors)
            return Platform::kNoCursor;
        // Copies the pixels, so the caller may free its buffer after the call. The factors are
        // widened before multiplying to keep the product out of 32-bit arithmetic.
        m_colorCursors.push_back({std::vector<uint32_t>(pPixels, pPixels + size_t(iWidth) * size_t(iHeight)), iWidth,
                                  iHeight, iHotX, iHotY});
        // The size after the insertion is the handle, so the first cursor gets 1.
        return m_colorCursors.size();
    }
    void SetColorCursor(uint64_t uCursor) override { m_shownCursors.push_back(uCursor); }
    void ClipCursor(const std::optional<Platform::Rect>& rc) override { m_clip = rc; }
    void GetCursorScreenPos(int32_t& iX, int32_t& iY) const override
    {
        iX = m_iCursorX;
        iY = m_iCursorY;
    }
    void SetCursorScreenPos(int32_t iX, int32_t iY) override
    {
        // Moves the stored position only. No mouse message is queued, so a test that needs one
        // must queue it itself.
        m_iCursorX = iX;
        m_iCursorY = iY;
    }
    void GetDesktopSize(int32_t& iWidth, int32_t& iHeight) const override
    {
        iWidth = m_iDesktopWidth;
        iHeight = m_iDesktopHeight;
    }
    bool GetWorkArea(Platform::Rect& rc) const override
    {
        if (!m_workArea)
            return false;
        rc = *m_workArea;
        return true;
    }
    bool GetDisplayMode(int32_t iIndex, Platform::DisplayMode& mode) const override
    {
        // Modes can be enumerated from 0 until the first false. With no modes set, index 0 already
        // fails.
        if (iIndex < 0 || iIndex >= static_cast<int32_t>(m_modes.size()))
            return false;
        mode = m_modes[iIndex];
        return true;
    }
    Platform::DisplayMode GetCurrentDisplayMode() const override { return m_current; }
    bool IsKeyDown(int32_t iKey) const override { return m_keysDown.contains(iKey); }
    // Key codes 0x41 to 0x5A are the letters A to Z and equal their characters, so they map to
    // themselves. Other keys give 0, meaning no character.
    uint32_t VirtualKeyToChar(int32_t iKey) const override { return iKey >= 0x41 && iKey <= 0x5A ? iKey : 0; }
    bool SetClipboardText(const std::string& str) override
    {
        // Setting an empty text leaves the clipboard without text, so reading it back gives no
        // value instead of an empty string.
        m_clipboard = str.empty() ? std::nullopt : std::optional<std::string>(str);
        return true;
    }
    std::optional<std::string> GetClipboardText() override { return m_clipboard; }

    void Queue(uint32_t uCode, uint64_t wParam = 0, int64_t lParam = 0, std::string strResult = {})
    {
        m_queue.push_back(Platform::WindowMessage{uCode, wParam, lParam, std::move(strResult)});
    }

    struct ColorCursor {
        std::vector<uint32_t> pixels;
        int32_t iWidth, iHeight, iHotX, iHotY;
    };

    bool m_bFailCreate = false;
    bool m_bFailCursors = false;
    std::vector<ColorCursor> m_colorCursors;
    // Every SetColorCursor call's handle, in order.
    std::vector<uint64_t> m_shownCursors;
    bool m_bWindow = false;
    bool m_bFullScreen = false;
    std::string m_strTitle;
    Platform::Rect m_rcClient;
    std::deque<Platform::WindowMessage> m_queue;
    std::vector<bool> m_showCalls;
    std::optional<Platform::Rect> m_clip;
    int32_t m_iCursorX = 0, m_iCursorY = 0;
    int32_t m_iDesktopWidth = 1920, m_iDesktopHeight = 1080;
    // The area is 40 pixels lower than the desktop, so code that mixes up the two sizes is
    // noticed. Resetting it makes GetWorkArea fail.
    std::optional<Platform::Rect> m_workArea = Platform::Rect{0, 0, 1920, 1040};
    std::vector<Platform::DisplayMode> m_modes;
    Platform::DisplayMode m_current;
    std::optional<std::string> m_clipboard;
    std::set<int32_t> m_keysDown;
};
