#pragma once
// The in-game console, seen from the base library. The application installs
// the sink once its console exists; lines that arrive before are queued and
// handed over, in order, when it is installed.
#include <string>
#include <vector>

namespace BAS {

// The console's queue kinds.
enum class ConsoleLineKind : int { Plain = 2, Error = 3 };

using ConsoleSink = void (*)(const char* szText, ConsoleLineKind kind);

// Installs the sink (null removes it) and hands it the queued lines.
void SetConsoleSink(ConsoleSink pfnSink);

void PrintToConsole(const char* szText);
void ConsolePrintLogLine(const char* szText);

struct QueuedConsoleLine {
    std::string strText;
    ConsoleLineKind kind;
};
// Takes the lines queued while no sink was installed.
std::vector<QueuedConsoleLine> TakeQueuedConsoleLines();

} // namespace BAS
