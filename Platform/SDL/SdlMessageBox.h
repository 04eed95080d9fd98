#pragma once
// The desktop's message box through SDL, shown only where a display exists:
// without one (tests, a console login) SDL's offscreen driver could show
// nothing and the caller reports the text another way.
namespace Platform {

// A modal box with one OK button, no owner window; true once it was shown
// and closed, false when there is no display to show it on.
bool ShowSdlMessageBox(const char* szCaption, const char* szText);

} // namespace Platform
