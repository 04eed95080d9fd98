// LZIS streams. The compressor finds matches through 4,096 hash buckets, each
// a ring of the newest positions with that hash, and defers short matches
// by one byte when the next position matches clearly better. Code lengths
// come from a plain Huffman merge without a length limit; pages of 32 KB
// never get near the 31 bits that the 5-bit length fields hold.
//
// The decoder looks codes up a fixed number of bits at a time, two literals
// at once where both codes fit, with a match's bases and extra-bit counts in
// the entries; it walks the canonical code by length for the rare codes that
// are longer than the table.
#include "BAS/Files/blkLZISCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "BAS/Files/blkBits.h"
#include "BAS/Files/blkMatchLength.h"

namespace BAS {

namespace {

constexpr uint32_t kLitLenSymbols = 286;
constexpr uint32_t kFirstLengthSymbol = 256;
constexpr uint32_t kEndSymbol = 285;
constexpr uint32_t kDistSymbols = 60;
constexpr uint32_t kMinMatch = 3;
constexpr uint32_t kMaxMatch = 258;
constexpr uint32_t kWindow = 32768;
constexpr uint32_t kMaxCodeLength = 31;
constexpr uint32_t kHashBuckets = 4096;
// Shorter streams cannot hold the two code tables.
constexpr uint32_t kMinStream = 6;

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,
                                                33,   49,   65,   97,   129,  193,   257,   385,   513,   769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr std::array<uint8_t, kMaxMatch + 1> kLengthCode = [] {
    std::array<uint8_t, kMaxMatch + 1> codes{};
    uint32_t k = 0;
    for (uint32_t len = kMinMatch; len <= kMaxMatch; ++len) {
        while (k + 1 < kLengthBase.size() && kLengthBase[k + 1] <= len)
            ++k;
        codes[len] = uint8_t(k);
    }
    return codes;
}();

uint32_t DistanceCode(uint32_t uDistance)
{
    return uint32_t(std::upper_bound(kDistBase.begin(), kDistBase.end(), uDistance) - kDistBase.begin()) - 1;
}

uint32_t FieldWidth(uint32_t uLongest) { return uLongest < 4 ? 2 : uLongest < 8 ? 3 : uLongest < 16 ? 4 : 5; }

// --- Compressor -----------------------------------------------------------

class HashMatcher {
public:
    HashMatcher(const uint8_t* pData, uint32_t uLength, const LZISLevel& level)
        : m_pData(pData), m_uLength(uLength), m_uDepth(1u << level.uBucketBits), m_uGood(level.uGoodLength),
          m_pRing(new uint32_t[kHashBuckets * m_uDepth]), m_next(kHashBuckets, 0), m_filled(kHashBuckets, 0)
    {
    }

    struct Match {
        uint32_t uLength = 0;
        uint32_t uPosition = 0;
    };

    Match Search(uint32_t p) const
    {
        Match best;
        if (p >= m_uLength)
            return best;
        uint32_t uMaxLength = std::min(m_uLength - p, kMaxMatch);
        uint32_t h = Hash(p);
        const uint32_t* pBucket = m_pRing.get() + h * m_uDepth;
        for (uint32_t k = 0; k < m_filled[h]; ++k) {
            uint32_t uCandidate = pBucket[(m_next[h] + m_uDepth - 1 - k) & (m_uDepth - 1)];
            if (p - uCandidate > kWindow)
                break;
            uint32_t uLength = CommonLength(uCandidate, p, uMaxLength);
            if (uLength > best.uLength)
                best = {uLength, uCandidate};
            // No later candidate can do better, and a newer one wins ties.
            if (best.uLength == uMaxLength || (k >= 1 && best.uLength >= m_uGood))
                break;
        }
        return best;
    }

    void Insert(uint32_t p)
    {
        uint32_t h = Hash(p);
        m_pRing[h * m_uDepth + m_next[h]] = p;
        m_next[h] = (m_next[h] + 1) & (m_uDepth - 1);
        if (m_filled[h] < m_uDepth)
            ++m_filled[h];
    }

private:
    uint32_t ByteAt(uint32_t p) const { return p < m_uLength ? m_pData[p] : 0; }

    static uint32_t Fold(uint32_t x) { return (x & 15) ^ (x >> 4); }

    uint32_t Hash(uint32_t p) const
    {
        return (Fold(ByteAt(p + 1)) << 8) | (Fold(ByteAt(p + 2)) << 4) | Fold(ByteAt(p));
    }

    uint32_t CommonLength(uint32_t a, uint32_t b, uint32_t uMax) const
    {
        return MatchLength(m_pData + a, m_pData + b, uMax);
    }

    const uint8_t* m_pData;
    uint32_t m_uLength;
    uint32_t m_uDepth;
    uint32_t m_uGood;
    std::unique_ptr<uint32_t[]> m_pRing; // only the filled slots are ever read
    std::vector<uint32_t> m_next;
    std::vector<uint32_t> m_filled;
};

// A literal is its byte; a match is its length above bit 16 and its distance
// minus one below.
struct TokenList {
    std::vector<uint32_t> tokens;
    std::array<uint32_t, kLitLenSymbols> litLenCounts{};
    std::array<uint32_t, kDistSymbols> distCounts{};

    void Literal(uint8_t uByte)
    {
        tokens.push_back(uByte);
        ++litLenCounts[uByte];
    }

    void Match(uint32_t uLength, uint32_t uDistance)
    {
        tokens.push_back((uLength << 16) | (uDistance - 1));
        ++litLenCounts[kFirstLengthSymbol + kLengthCode[uLength]];
        uint32_t c = DistanceCode(uDistance);
        ++distCounts[2 * c + ((uDistance - kDistBase[c]) & 1)];
    }
};

TokenList Tokenize(const uint8_t* pData, uint32_t uLength, const LZISLevel& level)
{
    TokenList list;
    list.tokens.reserve(uLength);
    HashMatcher matcher(pData, uLength, level);
    auto insertRange = [&](uint32_t uFrom, uint32_t uTo) {
        for (uint32_t q = uFrom; q < uTo; ++q)
            matcher.Insert(q);
    };
    for (uint32_t cur = 0; cur < uLength;) {
        HashMatcher::Match first = matcher.Search(cur);
        if (first.uLength < kMinMatch) {
            list.Literal(pData[cur]);
            matcher.Insert(cur);
            ++cur;
            continue;
        }
        if (first.uLength <= level.uLazyLimit) {
            // Take a literal and the match at cur + 1 only when that match
            // beats the first one and what would follow it.
            uint32_t uAfter = matcher.Search(cur + first.uLength).uLength;
            uint32_t uNeeded = std::max(first.uLength + 1, first.uLength + uAfter - 2);
            HashMatcher::Match next = matcher.Search(cur + 1);
            if (next.uLength >= uNeeded) {
                list.Literal(pData[cur]);
                list.Match(next.uLength, cur + 1 - next.uPosition);
                insertRange(cur, cur + 1 + next.uLength);
                cur += 1 + next.uLength;
                continue;
            }
        }
        list.Match(first.uLength, cur - first.uPosition);
        insertRange(cur, cur + first.uLength);
        cur += first.uLength;
    }
    list.litLenCounts[kEndSymbol] = 1;
    return list;
}

// Huffman lengths by repeated merging of the two rarest items in a list kept
// sorted by count, largest first.
template <size_t N>
std::array<uint8_t, N> CodeLengths(const std::array<uint32_t, N>& counts)
{
    struct Item {
        uint32_t uCount;
        int32_t iHead;
        int32_t iTail;
    };
    std::array<uint8_t, N> lengths{};
    std::array<int32_t, N> next;
    next.fill(-1);
    std::vector<Item> items;
    items.reserve(N);
    for (uint32_t s = 0; s < N; ++s)
        items.push_back({counts[s], int32_t(s), int32_t(s)});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.uCount > b.uCount; });
    size_t uUsed = size_t(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.uCount > 0; }));
    if (uUsed == 0)
        return lengths;
    if (uUsed == 1) {
        items[1].uCount = 1;
        uUsed = 2;
    }
    items.resize(uUsed);
    while (items.size() > 1) {
        Item last = items.back();
        items.pop_back();
        Item& merged = items.back();
        for (int32_t s = merged.iHead; s >= 0; s = next[s])
            ++lengths[s];
        for (int32_t s = last.iHead; s >= 0; s = next[s])
            ++lengths[s];
        merged.uCount += last.uCount;
        next[merged.iTail] = last.iHead;
        merged.iTail = last.iTail;
        for (size_t i = items.size() - 1; i > 0 && items[i - 1].uCount < items[i].uCount; --i)
            std::swap(items[i - 1], items[i]);
    }
    return lengths;
}

template <size_t N>
std::array<uint32_t, N> CanonicalCodes(const std::array<uint8_t, N>& lengths)
{
    std::array<uint32_t, kMaxCodeLength + 2> nextCode{};
    std::array<uint32_t, kMaxCodeLength + 1> perLength{};
    for (uint8_t len : lengths)
        ++perLength[len];
    perLength[0] = 0;
    for (uint32_t len = 1; len <= kMaxCodeLength; ++len)
        nextCode[len] = (nextCode[len - 1] + perLength[len - 1]) << 1;
    std::array<uint32_t, N> codes{};
    for (size_t s = 0; s < N; ++s)
        if (lengths[s])
            codes[s] = nextCode[lengths[s]]++;
    return codes;
}

template <size_t N>
bool WriteLengths(MsbBitWriter& out, const std::array<uint8_t, N>& lengths)
{
    uint32_t uLongest = *std::max_element(lengths.begin(), lengths.end());
    if (uLongest > kMaxCodeLength)
        return false;
    uint32_t uWidth = FieldWidth(uLongest);
    out.Put(uWidth - 2, 2);
    for (uint8_t len : lengths)
        out.Put(len, uWidth);
    return true;
}

// --- Decoder --------------------------------------------------------------

template <uint32_t RootBits>
class HuffmanDecoder {
public:
    // False when the lengths over-subscribe the code or leave a next code
    // that is neither 0 nor a power of two.
    bool Build(const uint8_t* pLengths, uint32_t uSymbols)
    {
        std::array<uint32_t, kMaxCodeLength + 1> perLength{};
        for (uint32_t s = 0; s < uSymbols; ++s)
            ++perLength[pLengths[s]];
        perLength[0] = 0;
        uint64_t uCode = 0, uLastCode = 0;
        m_uLongest = 0;
        for (uint32_t len = 1; len <= kMaxCodeLength; ++len) {
            uCode = (uCode << 1) + perLength[len];
            if (uCode > (uint64_t(1) << len))
                return false;
            if (perLength[len]) {
                m_uLongest = len;
                uLastCode = uCode;
            }
        }
        if (m_uLongest && !std::has_single_bit(uLastCode))
            return false;

        uint32_t uIndex = 0, uFirst = 0;
        std::array<uint32_t, kMaxCodeLength + 1> offsets{};
        m_count = perLength;
        for (uint32_t len = 1; len <= kMaxCodeLength; ++len) {
            m_first[len] = uFirst;
            m_index[len] = uIndex;
            offsets[len] = uIndex;
            uIndex += perLength[len];
            uFirst = (uFirst + perLength[len]) << 1;
        }
        for (uint32_t s = 0; s < uSymbols; ++s)
            if (pLengths[s])
                m_sorted[offsets[pLengths[s]]++] = uint16_t(s);

        m_root.fill(kInvalid);
        for (uint32_t len = 1; len <= m_uLongest; ++len) {
            for (uint32_t i = 0; i < perLength[len]; ++i) {
                uint32_t uCode = m_first[len] + i;
                uint16_t uSymbol = m_sorted[m_index[len] + i];
                if (len <= RootBits) {
                    uint32_t uSpan = 1u << (RootBits - len);
                    std::fill_n(m_root.begin() + (uCode << (RootBits - len)), uSpan, uint16_t((uSymbol << 5) | len));
                } else {
                    m_root[uCode >> (len - RootBits)] = kLonger;
                }
            }
        }
        return true;
    }

    // Root entries: the symbol above bit 5 and the code's length below; a
    // length of 0 marks bits that begin a longer code or match none.
    uint16_t RootEntry(uint32_t uIndex) const { return m_root[uIndex]; }

    // The symbol whose code, longer than the root table, heads the next 32
    // bits, or -1 when none does; uLength receives the code's length.
    int32_t DecodeLonger(uint32_t uBits, uint32_t& uLength) const
    {
        for (uint32_t len = RootBits + 1; len <= m_uLongest; ++len) {
            uint32_t uCode = uBits >> (32 - len);
            uint32_t uOffset = uCode - m_first[len];
            if (uCode >= m_first[len] && uOffset < m_count[len]) {
                uLength = len;
                return m_sorted[m_index[len] + uOffset];
            }
        }
        return -1;
    }

private:
    static constexpr uint16_t kInvalid = 0;
    static constexpr uint16_t kLonger = 1 << 5;

    std::array<uint16_t, 1u << RootBits> m_root;
    std::array<uint16_t, kLitLenSymbols> m_sorted{};
    std::array<uint32_t, kMaxCodeLength + 1> m_first{};
    std::array<uint32_t, kMaxCodeLength + 1> m_index{};
    std::array<uint32_t, kMaxCodeLength + 1> m_count{};
    uint32_t m_uLongest = 0;
};

// Length and distance symbols as the extra bits to read (bits 8-12 for a
// length, 5-9 for a distance) and the base those bits are added to (from bit
// 16, bit 10); a distance's extra bits count twice.
uint32_t MatchLengthInfo(uint32_t uSymbol)
{
    uint32_t k = uSymbol - kFirstLengthSymbol;
    return uint32_t(kLengthExtra[k]) << 8 | uint32_t(kLengthBase[k]) << 16;
}

uint32_t DistanceInfo(uint32_t uSymbol)
{
    uint32_t c = uSymbol >> 1;
    uint32_t uExtra = kDistExtra[c] ? kDistExtra[c] - 1u : 0u;
    return uExtra << 5 | (kDistBase[c] + (uSymbol & 1)) << 10;
}

// The literal/length code seen RootBits at a time. Where a literal's code
// leaves room for the whole code of a second literal, one lookup yields both:
// literal-heavy pages decode at nearly two bytes a lookup.
template <uint32_t RootBits>
class LiteralPairTable {
public:
    static constexpr uint32_t kOne = 1 << 5;
    static constexpr uint32_t kTwo = 2 << 5;
    static constexpr uint32_t kMatch = 1 << 7;

    explicit LiteralPairTable(const HuffmanDecoder<RootBits>& codes)
    {
        constexpr uint32_t kMask = (1u << RootBits) - 1;
        for (uint32_t i = 0; i <= kMask; ++i) {
            uint16_t uFirst = codes.RootEntry(i);
            uint32_t uFirstBits = uFirst & 31, uFirstSymbol = uFirst >> 5;
            if (uFirstBits != 0 && uFirstSymbol >= kFirstLengthSymbol && uFirstSymbol < kEndSymbol) {
                m_entries[i] = uFirstBits | kMatch | MatchLengthInfo(uFirstSymbol);
                continue;
            }
            if (uFirstBits == 0 || uFirstSymbol >= 256) {
                m_entries[i] = uFirstBits | (uFirstSymbol << 8);
                continue;
            }
            uint16_t uSecond = codes.RootEntry((i << uFirstBits) & kMask);
            uint32_t uSecondBits = uSecond & 31, uSecondSymbol = uSecond >> 5;
            if (uSecondBits != 0 && uSecondBits <= RootBits - uFirstBits && uSecondSymbol < 256)
                m_entries[i] = (uFirstBits + uSecondBits) | kTwo | (uFirstSymbol << 8) | (uSecondSymbol << 16);
            else
                m_entries[i] = uFirstBits | kOne | (uFirstSymbol << 8);
        }
    }

    // Bits 0-4: bits to consume, 0 when the code is longer than the table or
    // matches none. Bits 5-6: literals held, the first from bit 8, a second
    // from bit 16. Bit 7: a match length, as MatchLengthInfo. Otherwise the
    // symbol from bit 8.
    uint32_t Entry(uint32_t uIndex) const { return m_entries[uIndex]; }

private:
    std::array<uint32_t, 1u << RootBits> m_entries;
};

template <uint32_t RootBits>
bool ReadTable(MsbBitReader& in, HuffmanDecoder<RootBits>& decoder, uint32_t uSymbols)
{
    std::array<uint8_t, kLitLenSymbols> lengths{};
    in.Refill();
    uint32_t uWidth = in.Take(2) + 2;
    for (uint32_t s = 0; s < uSymbols; ++s) {
        if (in.HeldBits() < 8)
            in.Refill();
        lengths[s] = uint8_t(in.Take(uWidth));
    }
    return in.BitsLeft() >= 0 && decoder.Build(lengths.data(), uSymbols);
}

// Copies a match that the caller checked against the output's bounds.
void CopyMatch(uint8_t* pOut, uint32_t uDistance, uint32_t uLength, uint32_t uRoom)
{
    const uint8_t* pFrom = pOut - uDistance;
    if (uDistance >= 8 && uRoom >= uLength + 8) {
        // Whole words, each read from bytes already written; the last may
        // run past the match into room that later output overwrites.
        for (uint32_t i = 0; i < uLength; i += 8)
            std::memcpy(pOut + i, pFrom + i, 8);
    } else if (uDistance >= uLength) {
        std::memcpy(pOut, pFrom, uLength);
    } else if (uDistance == 1) {
        std::memset(pOut, *pFrom, uLength);
    } else {
        for (uint32_t i = 0; i < uLength; ++i)
            pOut[i] = pFrom[i];
    }
}

} // namespace

bool GetLZISLevel(uint32_t uLevel, LZISLevel& level)
{
    static constexpr LZISLevel kLevels[3] = {{1, 0, 0}, {5, 50, 4}, {8, 255, 255}};
    if (uLevel < 1 || uLevel > 3)
        return false;
    level = kLevels[uLevel - 1];
    return true;
}

bool LZISCompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength,
                  const LZISLevel& level)
{
    if (uSourceLength == 0) {
        uDestLength = 0;
        return true;
    }
    if (!pSource || !pDest || level.uBucketBits < 1 || level.uBucketBits > 8 ||
        level.uGoodLength < level.uLazyLimit || uDestLength < kMinStream)
        return false;

    TokenList list = Tokenize(pSource, uSourceLength, level);
    std::array<uint8_t, kLitLenSymbols> litLenLengths = CodeLengths(list.litLenCounts);
    std::array<uint8_t, kDistSymbols> distLengths = CodeLengths(list.distCounts);
    std::array<uint32_t, kLitLenSymbols> litLenCodes = CanonicalCodes(litLenLengths);
    std::array<uint32_t, kDistSymbols> distCodes = CanonicalCodes(distLengths);

    MsbBitWriter out(pDest, uDestLength);
    if (!WriteLengths(out, litLenLengths) || !WriteLengths(out, distLengths))
        return false;
    for (uint32_t uToken : list.tokens) {
        if (uToken < 256) {
            out.Put(litLenCodes[uToken], litLenLengths[uToken]);
        } else {
            uint32_t uLength = uToken >> 16;
            uint32_t uDistance = (uToken & 0xFFFF) + 1;
            uint32_t k = kLengthCode[uLength];
            out.Put(litLenCodes[kFirstLengthSymbol + k], litLenLengths[kFirstLengthSymbol + k]);
            out.Put(uLength - kLengthBase[k], kLengthExtra[k]);
            uint32_t c = DistanceCode(uDistance);
            uint32_t r = uDistance - kDistBase[c];
            uint32_t s = 2 * c + (r & 1);
            out.Put(distCodes[s], distLengths[s]);
            out.Put(r >> 1, kDistExtra[c] ? kDistExtra[c] - 1u : 0u);
        }
        if (out.Overflowed())
            return false;
    }
    out.Put(litLenCodes[kEndSymbol], litLenLengths[kEndSymbol]);
    if (!out.Finish())
        return false;
    uDestLength = out.Length();
    return true;
}

bool LZISDecompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength)
{
    if (uSourceLength == 0) {
        uDestLength = 0;
        return true;
    }
    if (!pSource || !pDest || uSourceLength < kMinStream)
        return false;

    constexpr uint32_t kLitLenRootBits = 11;
    constexpr uint32_t kDistRootBits = 8;
    MsbBitReader tables(pSource, uSourceLength);
    auto litLen = std::make_unique<HuffmanDecoder<kLitLenRootBits>>();
    auto dist = std::make_unique<HuffmanDecoder<kDistRootBits>>();
    if (!ReadTable(tables, *litLen, kLitLenSymbols) || !ReadTable(tables, *dist, kDistSymbols))
        return false;
    // A reader whose address never escapes stays in registers.
    MsbBitReader in = tables;
    using PairTable = LiteralPairTable<kLitLenRootBits>;
    auto pairs = std::make_unique<PairTable>(*litLen);
    std::array<uint32_t, 1u << kDistRootBits> distances;
    for (uint32_t i = 0; i < distances.size(); ++i) {
        uint16_t uEntry = dist->RootEntry(i);
        distances[i] = uEntry & 31 ? (uEntry & 31) | DistanceInfo(uEntry >> 5) : 0;
    }

    uint8_t* pOut = pDest;
    uint8_t* const pEnd = pDest + uDestLength;
    for (;;) {
        if (in.HeldBits() < 48)
            in.Refill();
        uint32_t uEntry = pairs->Entry(in.Peek(kLitLenRootBits));
        if (uEntry & (PairTable::kOne | PairTable::kTwo)) {
            uint32_t uCount = (uEntry >> 5) & 3;
            if (uint32_t(pEnd - pOut) < uCount)
                return false;
            in.Consume(uEntry & 31);
            pOut[0] = uint8_t(uEntry >> 8);
            if (uCount == 2)
                pOut[1] = uint8_t(uEntry >> 16);
            pOut += uCount;
        } else {
            uint32_t uLengthInfo;
            if (uEntry & PairTable::kMatch) {
                in.Consume(uEntry & 31);
                uLengthInfo = uEntry;
            } else {
                uint32_t uCodeLength = uEntry & 31;
                int32_t iSymbol = uCodeLength ? int32_t(uEntry >> 8) : litLen->DecodeLonger(in.Peek(32), uCodeLength);
                if (iSymbol < 0)
                    return false;
                in.Consume(uCodeLength);
                if (iSymbol < 256) {
                    if (pOut == pEnd)
                        return false;
                    *pOut++ = uint8_t(iSymbol);
                    uLengthInfo = 0;
                } else if (uint32_t(iSymbol) == kEndSymbol) {
                    break;
                } else {
                    uLengthInfo = MatchLengthInfo(uint32_t(iSymbol));
                }
            }
            if (uLengthInfo) {
                uint32_t uLength = (uLengthInfo >> 16) + in.Take((uLengthInfo >> 8) & 31);
                if (in.HeldBits() < kMaxCodeLength + 12)
                    in.Refill();
                uint32_t uDistInfo = distances[in.Peek(kDistRootBits)];
                uint32_t uCodeLength = uDistInfo & 31;
                if (!uCodeLength) {
                    int32_t iDist = dist->DecodeLonger(in.Peek(32), uCodeLength);
                    if (iDist < 0)
                        return false;
                    uDistInfo = DistanceInfo(uint32_t(iDist));
                }
                in.Consume(uCodeLength);
                uint32_t uDistance = (uDistInfo >> 10) + 2 * in.Take((uDistInfo >> 5) & 31);
                if (uDistance > uint32_t(pOut - pDest) || uLength > uint32_t(pEnd - pOut))
                    return false;
                CopyMatch(pOut, uDistance, uLength, uint32_t(pEnd - pOut));
                pOut += uLength;
            }
        }
        // The end code is still to come.
        if (!in.FarFromEnd() && in.BitsLeft() <= 0)
            return false;
    }
    // The end code must use the stream up to its last byte, exactly.
    int64_t iLeft = in.BitsLeft();
    if (iLeft < 0 || iLeft >= 8)
        return false;
    uDestLength = uint32_t(pOut - pDest);
    return true;
}

} // namespace BAS
