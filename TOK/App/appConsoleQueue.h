#pragma once
// Reports meant for the in-game script console. The console exists only
// once a game runs; until then every report waits in one queue, first in,
// first out, and comes out in order at the first drain that finds the
// console up. Messages and errors also go to the "Console" log category.
#include <cstdint>
#include <string>

struct ConsoleMessage {
    enum : int32_t { kMessage = 0, kError = 1, kConsoleLine = 2, kLogLine = 3 };

    int32_t iType;
    std::string strText;
};

// Each of these three drains the queue first, so earlier reports come out
// before the new one.
void ReportMessage(const char* szText);
void ReportError(const char* szText);
void PrintToConsole(const char* szText);
// Called from inside the log writer: neither drains nor logs.
void ConsolePrintLogLine(const char* szText);
// Shows every queued report when the console is up; else does nothing.
void FlushConsoleMessageQueue();
