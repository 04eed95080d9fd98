#pragma once
// The bytes of a UI image file and its size, read before anything decodes it:
// images come from mods, so a file's claimed size is checked first.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/D3D9/D3D9.h"

namespace GFX::UIL {

// The largest side any UI image may have, whatever the device allows.
inline constexpr uint32_t kMaxImageSide = 8192;

// kMaxImageSide, or less where the device's textures are smaller.
uint32_t GetMaxImageSide(IDirect3DDevice9* pDevice);

// The whole file through the engine file system, opened for shared reading;
// false when it is missing or cannot be read.
bool ReadWholeFile(const std::string& strName, std::vector<uint8_t>& bytes);

// The size of an image file: stb_image's, else (128 bytes or more) the DDS
// header's. Undecodable files and sides above kMaxImageSide or uMaxSide are
// refused; a refused size logs one "Debug" line.
bool ReadImageSize(const std::string& strName, const std::vector<uint8_t>& bytes, uint32_t uMaxSide,
                   int32_t& iWidth, int32_t& iHeight);

} // namespace GFX::UIL
