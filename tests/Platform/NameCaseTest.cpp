/*
 * Checks how Platform::NameCase::Resolve matches a path against the names stored on disk when the
 * case differs. Each test builds a small tree under the fixture's m_root, then compares the
 * returned Found value, and in the first test also the path written to strReal. The second test
 * asks again after the tree has changed, so its steps depend on their order.
 */
#include "Platform/Files/NameCase.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/BAS/TempFolder.h"

namespace {

using Platform::NameCase::Found;
using Platform::NameCase::Resolve;

class NameCase : public TempFolder {};

TEST_F(NameCase, DotNamesCountOnlyAfterAFolder)
{
    MakeFile("Data/A.txt", "a");
    const std::string strRoot = m_root.string();
    // Names are corrected one by one while the shape of the path stays: "/data/../DATA/a.txt"
    // becomes "/Data/../Data/A.txt", with ".." kept. "/nope/../Data/A.txt" fails, since "nope" has
    // to exist even though ".." leaves it again.
    struct Case {
        const char* szPath;
        Found expected;
        const char* szStored; // below the root; null when nothing is stored
    } cases[] = {
        {"/Data/A.txt", Found::Exact, "/Data/A.txt"},
        {"/data/a.TXT", Found::OtherCase, "/Data/A.txt"},
        {"/data/./a.txt", Found::OtherCase, "/Data/./A.txt"},
        {"/data/../DATA/a.txt", Found::OtherCase, "/Data/../Data/A.txt"},
        {"/data/new.txt", Found::NewName, "/Data/new.txt"},
        // a file where a folder should be: "." and ".." after it name nothing
        {"/Data/A.txt/.", Found::MissingFolder, nullptr},
        {"/data/a.txt/", Found::MissingFolder, nullptr},
        {"/data/", Found::OtherCase, "/Data/"},
        {"/data/a.txt/..", Found::MissingFolder, nullptr},
        {"/data/a.txt/../A.txt", Found::MissingFolder, nullptr},
        {"/nope/../Data/A.txt", Found::MissingFolder, nullptr},
    };
    for (const Case& c : cases) {
        std::string strReal;
        EXPECT_EQ(Resolve((strRoot + c.szPath).c_str(), strReal), c.expected) << c.szPath;
        // Without a stored name only the result counts, and what strReal holds is left open.
        if (c.szStored) {
            EXPECT_EQ(strReal, strRoot + c.szStored) << c.szPath;
        }
    }
}

} // namespace

namespace {

// A folder last changed an hour ago, as installed data is.
void AgeFolder(const std::filesystem::path& folder)
{
    // Adding an entry moves a folder's write time. Starting an hour back makes that move plain
    // even where time stamps are coarse.
    std::filesystem::last_write_time(folder, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST_F(NameCase, AMissingNameIsFoundOnceItsFolderChanges)
{
    MakeFile("Data/A.txt", "a");
    AgeFolder(m_root / "Data");
    const std::string strRoot = m_root.string();
    struct Step {
        const char* szMake;  // made before the lookup, or null
        const char* szPath;
        Found expected;
    };
    // The second step repeats the first with nothing changed and must get the same answer. The
    // later ones add a file, then a folder, after a lookup has already missed them, so an earlier
    // miss must not be given again.
    for (const Step& step : {Step{nullptr, "/data/B.txt", Found::NewName}, Step{nullptr, "/data/B.txt", Found::NewName},
                             Step{nullptr, "/data/Sub/c.txt", Found::MissingFolder},
                             Step{"Data/b.TXT", "/data/B.txt", Found::OtherCase},
                             Step{"Data/SUB/c.txt", "/data/Sub/c.txt", Found::OtherCase}}) {
        if (step.szMake)
            MakeFile(step.szMake, "made");
        std::string strReal;
        EXPECT_EQ(Resolve((strRoot + step.szPath).c_str(), strReal), step.expected) << step.szPath;
    }
}

} // namespace
