#pragma once
// The messages the main window receives, in the shape the window procedure
// expects: a message code with its two parameters packed the way the desktop
// window protocol packs them (positions as two unsigned 16-bit halves of
// lParam, key repeat in bit 30, wheel delta in the high half of wParam).
// Keeping that shape lets the engine's window procedure stay one table, and
// lets tests queue exactly the messages a real window would see.
#include <cstdint>
#include <string>

namespace Platform {

enum WindowMessageCode : uint32_t {
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_MOUSEACTIVATE = 0x0021,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_IME_STARTCOMPOSITION = 0x010D,
    WM_IME_ENDCOMPOSITION = 0x010E,
    WM_IME_COMPOSITION = 0x010F,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
};

// wParam values and flags the window procedure tests.
inline constexpr uint32_t WA_INACTIVE = 0;
inline constexpr uint32_t WA_ACTIVE = 1;
inline constexpr uint32_t WA_CLICKACTIVE = 2;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_SCREENSAVE = 0xF140;
inline constexpr uint32_t SC_MONITORPOWER = 0xF170;
inline constexpr int64_t GCS_RESULTSTR = 0x0800;

struct WindowMessage {
    uint32_t m_uCode = 0;
    uint64_t m_wParam = 0;
    int64_t m_lParam = 0;
    // The composed text, UTF-8, of a WM_IME_COMPOSITION that carries
    // GCS_RESULTSTR; it stands for the input context's result string.
    std::string m_strResult;
};

// Packs two 16-bit halves the way positions and sizes travel in lParam.
constexpr int64_t MakeLParam(int32_t iLow, int32_t iHigh)
{
    return static_cast<int64_t>((static_cast<uint32_t>(iHigh) & 0xFFFFu) << 16 | (static_cast<uint32_t>(iLow) & 0xFFFFu));
}
constexpr uint32_t LowWord(uint64_t u) { return static_cast<uint32_t>(u & 0xFFFFu); }
constexpr uint32_t HighWord(uint64_t u) { return static_cast<uint32_t>((u >> 16) & 0xFFFFu); }

} // namespace Platform
