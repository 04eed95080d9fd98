// Signals are caught process-wide but handled only on a thread inside a
// guarded phase; elsewhere the handler found before ours (a sanitizer's, or
// the default action) is put back and meets the same fault again. Handlers run with the signal unblocked, so
// a second fault while reporting is noticed and ends the process at once.
#include "BAS/Core/crCrashGuard.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "BAS/Core/crCrashFiles.h"
#include "BAS/Core/crCrashReport.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crLogPaths.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Core/memAlloc.h"

namespace BAS {
namespace {

constexpr int kCrashExitCode = -1;
constexpr size_t kSignalStackSize = 256 * 1024;
constexpr unsigned kReportSeconds = 60;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Faults this close to the stack's lowest address count as an overflow.
constexpr uintptr_t kStackOverflowMargin = 64 * 1024;

std::atomic<CrashCallback> s_pfnAppCrashCallback{nullptr};
std::atomic<bool> s_bCrashing{false};
std::terminate_handler s_pfnPreviousTerminate = nullptr;
// The handlers found before ours, by signal number.
struct sigaction s_previousActions[NSIG];

// The guard state of one thread.
struct ThreadGuard {
    int iDepth = 0;
    CrashCallback pfnCallback = nullptr;
    uintptr_t uStackLow = 0;
    uintptr_t uStackBase = 0;
    void* pSignalStack = nullptr;
    bool bCrashing = false;

    ~ThreadGuard()
    {
        if (!pSignalStack)
            return;
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
        ::munmap(pSignalStack, kSignalStackSize);
    }
};

thread_local ThreadGuard t_guard;

void WriteRaw(const char* szText)
{
    (void)!::write(2, szText, std::strlen(szText));
}

[[noreturn]] void EndProcess()
{
    ::_exit(kCrashExitCode);
}

void OnReportTimeout(int)
{
    WriteRaw("The crash report did not finish in time\n");
    EndProcess();
}

// A fault inside the allocator or under the log lock can leave the report
// waiting forever; the process still ends with the crash exit code.
void StartReportTimeout()
{
    struct sigaction action {};
    action.sa_handler = OnReportTimeout;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(kReportSeconds);
}

[[noreturn]] void HandleCrash(const CrashInfo& info)
{
    if (t_guard.bCrashing) {
        WriteRaw("Crash while writing the crash report\n");
        EndProcess();
    }
    t_guard.bCrashing = true;
    // Only the first crash is handled; the process ends with it.
    if (s_bCrashing.exchange(true)) {
        for (;;)
            ::pause();
    }
    StartReportTimeout();
    MarkProcessCrashed();
    WriteCrashReport(info);
    if (t_guard.pfnCallback)
        t_guard.pfnCallback();
    Debug::Done();
    std::string strCrashCopy = StoreCrashFiles();
    if (!strCrashCopy.empty())
        CopyHostFile(strCrashCopy, "autotest.crash");
    GlobalAllocator().SetQuiet();
    ShutdownGlobalFS();
    EndProcess();
}

bool NearStackLimit(uintptr_t uAddress)
{
    return t_guard.uStackLow && uAddress + kStackOverflowMargin >= t_guard.uStackLow &&
           uAddress < t_guard.uStackLow + kStackOverflowMargin;
}

void OnSignal(int iSignal, siginfo_t* pInfo, void* pContext)
{
    if (t_guard.iDepth == 0) {
        // Not ours: the handler found before ours (or the default action)
        // meets the same fault again.
        ::sigaction(iSignal, &s_previousActions[iSignal], nullptr);
        if (pInfo->si_code <= 0)
            ::raise(iSignal);
        return;
    }
    CrashInfo info;
    info.uCode = ExceptionCodeOfSignal(iSignal, pInfo->si_code);
    info.pContext = static_cast<const ucontext_t*>(pContext);
    info.uStackBase = t_guard.uStackBase;
    if (iSignal == SIGSEGV) {
        auto uAddress = reinterpret_cast<uintptr_t>(pInfo->si_addr);
        if (NearStackLimit(uAddress)) {
            info.uCode = kExStackOverflow;
        } else {
            info.bAccessKnown = true;
            info.uAccessAddress = uAddress;
            // Bit 1 of the page-fault error code: a write.
            info.bWrite = (info.pContext->uc_mcontext.gregs[REG_ERR] & 2) != 0;
        }
    }
    HandleCrash(info);
}

void OnTerminate()
{
    if (t_guard.iDepth == 0 || t_guard.bCrashing) {
        if (s_pfnPreviousTerminate)
            s_pfnPreviousTerminate();
        std::abort();
    }
    ucontext_t context;
    ::getcontext(&context);
    CrashInfo info;
    info.uCode = kExLanguageException;
    info.bFaultAddressKnown = false;
    info.pContext = &context;
    info.uStackBase = t_guard.uStackBase;
    HandleCrash(info);
}

void InstallProcessHandlers()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (int iSignal : kSignals)
            ::sigaction(iSignal, &action, &s_previousActions[iSignal]);
        s_pfnPreviousTerminate = std::set_terminate(OnTerminate);
    });
}

void PrepareThread()
{
    if (!t_guard.uStackBase) {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* pLow = nullptr;
            size_t uSize = 0;
            if (pthread_attr_getstack(&attributes, &pLow, &uSize) == 0) {
                t_guard.uStackLow = reinterpret_cast<uintptr_t>(pLow);
                t_guard.uStackBase = t_guard.uStackLow + uSize;
            }
            pthread_attr_destroy(&attributes);
        }
    }
    if (!t_guard.pSignalStack) {
        void* pStack = ::mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pStack != MAP_FAILED) {
            stack_t signalStack{};
            signalStack.ss_sp = pStack;
            signalStack.ss_size = kSignalStackSize;
            if (::sigaltstack(&signalStack, nullptr) == 0)
                t_guard.pSignalStack = pStack;
            else
                ::munmap(pStack, kSignalStackSize);
        }
    }
}

// Logs an engine exception with its throw site on its way out.
template <class Call>
void CatchAndReport(Call call)
{
    try {
        call();
    } catch (const Exception& ex) {
        const char* szFile = ex.GetFile() ? ex.GetFile() : "";
        const char* szSlash = std::strrchr(szFile, '/');
        const char* szBackslash = std::strrchr(szFile, '\\');
        const char* szName = std::max(szSlash, szBackslash);
        BAS_LOG(g_catDebug, "%s(%d): BAS Exception fired\r\n", szName ? szName + 1 : szFile, ex.GetLine());
        BAS_RETHROW();
    }
}

// An exception leaving this frame reaches OnTerminate.
template <class Call>
void Guard(Call call, CrashCallback pfnCallback) noexcept
{
    InstallProcessHandlers();
    PrepareThread();
    CrashCallback pfnOuterCallback = t_guard.pfnCallback;
    t_guard.pfnCallback = pfnCallback;
    ++t_guard.iDepth;
    CatchAndReport(call);
    --t_guard.iDepth;
    t_guard.pfnCallback = pfnOuterCallback;
}

} // namespace

unsigned ExceptionCodeOfSignal(int iSignal, int iCode)
{
    switch (iSignal) {
    case SIGSEGV: return kExAccessViolation;
    case SIGBUS: return iCode == BUS_ADRALN ? kExDatatypeMisalignment : kExInPageError;
    case SIGILL: return (iCode == ILL_PRVOPC || iCode == ILL_PRVREG) ? kExPrivilegedInstruction : kExIllegalInstruction;
    case SIGFPE:
        switch (iCode) {
        case FPE_INTDIV: return kExIntegerDivideByZero;
        case FPE_INTOVF: return kExIntegerOverflow;
        case FPE_FLTDIV: return kExFloatDivideByZero;
        case FPE_FLTOVF: return kExFloatOverflow;
        case FPE_FLTUND: return kExFloatUnderflow;
        case FPE_FLTRES: return kExFloatInexactResult;
        case FPE_FLTSUB: return kExArrayBoundsExceeded;
        default: return kExFloatInvalidOperation;
        }
    default: return kExFatalAppExit;
    }
}

void GuardedCall(GuardedFunction pfnFunction, CrashCallback pfnCrashCallback)
{
    Guard([pfnFunction] { pfnFunction(); }, pfnCrashCallback);
}

void SetAppCrashCallback(CrashCallback pfnCallback)
{
    s_pfnAppCrashCallback = pfnCallback;
}

void RunGuardedThread(ThreadBody pfnBody, void* pContext)
{
    Guard([pfnBody, pContext] { pfnBody(pContext); }, s_pfnAppCrashCallback.load());
}

} // namespace BAS
