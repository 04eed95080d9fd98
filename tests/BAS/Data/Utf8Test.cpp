/*
 * Checks UTF-8 measuring, conversion to and from UTF-16, and the clipboard. Most conversions go
 * through one helper that decodes into a fixed buffer and keeps the terminator, which is why the
 * expected strings end in 0. Malformed input must yield replacement characters, while a full
 * buffer must throw.
 */
#include <gtest/gtest.h>

#include <string>

#include "BAS/Data/dtClipboard.h"
#include "BAS/Data/dtUtf8.h"
#include "tests/BAS/FakeWindowSystem.h"

namespace UTF8 = BAS::UTF8;

namespace {

// A two-byte, a three-byte and a one-byte character.
const char kMixed[] = "\xC3\xA9\xE2\x82\xAC" "a";

// The result ends in 0 only if the count lets the conversion reach the terminator. Inputs must fit
// 64 units.
std::u16string Decode(const std::string& str, uint32_t uCount = UTF8::kAll)
{
    char16_t buffer[64];
    char16_t* pEnd = UTF8::ToUTF16(buffer, str.c_str(), buffer + 64, uCount);
    return std::u16string(buffer, pEnd);
}

} // namespace

TEST(Utf8, LengthAndAdvance)
{
    EXPECT_EQ(UTF8::Length(kMixed), 3);
    EXPECT_EQ(UTF8::Length(""), 0);
    const char* p = kMixed;
    // The first two characters take 2 + 3 bytes, hence offset 5.
    EXPECT_EQ(UTF8::Advance(p, 2), kMixed + 5);
    EXPECT_EQ(UTF8::Advance(p, -2), kMixed);
    const char* pEnd = kMixed + 6;
    // At the terminator it stays put.
    EXPECT_EQ(UTF8::Advance(pEnd, 1), kMixed + 6);
}

TEST(Utf8, EuroSignBothWays)
{
    const char16_t euro[] = {0x20AC, 0};
    EXPECT_EQ(UTF8::FromUTF16String(euro), "\xE2\x82\xAC");
    EXPECT_EQ(Decode("\xE2\x82\xAC"), (std::u16string{0x20AC, 0}));
}

TEST(Utf8, SurrogatePairsRoundTripAsTwoSequences)
{
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    const std::string str = UTF8::FromUTF16String(pair);
    // Each surrogate is written as its own three-byte sequence, not joined into one of four.
    EXPECT_EQ(str.size(), 6u);
    EXPECT_EQ(Decode(str), (std::u16string{0xD83D, 0xDE00, 0}));
    // A four-byte sequence decodes to the same pair.
    EXPECT_EQ(Decode("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00, 0}));
}

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters)
{
    // Literals are split so that a following letter is not read as part of the hex escape. The
    // number of replacements differs: C0 AF gives two, E0 80 AF only one.
    const struct {
        const char* szName;
        std::string strInput;
        std::u16string expected;
    } cases[] = {
        {"stray continuation", "\x80" "a", {0xFFFD, 'a', 0}},
        {"lead at the end", "a\xE2", {'a', 0xFFFD, 0}},
        {"truncated before terminator", "\xE2\x82", {0xFFFD, 0}},
        {"lead without continuation", "\xC3" "b", {0xFFFD, 'b', 0}},
        {"overlong two bytes", "\xC0\xAF", {0xFFFD, 0xFFFD, 0}},
        {"overlong three bytes", "\xE0\x80\xAF", {0xFFFD, 0}},
        {"beyond the code space", "\xF4\x90\x80\x80", {0xFFFD, 0}},
        {"invalid lead", "\xFF" "c", {0xFFFD, 'c', 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.strInput), c.expected) << c.szName;
}

TEST(Utf8, CountStopsAtTheTerminator)
{
    // One unit is asked for, so no terminator is written.
    EXPECT_EQ(Decode("ab", 1), (std::u16string{'a'}));
    EXPECT_EQ(Decode("ab", 10), (std::u16string{'a', 'b', 0}));
}

TEST(Utf8, BufferOverflows)
{
    const char16_t text[] = {'a', 0x20AC, 0};
    char buffer[4];
    // "a" and the euro sign fill all 1 + 3 bytes, leaving no room for the terminator. What was
    // written before the throw stays.
    EXPECT_THROW(UTF8::FromUTF16(buffer, buffer + 4, text), UTF8::ExBufferOverflow);
    EXPECT_EQ(buffer[0], 'a');
    char16_t units[2];
    EXPECT_THROW(UTF8::ToUTF16(units, "abc", units + 2, 3), UTF8::ExBufferOverflow);
}

TEST(Clipboard, CopyAndPaste)
{
    FakeWindowSystem system;
    EXPECT_EQ(BAS::GetFromClipboard(), nullptr);
    EXPECT_TRUE(BAS::CopyToClipboard("h\xC3\xA9llo"));
    ASSERT_NE(BAS::GetFromClipboard(), nullptr);
    EXPECT_STREQ(BAS::GetFromClipboard(), "h\xC3\xA9llo");
    EXPECT_TRUE(BAS::CopyToClipboard(""));
    // Copied empty text reads back as null, like an empty clipboard.
    EXPECT_EQ(BAS::GetFromClipboard(), nullptr);
}
