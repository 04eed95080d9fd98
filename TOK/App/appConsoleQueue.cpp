#include "TOK/App/appConsoleQueue.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "BAS/Core/crConsoleHook.h"
#include "BAS/Core/crDebug.h"
#include "TOK/App/appConsoleScript.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appScriptErrorLocation.h"

namespace {

BAS::DebugCategory g_catConsole("Console");
BAS::DebugCategory g_catConsoleInput("ConsoleInput");

// Other threads may append echoed log lines, so the queue has a small lock
// of its own; entries are shown outside it.
struct ConsoleQueue {
    std::mutex mutex;
    std::deque<ConsoleMessage> messages;
};

ConsoleQueue& g_ConsoleQueue()
{
    static ConsoleQueue s_queue;
    return s_queue;
}

void Append(int32_t iType, const char* szText)
{
    ConsoleQueue& queue = g_ConsoleQueue();
    std::lock_guard lock(queue.mutex);
    queue.messages.push_back({iType, szText});
}

bool IsConsoleUp()
{
    return g_pGame && IsConsoleInited();
}

// The console shows the whole text; the log gets the script location, when
// the text begins with one, as its own location prefix.
void ShowLocatedInConsole(const char* szText)
{
    AddConsoleLog(szText);
    if (!g_catConsole.m_bEnabled)
        return;
    std::string strRest = szText;
    std::string strFile;
    int iLine = 0;
    if (ParseScriptErrorLocation(strRest, strFile, iLine))
        BAS::Log(g_catConsole, "%s(%d)%s", strFile.c_str(), iLine, strRest.c_str());
    else
        BAS::Log(g_catConsole, "%s", szText);
}

void Show(const ConsoleMessage& message)
{
    if (message.iType == ConsoleMessage::kMessage || message.iType == ConsoleMessage::kError)
        ShowLocatedInConsole(message.strText.c_str());
    else
        AddConsoleLog(message.strText.c_str());
}

// Each entry leaves the queue before it is shown, so what showing it
// appends comes out in the same drain, after what was already queued.
void DrainQueue()
{
    ConsoleQueue& queue = g_ConsoleQueue();
    for (;;) {
        ConsoleMessage message;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.messages.empty())
                return;
            message = std::move(queue.messages.front());
            queue.messages.pop_front();
        }
        Show(message);
    }
}

// Only the main thread may run the console's scripts; a line echoed on
// another thread waits for the main thread's next drain.
const std::thread::id g_mainThread = std::this_thread::get_id();

void OnBaseConsoleLine(const char* szText, BAS::ConsoleLineKind kind)
{
    if (std::this_thread::get_id() != g_mainThread) {
        Append(kind == BAS::ConsoleLineKind::Error ? ConsoleMessage::kLogLine : ConsoleMessage::kConsoleLine,
               szText);
    } else if (kind == BAS::ConsoleLineKind::Error) {
        ConsolePrintLogLine(szText);
    } else {
        PrintToConsole(szText);
    }
}

const bool g_bSinkInstalled = (BAS::SetConsoleSink(OnBaseConsoleLine), true);

// A message or an error: shown with its location, or queued and logged.
void ReportLocated(int32_t iType, const char* szText)
{
    if (IsConsoleUp()) {
        DrainQueue();
        ShowLocatedInConsole(szText);
        return;
    }
    Append(iType, szText);
    if (!g_catConsole.m_bEnabled)
        return;
    if (iType == ConsoleMessage::kError)
        BAS::LogError(g_catConsole, "%s", szText);
    else
        BAS::Log(g_catConsole, "%s", szText);
}

} // namespace

void ReportMessage(const char* szText)
{
    ReportLocated(ConsoleMessage::kMessage, szText);
}

void ReportError(const char* szText)
{
    ReportLocated(ConsoleMessage::kError, szText);
}

void PrintToConsole(const char* szText)
{
    if (IsConsoleUp()) {
        DrainQueue();
        AddConsoleLog(szText);
        return;
    }
    Append(ConsoleMessage::kConsoleLine, szText);
}

void ConsolePrintLogLine(const char* szText)
{
    if (IsConsoleUp())
        AddConsoleLog(szText);
    else
        Append(ConsoleMessage::kLogLine, szText);
}

void FlushConsoleMessageQueue()
{
    if (IsConsoleUp())
        DrainQueue();
}
