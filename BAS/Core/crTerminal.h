#pragma once
// The program's one main window and the chain of input targets behind it.
// The window's messages become small key, mouse and system event records,
// offered to the targets in registration order until one consumes them.
// All state is process-wide and belongs to the main thread; other threads
// only read the active flag.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "BAS/Core/crPoint.h"
#include "Platform/Window/WindowMessage.h"

namespace BAS {

class Terminal {
public:
    enum Result : int32_t { eConsumed = 0, eContinueProcessing = 1 };

    struct KeyEvent {
        uint32_t m_uType;      // 0 char, 1 up, 2 down, 3 IME composing, 4 IME start, 5 IME end
        int32_t m_iKey;        // virtual-key code for up and down, else -1
        uint16_t m_uChar;      // UTF-16 unit for type 0; unshifted character for up and down
        uint8_t m_uRepeat;     // 1 when a key-down repeats
    };

    struct MouseEvent {
        uint32_t m_uType;      // 0 move, 1 position, 2 wheel, 3..11 button down, up, double click
        int32_t m_iX;
        int32_t m_iY;
        int32_t m_iWheel;
    };

    enum SystemEvent : int32_t { eSizeChanged = 0, eActivated = 1, eDeactivated = 2 };

    // An input target registers itself on construction and leaves the list
    // when it is destroyed.
    class Target {
    public:
        Target();
        virtual ~Target();
        Target(const Target&) = delete;
        Target& operator=(const Target&) = delete;

        virtual int32_t OnKey(const KeyEvent* pEvent);
        virtual int32_t OnMouse(const MouseEvent* pEvent);
        virtual int32_t OnSystem(int32_t iEvent);
    };

    using KeyNameTable = std::unordered_map<std::string, int32_t>;

    // Input targets.
    static void AddTarget(Target* pTarget);
    static void RemoveTarget(Target* pTarget);
    static void SetMouseCaptureTarget(Target* pTarget);
    static int32_t DispatchKeyEvent(uint32_t uType, int32_t iKey, uint16_t uChar, uint8_t uRepeat);
    static int32_t DispatchMouseEvent(uint32_t uType, int32_t iX, int32_t iY, int32_t iWheel);
    static int32_t DispatchSystemEvent(int32_t iEvent);

    static bool IsKeyDown(int32_t iVirtualKey);
    static bool IsLeftButtonDown();
    static bool IsRightButtonDown();
    static bool IsMiddleButtonDown();
    static Point GetMousePos();

    // Key names.
    static int32_t KeyNameToCode(const char* szName);
    static std::string KeyCodeToName(int32_t iCode);
    static const KeyNameTable& GetKeyNameTable();
    static void BuildKeyNameTable();

    // The window.
    static void Done();
    static void SetMode(int32_t iWidth, int32_t iHeight, bool bFullScreen);
    static void UpdateWindowPlacement();
    // One pass of the message pump; false once the quit message arrives.
    static bool ProcessMessages();
    static void SetActive(bool bActive);
    static int64_t WindowProc(const Platform::WindowMessage& msg);
    static void PostQuit();

    static int32_t GetWidth();
    static int32_t GetHeight();
    static int32_t GetSafeWidth();
    static int32_t GetSafeHeight();
    static int32_t GetSafeLeft();
    static int32_t GetSafeTop();
    static bool IsActive();
    static bool IsFullScreen();
    static bool HasWindow();
    static int32_t GetDesktopWidth();
    static int32_t GetDesktopHeight();
    static int32_t GetClientOriginX();
    static int32_t GetClientOriginY();

    // The cursor.
    static void HideCursor();
    static void ShowCursor();
    static bool IsCursorHidden();
    static void SetCursorClipping(bool bOn);
    static void ClipCursorToWindow();
    static void GetCursorClientPos(int32_t& iX, int32_t& iY);
    static void SetCursorClientPos(int32_t iX, int32_t iY);
    static void GetCursorPosRel(float& fX, float& fY);
    static void SetCursorPosRel(float fX, float fY);
    static void CenterCursor();

    // Display modes of the primary display, counted from 1.
    static bool GetDisplayMode(int32_t iIndex, int32_t& iWidth, int32_t& iHeight, int32_t& iBitsPerPixel,
                               int32_t& iRefreshRate);
    static int32_t GetCurrentDisplayModeIndex();

private:
    friend class RenderWindow;
    static void ClearTargets();
    static void ClearKeyNameTable();
};

class RenderWindow {
public:
    // Creates the main window; false when one exists. With the "Debug"
    // category enabled a failure to create it is fatal.
    static bool Init(const char* szName, int32_t iIconId, int32_t iWidth, int32_t iHeight, uint32_t uModeFlags);
};

} // namespace BAS
