// The report is written after the fault, on the signal's own stack. Memory
// that may not be mapped (the code bytes, the stack) is read through the
// kernel, which answers an error instead of faulting again.
#include "BAS/Core/crCrashReport.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BAS/Core/crCrashSymbols.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crScriptHooks.h"

namespace BAS {
namespace {

// Gives at most 64 rows of 16 bytes in the dump and 128 words to look up for the call list.
constexpr size_t kStackDumpBytes = 1024;

// Set by WriteFaultLines and kept after the report ends, because the crash folder is named after
// it. It stays empty when no symbol was found or the report was switched off.
std::string s_strCrashFunction;

struct CodeName {
    uint32_t uCode;
    const char* szName;
};

constexpr CodeName kCodeNames[] = {
    {kExAccessViolation, "Access violation"},
    {kExDatatypeMisalignment, "Datatype misalignment"},
    {kExInPageError, "In page error"},
    {kExIllegalInstruction, "Illegal instruction"},
    {0xC0000025, "Noncontinuable exception"},
    {0xC0000026, "Invalid disposition"},
    {kExArrayBoundsExceeded, "Array bounds exceeded"},
    {0xC000008D, "Float denormal operand"},
    {kExFloatDivideByZero, "Float divide by zero"},
    {kExFloatInexactResult, "Float inexact result"},
    {kExFloatInvalidOperation, "Float invalid operation"},
    {kExFloatOverflow, "Float overflow"},
    {0xC0000092, "Float stack check"},
    {kExFloatUnderflow, "Float underflow"},
    {kExIntegerDivideByZero, "Integer divide by zero"},
    {kExIntegerOverflow, "Integer overflow"},
    {kExPrivilegedInstruction, "Privilege instruction"},
    {kExStackOverflow, "Stack overflow"},
};

// One line of the report through "Debug"; printf rules, so the 64-bit
// values print whole.
[[gnu::format(printf, 1, 2)]] void Line(const char* szFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, szFormat);
    // vsnprintf answers the length it wanted, not the length it wrote, so the result is clamped
    // before it is used as an index. A text of 1500 characters is cut to 1023, and an error counts
    // as length 0.
    int iLength = std::vsnprintf(szText, sizeof szText, szFormat, args);
    va_end(args);
    // The line end goes into the log format, so no second one is added.
    size_t uLength = std::min<size_t>(iLength > 0 ? static_cast<size_t>(iLength) : 0, sizeof szText - 1);
    if (uLength > 0 && szText[uLength - 1] == '\n') {
        szText[uLength - 1] = '\0';
        BAS_LOG(g_catDebug, "%s\n", szText);
    } else {
        BAS_LOG(g_catDebug, "%s", szText);
    }
}

// All or nothing: a read that reaches unmapped memory partway answers a smaller count and is
// reported as a failure, after which the buffer must not be used.
bool ReadMemory(uintptr_t uAddress, void* pBuffer, size_t uSize)
{
    struct iovec local = {pBuffer, uSize};
    struct iovec remote = {reinterpret_cast<void*>(uAddress), uSize};
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(uSize);
}

const char* AfterLastSeparator(const char* szPath)
{
    const char* szSlash = std::strrchr(szPath, '/');
    return szSlash ? szSlash + 1 : szPath;
}

// A missing context reads as zero in every register, so the report can still be written.
unsigned long long Reg(const ucontext_t* pContext, int iRegister)
{
    return pContext ? static_cast<unsigned long long>(pContext->uc_mcontext.gregs[iRegister]) : 0;
}

uintptr_t InstructionPointer(const CrashInfo& info)
{
    return static_cast<uintptr_t>(Reg(info.pContext, REG_RIP));
}

uintptr_t StackPointer(const CrashInfo& info)
{
    return static_cast<uintptr_t>(Reg(info.pContext, REG_RSP));
}

void WriteFaultLines(const CrashInfo& info, const MapSymbolTable& symbols, const char* szNoMap)
{
    uintptr_t uIp = InstructionPointer(info);
    Dl_info module{};
    const char* szModule = "Unknown";
    // After an uncaught exception the context is that of the terminate handler, not of the throw.
    // With bFaultAddressKnown false its address is therefore not looked up, here or in the
    // sections below.
    if (info.bFaultAddressKnown && dladdr(reinterpret_cast<void*>(uIp), &module) && module.dli_fname)
        szModule = AfterLastSeparator(module.dli_fname);
    Line("Module:        \t%s\r\n", szModule);
    // The low 16 bits of the packed segment value are CS.
    unsigned uCs = static_cast<unsigned>(Reg(info.pContext, REG_CSGSFS) & 0xFFFF);
    Line("Address:       \t%04x:%016llx\r\n", uCs, static_cast<unsigned long long>(uIp));

    // Three outcomes: without symbols the line explains what is wrong with the map file, with
    // symbols but no match it says "Unknown", and with a match it gives the plain name, which is
    // also kept for the crash folder.
    std::string strFunction = szNoMap;
    s_strCrashFunction.clear();
    if (!symbols.IsEmpty()) {
        const MapSymbol* pSymbol = info.bFaultAddressKnown ? symbols.Find(uIp) : nullptr;
        strFunction = "Unknown";
        if (pSymbol) {
            s_strCrashFunction = PlainSymbolName(pSymbol->strName);
            strFunction = s_strCrashFunction;
        }
    }
    Line("Function:      \t%s\r\n", strFunction.c_str());
    Line("Error:         \t%s\r\n", ExceptionCodeName(info.uCode));
    // The accessed address is known only when the signal handler could take it from the fault.
    if (info.uCode == kExAccessViolation && info.bAccessKnown)
        Line("Remarks:       \t%s location %016llx\r\n", info.bWrite ? "Write to" : "Read from",
             static_cast<unsigned long long>(info.uAccessAddress));
    else
        Line("Remarks:       \tnone\r\n");
}

void WriteCodeBytes(const CrashInfo& info)
{
    Line("\r\n");
    Line("CS:EIP:\r\n");
    uintptr_t uIp = InstructionPointer(info);
    for (int iRow = 0; iRow < 2; ++iRow) {
        std::string strRow;
        for (int i = 0; i < 16; ++i) {
            unsigned char byte;
            char szByte[8];
            if (info.bFaultAddressKnown && ReadMemory(uIp + iRow * 16 + i, &byte, 1))
                std::snprintf(szByte, sizeof szByte, "%02x ", byte);
            else
                std::snprintf(szByte, sizeof szByte, "?? ");
            strRow += szByte;
        }
        Line("%s%s", strRow.c_str(), iRow == 0 ? "\r\n" : "\r\n\r\n");
    }
}

void WriteRegisters(const CrashInfo& info)
{
    const ucontext_t* p = info.pContext;
    unsigned long long uSegments = Reg(p, REG_CSGSFS);
    // One 64-bit slot holds four 16-bit selectors, from the low end CS, GS, FS and SS.
    unsigned uCs = uSegments & 0xFFFF, uGs = (uSegments >> 16) & 0xFFFF, uFs = (uSegments >> 32) & 0xFFFF,
             uSs = (uSegments >> 48) & 0xFFFF;
    // The saved context has no slot for DS and ES, so these two are read from the processor now,
    // while the report is being written, and not from the moment of the fault.
    unsigned short uDs = 0, uEs = 0;
    asm volatile("mov %%ds, %0" : "=r"(uDs));
    asm volatile("mov %%es, %0" : "=r"(uEs));
    Line("Registers:\r\n");
    Line("RAX=%016llx CS=%04x RIP=%016llx EFLAGS=%08llx\r\n", Reg(p, REG_RAX), uCs, Reg(p, REG_RIP),
         Reg(p, REG_EFL));
    Line("RBX=%016llx SS=%04x RSP=%016llx RBP=%016llx\r\n", Reg(p, REG_RBX), uSs, Reg(p, REG_RSP), Reg(p, REG_RBP));
    Line("RCX=%016llx DS=%04x RSI=%016llx FS=%04x\r\n", Reg(p, REG_RCX), uDs, Reg(p, REG_RSI), uFs);
    Line("RDX=%016llx ES=%04x RDI=%016llx GS=%04x\r\n", Reg(p, REG_RDX), uEs, Reg(p, REG_RDI), uGs);
    Line("R8=%016llx R9=%016llx R10=%016llx R11=%016llx\r\n", Reg(p, REG_R8), Reg(p, REG_R9), Reg(p, REG_R10),
         Reg(p, REG_R11));
    Line("R12=%016llx R13=%016llx R14=%016llx R15=%016llx\r\n", Reg(p, REG_R12), Reg(p, REG_R13), Reg(p, REG_R14),
         Reg(p, REG_R15));
    Line("\r\n");
}

// The stack from the stack pointer up to 1 KB or the stack's base.
bool ReadStack(const CrashInfo& info, std::vector<uint8_t>& bytes, uintptr_t& uStart)
{
    uStart = StackPointer(info);
    uintptr_t uEnd = uStart + kStackDumpBytes;
    // The base is the address just past the stack's highest byte. A stack pointer 256 bytes below
    // it gives a dump of 256 bytes. With an unknown base (0) the full size is tried.
    if (info.uStackBase > uStart)
        uEnd = std::min(uEnd, info.uStackBase);
    bytes.resize(uEnd - uStart);
    // A single unreadable byte in the range fails the whole read. The vector has been resized by
    // then, so callers must go by the result and not by its size.
    return uStart != 0 && ReadMemory(uStart, bytes.data(), bytes.size());
}

void WriteStack(const std::vector<uint8_t>& bytes, uintptr_t uStart)
{
    for (size_t uRow = 0; uRow < bytes.size(); uRow += 16) {
        size_t uCount = std::min<size_t>(16, bytes.size() - uRow);
        std::string strRow;
        char szPiece[32];
        std::snprintf(szPiece, sizeof szPiece, "%016llx: ", static_cast<unsigned long long>(uStart + uRow));
        strRow += szPiece;
        for (size_t i = 0; i < uCount; ++i) {
            std::snprintf(szPiece, sizeof szPiece, "%02x ", bytes[uRow + i]);
            strRow += szPiece;
        }
        // Pads a short last row so that its text column lines up: a full row gets 1 space, a row
        // of 10 bytes gets 1 + 3 * 6 = 19.
        strRow += std::string(1 + 3 * (16 - uCount), ' ');
        // Bytes below 32 print as dots. Among them are line ends, which would break the row, and
        // the zero, which would end it early in c_str().
        for (size_t i = 0; i < uCount; ++i)
            strRow += bytes[uRow + i] < 32 ? '.' : static_cast<char>(bytes[uRow + i]);
        Line("%s\r\n", strRow.c_str());
    }
}

// Does not unwind frames: each word of the dumped stack is looked up as if it were a code address,
// and those that match a symbol are listed. Stale return addresses and stored function pointers
// can therefore appear among the real callers.
void WriteCalls(const CrashInfo& info, const MapSymbolTable& symbols, const std::vector<uint8_t>& bytes)
{
    std::string strText;
    uintptr_t uIp = InstructionPointer(info);
    const MapSymbol* pSymbol = info.bFaultAddressKnown ? symbols.Find(uIp) : nullptr;
    if (!FormatMapSymbol(pSymbol, uIp, strText))
        strText = "Unknown Function";
    Line("%s --> exception fired here.\r\n", strText.c_str());
    // Steps in whole words from the stack pointer; a tail shorter than a word is skipped, so 20
    // bytes give two words.
    for (size_t i = 0; i + sizeof(uintptr_t) <= bytes.size(); i += sizeof(uintptr_t)) {
        uintptr_t uWord;
        std::memcpy(&uWord, bytes.data() + i, sizeof uWord);
        if (FormatMapSymbol(symbols.Find(uWord), uWord, strText))
            Line("%s\r\n", strText.c_str());
    }
}

// A loaded object, with the address where its lowest segment is mapped.
struct Module {
    uintptr_t uBase;
    std::string strPath;
};

// Called by dl_iterate_phdr for each loaded object. Returning 0 continues the walk, so an object
// without a loadable segment is skipped without ending the list.
int CollectModule(struct dl_phdr_info* pInfo, size_t, void* pModules)
{
    uintptr_t uLowest = UINTPTR_MAX;
    for (int i = 0; i < pInfo->dlpi_phnum; ++i)
        if (pInfo->dlpi_phdr[i].p_type == PT_LOAD)
            uLowest = std::min<uintptr_t>(uLowest, pInfo->dlpi_phdr[i].p_vaddr);
    if (uLowest == UINTPTR_MAX)
        return 0;
    std::string strPath = pInfo->dlpi_name ? pInfo->dlpi_name : "";
    // The main program is listed with an empty name, so its path comes from /proc.
    if (strPath.empty()) {
        char szExe[4096];
        ssize_t iLength = ::readlink("/proc/self/exe", szExe, sizeof szExe - 1);
        // readlink does not terminate its result, so the length decides; on failure the path stays
        // empty.
        strPath.assign(szExe, iLength > 0 ? static_cast<size_t>(iLength) : 0);
    }
    // dlpi_addr is the offset between the addresses in the file and those in memory, not the start
    // of the mapping. With an offset of 0 and a lowest segment at 0x400000 the base is 0x400000.
    static_cast<std::vector<Module>*>(pModules)->push_back({pInfo->dlpi_addr + uLowest, strPath});
    return 0;
}

void WriteModules()
{
    Line("\r\n");
    Line("Modules:\r\n");
    std::vector<Module> modules;
    dl_iterate_phdr(CollectModule, &modules);
    std::sort(modules.begin(), modules.end(), [](const Module& a, const Module& b) { return a.uBase < b.uBase; });
    for (const Module& module : modules) {
        struct stat info;
        // This is the size of the file on disk, not of the mapping; 0 when there is no such file.
        long long iSize = ::stat(module.strPath.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
        Line("%s, loaded at 0x%016llx, size %lld bytes\r\n", module.strPath.c_str(),
             static_cast<unsigned long long>(module.uBase), iSize);
    }
}

void WriteScriptLine(const char* szLine)
{
    // Script text goes in as an argument, so a percent sign in it is not taken for a format.
    Line("%s", szLine);
}

} // namespace

const char* ExceptionCodeName(uint32_t uCode)
{
    for (const CodeName& entry : kCodeNames)
        if (entry.uCode == uCode)
            return entry.szName;
    return "Unknown exception";
}

const std::string& GetCrashFunctionName()
{
    return s_strCrashFunction;
}

void WriteCrashReport(const CrashInfo& info)
{
    // Leaves the crash function's name unset too, so the log copy then gets no subfolder.
    if (!g_catDebug.m_bEnabled)
        return;
    const std::string& strMapFile = GetDebugPaths().strMapFile;
    const char* szNoMap =
        strMapFile.empty() ? "MAP FILE PATH (g_pMapFileLocation) NOT INITIALIZED" : "COULDN'T FIND OR PARSE MAP FILE";
    MapSymbolTable symbols;
    symbols.Load(strMapFile.c_str(), ExecutableLoadBias());

    Line("--------------------------------------------------------------\r\n");
    Line("-- Exception Information\r\n");
    Line("--\r\n");
    Line("\r\n");
    WriteFaultLines(info, symbols, szNoMap);
    WriteCodeBytes(info);
    WriteRegisters(info);

    Line("Stack:\r\n");
    std::vector<uint8_t> stack;
    uintptr_t uStackStart = 0;
    // Read once for both the dump and the call list.
    bool bStackRead = ReadStack(info, stack, uStackStart);
    if (bStackRead)
        WriteStack(stack, uStackStart);
    Line("\r\n\r\n");
    Line("Calls:\r\n");
    // An unreadable stack is reported ahead of a missing map file, since without the words there
    // is nothing to look up.
    if (!bStackRead)
        Line("Error dumping stack!!!\r\n");
    else if (symbols.IsEmpty())
        Line("%s\r\n", szNoMap);
    else
        WriteCalls(info, symbols, stack);

    WriteModules();
    Line("\r\nLast lua lines:\r\n");
    ScriptSourceLineLookup(0x7FFFFFFF, WriteScriptLine);
    Line("\r\n");
    symbols.Free();
}

} // namespace BAS
