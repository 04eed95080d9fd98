// The small text, path, colour and processor helpers, each as a table.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "BAS/Core/crColour.h"
#include "BAS/Core/crDateTime.h"
#include "BAS/Core/crHash.h"
#include "BAS/Core/crPath.h"
#include "BAS/Core/crProcessor.h"
#include "BAS/Core/crString.h"

namespace {

TEST(Helpers, HashBytes)
{
    struct Case {
        const char* szData;
        size_t nLength;
        uint32_t uHash;
    };
    // Every tail length, a whole group, and bytes above 127 in both tails.
    const Case cases[] = {
        {"", 0, 0},
        {"a", 1, 0x4866210b},
        {"ab", 2, 0x8d55535e},
        {"abc", 3, 0x1d272c17},
        {"abcd", 4, 0x1cb7712c},
        {"data/textures/grass.dds", 23, 0xa707e589},
        {"\xff\xfe\xfd", 3, 0x879fb763},
        {"\x80", 1, 0xb0fd084b},
    };
    for (const Case& c : cases) {
        // None of the texts contains a zero byte, so hashing by length and hashing up to the
        // terminator must agree. The 23-byte path covers five groups of four and a tail of three.
        EXPECT_EQ(BAS::HashBytes(c.szData, c.nLength), c.uHash) << c.szData;
        EXPECT_EQ(BAS::HashString(c.szData), c.uHash) << c.szData;
    }
    // Null data hashes like empty data, even with a length given.
    EXPECT_EQ(BAS::HashBytes(nullptr, 4), 0u);
    EXPECT_EQ(BAS::HashString(nullptr), 0u);
}

TEST(Helpers, FileNameAndExtension)
{
    struct Case {
        const char* szPath;
        const char* szFileName; // null: no file name
        const char* szExtension;
    };
    // Only the forward slash separates names, so a\\b.c is a single file name. The extension is
    // whatever follows the last dot of the whole path, even across a slash: a.b/c gives b/c. A
    // trailing slash gives an empty name, while an empty path gives null.
    const Case cases[] = {
        {"data/x.tga", "x.tga", "tga"},
        {"x.tga", "x.tga", "tga"},
        {"data/", "", nullptr},
        {"", nullptr, nullptr},
        {"a.b/c", "c", "b/c"},
        {"abc", "abc", nullptr},
        {"a\\b.c", "a\\b.c", "c"},
        {"dir/.hidden", ".hidden", "hidden"},
    };
    for (const Case& c : cases) {
        const char* pName = BAS::GetFileName(c.szPath);
        const char* pExt = BAS::GetExtension(c.szPath);
        if (c.szFileName) {
            ASSERT_NE(pName, nullptr) << c.szPath;
            EXPECT_STREQ(pName, c.szFileName);
            // A position inside the path, not a copy.
            EXPECT_EQ(pName, c.szPath + std::strlen(c.szPath) - std::strlen(c.szFileName));
        } else {
            EXPECT_EQ(pName, nullptr) << c.szPath;
        }
        if (c.szExtension)
            EXPECT_STREQ(pExt, c.szExtension) << c.szPath;
        else
            EXPECT_EQ(pExt, nullptr) << c.szPath;
    }
    EXPECT_EQ(BAS::GetFileName(nullptr), nullptr);
    EXPECT_EQ(BAS::GetExtension(nullptr), nullptr);
}

TEST(Helpers, AppendPath)
{
    struct Case {
        const char *szFolder, *szName, *szPath;
    };
    // A folder ending in either kind of slash gets no second one. An empty folder adds no slash,
    // which would turn a relative name into an absolute path, but an empty name still leaves the
    // separator at the end.
    const Case cases[] = {
        {"data", "x", "data/x"},
        {"data/", "x", "data/x"},
        {"data\\", "x", "data\\x"},
        {"", "x", "x"},
        {"a/b", "", "a/b/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BAS::AppendPath(c.szFolder, c.szName), c.szPath) << c.szFolder << " + " << c.szName;
}

TEST(Helpers, HsbToRgb)
{
    struct Case {
        uint32_t uHue, uSat, uBright, uRgb;
    };
    // Brightness divided by 4 gives the largest channel, 1023 / 4 = 255. The hue has six sectors
    // of 170: 340 starts the third, pure green, and 85 is halfway through the first, so green has
    // risen to 127, or 0x7F. Six sectors end at 1020, and hues from there on are held at 1019.
    const Case cases[] = {
        {0, 0, 1023, 0xFFFFFF},    // no saturation: grey of brightness / 4
        {500, 0, 512, 0x808080},
        {0, 1023, 1023, 0xFF0000}, // pure red
        {340, 1023, 1023, 0x00FF00},
        {850, 1023, 1023, 0xFF00FF},
        {85, 1023, 1023, 0xFF7F00},
        {512, 512, 800, 0x64C6C8},
        {1019, 1023, 1023, 0xFF0001},
        // Past the sixth sector: the colour of its last hue.
        {1020, 1023, 1023, 0xFF0001},
        {1023, 1023, 1023, 0xFF0001},
        {1023, 300, 700, 0xAF7B7C},
    };
    for (const Case& c : cases) {
        // Ten bits each, with hue on top, then saturation, then brightness.
        const uint32_t uPacked = c.uHue << 20 | c.uSat << 10 | c.uBright;
        EXPECT_EQ(BAS::HsbToRgb(uPacked), c.uRgb) << c.uHue << "/" << c.uSat << "/" << c.uBright;
    }
    // The hue limit applies to pale colours as well.
    EXPECT_EQ(BAS::HsbToRgb(1019u << 20 | 300 << 10 | 700), BAS::HsbToRgb(1023u << 20 | 300 << 10 | 700));
}

TEST(Helpers, FormatStringAndToLower)
{
    EXPECT_EQ(BAS::FormatString("%s(%d)", "BAS/blk", 19), "BAS/blk(19)");
    EXPECT_EQ(BAS::FormatString("%s", ""), "");
    const std::string longText(20000, 'x');
    // FormatString cuts its result at 16383 characters without reporting it. In the next check the
    // exclamation mark is character 16384 and is lost.
    EXPECT_EQ(BAS::FormatString("%s", longText.c_str()), longText.substr(0, 16383));
    EXPECT_EQ(BAS::FormatString("%s!", std::string(16383, 'y').c_str()), std::string(16383, 'y'));

    EXPECT_EQ(BAS::ToLower("Data/TOK/AutoRun.LUA"), "data/tok/autorun.lua");
    // Bytes outside ASCII pass through unchanged, whatever letter a code page gives them.
    EXPECT_EQ(BAS::ToLower("\xC4-1_"), "\xC4-1_");
}

namespace {

// FormatStringV takes a va_list, so this wrapper turns ordinary arguments into one. The list must
// not be used again after the call, only ended.
std::string FormatWhole(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string text = BAS::FormatStringV(szFormat, args);
    va_end(args);
    return text;
}

} // namespace

TEST(Helpers, FormatStringVKeepsTheWholeText)
{
    EXPECT_EQ(FormatWhole("return %s + %d", "x", 2), "return x + 2");
    EXPECT_EQ(FormatWhole("%s", ""), "");
    // More than four times the length at which FormatString cuts, and the text after it must
    // survive too.
    const std::string longText(70000, 'z');
    EXPECT_EQ(FormatWhole("%s.%d", longText.c_str(), 3), longText + ".3");
}

TEST(Helpers, StrICmpLowersAsciiOnly)
{
    EXPECT_EQ(BAS::StrICmp("Door", "dOOR"), 0);
    // The underscore is 0x5F, below a at 0x61 but above A at 0x41, so folding to upper case would
    // reverse this order.
    EXPECT_LT(BAS::StrICmp("_a", "A"), 0);  // '_' sorts before the lowered letters
    EXPECT_LT(BAS::StrICmp("Door", "doors"), 0);
    // Bytes compare as unsigned: 0xE4 sorts after z at 0x7A, where a signed char would be negative
    // and sort before it.
    EXPECT_GT(BAS::StrICmp("\xE4", "z"), 0);
    EXPECT_NE(BAS::StrICmp("\xC4", "\xE4"), 0);
}

TEST(Helpers, ProcessorDescription)
{
    struct Case {
        const char* szCpuInfo;
        const char* szDescription;
    };
    // A model name is used as it stands. Without one the text is built from vendor, family and
    // model, and missing numbers give the unknown wording. An unrecognised or absent vendor leaves
    // a description ending in a space.
    const Case cases[] = {
        {"vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\nmodel name\t: Intel(R) Core(TM) i7\n",
         "Intel(R) Core(TM) i7"},
        {"vendor_id\t: GenuineIntel\n", "Intel unknown family and model"},
        {"vendor_id\t: AuthenticAMD\n", "AMD unknown family and model"},
        {"vendor_id\t: AuthenticAMD\ncpu family\t: 5\nmodel\t\t: 8\n", "AMD K6-2 (Model 8)"},
        {"vendor_id\t: CyrixInstead\ncpu family\t: 6\nmodel\t\t: 0\n", "Cyrix M II (Model 0)"},
        {"vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 1\n", "Intel Pentium Pro"},
        {"vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 7\nflags\t\t: fpu mmx sse sse2\n",
         "Intel Pentium III (Model 7)"},
        {"vendor_id\t: GenuineIntel\ncpu family\t: 5\nmodel\t\t: 4\nflags\t\t: fpu mmx sse2\n",
         "Intel Pentium (Model 4)"},
        {"vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 5\n", "Intel Pentium II (Model 5)"},
        {"vendor_id\t: Other\n", "Unknown processor "},
        {"processor\t: 0\n", "Unknown processor "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BAS::GetProcessorDescription(BAS::ParseProcessorInfo(c.szCpuInfo)), c.szDescription)
            << c.szCpuInfo;
}

TEST(Helpers, ProcessorFactsComeFromTheFirstProcessor)
{
    // The second block names another vendor and clock speed, so any value read from it would show
    // up in the checks.
    const BAS::ProcessorInfo info = BAS::ParseProcessorInfo("processor\t: 0\n"
                                                            "vendor_id\t: GenuineIntel\n"
                                                            "cpu family\t: 6\n"
                                                            "model\t\t: 158\n"
                                                            "stepping\t: 10\n"
                                                            "cpu MHz\t\t: 3600.123\n"
                                                            "flags\t\t: fpu mmxext sse4_1\n"
                                                            "\n"
                                                            "processor\t: 1\n"
                                                            "vendor_id\t: AuthenticAMD\n"
                                                            "cpu MHz\t\t: 800.000\n");
    EXPECT_EQ(info.m_strVendor, "GenuineIntel");
    // The fraction of the clock speed is dropped.
    EXPECT_EQ(info.m_uMHz, 3600u);
    // Family, low four bits of the model, and stepping take one hex digit each: 158 is 0x9E and
    // gives E, and stepping 10 gives A, so 6, E, A.
    EXPECT_EQ(info.m_uSignature, 0x6EAu);
    // "mmxext" and "sse4_1" are not the flags asked for.
    EXPECT_EQ(info.m_uFeatures, 0u);
}

TEST(Helpers, LocalDateTimeFields)
{
    // Mid-month at noon UTC: the local day is the 15th in every time zone.
    const BAS::DateTime dt = BAS::LocalDateTimeOf(1718452800, 1234); // 2024-06-15
    EXPECT_EQ(dt.m_wYear, 2024);
    EXPECT_EQ(dt.m_wMonth, 6);
    EXPECT_EQ(dt.m_wDay, 15);
    EXPECT_EQ(dt.m_wDayOfWeek, 6); // a Saturday
    // Only the part below a full second is kept: 1234 gives 234.
    EXPECT_EQ(dt.m_wMilliseconds, 234);
    EXPECT_GE(BAS::GetLocalDateTime().m_wYear, 2024);
}

} // namespace
