#pragma once
// DDS files made in memory: a header as the fields are given, then the
// levels, each filled with a pattern of its own so a copied level shows
// which file level it came from.
#include <cstdint>
#include <cstring>
#include <vector>

#include "GFX/Textures/txDDSReader.h"

namespace DDSTest {

struct Header {
    uint32_t uFormat = D3DFMT_DXT1;
    uint32_t uWidth = 256;
    uint32_t uHeight = 256;
    uint32_t uLevels = 9;      // written with the mip-map count flag when not 0
    uint32_t uPitch = 0;       // the pitch or linear size field
    uint32_t uFlags = 0;       // added to the flags
    uint32_t uHeaderSize = 124;
    uint32_t uFourCC = 0;      // in place of the format's, when not 0
};

inline void PutWord(std::vector<uint8_t>& bytes, size_t uAt, uint32_t u)
{
    std::memcpy(bytes.data() + uAt, &u, 4);
}

inline uint8_t PatternByte(uint32_t uLevel, size_t i)
{
    return static_cast<uint8_t>(uLevel * 37 + i * 7 + 1);
}

inline std::vector<uint8_t> HeaderBytes(const Header& h)
{
    std::vector<uint8_t> bytes(GFX::kDDSHeaderBytes, 0);
    PutWord(bytes, 0, 0x20534444);
    PutWord(bytes, 4, h.uHeaderSize);
    PutWord(bytes, 8, h.uFlags | (h.uLevels ? GFX::kDDSFlagMipMapCount : 0));
    PutWord(bytes, 12, h.uHeight);
    PutWord(bytes, 16, h.uWidth);
    PutWord(bytes, 20, h.uPitch);
    PutWord(bytes, 28, h.uLevels);
    PutWord(bytes, 76, 32);
    if (h.uFourCC || BytesPerBlock(static_cast<D3DFORMAT>(h.uFormat)) != 0) {
        PutWord(bytes, 80, 0x4);
        PutWord(bytes, 84, h.uFourCC ? h.uFourCC : h.uFormat);
    } else {
        PutWord(bytes, 80, 0x40);
        PutWord(bytes, 88, BytesPerTexel(static_cast<D3DFORMAT>(h.uFormat)) * 8);
    }
    return bytes;
}

// The header, then the levels a square power-of-two file of it holds.
inline std::vector<uint8_t> FileBytes(const Header& h)
{
    std::vector<uint8_t> bytes = HeaderBytes(h);
    uint32_t uSide = h.uWidth;
    for (uint32_t uLevel = 0; uLevel < (h.uLevels ? h.uLevels : 1) && uSide >= 1; ++uLevel, uSide /= 2) {
        const size_t uStart = bytes.size();
        bytes.resize(uStart + GFX::DDSLevelBytes(h.uFormat, uSide));
        for (size_t i = uStart; i < bytes.size(); ++i)
            bytes[i] = PatternByte(uLevel, i - uStart);
    }
    return bytes;
}

} // namespace DDSTest
