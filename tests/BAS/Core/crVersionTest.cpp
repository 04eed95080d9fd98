/*
 * Checks how a Version.txt in the current folder becomes version numbers and display texts. Each
 * case writes the file, or leaves it out, before Load reads it, then compares all numbers and all
 * texts. A separate test covers a file that exists but cannot be read.
 */
#include "BAS/Core/crVersion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/BAS/DiskFolderFS.h"

namespace {

struct VersionCase {
    const char* szName;
    std::optional<std::string> file; // none: no Version.txt
    // iCombined is major * 100 + minor, so 2.05 gives 205.
    int32_t iMajor, iMinor, iBuild, iRevision, iCombined;
    // The minor number is padded to two digits and the build to three, but the "Build" text leaves
    // the build unpadded: build 8 gives "0.07.008" and "Build 8 (0.07)".
    const char* szShort;
    const char* szVersion;
    const char* szBuild;
};

// gtest finds this by argument type, so it must stay in the namespace of VersionCase; failures
// then show the case name.
void PrintTo(const VersionCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class VersionFile : public DiskFolderFS, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionFile, GivesNumbersAndTexts)
{
    const VersionCase& c = GetParam();
    // An empty text still creates a file, which differs from having none.
    if (c.file)
        MakeFile("Version.txt", *c.file);
    BAS::RCPtr<BAS::IVersion> pVersion = BAS::Version::Load();
    EXPECT_EQ(pVersion->GetMajor(), c.iMajor);
    EXPECT_EQ(pVersion->GetMinor(), c.iMinor);
    EXPECT_EQ(pVersion->GetBuild(), c.iBuild);
    EXPECT_EQ(pVersion->GetRevision(), c.iRevision);
    EXPECT_EQ(pVersion->GetCombined(), c.iCombined);
    EXPECT_STREQ(pVersion->GetShortText(), c.szShort);
    EXPECT_STREQ(pVersion->GetVersionText(), c.szVersion);
    EXPECT_STREQ(pVersion->GetBuildText(), c.szBuild);
}

// An empty file sets the major number to 0 and keeps the other defaults, while a missing one keeps
// all four. A number too large for 32 bits also gives 0, and reading goes on with the next. The
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Version, VersionFile,
    ::testing::Values(
        VersionCase{"Missing", std::nullopt, 1, 2, 124, 40358, 102, "1.02", "1.02.124", "Build 124 (1.02)"},
        VersionCase{"Full", "2.05.300.1", 2, 5, 300, 1, 205, "2.05", "2.05.300", "Build 300 (2.05)"},
        VersionCase{"TrailingLineEnd", "2.05.300.1\r\n", 2, 5, 300, 1, 205, "2.05", "2.05.300", "Build 300 (2.05)"},
        // The numbers not reached keep the default; the texts follow the numbers held.
        VersionCase{"TwoNumbers", "3.1", 3, 1, 124, 40358, 301, "3.01", "3.01.124", "Build 124 (3.01)"},
        VersionCase{"Empty", "", 0, 2, 124, 40358, 2, "0.02", "0.02.124", "Build 124 (0.02)"},
        VersionCase{"TooLongForANumber", "99999999999.7.8.9", 0, 7, 8, 9, 7, "0.07", "0.07.008", "Build 8 (0.07)"}),
    [](const auto& info) { return std::string(info.param.szName); });

// A Version.txt that exists but cannot be read leaves the default.
TEST_F(DiskFolderFS, VersionFileThatCannotBeReadLeavesTheDefault)
{
    // A folder of that name exists but has no text to read. The major number stays 1, where an
    // empty file would give 0.
    std::filesystem::create_directory("Version.txt");
    BAS::RCPtr<BAS::IVersion> pVersion = BAS::Version::Load();
    EXPECT_STREQ(pVersion->GetVersionText(), "1.02.124");
    EXPECT_EQ(pVersion->GetRevision(), 40358);
    EXPECT_EQ(pVersion->GetCombined(), 102);
}

} // namespace
