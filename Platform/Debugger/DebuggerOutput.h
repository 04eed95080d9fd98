#pragma once
// The debugger's output window: here standard error, where a developer
// running the game from a terminal sees it. The text goes out as it is.
namespace Platform {

void OutputDebugStringA(const char* szText);

} // namespace Platform
