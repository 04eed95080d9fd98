#pragma once
// A main window on X11 can be destroyed by another client (closed where no
// window manager asks first). Xlib's default answer to the errors that then
// follow a draw is to end the process on the spot; the watch notices the
// loss instead, so the game can end as though the window had been closed.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

namespace Platform {

// Watches the window when it lives on X11; other drivers need nothing.
void WatchX11Window(SDL_Window* pWindow);
// Notes the destruction of the watched window when the event reports it.
void NoteX11Event(const SDL_Event& event);
// True once the watched window is gone.
bool IsX11WindowLost();
// Stops watching, once the window has been destroyed; errors that still
// come about a lost window stay silent.
void UnwatchX11Window();

} // namespace Platform
