#pragma once
// A brush pattern: a small greyscale picture that the terrain type brush
// samples at every tile it paints, the primary type where it is bright and
// the secondary where it is dark. It repeats, and turns and scales round the
// stroke's press point. Patterns come from mods: one that cannot be read, or
// has a side of 0 or over kMaxPatternSide, stays empty and samples 255.
#include <cstdint>
#include <string>
#include <vector>

namespace EDIT {

inline constexpr uint32_t kMaxPatternSide = 4096;
inline constexpr const char* kPatternFolder = "Common/UI/Editor/TerrainBrushes";

struct BrushPattern {
    std::vector<uint8_t> pixels;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    float fAngle = 0.0f;  // degrees
    float fScale = 1.0f;  // tiles per pattern pixel

    bool IsEmpty() const { return pixels.empty(); }
};

// Reads the image through the render device: grey = (b + g + r) / 3 of each
// pixel. Without a device the pattern fails as a missing file does; a failure
// logs "Failed to load pattern '<name>'" and leaves the pattern empty.
void LoadBrushPattern(BrushPattern& pattern, const std::string& strFile);
// The same from bytes already read; false on failure, nothing logged.
bool DecodeBrushPattern(BrushPattern& pattern, const void* pData, uint32_t uSize);

// 0..255, bilinear between the four pixels round the turned and scaled
// point; 255 for an empty pattern.
int32_t SampleBrushPattern(const BrushPattern& pattern, int32_t x, int32_t y);

// The pattern files of the folder and its subfolders, sorted by path, the
// first "default.dds" (any case) put first.
std::vector<std::string> ListBrushPatternFiles(const char* szFolder);

} // namespace EDIT
