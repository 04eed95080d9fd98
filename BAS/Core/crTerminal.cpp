// The main window: creation, placement, the message pump and the window
// procedure that turns messages into input events.
#include "BAS/Core/crTerminal.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtUtf8.h"
#include "Platform/Window/WindowSystem.h"

namespace BAS {
namespace {

using namespace Platform;

constexpr uint32_t kFullScreen = 0x1;
constexpr uint32_t kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

// The state shared by the helpers below and the Terminal methods: window geometry, input state and
// cursor wishes.
struct TerminalState {
    bool m_bWindow = false;
    std::string m_strName;
    uint32_t m_uModeFlags = 0;
    int32_t m_iClientWidth = 0, m_iClientHeight = 0;
    // Screen position of the client area's top left corner; the cursor methods add or subtract it
    // to change between screen and client coordinates.
    int32_t m_iOriginX = 0, m_iOriginY = 0;
    // Read again by Init and SetMode; in full screen this is the size GetWidth and GetHeight
    // report.
    int32_t m_iDesktopWidth = 0, m_iDesktopHeight = 0;
    bool m_bActive = false;
    // Set while SetActive runs, so that a listener causing another activation message does not
    // enter it again.
    bool m_bActivating = false;
    uint32_t m_uButtons = 0;
    // Client position from the last mouse move; back to 0, 0 when the window loses activation.
    Point m_ptMouse{0, 0};
    // The wish is recorded at once, but the system cursor follows at the next ProcessMessages,
    // which compares these two.
    bool m_bCursorHiddenWanted = false;
    bool m_bCursorHiddenApplied = false;
    bool m_bCursorClipping = true;
};

TerminalState g_state;

IWindowSystem& System()
{
    return GetWindowSystem();
}

void ReadDesktopSize()
{
    System().GetDesktopSize(g_state.m_iDesktopWidth, g_state.m_iDesktopHeight);
}

// The client rectangle of the window, centred in the work area; the window
// system draws its frame around the client area, so the client size is the
// rectangle's size.
Rect CenteredClientRect(int32_t iWidth, int32_t iHeight)
{
    Rect rc{0, 0, iWidth, iHeight};
    Rect rcWork;
    int32_t iLeft = 0, iTop = 0;
    if (System().GetWorkArea(rcWork)) {
        // A 1280 wide window in a work area from 0 to 1920 starts at (1920 - 1280) / 2 = 320.
        iLeft = rcWork.m_iLeft + (rcWork.Width() - iWidth) / 2;
        iTop = rcWork.m_iTop + (rcWork.Height() - iHeight) / 2;
    } else {
        iLeft = (g_state.m_iDesktopWidth - iWidth) / 2;
        iTop = (g_state.m_iDesktopHeight - iHeight) / 2;
    }
    // A window larger than the area would start at a negative position; the limit keeps its top
    // left corner on the screen and lets the right or bottom run over.
    iLeft = std::max(iLeft, 0);
    iTop = std::max(iTop, 0);
    rc = Rect{iLeft, iTop, iLeft + iWidth, iTop + iHeight};
    return rc;
}

Point PositionOf(int64_t lParam)
{
    return Point(static_cast<int32_t>(LowWord(static_cast<uint64_t>(lParam))),
                 static_cast<int32_t>(HighWord(static_cast<uint64_t>(lParam))));
}

// A composition result: one character event per UTF-16 unit, at most 127,
// as the input context's result buffer holds.
void DispatchText(const std::string& strUtf8)
{
    // UTF-16 never needs more units than UTF-8 needs bytes, so the byte count plus one for the
    // terminator is enough.
    std::vector<char16_t> units(strUtf8.size() + 1);
    const char16_t* pEnd = UTF8::ToUTF16(units.data(), strUtf8.c_str(), units.data() + units.size(), UTF8::kAll);
    // The end pointer counts the terminator, which is not sent as a character.
    const std::ptrdiff_t iCount = std::min<std::ptrdiff_t>(pEnd - units.data() - 1, 127);
    for (std::ptrdiff_t i = 0; i < iCount; ++i)
        Terminal::DispatchKeyEvent(0, -1, static_cast<uint16_t>(units[i]), 0);
}

void OnMouseButton(uint32_t uButton, int32_t iMessageOffset, uint32_t uFirstEvent, int64_t lParam)
{
    // Button messages come in the order down, up, double click, so offset 1 is the release. A
    // double click stands in place of the second press and therefore sets the button too.
    if (iMessageOffset == 1)
        g_state.m_uButtons &= ~uButton;
    else
        g_state.m_uButtons |= uButton;
    const Point pt = PositionOf(lParam);
    // Each button has three consecutive events: 3 to 5 left, 6 to 8 right, 9 to 11 middle. A right
    // release is 6 + 1 = 7.
    Terminal::DispatchMouseEvent(uFirstEvent + static_cast<uint32_t>(iMessageOffset), pt.x, pt.y, 0);
}

// What the desktop does with a message the window leaves to it; of the
// messages that reach it here, only the close command has an effect.
int64_t DefaultProcessing(const WindowMessage& msg)
{
    if (msg.m_uCode == WM_SYSCOMMAND && msg.m_wParam == SC_CLOSE) {
        // Posted rather than handled on the spot, so closing goes through the message queue to
        // WindowProc like any other WM_CLOSE.
        WindowMessage close;
        close.m_uCode = WM_CLOSE;
        System().PostMessage(close);
    }
    return 0;
}

} // namespace

bool RenderWindow::Init(const char* szName, int32_t, int32_t iWidth, int32_t iHeight, uint32_t uModeFlags)
{
    // A second call while a window exists leaves the present state untouched.
    if (g_state.m_bWindow)
        return false;
    g_state.m_strName = szName ? szName : "";
    g_state.m_uModeFlags = 0;
    g_state.m_bActive = false;
    g_state.m_iDesktopWidth = g_state.m_iDesktopHeight = 0;
    Terminal::ClearTargets();
    // Has to precede CenteredClientRect, which falls back on the desktop size when there is no
    // work area.
    ReadDesktopSize();

    const bool bFullScreen = (uModeFlags & kFullScreen) != 0;
    const Rect rc = CenteredClientRect(iWidth, iHeight);
    if (!System().CreateMainWindow(g_state.m_strName, rc, bFullScreen)) {
        if (g_catDebug.m_bEnabled)
            FatalError("RenderWindow::Init(): can not create a window!");
        return false;
    }
    g_state.m_bWindow = true;
    // Flags and client size must be stored before UpdateWindowPlacement, which chooses the
    // placement from them.
    g_state.m_uModeFlags = uModeFlags;
    g_state.m_iClientWidth = iWidth;
    g_state.m_iClientHeight = iHeight;
    Terminal::UpdateWindowPlacement();
    Terminal::BuildKeyNameTable();
    return true;
}

void Terminal::Done()
{
    if (g_state.m_bWindow && !System().DestroyMainWindow())
        BAS_LOG_ERROR(g_catDebug, "Terminal::Done(): can not destroy the window!");
    // Cleared even when destruction failed, so a later Init is not refused.
    g_state.m_bWindow = false;
    ClearKeyNameTable();
}

// Records the new mode and announces it, but does not move the window; that is the work of
// UpdateWindowPlacement. In windowed mode the origin keeps its old value until then or until a
// WM_MOVE.
void Terminal::SetMode(int32_t iWidth, int32_t iHeight, bool bFullScreen)
{
    ReadDesktopSize();
    if (bFullScreen) {
        g_state.m_uModeFlags |= kFullScreen;
        g_state.m_iOriginX = g_state.m_iOriginY = 0;
    } else {
        g_state.m_uModeFlags &= ~kFullScreen;
    }
    g_state.m_iClientWidth = iWidth;
    g_state.m_iClientHeight = iHeight;
    // Sent last, so listeners that ask for the size get the new one.
    DispatchSystemEvent(eSizeChanged);
}

void Terminal::UpdateWindowPlacement()
{
    if (IsFullScreen()) {
        System().PlaceWindow(Rect{0, 0, g_state.m_iDesktopWidth, g_state.m_iDesktopHeight}, true);
        g_state.m_iOriginX = g_state.m_iOriginY = 0;
    } else {
        System().PlaceWindow(CenteredClientRect(g_state.m_iClientWidth, g_state.m_iClientHeight), false);
        // The window system is asked where the client area ended up, instead of taking the
        // requested rectangle for granted.
        System().GetClientOrigin(g_state.m_iOriginX, g_state.m_iOriginY);
    }
    // Must follow the origin update, because the clipping rectangle is built from it.
    ClipCursorToWindow();
}

bool Terminal::ProcessMessages()
{
    if (g_state.m_bCursorHiddenWanted != g_state.m_bCursorHiddenApplied) {
        System().ShowSystemCursor(!g_state.m_bCursorHiddenWanted);
        g_state.m_bCursorHiddenApplied = g_state.m_bCursorHiddenWanted;
    }
    bool bMoved = false;
    WindowMessage msg;
    while (System().PeekMessage(msg)) {
        // Stops at once: messages behind the quit stay unread and the closing move event below is
        // not sent.
        if (msg.m_uCode == WM_QUIT)
            return false;
        bMoved = bMoved || msg.m_uCode == WM_MOUSEMOVE;
        WindowProc(msg);
    }
    // Each move has already sent event 0 from WindowProc; event 1 follows once per drained queue
    // with the stored position. Ten moves in one call give ten events 0 and one event 1.
    if (bMoved)
        DispatchMouseEvent(1, g_state.m_ptMouse.x, g_state.m_ptMouse.y, 0);
    return true;
}

int64_t Terminal::WindowProc(const WindowMessage& msg)
{
    const uint64_t wParam = msg.m_wParam;
    const int64_t lParam = msg.m_lParam;
    switch (msg.m_uCode) {
    case WM_DESTROY:
        // Lets Done see that the window is gone, so it does not destroy it a second time.
        g_state.m_bWindow = false;
        return 0;
    case WM_MOVE: {
        const Point pt = PositionOf(lParam);
        g_state.m_iOriginX = pt.x;
        g_state.m_iOriginY = pt.y;
        return 0;
    }
    case WM_SIZE: {
        const Point pt = PositionOf(lParam);
        g_state.m_iClientWidth = pt.x;
        g_state.m_iClientHeight = pt.y;
        // Only the part above the desktop's lower edge counts: origin 100 and height 1000 on a
        // 1080 high desktop leave 980.
        if (g_state.m_iOriginY + g_state.m_iClientHeight > g_state.m_iDesktopHeight)
            g_state.m_iClientHeight = g_state.m_iDesktopHeight - g_state.m_iOriginY;
        DispatchSystemEvent(eSizeChanged);
        return 0;
    }
    case WM_ACTIVATE: {
        const uint32_t uState = LowWord(wParam);
        // A nonzero high word means the window is minimized, which does not count as active even
        // if the state says so.
        SetActive((uState == WA_ACTIVE || uState == WA_CLICKACTIVE) && HighWord(wParam) == 0);
        return 0;
    }
    case WM_CLOSE:
    case WM_QUIT:
        // Closing only posts a quit, which makes ProcessMessages return false; the window itself
        // stays until Done.
        PostQuit();
        return 0;
    case WM_MOUSEACTIVATE:
        SetActive(true);
        return 2;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool bDown = msg.m_uCode == WM_KEYDOWN || msg.m_uCode == WM_SYSKEYDOWN;
        const int32_t iKey = static_cast<int32_t>(wParam);
        const uint16_t uChar = static_cast<uint16_t>(System().VirtualKeyToChar(iKey));
        // Bit 30 tells that the key was already down before this message, which marks auto-repeat.
        // Releases report 0.
        const uint8_t uRepeat = bDown && (lParam & (int64_t{1} << 30)) ? 1 : 0;
        DispatchKeyEvent(bDown ? 2 : 1, iKey, uChar, uRepeat);
        return 0;
    }
    case WM_CHAR:
        // This window is a Unicode window: a character message carries one
        // UTF-16 unit, whatever the keyboard layout.
        DispatchKeyEvent(0, -1, static_cast<uint16_t>(wParam), 0);
        return 0;
    case WM_IME_STARTCOMPOSITION:
        // When no listener consumes the start of a composition (4), its end (5) is sent right
        // away, so listeners are not left inside one.
        if (DispatchKeyEvent(4, -1, 0, 0) != eConsumed)
            DispatchKeyEvent(5, -1, 0, 0);
        return 0;
    case WM_IME_ENDCOMPOSITION:
        DispatchKeyEvent(5, -1, 0, 0);
        return 0;
    case WM_IME_COMPOSITION:
        // Finished text goes out as ordinary character events; any other change of the composition
        // is just signalled by event 3.
        if (lParam & GCS_RESULTSTR)
            DispatchText(msg.m_strResult);
        else
            DispatchKeyEvent(3, -1, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        // Keeps the screen saver and monitor power-saving off while focused.
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER)
            return 0;
        return DefaultProcessing(msg);
    case WM_MOUSEMOVE:
        g_state.m_ptMouse = PositionOf(lParam);
        DispatchMouseEvent(0, g_state.m_ptMouse.x, g_state.m_ptMouse.y, 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        OnMouseButton(kLeftButton, static_cast<int32_t>(msg.m_uCode - WM_LBUTTONDOWN), 3, lParam);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        OnMouseButton(kRightButton, static_cast<int32_t>(msg.m_uCode - WM_RBUTTONDOWN), 6, lParam);
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        OnMouseButton(kMiddleButton, static_cast<int32_t>(msg.m_uCode - WM_MBUTTONDOWN), 9, lParam);
        return 0;
    case WM_MOUSEWHEEL: {
        // The cast to 16 bits restores the sign: 0xFF88 is -120, a turn towards the user.
        const int32_t iWheel = static_cast<int16_t>(HighWord(wParam));
        const Point pt = PositionOf(lParam);
        // Wheel messages carry screen coordinates, unlike the other mouse messages, so the origin
        // is taken off here.
        DispatchMouseEvent(2, pt.x - g_state.m_iOriginX, pt.y - g_state.m_iOriginY, iWheel);
        return 0;
    }
    default:
        return DefaultProcessing(msg);
    }
}

void Terminal::SetActive(bool bActive)
{
    if (bActive == g_state.m_bActive || g_state.m_bActivating)
        return;
    g_state.m_bActivating = true;
    if (bActive) {
        // Set before the event, so listeners already find IsActive true.
        g_state.m_bActive = true;
        DispatchSystemEvent(eActivated);
        ClipCursorToWindow();
    } else {
        // Sent before the reset, so listeners can still read the old buttons and mouse position.
        DispatchSystemEvent(eDeactivated);
        g_state.m_bActive = false;
        // A button let go outside the window may never report its release here, and would
        // otherwise seem held on return.
        g_state.m_uButtons = 0;
        g_state.m_ptMouse = Point(0, 0);
        System().ClipCursor(std::nullopt);
    }
    g_state.m_bActivating = false;
}

void Terminal::PostQuit()
{
    WindowMessage msg;
    msg.m_uCode = WM_QUIT;
    System().PostMessage(msg);
}

int32_t Terminal::GetWidth()
{
    // Full screen ignores the requested size: after SetMode(1280, 720, true) on a 1920 by 1080
    // desktop the width is 1920.
    return IsFullScreen() ? g_state.m_iDesktopWidth : g_state.m_iClientWidth;
}

int32_t Terminal::GetHeight()
{
    return IsFullScreen() ? g_state.m_iDesktopHeight : g_state.m_iClientHeight;
}

// The safe area is the middle 90 percent, rounded down. A height of 1080 gives 1080 * 90 / 100 =
// 972, and a top of (1080 - 972) / 2 = 54.
int32_t Terminal::GetSafeWidth() { return GetWidth() * 90 / 100; }
int32_t Terminal::GetSafeHeight() { return GetHeight() * 90 / 100; }
int32_t Terminal::GetSafeLeft() { return (GetWidth() - GetSafeWidth()) / 2; }
int32_t Terminal::GetSafeTop() { return (GetHeight() - GetSafeHeight()) / 2; }
bool Terminal::IsActive() { return g_state.m_bActive; }
bool Terminal::IsFullScreen() { return (g_state.m_uModeFlags & kFullScreen) != 0; }
bool Terminal::HasWindow() { return g_state.m_bWindow; }
int32_t Terminal::GetDesktopWidth() { return g_state.m_iDesktopWidth; }
int32_t Terminal::GetDesktopHeight() { return g_state.m_iDesktopHeight; }
int32_t Terminal::GetClientOriginX() { return g_state.m_iOriginX; }
int32_t Terminal::GetClientOriginY() { return g_state.m_iOriginY; }
bool Terminal::IsLeftButtonDown() { return (g_state.m_uButtons & kLeftButton) != 0; }
bool Terminal::IsRightButtonDown() { return (g_state.m_uButtons & kRightButton) != 0; }
bool Terminal::IsMiddleButtonDown() { return (g_state.m_uButtons & kMiddleButton) != 0; }
Point Terminal::GetMousePos() { return g_state.m_ptMouse; }

void Terminal::HideCursor() { g_state.m_bCursorHiddenWanted = true; }
void Terminal::ShowCursor() { g_state.m_bCursorHiddenWanted = false; }
// Also true while inactive, whatever was asked for, so it is not a plain readback of HideCursor.
bool Terminal::IsCursorHidden() { return g_state.m_bCursorHiddenWanted || !g_state.m_bActive; }
// Takes effect at the next ClipCursorToWindow, for example on placement or activation.
void Terminal::SetCursorClipping(bool bOn) { g_state.m_bCursorClipping = bOn; }

void Terminal::ClipCursorToWindow()
{
    // Full screen, a size of zero or clipping switched off all release the cursor, which also
    // removes a rectangle set earlier.
    if (g_state.m_bCursorClipping && !IsFullScreen() && g_state.m_iClientWidth && g_state.m_iClientHeight) {
        System().ClipCursor(Rect{g_state.m_iOriginX, g_state.m_iOriginY, g_state.m_iOriginX + g_state.m_iClientWidth,
                                 g_state.m_iOriginY + g_state.m_iClientHeight});
    } else {
        System().ClipCursor(std::nullopt);
    }
}

void Terminal::GetCursorClientPos(int32_t& iX, int32_t& iY)
{
    iX = iY = 0;
    if (!g_state.m_bWindow)
        return;
    System().GetCursorScreenPos(iX, iY);
    iX -= g_state.m_iOriginX;
    iY -= g_state.m_iOriginY;
}

void Terminal::SetCursorClientPos(int32_t iX, int32_t iY)
{
    System().SetCursorScreenPos(iX + g_state.m_iOriginX, iY + g_state.m_iOriginY);
}

void Terminal::GetCursorPosRel(float& fX, float& fY)
{
    int32_t iX = 0, iY = 0;
    System().GetCursorScreenPos(iX, iY);
    const int32_t iHalfWidth = GetWidth() / 2, iHalfHeight = GetHeight() / 2;
    // Measured from the centre in half widths: -1 is the left edge and 1 the right. With width
    // 1920 and origin 0, x = 1440 gives (1440 - 960) / 960 = 0.5.
    fX = static_cast<float>(iX - iHalfWidth - g_state.m_iOriginX) / static_cast<float>(iHalfWidth);
    fY = static_cast<float>(iY - iHalfHeight - g_state.m_iOriginY) / static_cast<float>(iHalfHeight);
}

void Terminal::SetCursorPosRel(float fX, float fY)
{
    const int32_t iWidth = GetWidth(), iHeight = GetHeight();
    // The reverse of GetCursorPosRel: 0.5 at width 1920 gives 960 + 480 = 1440, plus the origin.
    // The cast drops fractions towards the centre.
    System().SetCursorScreenPos(iWidth / 2 + static_cast<int32_t>(static_cast<float>(iWidth) * fX / 2) + g_state.m_iOriginX,
                                iHeight / 2 + static_cast<int32_t>(static_cast<float>(iHeight) * fY / 2) + g_state.m_iOriginY);
}

void Terminal::CenterCursor()
{
    System().SetCursorScreenPos(GetWidth() / 2 + g_state.m_iOriginX, GetHeight() / 2 + g_state.m_iOriginY);
}

bool Terminal::GetDisplayMode(int32_t iIndex, int32_t& iWidth, int32_t& iHeight, int32_t& iBitsPerPixel,
                              int32_t& iRefreshRate)
{
    DisplayMode mode;
    // Callers count modes from 1, the window system from 0. On failure the output arguments keep
    // their values.
    if (!System().GetDisplayMode(iIndex - 1, mode))
        return false;
    iWidth = mode.m_iWidth;
    iHeight = mode.m_iHeight;
    iBitsPerPixel = mode.m_iBitsPerPixel;
    iRefreshRate = mode.m_iRefreshRate;
    return true;
}

int32_t Terminal::GetCurrentDisplayModeIndex()
{
    const DisplayMode current = System().GetCurrentDisplayMode();
    DisplayMode mode;
    // Runs until the window system has no further mode. The result counts from 1 to suit
    // GetDisplayMode, which leaves 0 free to mean that no listed mode matches.
    for (int32_t i = 0; System().GetDisplayMode(i, mode); ++i) {
        if (mode == current)
            return i + 1;
    }
    return 0;
}

} // namespace BAS
