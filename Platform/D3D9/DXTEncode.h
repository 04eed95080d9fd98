#pragma once
// A plain DXT block encoder, the decoder's counterpart: each block's colours
// take the two extremes of their bounding box as end points and every texel
// the nearest of the four palette colours. DXT1 turns to its three-colour
// form where a texel's alpha is below 128; DXT3 keeps 4 bits of alpha, DXT5
// interpolates it between the block's least and greatest.
#include <cstdint>

#include "Platform/D3D9/D3D9Types.h"

namespace Platform::D3D9 {

// uWidth x uHeight texels of R, G, B, A bytes, rows top to bottom, into the
// level's rows of blocks; false, with nothing written, for a format that is
// no DXT.
bool EncodeDXT(D3DFORMAT format, const uint8_t* pRGBA, uint32_t uWidth, uint32_t uHeight, uint8_t* pBlocks);

} // namespace Platform::D3D9
