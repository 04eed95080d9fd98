#pragma once
// DXT1 to DXT5 decoded to 8-bit RGBA on the CPU, for drivers without S3TC:
// colours and alpha as Direct3D 9 reads them (DXT1's three-colour blocks
// make index 3 transparent black; DXT2 and DXT4 decode as DXT3 and DXT5).
#include <cstdint>

#include "Platform/D3D9/D3D9Types.h"

namespace Platform::D3D9 {

// The blocks of a level of uWidth x uHeight texels, in rows of blocks, into
// uWidth x uHeight texels of R, G, B, A bytes, rows top to bottom; false,
// with nothing written, for a format that is no DXT.
bool DecodeDXT(D3DFORMAT format, const uint8_t* pBlocks, uint32_t uWidth, uint32_t uHeight, uint8_t* pRGBA);

} // namespace Platform::D3D9
