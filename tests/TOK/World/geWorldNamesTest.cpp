// World and realm names from files: only plain names reach a folder.
#include <gtest/gtest.h>

#include "TOK/World/geWorldNames.h"

namespace {

TEST(WorldNames, OnlyPlainNamesAndWorldFoldersOfThemPass)
{
    // Only the exact names "." and ".." are refused for their dots, so "..x" passes. Separators, a
    // colon and control characters, 0x7F included, fail anywhere in the name.
    const struct {
        const char* szName;
        bool bPlain;
    } names[] = {
        {"Demo", true}, {"Vale of Ash", true}, {"a.b", true}, {"..x", true}, {"", false}, {".", false},
        {"..", false}, {"../../../../etc", false}, {"a/b", false}, {"a\\b", false}, {"/etc", false},
        {"C:", false}, {"C:Demo", false}, {"De\nmo", false}, {"De\x7Fmo", false},
    };
    for (const auto& n : names) {
        EXPECT_EQ(TOK::IsPlainName(n.szName), n.bPlain) << n.szName;
        EXPECT_EQ(TOK::IsWorldFolder(TOK::WorldFolderOf(n.szName)), n.bPlain) << n.szName;
    }
    EXPECT_EQ(TOK::WorldFolderOf("Demo"), "missions/Demo/");
    EXPECT_TRUE(TOK::IsWorldFolder("Missions/Demo/"));
    // A world folder needs the prefix, in either case, then exactly one plain name and a closing
    // slash.
    for (const char* szFolder : {"missions/Demo", "missions//", "missions/", "data/Demo/", "missions/a/b/", "../../../../"})
        EXPECT_FALSE(TOK::IsWorldFolder(szFolder)) << szFolder;
}

} // namespace
