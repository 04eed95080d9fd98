/*
 * Writes text to standard error and flushes it on each call.
 */
#include "Platform/Debugger/DebuggerOutput.h"

#include <cstdio>

namespace Platform {

void OutputDebugStringA(const char* szText)
{
    std::fputs(szText, stderr);
    std::fflush(stderr);
}

} // namespace Platform
