// Bytes through the prefab files' Base64: decoding never passes its buffer,
// and any bytes encoded, read back as a quoted script string reads the
// breaks, decode to themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TOK/Editor/edBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize == 0 || uSize > 1 << 16)
        return 0;
    // The first byte sizes the buffer; a guard byte follows it.
    const size_t uLimit = pData[0];
    std::vector<uint8_t> buffer(uLimit + 1, 0xA5);
    bool bComplete = false;
    const std::string_view text(reinterpret_cast<const char*>(pData + 1), uSize - 1);
    if (EDIT::DecodeBase64(text, buffer.data(), uLimit, bComplete) > uLimit || buffer[uLimit] != 0xA5)
        __builtin_trap();

    std::string encoded;
    EDIT::AppendBrokenBase64(encoded, pData, uSize);
    std::string read;
    for (size_t i = 0; i < encoded.size(); ++i)
        if (!(encoded[i] == '\\' && i + 1 < encoded.size() && encoded[i + 1] == '\n')) read.push_back(encoded[i]);
    std::vector<uint8_t> back(uSize);
    if (EDIT::DecodeBase64(read, back.data(), back.size(), bComplete) != uSize || !bComplete ||
        std::string_view(reinterpret_cast<const char*>(back.data()), uSize) !=
            std::string_view(reinterpret_cast<const char*>(pData), uSize))
        __builtin_trap();
    return 0;
}
