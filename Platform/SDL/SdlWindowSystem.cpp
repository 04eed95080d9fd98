/*
 * Runs one main window on SDL2 and hands its input out as Win32-style messages. PeekMessage drains
 * SDL's events when the message queue is empty; Translate and its helpers append the resulting
 * messages to that queue, which Post and PostMessage also feed. The video flag set at construction
 * and the window pointer decide whether the window, cursor and display methods act or give an
 * empty result. A GL context needs an existing GL window, which it borrows. GetWindowSystem
 * returns the installed system, or else a default one built on first use.
 */
#include "Platform/SDL/SdlWindowSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/SDL/SdlKeyMap.h"
#include "Platform/SDL/SdlX11Watch.h"

namespace Platform {
namespace {

// Starts SDL's video; without a display, falls back to the offscreen driver.
bool InitVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    // A driver chosen through the environment is respected: its failure is reported instead of
    // being covered by the fallback.
    if (std::getenv("SDL_VIDEODRIVER"))
        return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Relies on the Win32 numbering, where a button's down, up and double-click codes follow one
// another: 0x0201, 0x0202 and 0x0203 for the left one. Returns 0 for any other button, which
// TranslateButton takes as "post nothing".
uint32_t ButtonMessage(uint8_t button, bool bDown, bool bDouble)
{
    uint32_t base = 0;
    switch (button) {
    case SDL_BUTTON_LEFT: base = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: base = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: base = WM_MBUTTONDOWN; break;
    default: return 0;
    }
    if (!bDown)
        return base + 1;
    return bDouble ? base + 2 : base;
}

// Owns the GL context but only borrows the window, so it has to be destroyed before
// DestroyMainWindow runs.
class SdlGLContext final : public IGLWindowContext {
public:
    SdlGLContext(SDL_Window* pWindow, SDL_GLContext context) : m_pWindow(pWindow), m_context(context) {}
    ~SdlGLContext() override
    {
        // The context is released from this thread first, so that it is not deleted while current
        // here.
        Leave();
        SDL_GL_DeleteContext(m_context);
    }
    void MakeCurrent() override
    {
        // GL's current context is kept per thread; the comparison saves a switch when this one is
        // already current on the caller's.
        if (SDL_GL_GetCurrentContext() != m_context) SDL_GL_MakeCurrent(m_pWindow, m_context);
    }
    void Leave() override
    {
        // Another context that is current on this thread stays so.
        if (SDL_GL_GetCurrentContext() == m_context) SDL_GL_MakeCurrent(m_pWindow, nullptr);
    }
    void Swap() override
    {
        // Drawing to a window that X11 has already destroyed would only raise further X errors, so
        // the frame is dropped.
        if (!IsX11WindowLost())
            SDL_GL_SwapWindow(m_pWindow);
    }

private:
    SDL_Window* m_pWindow;
    SDL_GLContext m_context;
};

} // namespace

std::unique_ptr<IGLWindowContext> SdlWindowSystem::CreateGLContext()
{
    // A window made by the plain fallback in CreateMainWindow lacks the OpenGL flag and gets null
    // here, as does a missing window.
    if (!m_pWindow || !(SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_OPENGL))
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(m_pWindow);
    if (!context)
        return nullptr;
    return std::make_unique<SdlGLContext>(m_pWindow, context);
}

SdlWindowSystem::SdlWindowSystem() : m_bVideo(InitVideo())
{
    // The desktop's windows do not minimise when they lose focus in full screen.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

SdlWindowSystem::~SdlWindowSystem()
{
    // The window and the cursors belong to SDL's video, so they are released before the subsystem
    // is quit.
    DestroyMainWindow();
    for (SDL_Cursor* pCursor : m_cursors)
        SDL_FreeCursor(pCursor);
    if (m_pBlankCursor)
        SDL_FreeCursor(m_pBlankCursor);
    if (m_bVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowSystem::CreateMainWindow(const std::string& strTitle, const Rect& rcClient, bool bFullScreen)
{
    // A second call while a window exists fails and leaves that window as it is.
    if (!m_bVideo || m_pWindow)
        return false;
    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_INPUT_FOCUS;
    if (bFullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The render device draws into the window with OpenGL 4.5 core; a
    // desktop without GL still gets its window, and the device its own context.
    // A window on no display shows nothing, so the device draws offscreen
    // and the window asks for no GL (which would load the GL driver twice).
    const char* szDriver = SDL_GetCurrentVideoDriver();
    const bool bOffscreen = szDriver && std::strcmp(szDriver, "offscreen") == 0;
    if (!bOffscreen) {
        // SDL reads these attributes while it creates the window, so setting them afterwards would
        // not affect it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_pWindow = SDL_CreateWindow(strTitle.c_str(), rcClient.m_iLeft, rcClient.m_iTop, rcClient.Width(),
                                     rcClient.Height(), flags | SDL_WINDOW_OPENGL);
    }
    // Reached with no window in two cases: the offscreen driver, or a desktop where the OpenGL
    // window could not be made.
    if (!m_pWindow)
        m_pWindow = SDL_CreateWindow(strTitle.c_str(), rcClient.m_iLeft, rcClient.m_iTop, rcClient.Width(),
                                     rcClient.Height(), flags);
    if (!m_pWindow)
        return false;
    // The GL driver stays loaded once a GL window has been made: Mesa keeps
    // state past unloading, which a leak check could not name otherwise.
    if ((SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_OPENGL) && !m_bGLPinned)
        m_bGLPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    // The watch needs the native window id, so it starts after creation. Clearing the flag lets a
    // new window report its own loss even if an earlier one was lost.
    WatchX11Window(m_pWindow);
    m_bLossReported = false;
    SDL_RaiseWindow(m_pWindow);
    SDL_StartTextInput();
    // A window on no display has nothing to lose the focus to, and no
    // focus event ever comes for it.
    if (bOffscreen)
        Post(WM_ACTIVATE, WA_ACTIVE, 0);
    return true;
}

bool SdlWindowSystem::DestroyMainWindow()
{
    if (!m_pWindow)
        return false;
    SDL_StopTextInput();
    // The window is destroyed before the watch ends, because UnwatchX11Window waits for the X
    // errors that destroying a lost window brings and absorbs them.
    SDL_DestroyWindow(m_pWindow);
    UnwatchX11Window();
    m_pWindow = nullptr;
    // The message can still be fetched although the window is gone, since PeekMessage does not
    // need a window to empty the queue.
    Post(WM_DESTROY, 0, 0);
    return true;
}

void SdlWindowSystem::PlaceWindow(const Rect& rcClient, bool bFullScreen)
{
    if (!m_pWindow)
        return;
    // Full screen is left before size and position are set, so that both apply to the ordinary
    // window.
    SDL_SetWindowFullscreen(m_pWindow, bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!bFullScreen) {
        SDL_SetWindowSize(m_pWindow, rcClient.Width(), rcClient.Height());
        SDL_SetWindowPosition(m_pWindow, rcClient.m_iLeft, rcClient.m_iTop);
    }
    SDL_RaiseWindow(m_pWindow);
}

// Gives the client area's top left corner on the screen, or 0, 0 without a window. The wheel
// message and ClipCursor use it to convert between client and screen coordinates.
void SdlWindowSystem::GetClientOrigin(int32_t& iX, int32_t& iY) const
{
    iX = iY = 0;
    if (m_pWindow)
        SDL_GetWindowPosition(m_pWindow, &iX, &iY);
}

void SdlWindowSystem::Post(uint32_t uCode, uint64_t wParam, int64_t lParam)
{
    WindowMessage msg;
    msg.m_uCode = uCode;
    msg.m_wParam = wParam;
    msg.m_lParam = lParam;
    m_queue.push_back(std::move(msg));
}

void SdlWindowSystem::PostMessage(const WindowMessage& msg)
{
    m_queue.push_back(msg);
}

// A true result also removes the message from the queue; on false, msg is untouched. SDL is polled
// only when the queue is empty, so messages already waiting are delivered before newer input is
// read.
bool SdlWindowSystem::PeekMessage(WindowMessage& msg)
{
    if (m_queue.empty() && m_bVideo) {
        SDL_Event event;
        // One event may yield no message or several: the typed text "ab" becomes two WM_CHAR
        // messages.
        while (SDL_PollEvent(&event))
            Translate(event);
        // A window destroyed from outside ends the game as a closed one does.
        if (m_pWindow && !m_bLossReported && IsX11WindowLost()) {
            // Posted once per window. Without this flag every call on an empty queue would add
            // another WM_CLOSE, and a caller looping until false would never finish.
            m_bLossReported = true;
            Post(WM_CLOSE, 0, 0);
        }
    }
    if (m_queue.empty())
        return false;
    msg = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void SdlWindowSystem::Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // This is only a request: the window stays until DestroyMainWindow is called.
        Post(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_SYSWMEVENT:
        // Posts nothing itself; it records the loss that PeekMessage checks for after draining the
        // events.
        NoteX11Event(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        TranslateEditing(event.edit.text);
        break;
    case SDL_MOUSEMOTION:
        Post(WM_MOUSEMOVE, 0, MakeLParam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL: {
        // One notch counts 120, and a flipped wheel is turned back to the usual sign. The delta
        // travels in bits 16 to 31 of wParam: two notches down give -240, which is 0xFF10 as 16
        // bits and 0xFF100000 once shifted. The 16-bit cast keeps the sign from filling the bits
        // above.
        int32_t iDelta = event.wheel.y * 120;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            iDelta = -iDelta;
        int32_t iX = 0, iY = 0, iOriginX = 0, iOriginY = 0;
        SDL_GetMouseState(&iX, &iY);
        GetClientOrigin(iOriginX, iOriginY);
        // The wheel message carries screen coordinates.
        Post(WM_MOUSEWHEEL, static_cast<uint64_t>(static_cast<uint16_t>(iDelta)) << 16,
             MakeLParam(iX + iOriginX, iY + iOriginY));
        break;
    }
    default:
        break;
    }
}

void SdlWindowSystem::TranslateWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
        Post(WM_MOVE, 0, MakeLParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL sends this event for size changes made by the program as well as by the user, so
        // PlaceWindow can also lead to a WM_SIZE.
        Post(WM_SIZE, 0, MakeLParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // As in Win32, a nonzero high word of wParam marks the window as minimised, which sets
        // this apart from a plain loss of focus.
        Post(WM_ACTIVATE, WA_INACTIVE | (1u << 16), 0);
        break;
    default:
        break;
    }
}

void SdlWindowSystem::TranslateKey(const SDL_KeyboardEvent& event)
{
    // The mapping starts from the scancode, the key's physical place, and not from the character
    // the layout gives it. Keys mapped to 0 are dropped.
    const int32_t iKey = VirtualKeyFromScancode(event.keysym.scancode);
    if (iKey == 0)
        return;
    // Keys pressed with Alt, Alt itself and F10 are the system keys.
    const bool bSystem = (event.keysym.mod & KMOD_ALT) || iKey == 0x12 || iKey == 0x79;
    const bool bDown = event.type == SDL_KEYDOWN;
    uint32_t uCode = bDown ? WM_KEYDOWN : WM_KEYUP;
    if (bSystem)
        uCode = bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // Bit 30 is Win32's "key was already down" flag, which tells auto-repeat from a first press.
    // The other lParam fields stay 0.
    const int64_t lParam = (bDown && event.repeat) ? (int64_t{1} << 30) : 0;
    Post(uCode, static_cast<uint64_t>(iKey), lParam);
}

void SdlWindowSystem::TranslateButton(const SDL_MouseButtonEvent& event)
{
    const bool bDown = event.type == SDL_MOUSEBUTTONDOWN;
    // Only a click count of exactly 2 is a double click: three quick presses give down, double
    // click, down. Releases are never marked as double.
    const uint32_t uCode = ButtonMessage(event.button, bDown, bDown && event.clicks == 2);
    if (uCode)
        Post(uCode, 0, MakeLParam(event.x, event.y));
}

// Typed text: plain ASCII arrives as character messages; anything else as a
// composition result, which the window procedure decodes from UTF-8.
void SdlWindowSystem::TranslateText(const char* szUtf8)
{
    bool bAscii = true;
    for (const char* p = szUtf8; *p; ++p)
        bAscii = bAscii && static_cast<unsigned char>(*p) < 0x80;
    // While a composition is open, even ASCII text takes the path below, because that path also
    // closes the composition.
    if (bAscii && !m_bComposing) {
        for (const char* p = szUtf8; *p; ++p)
            Post(WM_CHAR, static_cast<unsigned char>(*p), 0);
        return;
    }
    WindowMessage msg;
    msg.m_uCode = WM_IME_COMPOSITION;
    msg.m_lParam = GCS_RESULTSTR;
    msg.m_strResult = szUtf8;
    // The result is queued before the end message, so the receiver has the text by the time the
    // composition closes. It is pushed directly because Post cannot carry a string.
    m_queue.push_back(std::move(msg));
    if (m_bComposing) {
        m_bComposing = false;
        Post(WM_IME_ENDCOMPOSITION, 0, 0);
    }
}

void SdlWindowSystem::TranslateEditing(const char* szUtf8)
{
    // Empty editing text means the composition was cancelled or is over. If TranslateText has
    // already closed it, the flag is false and no second end message follows.
    if (*szUtf8 == '\0') {
        if (m_bComposing) {
            m_bComposing = false;
            Post(WM_IME_ENDCOMPOSITION, 0, 0);
        }
        return;
    }
    if (!m_bComposing) {
        m_bComposing = true;
        Post(WM_IME_STARTCOMPOSITION, 0, 0);
    }
    // Without GCS_RESULTSTR in lParam the message says only that the composition changed; the
    // unfinished text is not passed on.
    Post(WM_IME_COMPOSITION, 0, 0);
}

void SdlWindowSystem::ShowSystemCursor(bool bShow)
{
    if (m_bVideo)
        SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
}

// Expects iWidth * iHeight pixels as 0xAARRGGBB values, in rows without padding. Returns a handle
// for SetColorCursor, or kNoCursor on failure.
uint64_t SdlWindowSystem::CreateColorCursor(const uint32_t* pPixels, int32_t iWidth, int32_t iHeight, int32_t iHotX,
                                            int32_t iHotY)
{
    if (!m_bVideo || !pPixels || iWidth <= 0 || iHeight <= 0 || iWidth > 8192 || iHeight > 8192)
        return kNoCursor;
    // SDL copies the pixels into the cursor; the surface only lends them.
    SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pPixels), iWidth, iHeight, 32,
                                                               iWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!pSurface)
        return kNoCursor;
    // The hot spot is forced inside the image: in a cursor 32 pixels wide, 40 becomes 31 and -1
    // becomes 0.
    SDL_Cursor* pCursor = SDL_CreateColorCursor(pSurface, std::clamp(iHotX, 0, iWidth - 1),
                                                std::clamp(iHotY, 0, iHeight - 1));
    SDL_FreeSurface(pSurface);
    if (!pCursor)
        return kNoCursor;
    m_cursors.push_back(pCursor);
    // The new size is the handle, so the first cursor gets 1. Entries are not removed before the
    // destructor, which keeps earlier handles valid.
    return m_cursors.size();
}

void SdlWindowSystem::SetColorCursor(uint64_t uCursor)
{
    if (!m_bVideo)
        return;
    SDL_Cursor* pCursor = nullptr;
    // Handle 3 reads m_cursors[2]. A handle beyond the list is treated like kNoCursor and shows
    // the blank cursor.
    if (uCursor != kNoCursor && uCursor <= m_cursors.size()) {
        pCursor = m_cursors[uCursor - 1];
    } else {
        // SDL has no empty cursor: a transparent pixel stands for it.
        if (!m_pBlankCursor) {
            uint32_t uClear = 0;
            if (SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(&uClear, 1, 1, 32, 4, SDL_PIXELFORMAT_ARGB8888)) {
                // Made on first need and then kept. If it cannot be made, the cursor shown so far
                // stays, and the next call tries again.
                m_pBlankCursor = SDL_CreateColorCursor(pSurface, 0, 0);
                SDL_FreeSurface(pSurface);
            }
        }
        pCursor = m_pBlankCursor;
    }
    // Called every frame: SDL redraws the cursor on each set.
    if (pCursor && pCursor != m_pShownCursor) {
        SDL_SetCursor(pCursor);
        m_pShownCursor = pCursor;
    }
}

void SdlWindowSystem::ClipCursor(const std::optional<Rect>& rcScreen)
{
    if (!m_pWindow)
        return;
    // No rectangle lifts the confinement.
    if (!rcScreen) {
        SDL_SetWindowMouseRect(m_pWindow, nullptr);
        return;
    }
    int32_t iOriginX = 0, iOriginY = 0;
    GetClientOrigin(iOriginX, iOriginY);
    // SDL expects the area relative to the window: with the window at 100, a screen position of
    // 300 becomes 200.
    const SDL_Rect rc{rcScreen->m_iLeft - iOriginX, rcScreen->m_iTop - iOriginY, rcScreen->Width(),
                      rcScreen->Height()};
    SDL_SetWindowMouseRect(m_pWindow, &rc);
}

void SdlWindowSystem::GetCursorScreenPos(int32_t& iX, int32_t& iY) const
{
    iX = iY = 0;
    if (m_bVideo)
        SDL_GetGlobalMouseState(&iX, &iY);
}

void SdlWindowSystem::SetCursorScreenPos(int32_t iX, int32_t iY)
{
    if (m_bVideo)
        SDL_WarpMouseGlobal(iX, iY);
}

void SdlWindowSystem::GetDesktopSize(int32_t& iWidth, int32_t& iHeight) const
{
    SDL_DisplayMode mode{};
    if (m_bVideo && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        iWidth = mode.w;
        iHeight = mode.h;
        return;
    }
    iWidth = iHeight = 0;
}

bool SdlWindowSystem::GetWorkArea(Rect& rc) const
{
    SDL_Rect bounds{};
    if (!m_bVideo || SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return false;
    // SDL gives a width and height, Rect takes edges: y 30 with height 1050 gives a bottom of
    // 1080.
    rc = Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return true;
}

bool SdlWindowSystem::GetDisplayMode(int32_t iIndex, DisplayMode& mode) const
{
    SDL_DisplayMode sdlMode{};
    // Callers can count up from 0 until this returns false. A negative mode count, SDL's sign of
    // an error, also ends in false because no valid index lies below it.
    if (!m_bVideo || iIndex < 0 || iIndex >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, iIndex, &sdlMode) != 0)
        return false;
    mode = DisplayMode{sdlMode.w, sdlMode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(sdlMode.format)),
                       sdlMode.refresh_rate};
    return true;
}

DisplayMode SdlWindowSystem::GetCurrentDisplayMode() const
{
    SDL_DisplayMode sdlMode{};
    // Full screen here is the kind that keeps the desktop's resolution, so the desktop mode serves
    // as the current one.
    if (!m_bVideo || SDL_GetDesktopDisplayMode(0, &sdlMode) != 0)
        return {};
    return DisplayMode{sdlMode.w, sdlMode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(sdlMode.format)),
                       sdlMode.refresh_rate};
}

// Reads the state SDL gathered when events were last processed, so it advances only as PeekMessage
// polls them. Mouse buttons have virtual keys of their own and are looked up apart from the
// keyboard.
bool SdlWindowSystem::IsKeyDown(int32_t iVirtualKey) const
{
    if (iVirtualKey >= 1 && iVirtualKey <= 4) {
        const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        const uint32_t wanted = iVirtualKey == 1 ? SDL_BUTTON_LMASK : iVirtualKey == 2 ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK;
        return (buttons & wanted) != 0;
    }
    int iCount = 0;
    const uint8_t* pState = SDL_GetKeyboardState(&iCount);
    // A virtual key may stand for several physical keys; one of them held is enough.
    for (SDL_Scancode scancode : ScancodesOfVirtualKey(iVirtualKey)) {
        if (scancode < iCount && pState[scancode])
            return true;
    }
    return false;
}

// Returns 0 when the key has no ASCII character. Keypad digits are computed from the code: 0x65
// gives '0' + 5, so '5'.
uint32_t SdlWindowSystem::VirtualKeyToChar(int32_t iVirtualKey) const
{
    // The keypad's characters do not depend on the layout.
    if (iVirtualKey >= 0x60 && iVirtualKey <= 0x69)
        return static_cast<uint32_t>('0' + iVirtualKey - 0x60);
    switch (iVirtualKey) {
    case 0x6A: return '*';
    case 0x6B: return '+';
    case 0x6D: return '-';
    case 0x6E: return '.';
    case 0x6F: return '/';
    default: break;
    }
    for (SDL_Scancode scancode : ScancodesOfVirtualKey(iVirtualKey)) {
        // Asks the active layout. Keycodes from 0x80 up, which include SDL's codes for keys
        // without a character, are passed over in favour of the next scancode.
        const SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
        if (key > 0 && key < 0x80) {
            // Letters map to their capitals, as the layout's key caps show them.
            if (key >= 'a' && key <= 'z')
                return static_cast<uint32_t>(key - 'a' + 'A');
            return static_cast<uint32_t>(key);
        }
    }
    return 0;
}

bool SdlWindowSystem::SetClipboardText(const std::string& strUtf8)
{
    if (m_bVideo)
        return SDL_SetClipboardText(strUtf8.c_str()) == 0;
    // Empty text clears the stored value, so GetClipboardText reports nothing, just as it does for
    // empty text from SDL.
    if (strUtf8.empty())
        m_strOwnClipboard.reset();
    else
        m_strOwnClipboard = strUtf8;
    return true;
}

std::optional<std::string> SdlWindowSystem::GetClipboardText()
{
    if (!m_bVideo)
        return m_strOwnClipboard;
    if (SDL_HasClipboardText() == SDL_FALSE)
        return std::nullopt;
    char* szText = SDL_GetClipboardText();
    if (!szText)
        return std::nullopt;
    // SDL allocated the text, so it is copied before being handed back through SDL_free.
    std::string strText(szText);
    SDL_free(szText);
    if (strText.empty())
        return std::nullopt;
    return strText;
}

namespace {
// Borrowed, not owned: whoever installs a system keeps it alive until it is replaced or reset to
// null.
IWindowSystem* g_pInstalledSystem = nullptr;
} // namespace

IWindowSystem& GetWindowSystem()
{
    if (g_pInstalledSystem)
        return *g_pInstalledSystem;
    // Constructed on the first call that finds nothing installed, so installing a system
    // beforehand keeps this one from starting SDL's video.
    static SdlWindowSystem s_defaultSystem;
    return s_defaultSystem;
}

void SetWindowSystem(IWindowSystem* pSystem)
{
    // References obtained earlier still point to the system that was in use then.
    g_pInstalledSystem = pSystem;
}

} // namespace Platform
