/*
 * Sends a line to the installed sink or, while there is none, into a queue, with one mutex
 * guarding both. The sink is called only after the mutex is released, so a sink that prints or
 * installs another sink does not deadlock.
 */
#include "BAS/Core/crConsoleHook.h"

#include <mutex>
#include <utility>

namespace BAS {
namespace {

struct Console {
    std::mutex mutex;
    ConsoleSink pfnSink = nullptr;
    std::vector<QueuedConsoleLine> queued;
};

Console& TheConsole()
{
    static Console s_console;
    return s_console;
}

void Deliver(const char* szText, ConsoleLineKind kind)
{
    Console& console = TheConsole();
    ConsoleSink pfnSink;
    {
        std::lock_guard lock(console.mutex);
        pfnSink = console.pfnSink;
        if (!pfnSink) {
            console.queued.push_back({szText, kind});
            return;
        }
    }
    pfnSink(szText, kind);
}

} // namespace

void SetConsoleSink(ConsoleSink pfnSink)
{
    Console& console = TheConsole();
    std::vector<QueuedConsoleLine> queued;
    {
        std::lock_guard lock(console.mutex);
        console.pfnSink = pfnSink;
        // Removing the sink leaves the queue as it is.
        if (!pfnSink)
            return;
        // The swap empties the shared queue, so installing another sink later does not replay
        // these lines.
        queued.swap(console.queued);
    }
    for (const QueuedConsoleLine& line : queued)
        pfnSink(line.strText.c_str(), line.kind);
}

void PrintToConsole(const char* szText)
{
    Deliver(szText, ConsoleLineKind::Plain);
}

void ConsolePrintLogLine(const char* szText)
{
    Deliver(szText, ConsoleLineKind::Error);
}

std::vector<QueuedConsoleLine> TakeQueuedConsoleLines()
{
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    return std::exchange(console.queued, {});
}

} // namespace BAS
