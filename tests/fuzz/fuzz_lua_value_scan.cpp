// Console and script text reaches the number scans of engine variables and
// the path parser of the table reader: any bytes must read without going
// outside the text, decimal scans must agree with the C library's reading
// saturated to 32 bits, and a parsed path must join back to its text.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TOK/Script/luaTablePath.h"
#include "TOK/Script/luaTextScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 4096)
        return 0;
    const std::string strText(reinterpret_cast<const char*>(pData), uSize);
    const char* szText = strText.c_str();

    int32_t iDecimal = 0;
    const bool bDecimal = TOK::ScanDecimalInt(szText, iDecimal);
    char* pEnd = nullptr;
    errno = 0;
    const long long llValue = std::strtoll(szText, &pEnd, 10);
    // strtoll also takes the C locale's blanks; both must see a number alike.
    if (bDecimal != (pEnd != szText))
        __builtin_trap();
    if (bDecimal) {
        const long long llSaturated = llValue > INT32_MAX ? INT32_MAX : llValue < INT32_MIN ? INT32_MIN : llValue;
        if (iDecimal != llSaturated)
            __builtin_trap();
    }

    int32_t iHex = 0;
    TOK::ScanHexInt(szText, iHex);
    float fValue = 0;
    TOK::ScanFloat(szText, fValue);

    std::string strJoined;
    for (const TOK::LuaTablePathKey& key : TOK::ParseLuaTablePath(strText)) {
        strJoined += key.strText;
        strJoined += '.';
    }
    strJoined.pop_back();
    if (strJoined != strText)
        __builtin_trap();
    return 0;
}
