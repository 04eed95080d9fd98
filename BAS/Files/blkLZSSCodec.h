#pragma once
// The "LZSS" page stream: LZ77 with one flag bit per token and fixed-width
// fields, chosen by a parameter byte whose high digit is the offset width O
// (10 to 12) and whose low digit is the length width L (1 to 5). A literal is
// a 1 bit and the byte; a match is a 0 bit, an offset field F and a length
// field N, and copies N + 2 bytes from 2^O - F back. The stream has no end
// marker: its byte length delimits it.
#include <cstdint>

namespace BAS {

bool IsValidLZSSParameter(uint8_t uParameter);

// On entry uDestLength is the capacity, on success the stream's length.
// Fails for an invalid parameter or when the stream does not fit.
bool LZSSCompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength,
                  uint8_t uParameter);

// On entry uDestLength is the capacity, on success the decoded length. Fails
// for an invalid parameter and for a stream that runs past its end, writes
// past the capacity or copies from before the start of the output.
bool LZSSDecompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength,
                    uint8_t uParameter);

} // namespace BAS
