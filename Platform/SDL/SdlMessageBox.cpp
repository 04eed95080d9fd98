#include "Platform/SDL/SdlMessageBox.h"

#include <SDL2/SDL_messagebox.h>

#include <cstdlib>
#include <initializer_list>

namespace Platform {
namespace {

bool HasDisplay()
{
    for (const char* szName : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* szValue = std::getenv(szName);
        if (szValue && *szValue)
            return true;
    }
    return false;
}

} // namespace

bool ShowSdlMessageBox(const char* szCaption, const char* szText)
{
    if (!HasDisplay())
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, szCaption, szText, nullptr) == 0;
}

} // namespace Platform
