#pragma once
// The symbol table the crash report names functions with: the symbol table
// of an ELF file (by default the executable itself, or a separate file of its
// symbols), placed at the executable's load address and sorted by address.
#include <cstdint>
#include <string>
#include <vector>

namespace BAS {

struct MapSymbol {
    // 1 for code, 2 for data.
    uint32_t uSection;
    uint32_t uOffset; // within its section
    uintptr_t uAddress;
    uint64_t uSize; // 0 when unknown
    std::string strName;   // as stored (mangled)
    std::string strObject; // the source file of a local symbol, else the file read
};

inline constexpr uint32_t kCodeSection = 1;
inline constexpr uint32_t kDataSection = 2;

class MapSymbolTable {
public:
    // True when the whole symbol table was read; the table is empty otherwise.
    bool Load(const char* szPath, uintptr_t uLoadBias);
    // The same from the file's bytes; the name stands for the file in the
    // symbols' object texts.
    bool LoadImage(const std::vector<uint8_t>& file, const char* szFileName, uintptr_t uLoadBias);
    // The symbol at this address or the nearest below it; null below the
    // first symbol and past the last.
    const MapSymbol* Find(uintptr_t uAddress) const;
    bool IsEmpty() const { return m_symbols.empty(); }
    void Free() { m_symbols = {}; }

private:
    std::vector<MapSymbol> m_symbols;
};

// The load bias of the executable (0 unless it is position independent).
uintptr_t ExecutableLoadBias();

// "Game::Run" for the member Run of Game: the readable name without its
// parameter list.
std::string UndecorateSymbol(const std::string& strName);
// The name alone: "Run".
std::string PlainSymbolName(const std::string& strName);
// "address name+0xdistance (object)"; false without a symbol, for data, for
// an address exactly at the symbol, and for one past the symbol's end.
bool FormatMapSymbol(const MapSymbol* pSymbol, uintptr_t uAddress, std::string& strText);

} // namespace BAS
