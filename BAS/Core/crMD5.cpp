// RFC 1321 over 64-byte blocks; words are read and written little-endian
// whatever the host's order.
#include "BAS/Core/crMD5.h"

#include <cstring>

namespace BAS {
namespace {

// Rotation of each step: four rounds of sixteen steps, each round repeating its own four amounts.
constexpr uint32_t kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// uBits must lie between 1 and 31, since a shift by 32 is undefined; the entries of kShift run
// from 4 to 23.
uint32_t RotateLeft(uint32_t u, uint32_t uBits)
{
    return (u << uBits) | (u >> (32 - uBits));
}

uint32_t ReadLittle32(const uint8_t* p)
{
    // The casts come before the shifts because a byte would otherwise be promoted to signed int,
    // and a high top byte would reach the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLittle32(uint8_t* p, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

} // namespace

// The block buffer needs no clearing: the write position comes from the bit count, so a count of 0
// makes Update overwrite it from the start.
void MD5Hash::Reset()
{
    m_auBitCount[0] = m_auBitCount[1] = 0;
    m_auState[0] = 0x67452301;
    m_auState[1] = 0xefcdab89;
    m_auState[2] = 0x98badcfe;
    m_auState[3] = 0x10325476;
}

void MD5Hash::Update(const uint8_t* pData, uint32_t uSize)
{
    // The fill level of the block is derived, not stored: after 100 bytes the count is 800 bits,
    // and 800 >> 3 & 63 is 36. The low word is enough, as the high one only adds multiples of 64
    // bytes.
    uint32_t uPos = (m_auBitCount[0] >> 3) & 63;
    uint64_t uBits = (uint64_t(m_auBitCount[1]) << 32 | m_auBitCount[0]) + uint64_t(uSize) * 8;
    m_auBitCount[0] = static_cast<uint32_t>(uBits);
    m_auBitCount[1] = static_cast<uint32_t>(uBits >> 32);
    // At position 36, 100 more bytes are taken as 28, 64 and 8: two transforms run and 8 bytes
    // wait in the block.
    while (uSize > 0) {
        uint32_t uTake = 64 - uPos < uSize ? 64 - uPos : uSize;
        std::memcpy(m_abBlock + uPos, pData, uTake);
        pData += uTake;
        uSize -= uTake;
        uPos += uTake;
        if (uPos == 64) {
            Transform();
            uPos = 0;
        }
    }
}

void MD5Hash::Finish()
{
    static constexpr uint8_t kPadding[64] = {0x80};
    uint8_t abLength[8];
    // The length must be saved before padding, because Update adds the padding to the bit count as
    // well.
    WriteLittle32(abLength, m_auBitCount[0]);
    WriteLittle32(abLength + 4, m_auBitCount[1]);
    uint32_t uPos = (m_auBitCount[0] >> 3) & 63;
    // Pads to position 56 of a block, leaving room for the 8 length bytes. Position 3 takes 53
    // bytes; position 60 takes 60 and spills into another block. At least 1 byte is added, and at
    // most 64, the size of kPadding.
    Update(kPadding, uPos < 56 ? 56 - uPos : 120 - uPos);
    // Fills the block to exactly 64 bytes, which triggers the last Transform; only then is
    // m_auState ready to be read.
    Update(abLength, 8);
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i)
        WriteLittle32(m_abDigest + 4 * i, m_auState[i]);
    for (int i = 0; i < 16; ++i) {
        m_szHex[2 * i] = kHex[m_abDigest[i] >> 4];
        m_szHex[2 * i + 1] = kHex[m_abDigest[i] & 15];
    }
    m_szHex[32] = '\0';
}

void MD5Hash::Transform()
{
    uint32_t auWords[16];
    for (int i = 0; i < 16; ++i)
        auWords[i] = ReadLittle32(m_abBlock + 4 * i);
    uint32_t a = m_auState[0], b = m_auState[1], c = m_auState[2], d = m_auState[3];
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t f, g;
        if (i < 16) {
            // Bitwise choice: c where b has a 1 bit, d where it has a 0.
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // The order of the message words changes with each round; here i = 16, 17, 18 read
            // words 1, 6 and 11.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        uint32_t uNext = b + RotateLeft(a + f + kSine[i] + auWords[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = uNext;
    }
    m_auState[0] += a;
    m_auState[1] += b;
    m_auState[2] += c;
    m_auState[3] += d;
}

IHash* CreateHash()
{
    return new MD5Hash;
}

} // namespace BAS
