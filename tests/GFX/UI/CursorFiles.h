#pragma once
// Cursor and hotspot images for tests: uncompressed 32-bit top-down TGA files
// of 0xAARRGGBB pixels, and a hotspot image lit at the pixels named.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

inline void WriteCursorTga(const std::filesystem::path& path, uint32_t uWidth, uint32_t uHeight,
                           const std::vector<uint32_t>& pixels)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(uWidth), uint8_t(uWidth >> 8),
                                uint8_t(uHeight), uint8_t(uHeight >> 8), 32, 0x28};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    file.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * 4));
}

inline void WriteHotspotTga(const std::filesystem::path& path, uint32_t uWidth, uint32_t uHeight,
                            const std::vector<std::pair<uint32_t, uint32_t>>& lit)
{
    std::vector<uint32_t> pixels(size_t(uWidth) * uHeight, 0xFF000000u);
    for (const auto& [x, y] : lit) pixels[size_t(y) * uWidth + x] = 0xFFFFFFFFu;
    WriteCursorTga(path, uWidth, uHeight, pixels);
}
