#include "Platform/SDL/SdlX11Watch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace Platform {
namespace {

// Window ids; 0 is no window. Xlib may report errors on any thread that
// reads from the display.
std::atomic<unsigned long> s_uWatched{0};
std::atomic<unsigned long> s_uLost{0};
Display* s_pDisplay = nullptr;
XErrorHandler s_pfnPrevious = nullptr;

// An error about the window (a draw, a swap of its GL buffers) means it is
// gone; more are expected until its last draw and its own destruction have
// been answered. Every other error goes on.
int OnXError(Display* pDisplay, XErrorEvent* pError)
{
    const unsigned long uId = pError->resourceid;
    if (uId != 0 && (uId == s_uLost.load() || uId == s_uWatched.load())) {
        s_uLost = uId;
        return 0;
    }
    return s_pfnPrevious ? s_pfnPrevious(pDisplay, pError) : 0;
}

} // namespace

void WatchX11Window(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL puts back the handler it found whenever its video stops.
    const XErrorHandler pfnCurrent = XSetErrorHandler(OnXError);
    if (pfnCurrent != OnXError)
        s_pfnPrevious = pfnCurrent;
    s_pDisplay = info.info.x11.display;
    s_uWatched = info.info.x11.window;
    // The destruction reaches SDL as a raw X event only.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void NoteX11Event(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& xEvent = event.syswm.msg->msg.x11.event;
    if (xEvent.type == DestroyNotify && xEvent.xdestroywindow.window == s_uWatched.load())
        s_uLost = xEvent.xdestroywindow.window;
}

bool IsX11WindowLost()
{
    const unsigned long uWatched = s_uWatched.load();
    return uWatched != 0 && s_uLost.load() == uWatched;
}

void UnwatchX11Window()
{
    if (s_uWatched.exchange(0) == 0)
        return;
    // The errors of destroying a lost window come back here while the
    // handler is still ours; SDL puts Xlib's own back when video stops.
    if (s_uLost.load() != 0)
        XSync(s_pDisplay, False);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

} // namespace Platform
