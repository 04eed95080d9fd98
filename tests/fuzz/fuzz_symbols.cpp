// The crash report's symbol reader over arbitrary bytes: the symbol file is
// named by the configuration, so no content may crash it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BAS/Core/crCrashSymbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    std::vector<uint8_t> file(pData, pData + uSize);
    BAS::MapSymbolTable symbols;
    if (symbols.LoadImage(file, "fuzz.debug", 0x1000)) {
        std::string strText;
        for (uintptr_t uAddress : {uintptr_t(0x1000), uintptr_t(0x1010), uintptr_t(0x2000)})
            BAS::FormatMapSymbol(symbols.Find(uAddress), uAddress, strText);
    }
    return 0;
}
