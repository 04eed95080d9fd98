/*
 * Wraps preprocessed effect text in a small header and unwraps it again, refusing data whose
 * header does not match. Numbers are written and read byte by byte, so the layout does not depend
 * on the host's byte order.
 */
#include "Platform/D3DX/EffectCompiled.h"

#include <cstring>

namespace Platform::D3DX {
namespace {

void PutU32(std::vector<uint8_t>& bytes, uint32_t u)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

bool IsCompiledEffect(const void* pData, uint32_t uSize)
{
    return pData && uSize >= sizeof kCompiledMagic && std::memcmp(pData, kCompiledMagic, sizeof kCompiledMagic) == 0;
}

std::vector<uint8_t> WriteCompiledEffect(std::string_view preprocessed)
{
    std::vector<uint8_t> bytes(kCompiledMagic, kCompiledMagic + sizeof kCompiledMagic);
    PutU32(bytes, kCompiledVersion);
    PutU32(bytes, static_cast<uint32_t>(preprocessed.size()));
    bytes.insert(bytes.end(), preprocessed.begin(), preprocessed.end());
    return bytes;
}

bool ReadCompiledEffect(const void* pData, uint32_t uSize, std::string& strPreprocessed)
{
    // The size test comes first so that the reads at 4 and 8 stay inside the data and the
    // subtraction below cannot wrap.
    if (!IsCompiledEffect(pData, uSize) || uSize < kCompiledHeaderSize) return false;
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    // The length must match exactly: 112 bytes in all need a stored count of 100.
    if (GetU32(p + 4) != kCompiledVersion || GetU32(p + 8) != uSize - kCompiledHeaderSize) return false;
    strPreprocessed.assign(reinterpret_cast<const char*>(p + kCompiledHeaderSize), uSize - kCompiledHeaderSize);
    return true;
}

} // namespace Platform::D3DX
