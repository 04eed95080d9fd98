// Numbers in data files: any text reads without fault, and every double
// written with all its digits reads back as exactly the same number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "BAS/Data/dtNumText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 1024)
        return 0;
    const std::string strText(reinterpret_cast<const char*>(pData), uSize);
    BAS::AtoiC(strText.c_str());
    BAS::AtofC(strText.c_str());

    for (size_t uAt = 0; uAt + sizeof(double) <= uSize; uAt += sizeof(double)) {
        double value;
        memcpy(&value, pData + uAt, sizeof value);
        if (std::isnan(value))
            continue;
        std::string strWritten;
        BAS::AppendDouble48g(strWritten, value);
        const double back = BAS::AtofC(strWritten.c_str());
        if (memcmp(&back, &value, sizeof value) != 0)
            __builtin_trap();
    }
    return 0;
}
