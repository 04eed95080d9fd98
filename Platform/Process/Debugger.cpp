#include "Platform/Process/Debugger.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace Platform {

bool IsDebuggerPresent()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    constexpr std::string_view kTracer = "TracerPid:";
    while (std::getline(status, strLine)) {
        if (strLine.compare(0, kTracer.size(), kTracer) != 0)
            continue;
        return std::strtol(strLine.c_str() + kTracer.size(), nullptr, 10) != 0;
    }
    return false;
}

} // namespace Platform
