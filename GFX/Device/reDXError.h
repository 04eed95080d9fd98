#pragma once
// The two ways a failed Direct3D call is reported. Both format the caller's
// message printf-style into the calling thread's text buffer of 8192 bytes,
// cut to fit, so the main and the render thread never share one.
#include <cstddef>

#include "Platform/D3D9/D3D9Types.h"

namespace GFX {

inline constexpr size_t kDXErrorTextSize = 8192;

// Logs the message, with the result's symbolic name appended when it is not
// 0, as an error of "DX9" while that category is enabled; the caller goes on.
void ReportDXError(HRESULT hr, const char* szFormat, ...);
// Logs the message in "GFX" and, while that category is enabled, ends
// start-up or the program with the critical error; otherwise returns to the
// caller's own failure path.
void FatalDXError(const char* szFormat, ...);
// The calling thread's last formatted message.
const char* GetDXErrorText();

} // namespace GFX
