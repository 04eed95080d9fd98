#pragma once
// Raw pixel memory as an uncompressed true-colour TGA image, for screenshots
// and grid exports. The rows are top row first, in the byte order wanted in
// the file (blue, green, red, alpha for 24 and 32 bits); the file stores them
// bottom row first, so it reads the right way up.
#include <cstdint>

#include "BAS/Files/blk.h"

namespace TOK {

// Replaces the block's content by the image. The header holds the sides in
// 16 bits and a block 32: a larger side or file writes nothing, leaves the
// block alone and is logged.
void WriteTGA(const BAS::RCPtr<BAS::IBlock>& pBlock, const void* pPixels, uint32_t uWidth, uint32_t uHeight,
              uint32_t uBitsPerPixel);

} // namespace TOK
