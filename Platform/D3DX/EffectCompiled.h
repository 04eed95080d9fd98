#pragma once
// The compiled form of an effect: the magic "VLFX", a format version and the
// byte count of the preprocessed text, each a little-endian u32, then that
// text with its file markers. It holds no driver code, so every driver reads
// it, and the same source with the same defines gives the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::D3DX {

inline constexpr char kCompiledMagic[4] = {'V', 'L', 'F', 'X'};
inline constexpr uint32_t kCompiledVersion = 1;
inline constexpr uint32_t kCompiledHeaderSize = 12;

bool IsCompiledEffect(const void* pData, uint32_t uSize);
std::vector<uint8_t> WriteCompiledEffect(std::string_view preprocessed);
// False for bytes with another magic, version or length.
bool ReadCompiledEffect(const void* pData, uint32_t uSize, std::string& strPreprocessed);

} // namespace Platform::D3DX
