#pragma once
// Cursor and hotspot images as pixels. They come from mods, so they are
// bounded as interface images are: the size is read before the decode and
// a side above the limit is refused like an undecodable file.
#include <cstdint>
#include <string>
#include <vector>

namespace GFX {

struct CursorPixels {
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    // 0xAARRGGBB, rows top-down.
    std::vector<uint32_t> pixels;
};

// Through the engine file system; false for a missing, undecodable or too
// large file.
bool ReadCursorPixels(const std::string& strName, CursorPixels& image);
// The same from the file's bytes; the name only goes into the log.
bool DecodeCursorPixels(const std::string& strName, const std::vector<uint8_t>& bytes, CursorPixels& image);

} // namespace GFX
