#pragma once
// The crash report: what faulted and where, the registers, the stack, the
// probable calls, the loaded modules and the last script lines, written
// through the log category "Debug". Faults carry the exception codes of the
// Windows builds, so reports read alike on every platform.
#include <ucontext.h>

#include <cstdint>
#include <string>

namespace BAS {

inline constexpr uint32_t kExAccessViolation = 0xC0000005;
inline constexpr uint32_t kExDatatypeMisalignment = 0x80000002;
inline constexpr uint32_t kExInPageError = 0xC0000006;
inline constexpr uint32_t kExIllegalInstruction = 0xC000001D;
inline constexpr uint32_t kExArrayBoundsExceeded = 0xC000008C;
inline constexpr uint32_t kExFloatDivideByZero = 0xC000008E;
inline constexpr uint32_t kExFloatInexactResult = 0xC000008F;
inline constexpr uint32_t kExFloatInvalidOperation = 0xC0000090;
inline constexpr uint32_t kExFloatOverflow = 0xC0000091;
inline constexpr uint32_t kExFloatUnderflow = 0xC0000093;
inline constexpr uint32_t kExIntegerDivideByZero = 0xC0000094;
inline constexpr uint32_t kExIntegerOverflow = 0xC0000095;
inline constexpr uint32_t kExPrivilegedInstruction = 0xC0000096;
inline constexpr uint32_t kExStackOverflow = 0xC00000FD;
// A language exception nobody caught, and an abort; both unnamed.
inline constexpr uint32_t kExLanguageException = 0xE06D7363;
inline constexpr uint32_t kExFatalAppExit = 0x40000015;

// "Access violation", ..., "Unknown exception".
const char* ExceptionCodeName(uint32_t uCode);

struct CrashInfo {
    uint32_t uCode = 0;
    // False when no faulting instruction is known (an escaped exception).
    bool bFaultAddressKnown = true;
    // An access violation's remark: the kind of access and its address.
    bool bAccessKnown = false;
    bool bWrite = false;
    uintptr_t uAccessAddress = 0;
    const ucontext_t* pContext = nullptr;
    // The highest address of the crashed thread's stack.
    uintptr_t uStackBase = 0;
};

void WriteCrashReport(const CrashInfo& info);

// The plain name of the function that faulted, empty when unknown; it names
// the crash files' subfolder.
const std::string& GetCrashFunctionName();

} // namespace BAS
