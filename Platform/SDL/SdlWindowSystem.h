/*
 * Declares the SDL2 form of the window system interface, which keeps window, message queue,
 * cursors and clipboard text in one object. Messages flow from SDL through the private Translate
 * methods into the queue and leave through PeekMessage. The object starts video when constructed
 * and stops it when destroyed, so SDL resources it gave out must be finished with before then.
 */
#pragma once
// The main window on SDL2. SDL's events become the desktop-shaped messages
// of WindowMessage.h; where no display exists, SDL's offscreen driver stands
// in, so the program and its tests run headless.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_video.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Window/WindowSystem.h"

namespace Platform {

class SdlWindowSystem final : public IWindowSystem {
public:
    SdlWindowSystem();
    ~SdlWindowSystem() override;
    // Copying is ruled out because two objects would free the same window and cursors.
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    bool CreateMainWindow(const std::string& strTitle, const Rect& rcClient, bool bFullScreen) override;
    bool DestroyMainWindow() override;
    bool HasWindow() const override { return m_pWindow != nullptr; }
    void PlaceWindow(const Rect& rcClient, bool bFullScreen) override;
    void GetClientOrigin(int32_t& iX, int32_t& iY) const override;

    bool PeekMessage(WindowMessage& msg) override;
    void PostMessage(const WindowMessage& msg) override;

    void ShowSystemCursor(bool bShow) override;
    uint64_t CreateColorCursor(const uint32_t* pPixels, int32_t iWidth, int32_t iHeight, int32_t iHotX,
                               int32_t iHotY) override;
    void SetColorCursor(uint64_t uCursor) override;
    void ClipCursor(const std::optional<Rect>& rcScreen) override;
    void GetCursorScreenPos(int32_t& iX, int32_t& iY) const override;
    void SetCursorScreenPos(int32_t iX, int32_t iY) override;

    void GetDesktopSize(int32_t& iWidth, int32_t& iHeight) const override;
    bool GetWorkArea(Rect& rc) const override;
    bool GetDisplayMode(int32_t iIndex, DisplayMode& mode) const override;
    DisplayMode GetCurrentDisplayMode() const override;

    bool IsKeyDown(int32_t iVirtualKey) const override;
    uint32_t VirtualKeyToChar(int32_t iVirtualKey) const override;

    bool SetClipboardText(const std::string& strUtf8) override;
    std::optional<std::string> GetClipboardText() override;

    std::unique_ptr<IGLWindowContext> CreateGLContext() override;

    // False when neither the normal nor the offscreen driver started; messages can still be posted
    // and fetched then.
    bool IsVideoAvailable() const { return m_bVideo; }

private:
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void TranslateButton(const SDL_MouseButtonEvent& event);
    void TranslateText(const char* szUtf8);
    void TranslateEditing(const char* szUtf8);
    void Post(uint32_t uCode, uint64_t wParam, int64_t lParam);

    // Set by the constructor and not changed later; also tells the destructor whether there is a
    // subsystem to quit.
    bool m_bVideo = false;
    SDL_Window* m_pWindow = nullptr;
    // Held once per object, so creating further windows does not load the GL library again.
    bool m_bGLPinned = false;
    // Ensures one WM_CLOSE per lost window; CreateMainWindow resets it.
    bool m_bLossReported = false;
    // Oldest message in front. Translated and posted messages share it, so they are fetched in the
    // order they were added.
    std::deque<WindowMessage> m_queue;
    // Handle n is m_cursors[n - 1]; the blank one stands for kNoCursor.
    std::vector<SDL_Cursor*> m_cursors;
    SDL_Cursor* m_pBlankCursor = nullptr;
    // The cursor last given to SDL, borrowed from the list or the blank one; lets SetColorCursor
    // skip repeated sets.
    SDL_Cursor* m_pShownCursor = nullptr;
    // True between the start and end messages of a composition, keeping the two paired.
    bool m_bComposing = false;
    // Used where SDL has no clipboard (the offscreen driver, no video).
    std::optional<std::string> m_strOwnClipboard;
};

} // namespace Platform
