#pragma once
// The crash guard around the application's initialisation, its run and the
// simulation thread. A fault inside a guarded phase (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, caught on a stack of its own so that a stack overflow is
// reported too) or an exception that leaves it writes the crash report,
// calls the crash callback, closes and stores the log, copies it to
// "autotest.crash" and ends the process with the exit code -1. Faults
// outside a guarded phase keep the system's default behaviour.
namespace BAS {

using GuardedFunction = void (*)();
using CrashCallback = void (*)();
using ThreadBody = void (*)(void* pContext);

// Engine exceptions on their way out are logged with their throw site.
void GuardedCall(GuardedFunction pfnFunction, CrashCallback pfnCrashCallback);

// The application's crash callback, used by the simulation thread's guard.
void SetAppCrashCallback(CrashCallback pfnCallback);
// Runs the simulation thread's body under the guard.
void RunGuardedThread(ThreadBody pfnBody, void* pContext);

// The exception code of a signal and its si_code.
unsigned ExceptionCodeOfSignal(int iSignal, int iCode);

} // namespace BAS
