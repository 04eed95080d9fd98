#pragma once
// The "LZIS" page stream: LZ77 over a 32 KB window with canonical Huffman
// codes built per page, bits packed most significant first. The stream holds
// the code lengths of a 286-symbol literal/length alphabet (285 ends the
// stream) and of a 60-symbol distance alphabet whose symbols carry the
// distance's lowest bit, then the tokens and the end code.
#include <cstdint>

namespace BAS {

struct LZISLevel {
    uint32_t uBucketBits; // each hash bucket remembers 2^bits positions
    uint32_t uGoodLength; // a match this long ends the search early
    uint32_t uLazyLimit;  // matches up to this long are checked lazily
};

// The settings of levels 1 to 3; false for any other level.
bool GetLZISLevel(uint32_t uLevel, LZISLevel& level);

// On entry uDestLength is the capacity, on success the stream's length.
// Fails for invalid settings and when the stream does not fit.
bool LZISCompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength,
                  const LZISLevel& level);

// On entry uDestLength is the capacity, on success the decoded length. Fails
// for a malformed stream, one that writes past the capacity or copies from
// before the start of the output, and one not used up exactly by its end code.
bool LZISDecompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength);

} // namespace BAS
