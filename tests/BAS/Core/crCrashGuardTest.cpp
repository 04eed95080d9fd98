// Crashes happen in a forked child that has its own log file in a temporary
// folder; the parent checks the exit status and the files left behind.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "BAS/Core/crCrashFiles.h"
#include "BAS/Core/crCrashGuard.h"
#include "BAS/Core/crCrashReport.h"
#include "BAS/Core/crCrashSymbols.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crScriptHooks.h"
#include "BAS/Core/crSystem.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

namespace {

// The faults are real machine faults, kept from the sanitizers' checks.
#define VL_UNCHECKED __attribute__((noinline, no_sanitize("address", "undefined")))

// Volatile makes the compiler read the value at run time, so it cannot work out the fault
// beforehand and remove or replace it.
volatile int s_iZero = 0;
// The pointer itself is volatile, not the int it points to, since it is the null value that must
// stay unknown to the compiler.
int* volatile s_pNull = nullptr;

// Must not be inlined: the tests look for this function's own name in the report and in the crash
// folder.
VL_UNCHECKED void CrashByNullWrite()
{
    *s_pNull = 1;
}

VL_UNCHECKED void CrashByDivision()
{
    // Storing into a volatile keeps the division from being dropped as unused.
    volatile int iResult = 7 / s_iZero;
    (void)iResult;
}

VL_UNCHECKED int Recurse(int iDepth)
{
    // The limit lies far beyond any stack.
    if (iDepth > (1 << 30))
        return 0;
    // Each call takes at least 4096 bytes of stack, so a stack of 8 MB is used up after about 2000
    // calls.
    volatile char frame[4096];
    frame[iDepth % sizeof frame] = static_cast<char>(iDepth);
    // Reading the frame after the inner call keeps this from becoming a tail call, which would
    // reuse one frame and never run out of stack.
    return Recurse(iDepth + 1) + frame[0];
}

void CrashByStackOverflow()
{
    Recurse(0);
}

// The simulation thread's guard, with the application's crash callback.
void CrashOnGuardedThread()
{
    // The fault ends the whole process from the second thread, so join does not return. The report
    // names CrashByNullWrite, where the fault happened, and not this function.
    std::thread thread([] { RunGuardedThread([](void*) { CrashByNullWrite(); }, nullptr); });
    thread.join();
}

void CrashByEscapedException()
{
    throw std::runtime_error("nobody catches this");
}

void CrashByEngineException()
{
    BAS_THROW(ExCritical, "engine failure");
}

void CrashByAbort()
{
    std::abort();
}

void ReturnsNormally() {}

// Given to the child both as the application's callback and as the guard's. Its line must turn up
// in the report, which shows that the log still accepts text while a crash is handled.
void NoteCallback()
{
    BAS_LOG(g_catDebug, "crash callback ran");
}

// The lines carry no line end of their own; the report is expected to show each one with the
// category in front and a newline behind.
void TwoScriptLines(int, ScriptLineCallback pfnCallback)
{
    pfnCallback("main.lua (3): x = nil + 1");
    pfnCallback("main.lua (4): Crash()");
}

// Eight hex digits, the same form in which the build time appears in the name of the log file.
std::string Stamp()
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%08x", GetExecutableBuildTime());
    return sz;
}

class CrashGuard : public TempFolder {
protected:
    // Runs the function guarded in a child; answers its wait status.
    static int RunInChild(GuardedFunction pfnFunction)
    {
        // Each crash needs a process of its own, because the guard ends the process. The child
        // leaves through _exit, so it neither goes on with the parent's tests nor flushes the
        // output buffers it copied.
        pid_t pid = ::fork();
        if (pid == 0) {
            SetDebuggerOutput(false);
            OpenLogFile("logs/", "crashes/", "default.dmp");
            SetScriptLineHook(TwoScriptLines);
            SetAppCrashCallback(NoteCallback);
            // The log file, script hook and callback are set up before this call because the crash
            // report draws on all of them.
            GuardedCall(pfnFunction, NoteCallback);
            // Reached only when the guarded function returns; after a crash the process has
            // already ended with status 255.
            Debug::Done();
            ::_exit(0);
        }
        int iStatus = 0;
        ::waitpid(pid, &iStatus, 0);
        return iStatus;
    }

    // With the error code overload a missing folder gives an empty list instead of an exception.
    // The paths keep the given folder in front, such as "logs/name".
    static std::vector<std::string> FilesBelow(const std::string& strFolder)
    {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(strFolder, error))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        return files;
    }
};

TEST_F(CrashGuard, FaultsLeaveAReportAndEndWithStatus255)
{
    const std::string strUser = GetUserName();
    struct Case {
        const char* szName;
        GuardedFunction pfnCrash;
        const char* szError;
        const char* szRemark;
        const char* szFunction; // names the crash subfolder; empty when unknown
    } cases[] = {
        {"null write", CrashByNullWrite, "Access violation", "Write to location 0000000000000000", "CrashByNullWrite"},
        {"division", CrashByDivision, "Integer divide by zero", "none", "CrashByDivision"},
        {"simulation thread", CrashOnGuardedThread, "Access violation", "Write to location 0000000000000000",
         "CrashByNullWrite"},
        {"stack overflow", CrashByStackOverflow, "Stack overflow", "none", "Recurse"},
        {"escaped exception", CrashByEscapedException, "Unknown exception", "none", ""},
        {"engine exception", CrashByEngineException, "Unknown exception", "none", ""},
        {"abort", CrashByAbort, "Unknown exception", "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Leftovers of the previous case would break the checks for exactly one file and could
        // pass an old report off as a new one.
        std::filesystem::remove_all("logs");
        std::filesystem::remove_all("crashes");
        std::filesystem::remove("autotest.crash");

        int iStatus = RunInChild(c.pfnCrash);
        // A child killed by its signal fails here: the guard has to turn the fault into an
        // ordinary exit.
        ASSERT_TRUE(WIFEXITED(iStatus)) << "signal " << (WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0);
        EXPECT_EQ(WEXITSTATUS(iStatus), 255);

        std::vector<std::string> logs = FilesBelow("logs");
        ASSERT_EQ(logs.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(logs[0].rfind("logs/" + strUser + "-", 0), 0u) << logs[0];
        EXPECT_NE(logs[0].find(std::string("-").append(Stamp()).append(".crash")), std::string::npos) << logs[0];

        // The copy lies in a subfolder named after the crashing function, or directly in
        // "crashes/" when no function is known. Below, substr(5) cuts off "logs/", so both files
        // must share one name.
        std::string strFolder = *c.szFunction ? std::string("crashes/") + c.szFunction + "/" : "crashes/";
        std::vector<std::string> copies = FilesBelow("crashes");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], strFolder + logs[0].substr(5));

        std::string strReport = ReadHostFile("autotest.crash");
        EXPECT_EQ(strReport, ReadHostFile(logs[0]));
        // Line ends are part of the match: report lines end in CR LF, while the script lines and
        // the callback's line end in LF alone.
        for (std::string strLine :
             {std::string("[Debug] Error:         \t") + c.szError + "\r\n",
              std::string("[Debug] Remarks:       \t") + c.szRemark + "\r\n",
              std::string("[Debug] Function:      \t") + (*c.szFunction ? c.szFunction : "Unknown") + "\r\n",
              std::string("[Debug] Registers:\r\n"), std::string("[Debug] Stack:\r\n"),
              std::string("[Debug] Modules:\r\n"), std::string("\r\nLast lua lines:\r\n"),
              std::string("[Debug] main.lua (3): x = nil + 1\n[Debug] main.lua (4): Crash()\n"),
              std::string("[Debug] crash callback ran\n"), std::string("[Debug] *** Debug::Done()\r\n")})
            EXPECT_NE(strReport.find(strLine), std::string::npos) << strLine;
        // Throwing through the macro logs a line of its own. It is checked in two pieces so that
        // the line number between them stays open.
        if (c.pfnCrash == CrashByEngineException) {
            EXPECT_NE(strReport.find("crCrashGuardTest("), std::string::npos);
            EXPECT_NE(strReport.find("): [Debug] : BAS Exception fired\r\n"), std::string::npos);
        }
    }
}

// The walk has to reach from the marked faulting function out to the guard that called it.
TEST_F(CrashGuard, CallsNameTheFunctionsOnTheStack)
{
    ASSERT_TRUE(WIFEXITED(RunInChild(CrashByNullWrite)));
    std::string strReport = ReadHostFile("autotest.crash");
    EXPECT_NE(strReport.find("CrashByNullWrite+0x"), std::string::npos);
    EXPECT_NE(strReport.find(" --> exception fired here.\r\n"), std::string::npos);
    EXPECT_NE(strReport.find("GuardedCall"), std::string::npos);
}

TEST_F(CrashGuard, AGuardedCallThatReturnsEndsNothing)
{
    // Status 0 comes from the child's own _exit, so the guard neither ended the process nor left a
    // report.
    int iStatus = RunInChild(ReturnsNormally);
    ASSERT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(WEXITSTATUS(iStatus), 0);
    EXPECT_FALSE(std::filesystem::exists("autotest.crash"));
}

TEST(CrashCodes, SignalsMapToTheExceptionNames)
{
    // One signal can stand for several errors, so the signal code decides: SIGBUS gives "Datatype
    // misalignment" or "In page error".
    struct Case {
        int iSignal;
        int iCode;
        const char* szName;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, "Access violation"},
        {SIGBUS, BUS_ADRALN, "Datatype misalignment"},
        {SIGBUS, BUS_ADRERR, "In page error"},
        {SIGILL, ILL_ILLOPC, "Illegal instruction"},
        {SIGILL, ILL_PRVOPC, "Privilege instruction"},
        {SIGFPE, FPE_INTDIV, "Integer divide by zero"},
        {SIGFPE, FPE_INTOVF, "Integer overflow"},
        {SIGFPE, FPE_FLTDIV, "Float divide by zero"},
        {SIGFPE, FPE_FLTOVF, "Float overflow"},
        {SIGFPE, FPE_FLTUND, "Float underflow"},
        {SIGFPE, FPE_FLTRES, "Float inexact result"},
        {SIGFPE, FPE_FLTINV, "Float invalid operation"},
        {SIGFPE, FPE_FLTSUB, "Array bounds exceeded"},
        {SIGABRT, 0, "Unknown exception"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ExceptionCodeName(ExceptionCodeOfSignal(c.iSignal, c.iCode)), c.szName) << c.iSignal;
    // Checked by its constant because a stack overflow arrives as SIGSEGV and has no signal and
    // code pair of its own.
    EXPECT_STREQ(ExceptionCodeName(kExStackOverflow), "Stack overflow");
}

TEST(CrashSymbols, NamesReadFromTheExecutable)
{
    // The third name holds a "::" inside its template argument; the plain name must be taken after
    // the last one outside the brackets, giving "bar". Names that are not mangled pass unchanged.
    struct Case {
        const char* szMangled;
        const char* szUndecorated;
        const char* szPlain;
    } cases[] = {
        {"_ZN4Game3RunEv", "Game::Run", "Run"},
        {"_ZNK2ns4Game4StepEi", "ns::Game::Step", "Step"},
        {"_ZN3FooIN1a1bEE3barEv", "Foo<a::b>::bar", "bar"},
        {"main", "main", "main"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UndecorateSymbol(c.szMangled), c.szUndecorated);
        EXPECT_EQ(PlainSymbolName(c.szMangled), c.szPlain);
    }
    // Each character unfit for a folder name becomes one underscore, so "<<:" turns into three.
    EXPECT_EQ(CrashFolderName("operator<<:a/b\\c*?\"|"), "operator___a_b_c____");

    std::string strExe = std::string(GetExecDirectory()) + GetExecFilename();
    MapSymbolTable symbols;
    // The load bias shifts the addresses stored in the file to where the executable lies in
    // memory; without it the function pointer below would not match in a position-independent
    // build.
    ASSERT_TRUE(symbols.Load(strExe.c_str(), ExecutableLoadBias()));
    auto uAddress = reinterpret_cast<uintptr_t>(&CrashByDivision);
    const MapSymbol* pSymbol = symbols.Find(uAddress + 1);
    ASSERT_NE(pSymbol, nullptr);
    EXPECT_EQ(PlainSymbolName(pSymbol->strName), "CrashByDivision");
    std::string strText;
    // One byte into the function gives offset 0x0001. At offset 0 the formatting answers false, as
    // checked below.
    EXPECT_TRUE(FormatMapSymbol(pSymbol, uAddress + 1, strText));
    EXPECT_NE(strText.find("(anonymous namespace)::CrashByDivision+0x0001 ("), std::string::npos) << strText;
    EXPECT_FALSE(FormatMapSymbol(pSymbol, uAddress, strText));
    EXPECT_EQ(symbols.Find(0x10), nullptr);
}

TEST_F(CrashGuard, DamagedSymbolFilesAreRefused)
{
    std::filesystem::copy_file(std::string(GetExecDirectory()) + GetExecFilename(), "cut.debug");
    // An ELF file usually keeps its section headers at the end, so the half file still begins
    // correctly but refers to data that is gone.
    std::filesystem::resize_file("cut.debug", std::filesystem::file_size("cut.debug") / 2);
    MakeFile("text.debug", "  Address         Publics by Value\n");
    MapSymbolTable symbols;
    // One table serves all the attempts, and it must be empty after each refusal.
    for (const char* szPath : {"cut.debug", "text.debug", "missing.debug", ""}) {
        EXPECT_FALSE(symbols.Load(szPath, 0)) << szPath;
        EXPECT_TRUE(symbols.IsEmpty());
    }
}

} // namespace
