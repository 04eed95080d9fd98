#pragma once
// An image file's bytes read as levels: a DDS file's levels stay as they lie
// in the file, after checking that its sizes, mip count and faces are sound
// and every level lies inside it; any other image is decoded once, within
// the size bound, to R, G, B, A bytes.
#include <cstdint>
#include <vector>

#include "Platform/D3DX/D3DXTexture.h"

namespace Platform::D3DX {

struct ImageFile {
    D3DXIMAGE_INFO info;
    uint32_t faces = 1;
    // DDS: the start of each face's level 0 (levels follow one another).
    std::vector<const uint8_t*> faceBytes;
    // Other images: the top level as R, G, B, A bytes.
    std::vector<uint8_t> rgba;

    bool IsDDS() const { return info.ImageFileFormat == D3DXIFF_DDS; }
};

// Only the header: size, format, levels and kind, without decoding.
bool ReadImageInfo(const uint8_t* pData, uint64_t uSize, D3DXIMAGE_INFO& info);
// The DDS bytes are not copied: the file must outlive the result.
bool ReadImageFile(const uint8_t* pData, uint64_t uSize, ImageFile& image);

// Levels down to 1 x 1.
uint32_t FullChain(uint32_t uWidth, uint32_t uHeight);
// Bytes of one level as a DDS file lays it out.
uint64_t LevelBytes(D3DFORMAT format, uint32_t uWidth, uint32_t uHeight);

} // namespace Platform::D3DX
