// The two UTF-8 tables and the folder-state globals: counts, cuts and moves
// by characters held inside the text, and bad arguments answering 0 or
// false after the report.
#include <gtest/gtest.h>

#include <string>

#include "tests/TOK/Script/ScriptFilesFixture.h"
#include "TOK/Script/luaExports.h"

namespace {

// The text t is 6 bytes long, with its characters starting at byte offsets 0, 1 and 3. The
// expected positions in the tests below follow from these offsets.
class LuaUtf8 : public ScriptFiles {
protected:
    void SetUp() override
    {
        ScriptFiles::SetUp();
        // The exports go into the state that the base set-up created, so this call cannot come
        // before it.
        RegisterLuaExports(L);
        // "a", a two-byte and a three-byte character, then a four-byte one.
        Run("t = 'a\\195\\169\\226\\130\\172' four = t .. '\\240\\159\\152\\128'");
    }
};


TEST_F(LuaUtf8, TheUtf8TableCountsAndCutsByCharacters)
{
    // Positions in utf8.sub start at 1 and negative ones count from the end, while utf8.byte
    // starts at 0. Counting stops at a zero byte, so 'ab\0cd' has length 2. The four-byte
    // character answers 55357, the first half of its UTF-16 surrogate pair, and a stray
    // continuation byte answers 65533, the replacement character.
    ExpectResults({
             {"utf8.len(t), utf8.len(''), utf8.len('ab\\0cd'), utf8.len(four)", "3|0|2|4"},
             {"utf8.sub(t, 2, 3) == t:sub(2, 6), utf8.sub(t, -2) == t:sub(2), utf8.sub(t, 1, 1)", "true|true|a"},
             {"utf8.sub(t, 0) == t, utf8.sub(t, -10, 10) == t, utf8.sub(t, 3, 2), utf8.sub(t, 4), utf8.sub('', 1)",
                  "true|true|||"},
             {"utf8.sub(t, 2, -2) == t:sub(2, 3), utf8.sub(t, -1, -3), utf8.sub(t, 10, 20)", "true||"},
             {"utf8.byte(t, 0), utf8.byte(t, 1), utf8.byte(t, 2), utf8.byte(four, 3)", "97|233|8364|55357"},
             {"utf8.byte(t, 3), utf8.byte(t, -1), utf8.byte('', 0), utf8.byte('\\128', 0)", "0|0|0|65533"},
         });
}

TEST_F(LuaUtf8, TheUtf8PositionTableMovesInsideTheText)
{
    // GetCharPos takes a character index and answers the byte offsets where that character starts
    // and ends: index 2 is the three-byte character, from 3 to 6. Advance takes a byte offset and
    // a number of characters: from 0, two characters lead to 3. From offset 2, inside the two-byte
    // character, one step leads to 3, the next character start.
    ExpectResults({
             {"Utf8.len(t), Utf8.len('')", "3|0"},
             {"Utf8.GetCharPos(t, 0)", "0|1"},
             {"Utf8.GetCharPos(t, 1)", "1|3"},
             {"Utf8.GetCharPos(t, 2)", "3|6"},
             {"Utf8.GetCharPos(t, 3)", "6|6"},
             {"Utf8.GetCharPos(t, -1)", "0|1"},
             {"Utf8.GetCharPos('', 5)", "0|0"},
             {"Utf8.Advance(t, 0, 2), Utf8.Advance(t, 3, -1), Utf8.Advance(t, 6, -1), Utf8.Advance(t, -1, 1)",
                  "3|1|0|0"},
             {"Utf8.Advance(t, 1, 0), Utf8.Advance(t, 1, 99), Utf8.Advance(t, 5, -99), Utf8.Advance(t, 2, 1)",
                  "1|6|0|3"},
         });
}

TEST_F(LuaUtf8, BadArgumentsAreReportedAndAnswerZeroOrFalse)
{
    ExpectResults({
             {"utf8.len()", "0"},
             {"utf8.len(5)", "0"},
             {"utf8.sub(t)", "0"},
             {"utf8.byte(t, 'x')", "0"},
             {"Utf8.len(5)", "0"},
             {"Utf8.Advance(t, 1)", "0"},
             {"Utf8.GetCharPos(t)", "0"},
             {"IsFolderUnpacked()", "false"},
             {"IsFolderSynched(1)", "false"},
         });
    const std::vector<std::string> lines = TakeLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "test:1: function 'len' - Invalid number of arguments - 1 expected, got 0");
    // Each failing call leaves one report, in call order, so entry 4 belongs to Utf8.len(5). The
    // report names the function without its table, which is why both tables show 'len'.
    EXPECT_EQ(lines[4], "test:1: function 'len' - \narg 1 - 'string' expected, got 'number'.");
}

TEST_F(LuaUtf8, FolderStateLooksAtTheDiskAndTheWorkingCopy)
{
    MakeFile("loose/file.txt", "");
    MakeFile("copy/.svn/entries", "");
    MakeFile("fake/.svn", "a file, not a folder");
    // The packed folder has a .svn/entries as well, so its two false answers show that the content
    // of a pack counts neither as unpacked nor as a working copy. The io.exists call in that case
    // proves that the path can be found at all.
    MountPack({{"packed/file.txt", ""}, {"packed/.svn/entries", ""}});
    ExpectResults({
             {"IsFolderUnpacked('loose'), IsFolderSynched('loose')", "true|false"},
             {"IsFolderUnpacked('LOOSE/file.txt'), IsFolderSynched('loose/file.txt')", "false|false"},
             {"IsFolderUnpacked('copy'), IsFolderSynched('copy')", "true|true"},
             {"IsFolderUnpacked('fake'), IsFolderSynched('fake')", "true|false"},
             {"io.exists('Pack/packed'), IsFolderUnpacked('Pack/packed'), IsFolderSynched('Pack/packed')",
                  "true|false|false"},
             {"IsFolderUnpacked('missing'), IsFolderSynched('missing')", "false|false"},
         });
}

} // namespace
