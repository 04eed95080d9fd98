#pragma once
// What opens a model file; the layout that follows is told at the head of
// ModelFileReader.h, which judges it.
#include <cstdint>

namespace ModelFile {

inline constexpr char kMagic[4] = {'V', 'L', 'M', 'C'};
inline constexpr uint32_t kVersion = 1;

} // namespace ModelFile
