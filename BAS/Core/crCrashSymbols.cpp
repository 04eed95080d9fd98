// ELF symbol tables read with every offset and count checked against the
// file: the file is named by the configuration, so it is treated as input.
#include "BAS/Core/crCrashSymbols.h"

#include <cxxabi.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace BAS {
namespace {

constexpr size_t kObjectCapacity = 63;

// Fails on a missing, empty or unreadable file. The size is taken once from fstat, so a file that
// shrinks while it is read also fails, because the loop then ends short of that size.
bool ReadWholeFile(const char* szPath, std::vector<uint8_t>& bytes)
{
    int iFile = ::open(szPath, O_RDONLY | O_CLOEXEC);
    if (iFile < 0)
        return false;
    struct stat info;
    bool bOk = ::fstat(iFile, &info) == 0 && info.st_size > 0;
    if (bOk) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t uDone = 0;
        while (uDone < bytes.size()) {
            // A read may deliver less than was asked for, so each pass continues where the last
            // one stopped.
            ssize_t iRead = ::read(iFile, bytes.data() + uDone, bytes.size() - uDone);
            if (iRead <= 0)
                break;
            uDone += static_cast<size_t>(iRead);
        }
        bOk = uDone == bytes.size();
    }
    ::close(iFile);
    return bOk;
}

// Subtracting after the first test keeps a huge offset plus size from wrapping round to a small
// sum. With 100 bytes, offset 60 and size 41 the second test is 41 <= 40, so the range is refused.
bool InFile(const std::vector<uint8_t>& bytes, uint64_t uOffset, uint64_t uSize)
{
    return uOffset <= bytes.size() && uSize <= bytes.size() - uOffset;
}

// Takes the text up to its terminator, uLimit or uAvailable, whichever comes first. uAvailable is
// what keeps a string without a terminator at the end of the table from being read past the file's
// bytes.
std::string Cut(const char* szText, size_t uLimit, size_t uAvailable)
{
    return std::string(szText, strnlen(szText, std::min(uLimit, uAvailable)));
}

const char* BaseName(const char* szPath)
{
    const char* szSlash = std::strrchr(szPath, '/');
    return szSlash ? szSlash + 1 : szPath;
}

int FirstObject(struct dl_phdr_info* pInfo, size_t, void* pBias)
{
    *static_cast<uintptr_t*>(pBias) = pInfo->dlpi_addr;
    // A non-zero answer stops dl_iterate_phdr after its first object, which is the main program.
    return 1;
}

} // namespace

uintptr_t ExecutableLoadBias()
{
    uintptr_t uBias = 0;
    dl_iterate_phdr(FirstObject, &uBias);
    return uBias;
}

bool MapSymbolTable::Load(const char* szPath, uintptr_t uLoadBias)
{
    m_symbols.clear();
    std::vector<uint8_t> file;
    // The order of the tests matters: the path is checked before it is opened, and the image is
    // parsed only once it has been read completely. Any failure leaves the table empty.
    return szPath && *szPath && ReadWholeFile(szPath, file) && LoadImage(file, BaseName(szPath), uLoadBias);
}

bool MapSymbolTable::LoadImage(const std::vector<uint8_t>& file, const char* szFileName, uintptr_t uLoadBias)
{
    m_symbols.clear();
    if (!InFile(file, 0, sizeof(Elf64_Ehdr)))
        return false;
    Elf64_Ehdr header;
    // Headers and symbols are copied out of the byte buffer rather than read in place, since file
    // offsets promise no alignment.
    std::memcpy(&header, file.data(), sizeof header);
    // The entry size must equal the structure's own, because the section headers are copied as one
    // array below. The count is widened to 64 bits before it is multiplied.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || !InFile(file, header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr)))
        return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), file.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));

    auto itTable = std::find_if(sections.begin(), sections.end(), [](const Elf64_Shdr& s) { return s.sh_type == SHT_SYMTAB; });
    // A stripped executable has lost its full symbol table but can still carry the smaller dynamic
    // one, so that is the second choice.
    if (itTable == sections.end())
        itTable = std::find_if(sections.begin(), sections.end(), [](const Elf64_Shdr& s) { return s.sh_type == SHT_DYNSYM; });
    // sh_link is the index of the string table that belongs to the symbols; it has to be in range
    // before it indexes sections.
    if (itTable == sections.end() || itTable->sh_entsize != sizeof(Elf64_Sym) || itTable->sh_link >= sections.size())
        return false;
    const Elf64_Shdr& table = *itTable;
    const Elf64_Shdr& strings = sections[table.sh_link];
    if (!InFile(file, table.sh_offset, table.sh_size) || !InFile(file, strings.sh_offset, strings.sh_size))
        return false;

    const char* szStrings = reinterpret_cast<const char*>(file.data() + strings.sh_offset);
    std::string strFileName = Cut(szFileName, kObjectCapacity, kObjectCapacity);
    std::string strObject = strFileName;
    // The division drops an incomplete entry at the end of the table, so every copy below stays
    // inside the range checked above.
    for (uint64_t uEntry = 0; uEntry < table.sh_size / sizeof(Elf64_Sym); ++uEntry) {
        Elf64_Sym symbol;
        std::memcpy(&symbol, file.data() + table.sh_offset + uEntry * sizeof symbol, sizeof symbol);
        // Without this test the subtraction for uAvailable could wrap to a huge length.
        if (symbol.st_name >= strings.sh_size)
            continue;
        const char* szName = szStrings + symbol.st_name;
        size_t uAvailable = strings.sh_size - symbol.st_name;
        int iType = ELF64_ST_TYPE(symbol.st_info);
        // A file symbol names the source of the local symbols that follow it, so strObject carries
        // over from one entry to the next.
        if (iType == STT_FILE) {
            strObject = Cut(szName, kObjectCapacity, uAvailable);
            continue;
        }
        // Global and weak symbols do not belong to the last named source file, so they fall back
        // to the name of the file read.
        if (ELF64_ST_BIND(symbol.st_info) != STB_LOCAL)
            strObject = strFileName;
        // Only functions and data defined in this file are kept. The index test also turns away
        // reserved section numbers beyond the table, which would make the section lookup below run
        // out of range.
        if ((iType != STT_FUNC && iType != STT_OBJECT) || symbol.st_shndx == SHN_UNDEF ||
            symbol.st_shndx >= sections.size() || symbol.st_value == 0)
            continue;
        MapSymbol record;
        record.uSection = iType == STT_FUNC ? kCodeSection : kDataSection;
        // With st_value 0x1140 in a section at 0x1000 the offset is 0x140; under a load bias of
        // 0x555555554000 the address becomes 0x555555555140.
        record.uOffset = static_cast<uint32_t>(symbol.st_value - sections[symbol.st_shndx].sh_addr);
        record.uAddress = static_cast<uintptr_t>(symbol.st_value) + uLoadBias;
        record.uSize = symbol.st_size;
        // Whole: a cut mangled name no longer reads back.
        record.strName = Cut(szName, uAvailable, uAvailable);
        record.strObject = strObject;
        m_symbols.push_back(std::move(record));
    }
    // Find searches by bisection and needs this order. Symbols sharing an address keep their order
    // in the file, and Find then answers the last of them.
    std::stable_sort(m_symbols.begin(), m_symbols.end(),
                     [](const MapSymbol& a, const MapSymbol& b) { return a.uAddress < b.uAddress; });
    return !m_symbols.empty();
}

const MapSymbol* MapSymbolTable::Find(uintptr_t uAddress) const
{
    // The empty test must come first, as front and back need an element. The last symbol is found
    // only at its exact start, whatever its size.
    if (m_symbols.empty() || uAddress < m_symbols.front().uAddress || uAddress > m_symbols.back().uAddress)
        return nullptr;
    auto it = std::upper_bound(m_symbols.begin(), m_symbols.end(), uAddress,
                               [](uintptr_t u, const MapSymbol& symbol) { return u < symbol.uAddress; });
    // upper_bound gives the first symbol above the address, so the one before it is the nearest at
    // or below. The range test guarantees that it exists. The pointer is valid until the table is
    // loaded again or freed.
    return &*(it - 1);
}

std::string UndecorateSymbol(const std::string& strName)
{
    int iStatus = 0;
    char* szReadable = abi::__cxa_demangle(strName.c_str(), nullptr, nullptr, &iStatus);
    // A name that is not a mangled C++ name, such as "main", comes back unchanged.
    if (!szReadable)
        return strName;
    std::string strReadable = szReadable;
    // The demangler allocates its result with malloc, so it is released with free.
    std::free(szReadable);
    // The parameter list is the last top-level bracket pair that the name
    // ends with (after an optional " const").
    size_t uEnd = strReadable.size();
    while (uEnd > 0 && strReadable[uEnd - 1] != ')')
        --uEnd;
    // Walking backwards, the depth returns to 0 at the bracket that opens the list.
    // "Game::Run(void (*)(int))" is therefore cut before its outer bracket, giving "Game::Run".
    int iDepth = 0;
    for (size_t i = uEnd; i-- > 0;) {
        if (strReadable[i] == ')')
            ++iDepth;
        else if (strReadable[i] == '(' && --iDepth == 0)
            return strReadable.substr(0, i);
    }
    return strReadable;
}

std::string PlainSymbolName(const std::string& strName)
{
    std::string strReadable = UndecorateSymbol(strName);
    // The last "::" outside template arguments.
    int iDepth = 0;
    // Stops at index 1 so that i - 1 stays valid. In "Game::Run" the match is at index 5 and the
    // text from index 6, "Run", is returned; a "::" between < and > is passed over because the
    // depth is not 0 there.
    for (size_t i = strReadable.size(); i-- > 1;) {
        char c = strReadable[i];
        if (c == '>')
            ++iDepth;
        else if (c == '<')
            --iDepth;
        else if (iDepth == 0 && c == ':' && strReadable[i - 1] == ':')
            return strReadable.substr(i + 1);
    }
    return strReadable;
}

bool FormatMapSymbol(const MapSymbol* pSymbol, uintptr_t uAddress, std::string& strText)
{
    // A size of 0 means unknown and skips the end test. For a symbol at 0x1000 of size 0x20,
    // 0x101f is accepted and 0x1020 refused. strText is left alone on failure.
    if (!pSymbol || pSymbol->uSection != kCodeSection || uAddress == pSymbol->uAddress ||
        (pSymbol->uSize && uAddress - pSymbol->uAddress >= pSymbol->uSize))
        return false;
    char szText[512];
    // snprintf cuts at the buffer's end, so a very long name can push the object text out of the
    // line.
    std::snprintf(szText, sizeof szText, "%016llx %s+0x%04llx (%s)", static_cast<unsigned long long>(uAddress),
                  UndecorateSymbol(pSymbol->strName).c_str(),
                  static_cast<unsigned long long>(uAddress - pSymbol->uAddress), pSymbol->strObject.c_str());
    strText = szText;
    return true;
}

} // namespace BAS
