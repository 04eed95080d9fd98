// The page stream codecs on their own: exact byte examples, round trips over
// a table of inputs at every setting, and streams the decoders must refuse.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BAS/Files/blkLZISCodec.h"
#include "BAS/Files/blkLZSSCodec.h"
#include "tests/BAS/Files/SampleBytes.h"

namespace {

Bytes Repeated(size_t n, uint8_t value) { return Bytes(n, value); }

Bytes Ascending(size_t n)
{
    // Values wrap after 255, so up to 256 bytes hold no repeat at all, while longer inputs repeat
    // with a period of 256.
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(i);
    return out;
}

// Bytes at random distances up to the whole window: long matches far back.
Bytes FarRepeat(size_t n)
{
    // With n = 32768 + 600, the last 600 bytes equal the first 600 at a distance of exactly 32768,
    // and everything before them is noise.
    Bytes out = SampleNoise(n, 7);
    for (size_t i = 32768; i < n; ++i)
        out[i] = out[i - 32768];
    return out;
}

struct Input {
    const char* szName;
    Bytes data;
};

// The sizes sit around the edges: nothing, one and two bytes, exactly 32768 bytes and one more.
std::vector<Input> Inputs()
{
    return {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"two bytes", {1, 2}},
        {"text page", SampleText(32768, 1)},
        {"text page plus one", SampleText(32769, 2)},
        {"random page", SampleNoise(32768, 3)},
        {"long run", Repeated(32768, 0xEE)},
        {"zero run", Repeated(1000, 0)},
        {"ascending", Ascending(32768)},
        {"far repeat", FarRepeat(32768 + 600)},
        {"mixed", [] {
             // Text, noise and a run follow each other in 18,000 bytes, so the compressor has to
             // switch from matches to literals and back within one stream.
             Bytes b = SampleText(10000, 4);
             Bytes r = SampleNoise(3000, 5);
             b.insert(b.end(), r.begin(), r.end());
             b.insert(b.end(), 5000, 'x');
             return b;
         }()},
    };
}

// Gives both codecs one shape for the tests. Compression sizes the output to what was produced.
// Decompression gets the exact room it may use and leaves the output empty on failure.
struct Codec {
    std::string name;
    std::function<bool(const Bytes&, Bytes&)> compress;
    std::function<bool(const Bytes&, uint32_t, Bytes&)> decompress;
};

std::vector<Codec> Codecs()
{
    std::vector<Codec> codecs;
    for (uint8_t param : {0xA1, 0xA5, 0xB3, 0xC1, 0xC4, 0xC5}) {
        codecs.push_back({"LZSS " + std::to_string(int(param)),
                          [param](const Bytes& in, Bytes& out) {
                              // A literal costs 9 bits, so a stream without any match needs 9/8 of
                              // the input. The 2 extra bytes cover the division's rounding and the
                              // last partial byte: 100 bytes give 114, and 113 are needed.
                              out.resize(in.size() * 9 / 8 + 2);
                              // The size goes in as the room available and comes back as the bytes
                              // written. The decompressors use it the same way.
                              uint32_t n = uint32_t(out.size());
                              bool ok = BAS::LZSSCompress(in.data(), uint32_t(in.size()), out.data(), n, param);
                              out.resize(n);
                              return ok;
                          },
                          [param](const Bytes& in, uint32_t cap, Bytes& out) {
                              out.resize(cap);
                              uint32_t n = cap;
                              bool ok = BAS::LZSSDecompress(in.data(), uint32_t(in.size()), out.data(), n, param);
                              out.resize(ok ? n : 0);
                              return ok;
                          }});
    }
    for (uint32_t level = 1; level <= 3; ++level) {
        codecs.push_back({"LZIS " + std::to_string(level),
                          [level](const Bytes& in, Bytes& out) {
                              BAS::LZISLevel settings;
                              // EXPECT and not ASSERT, because ASSERT returns without a value and
                              // this lambda must return a bool.
                              EXPECT_TRUE(BAS::GetLZISLevel(level, settings));
                              out.resize(in.size() * 4 / 3 + 218);
                              uint32_t n = uint32_t(out.size());
                              bool ok = BAS::LZISCompress(in.data(), uint32_t(in.size()), out.data(), n, settings);
                              out.resize(n);
                              return ok;
                          },
                          [](const Bytes& in, uint32_t cap, Bytes& out) {
                              // No level is captured here: the decoder takes its code lengths from
                              // the head of the stream, so one decoder serves all levels.
                              out.resize(cap);
                              uint32_t n = cap;
                              bool ok = BAS::LZISDecompress(in.data(), uint32_t(in.size()), out.data(), n);
                              out.resize(ok ? n : 0);
                              return ok;
                          }});
    }
    return codecs;
}

TEST(PageCodecs, RoundTripEveryInputAtEverySetting)
{
    for (const Codec& codec : Codecs()) {
        for (const Input& input : Inputs()) {
            SCOPED_TRACE(codec.name + " / " + input.szName);
            Bytes packed, unpacked;
            ASSERT_TRUE(codec.compress(input.data, packed));
            ASSERT_TRUE(codec.decompress(packed, uint32_t(input.data.size()), unpacked));
            EXPECT_EQ(unpacked, input.data);
            // For empty input the size minus one would wrap to 0xFFFFFFFF, and the lambda would
            // try to allocate that much.
            if (!input.data.empty()) {
                // One byte less room than the content needs is refused.
                EXPECT_FALSE(codec.decompress(packed, uint32_t(input.data.size() - 1), unpacked));
            }
        }
    }
}

TEST(PageCodecs, CompressedSizesFollowTheContent)
{
    for (const Codec& codec : Codecs()) {
        SCOPED_TRACE(codec.name);
        Bytes text, run, noise;
        ASSERT_TRUE(codec.compress(SampleText(32768, 9), text));
        ASSERT_TRUE(codec.compress(Repeated(32768, 1), run));
        ASSERT_TRUE(codec.compress(SampleNoise(32768, 9), noise));
        // Loose bounds: they catch a compressor that stops finding matches.
        EXPECT_LT(text.size(), 32768u * 3 / 4);
        EXPECT_LT(run.size(), 32768u * 3 / 5);
        // Random bytes offer almost nothing to match, so the result must not be smaller than the
        // input. A smaller one would mean that content was lost.
        EXPECT_GE(noise.size(), 32768u);
    }
}

TEST(LZSSStream, ExactBytes)
{
    struct Case {
        const char* szName;
        Bytes input;
        size_t uExpectedSize;
        Bytes expectedPrefix;
    };
    // Count for the size below: 1 + 1927 * 17 + 8 = 32768 bytes of content. The bits are 9 + 1928
    // * 17 = 32785, which round up to 4099 bytes.
    Bytes run(32768, 0x33);
    // A literal, then 1,927 matches of 17 and one of 8, at 17 bits each.
    size_t uRunSize = (9 + 1928 * 17 + 7) / 8;
    // In "abab" two literals of 9 bits are followed by one match of distance 2 and length 6. It
    // overlaps its own output and takes 17 bits: a 0, then 4094 in 12 bits, then 4 in 4 bits. That
    // makes 35 bits, so 5 bytes, the last padded with zeros. "distinct" is 100 literals, 900 bits
    // or 113 bytes.
    const Case cases[] = {
        {"abab", {0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61, 0x62}, 5, {0xB0, 0xD8, 0x9F, 0xFC, 0x80}},
        // The literal 0x33, then 0 + F=4095 (distance 1) + N=15.
        {"run", run, uRunSize, {0x99, 0xBF, 0xFF, 0xDF}},
        {"distinct", Ascending(100), 113, {0x80, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Bytes out(c.input.size() * 9 / 8 + 2);
        uint32_t n = uint32_t(out.size());
        ASSERT_TRUE(BAS::LZSSCompress(c.input.data(), uint32_t(c.input.size()), out.data(), n, 0xC4));
        out.resize(n);
        EXPECT_EQ(out.size(), c.uExpectedSize);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.expectedPrefix.size()), c.expectedPrefix);
        Bytes back(c.input.size());
        uint32_t m = uint32_t(back.size());
        ASSERT_TRUE(BAS::LZSSDecompress(out.data(), n, back.data(), m, 0xC4));
        EXPECT_EQ(back, c.input);
    }
}

// Content in which no two adjacent bytes repeat, except for the strings
// planted at the given positions.
Bytes UniquePairsWith(size_t n, const std::vector<std::pair<size_t, std::string>>& planted)
{
    // The shortest match covers 2 bytes, so if each pair of neighbours occurs once, the compressor
    // can find no match except in the planted strings.
    Bytes out(n);
    // One entry more than the content, so looking at i + 1 from the last position finds "not
    // planted" and out is not read past its end. The second table has one entry per pair, indexed
    // by first byte * 256 + second byte.
    std::vector<bool> isPlanted(n + 1, false), used(65536, false);
    // Planted pairs are marked before any filling, or the filler in front of a planted string
    // could use one of them first.
    for (const auto& [uAt, text] : planted) {
        for (size_t i = 0; i < text.size(); ++i) {
            out[uAt + i] = uint8_t(text[i]);
            isPlanted[uAt + i] = true;
            if (i > 0)
                used[uint8_t(text[i - 1]) << 8 | uint8_t(text[i])] = true;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (isPlanted[i])
            continue;
        uint32_t c = 0;
        // Takes the smallest byte that forms a new pair with its left neighbour and, if a planted
        // byte follows, also with that one. A right neighbour that is still to be filled needs no
        // check, as it will make its own choice against this byte.
        for (; c < 256; ++c) {
            const bool bAfterOk = i == 0 || !used[out[i - 1] << 8 | c];
            const bool bBeforeOk = !isPlanted[i + 1] || !used[c << 8 | out[i + 1]];
            if (bAfterOk && bBeforeOk)
                break;
        }
        // Fails if no byte fits, which means that n is too large for the number of different
        // pairs.
        EXPECT_LT(c, 256u);
        out[i] = uint8_t(c);
        if (i > 0)
            used[out[i - 1] << 8 | c] = true;
        if (isPlanted[i + 1])
            used[c << 8 | out[i + 1]] = true;
    }
    return out;
}

// A literal everywhere except for the matches given by their position,
// distance and length, at parameter 0xC4.
Bytes LZSSStreamOf(const Bytes& content, const std::vector<std::array<uint32_t, 3>>& matches)
{
    // Matches must be sorted by position and must not overlap. Each is taken only when p lands
    // exactly on its position, so one that is skipped over would block those after it.
    Bytes out;
    uint32_t uBits = 0;
    auto put = [&](uint32_t uValue, uint32_t uWidth) {
        // Writes the highest bit first and opens a new zero byte at every eighth bit, so unused
        // bits at the end stay 0.
        for (uint32_t i = uWidth; i-- > 0; ++uBits) {
            if (uBits % 8 == 0)
                out.push_back(0);
            out.back() |= uint8_t(((uValue >> i) & 1) << (7 - uBits % 8));
        }
    };
    auto next = matches.begin();
    for (uint32_t p = 0; p < content.size();) {
        if (next != matches.end() && (*next)[0] == p) {
            // A match is a 0 bit, 4096 minus the distance in 12 bits and the length minus 2 in 4
            // bits. Distance 2000 with length 2 becomes 2096 and 0. Lengths must lie between 2 and
            // 17.
            put(0, 1), put(4096 - (*next)[1], 12), put((*next)[2] - 2, 4);
            p += (*next++)[2];
        } else {
            // Bit 8 is the flag that marks a literal, with the byte below it, 9 bits in all.
            put(0x100 | content[p++], 9);
        }
    }
    return out;
}

// At the edge of the window the position W - 1 back is still a candidate, and
// of two candidates of equal length the lower string wins, however far back.
TEST(LZSSStream, TieAtTheWindowsEdgeGoesToTheLowerString)
{
    // At 4,095 "abz" has "abm" at 0 (below it) and "abk" at 2,000, 2 bytes each.
    const Bytes content = UniquePairsWith(10240, {{0, "abm"}, {2000, "abk"}, {4095, "abz"}});
    // At 4095 both candidates match 2 bytes. The expected match goes back 4095 bytes to "abm" at
    // 0, not 2095 bytes to "abk" at 2000. The third letters differ and stay literals.
    const Bytes expected = LZSSStreamOf(content, {{2000, 2000, 2}, {4095, 4095, 2}});
    Bytes out(content.size() * 9 / 8 + 2);
    uint32_t n = uint32_t(out.size());
    ASSERT_TRUE(BAS::LZSSCompress(content.data(), uint32_t(content.size()), out.data(), n, 0xC4));
    out.resize(n);
    EXPECT_EQ(out, expected);
    Bytes back(content.size());
    uint32_t m = uint32_t(back.size());
    ASSERT_TRUE(BAS::LZSSDecompress(out.data(), n, back.data(), m, 0xC4));
    EXPECT_EQ(back, content);
}

TEST(LZSSStream, RefusedStreams)
{
    // This stream decodes to 8 bytes with parameter 0xC4, so the cases that reuse it fail for the
    // changed parameter or the capacity of 7 alone.
    const Bytes abab = {0xB0, 0xD8, 0x9F, 0xFC, 0x80};
    struct Case {
        const char* szName;
        Bytes stream;
        uint8_t uParameter;
        uint32_t uCapacity;
    };
    const Case cases[] = {
        {"parameter C6", abab, 0xC6, 100},
        {"parameter D4", abab, 0xD4, 100},
        {"parameter 00", abab, 0x00, 100},
        // Match of distance 2 as the first token.
        {"copy before start", {0x7F, 0xE4, 0x00}, 0xC4, 100},
        {"past capacity", abab, 0xC4, 7},
        // A literal cut after 7 of its 9 bits.
        {"cut literal", {0xB0}, 0xC4, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Bytes out(c.uCapacity);
        uint32_t n = c.uCapacity;
        EXPECT_FALSE(BAS::LZSSDecompress(c.stream.data(), uint32_t(c.stream.size()), out.data(), n, c.uParameter));
    }
    // An empty stream is valid and stands for empty content. The size must be set to 0, so the 10
    // passed in may not remain.
    uint32_t n = 10;
    uint8_t dummy[10];
    EXPECT_TRUE(BAS::LZSSDecompress(nullptr, 0, dummy, n, 0xC4));
    EXPECT_EQ(n, 0u);
}

// Reads the literal/length code lengths at the head of an LZIS stream.
std::vector<uint32_t> LitLenLengths(const Bytes& stream)
{
    uint64_t bitPos = 0;
    auto take = [&](uint32_t bits) {
        uint32_t v = 0;
        for (uint32_t i = 0; i < bits; ++i, ++bitPos)
            v = (v << 1) | ((stream[bitPos / 8] >> (7 - bitPos % 8)) & 1);
        return v;
    };
    // The first two bits give the width of the length fields, 2 to 5 bits. The 286 fields follow
    // directly, one per symbol and highest bit first.
    uint32_t width = take(2) + 2;
    std::vector<uint32_t> lengths(286);
    for (auto& len : lengths)
        len = take(width);
    return lengths;
}

Bytes LZISPack(const Bytes& in, uint32_t level)
{
    BAS::LZISLevel settings;
    EXPECT_TRUE(BAS::GetLZISLevel(level, settings));
    Bytes out(in.size() * 4 / 3 + 218);
    uint32_t n = uint32_t(out.size());
    EXPECT_TRUE(BAS::LZISCompress(in.data(), uint32_t(in.size()), out.data(), n, settings));
    out.resize(n);
    return out;
}

TEST(LZISStream, RunOf300HasFourTwoBitCodes)
{
    // The 300 bytes become one literal and matches of 258 and 41 bytes. With the end code that
    // makes four symbols, and four codes of 2 bits fill the code space exactly.
    Bytes run(300, 0x41);
    Bytes packed = LZISPack(run, 2);
    std::vector<uint32_t> lengths = LitLenLengths(packed);
    // The literal, length 41 (symbol 272), length 258 (symbol 284), the end.
    for (uint32_t s = 0; s < 286; ++s) {
        bool used = s == 0x41 || s == 272 || s == 284 || s == 285;
        EXPECT_EQ(lengths[s], used ? 2u : 0u) << "symbol " << s;
    }
    // Tables: 2 + 286 * 2 bits, 2 + 60 * 2 bits; tokens: 2, 2+1, 2+3+1, then 2.
    EXPECT_EQ(packed.size(), (574u + 122u + 2u + 3u + 6u + 2u + 7u) / 8u);
    Bytes back(300);
    uint32_t n = 300;
    ASSERT_TRUE(BAS::LZISDecompress(packed.data(), uint32_t(packed.size()), back.data(), n));
    EXPECT_EQ(back, run);
}

TEST(LZISStream, DistinctBytesGive416Bytes)
{
    // 256 literals and the end code need 257 codes: 255 of 8 bits and 2 of 9 bits fill the space
    // exactly. The size follows as 1146 bits for the first table, 122 for the second and 2040 + 18
    // for the tokens, 3326 bits or 416 bytes.
    Bytes packed = LZISPack(Ascending(256), 2);
    EXPECT_EQ(packed.size(), 416u);
    std::vector<uint32_t> lengths = LitLenLengths(packed);
    uint32_t eights = 0, nines = 0;
    for (uint32_t len : lengths) {
        eights += len == 8;
        nines += len == 9;
    }
    EXPECT_EQ(eights, 255u);
    EXPECT_EQ(nines, 2u);
    EXPECT_EQ(packed[0] >> 6, 2u); // 4-bit length fields
}

TEST(LZISStream, RefusedStreams)
{
    Bytes content = SampleText(2000, 11);
    Bytes good = LZISPack(content, 2);
    auto decodes = [](const Bytes& stream, uint32_t cap) {
        Bytes out(cap);
        uint32_t n = cap;
        return BAS::LZISDecompress(stream.data(), uint32_t(stream.size()), out.data(), n);
    };
    // Shows that the unchanged stream decodes, so the refusals below come from the changes made to
    // it.
    ASSERT_TRUE(decodes(good, 2000));

    Bytes longer = good;
    // Even a zero byte after the end code is refused: the stream must end where its content ends.
    longer.push_back(0);
    Bytes cut(good.begin(), good.end() - 1);
    // Five bytes end inside the first table of code lengths.
    Bytes five(good.begin(), good.begin() + 5);
    // 286 codes of length 31: not a complete code.
    Bytes incomplete(200, 0xFF);
    // Four codes of length 1: more codes than one bit holds.
    Bytes oversubscribed(200, 0);
    // The bits 00 select 2-bit fields, and 01 four times gives the first four symbols length 1.
    // Only two codes of one bit exist.
    oversubscribed[0] = 0x15;
    oversubscribed[1] = 0x40;
    const struct {
        const char* szName;
        const Bytes& stream;
        uint32_t uCapacity;
    } cases[] = {
        {"one byte too many", longer, 2000},
        {"cut before the end code", cut, 2000},
        {"five bytes", five, 2000},
        {"past capacity", good, 1999},
        {"incomplete code", incomplete, 2000},
        {"over-subscribed code", oversubscribed, 2000},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decodes(c.stream, c.uCapacity)) << c.szName;

    uint32_t n = 10;
    uint8_t dummy[10];
    EXPECT_TRUE(BAS::LZISDecompress(nullptr, 0, dummy, n));
    EXPECT_EQ(n, 0u);
}

TEST(LZISStream, CopyBeforeStartIsRefused)
{
    // A run whose first token is forced to be a match: decode the stream of
    // "aa...a" with its leading literal's code replaced by the match's code.
    Bytes run(300, 0x41);
    Bytes packed = LZISPack(run, 2);
    Bytes out(300);
    uint32_t n = 300;
    ASSERT_TRUE(BAS::LZISDecompress(packed.data(), uint32_t(packed.size()), out.data(), n));
    // Tokens start after 696 table bits (byte 87); codes are in canonical order
    // 0x41 = 00, 272 = 01, 284 = 10, 285 = 11. Turn the literal into 284.
    Bytes bad = packed;
    // Replaces the top two bits, 00 for the literal, with 10 for a match and keeps the other six.
    // The match then asks for 258 bytes while nothing has been written yet.
    bad[87] = uint8_t((bad[87] & 0x3F) | 0x80);
    // The earlier call stored its result size here, so the capacity is set again.
    n = 300;
    EXPECT_FALSE(BAS::LZISDecompress(bad.data(), uint32_t(bad.size()), out.data(), n));
}

TEST(LZISStream, RefusesInvalidSettings)
{
    // The 400 bytes exceed the 100 * 4 / 3 + 218 = 351 used as room elsewhere, so a refusal comes
    // from the settings and not from lack of space.
    Bytes in(100, 1), out(400);
    for (BAS::LZISLevel level : {BAS::LZISLevel{0, 0, 0}, BAS::LZISLevel{9, 0, 0}, BAS::LZISLevel{5, 3, 4}}) {
        uint32_t n = uint32_t(out.size());
        EXPECT_FALSE(BAS::LZISCompress(in.data(), 100, out.data(), n, level));
    }
    BAS::LZISLevel level;
    EXPECT_FALSE(BAS::GetLZISLevel(0, level));
    EXPECT_FALSE(BAS::GetLZISLevel(4, level));
}

} // namespace
