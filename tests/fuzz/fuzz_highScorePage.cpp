// Bytes as the online high-score page: every "map" element lands in a slot
// of the list, whatever its id; a damaged page throws the XML exceptions only.
#include <cstddef>
#include <cstdint>

#include "BAS/Core/crException.h"
#include "TOK/App/appHighScore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 128000) return 0;
    const size_t uSlots = uSize ? pData[0] % 4 : 0;
    try {
        if (TOK::HighScore::ParseOnlinePage(pData, uint32_t(uSize), uSlots).size() != uSlots) __builtin_trap();
    } catch (const BAS::Exception&) {
    }
    return 0;
}
