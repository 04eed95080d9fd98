/*
 * Runs the save description through its whole life: written into a pack open for writing, read
 * back, judged by version, game, realm and world, and finally checked inside a finished save file.
 * The fixtures extend SaveFolder, whose SetUp has to run first; game paths under AppData/ appear
 * on disk under user/. The description's entries live in the mounted pack, so a test opens a save
 * before it writes or reads them. The checking tests commit and unmount their save first, because
 * the check under test opens the file itself.
 */
#include "TOK/App/appSaveGameInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BAS/Files/fsGlobal.h"
#include "tests/TOK/SaveFolder.h"
#include "TOK/App/appSaveGameCheck.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveNames.h"

namespace {

class SaveGameInfoTest : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        // An open save whose entries the tests then write and take away.
        ASSERT_TRUE(OpenSaveGamePack("AppData/info.sav", true));
    }

    // Sets every field but type, so the round trip also covers an empty key. The description text
    // is empty on purpose too: its file must still be written, as a read fails when one of the
    // four text files is missing.
    static SaveGameInfo Sample()
    {
        SaveGameInfo info;
        info.game = BAS::StringKey("Vellora2");
        info.version = "1.0.3";
        info.sg_version = 4;
        info.realm = BAS::StringKey("Valley");
        info.world = "missions/Demo/";
        info.gtime = 77;
        info.user = "ann";
        info.realmText = "A green valley";
        info.missionText = "Grow";
        info.descriptionText = "";
        info.commentText = "second try";
        info.autosave = true;
        return info;
    }
};

TEST_F(SaveGameInfoTest, WritesTheIniInItsOrderAndReadsItBack)
{
    ASSERT_TRUE(WriteSaveGameIni(Sample()));
    // The comparison is byte for byte: CRLF line ends, a blank line after each section, and an
    // empty value still written as "type=".
    EXPECT_EQ(Read(kSaveGameIniPath), "[Control]\r\ngame=Vellora2\r\nversion=1.0.3\r\nsg_version=4\r\n\r\n"
                                      "[Game]\r\ntype=\r\nrealm=Valley\r\nautosave=1\r\nworld=missions/Demo/\r\n\r\n"
                                      "[Info]\r\ngtime=77\r\nuser=ann\r\n\r\n");
    // The comment is none of the ini's keys; it goes to a text file of its own under info/.
    EXPECT_EQ(Read("AppData/Save/info/comment.txt"), "second try");
    SaveGameInfo info;
    // Starts as true, so the false expected at the end comes from the read and not from a default.
    info.autosave = true;
    ASSERT_TRUE(ReadSaveGameIni(info));
    const SaveGameInfo sample = Sample();
    EXPECT_EQ(info.game, sample.game);
    EXPECT_EQ(info.version, sample.version);
    EXPECT_EQ(info.sg_version, 4);
    EXPECT_TRUE(info.type.IsEmpty());
    EXPECT_EQ(info.realm, sample.realm);
    EXPECT_EQ(info.world, sample.world);
    EXPECT_EQ(info.gtime, 77);
    EXPECT_EQ(info.user, "ann");
    EXPECT_EQ(info.realmText, sample.realmText);
    EXPECT_EQ(info.missionText, sample.missionText);
    EXPECT_EQ(info.descriptionText, "");
    EXPECT_EQ(info.commentText, sample.commentText);
    EXPECT_FALSE(info.autosave); // written, never read
}

TEST_F(SaveGameInfoTest, MissingKeysReadEmptyAndMissingFilesFail)
{
    ASSERT_TRUE(WriteSaveGameIni(Sample()));
    // Replaces just the ini. The four text files of the first write stay in the pack, so the read
    // still succeeds, here with plain \n line ends.
    BAS::WriteStringToFile(kSaveGameIniPath, "[Control]\ngame=Vellora2\n[Game]\nrealm=Valley\n");
    SaveGameInfo info;
    ASSERT_TRUE(ReadSaveGameIni(info));
    EXPECT_EQ(info.user, "");
    // An absent number reads as 0, a format that the check further down refuses.
    EXPECT_EQ(info.sg_version, 0);
    EXPECT_EQ(info.world, "");
    for (const char* szText : {"realm", "mission", "description", "comment"}) {
        // Writing the whole description again restores the file deleted in the round before, so
        // exactly one text is missing at each read.
        ASSERT_TRUE(WriteSaveGameIni(Sample()));
        BAS::FSDelete((std::string("AppData/Save/info/") + szText + ".txt").c_str());
        EXPECT_FALSE(ReadSaveGameIni(info)) << szText;
    }
    ASSERT_TRUE(WriteSaveGameIni(Sample()));
    BAS::FSDelete(kSaveGameIniPath);
    EXPECT_FALSE(ReadSaveGameIni(info));
    // The same info was filled by the successful read above, so an empty game key shows that a
    // failed read leaves no old value in it.
    EXPECT_TRUE(info.game.IsEmpty());
}

TEST_F(SaveGameInfoTest, ATextAnIniCannotHoldFailsTheWrite)
{
    SaveGameInfo info = Sample();
    // A semicolon commonly starts a comment in ini files. The writer has to report failure for
    // such a value, not store one that would read back differently.
    info.world = "a;b";
    EXPECT_FALSE(WriteSaveGameIni(info));
}

// Needs no fixture: this check goes by the fields alone, and missions/Demo/ is not created here.
// Whether the world and realm exist is left to CheckSaveGameDescription.
TEST(SaveGameVersion, NeedsTheGameARealmAndAWorld)
{
    SaveGameInfo good;
    good.game = BAS::StringKey("Vellora2");
    good.version = "1.0";
    good.realm = BAS::StringKey("Valley");
    good.world = "missions/Demo/";
    const BAS::StringKey app("Vellora2");
    EXPECT_TRUE(CheckSaveGameVersion(good, app, "1.0"));
    // A differing program version does not refuse a save: one written by "1.0" passes for "1.0"
    // and "2.0" alike.
    EXPECT_TRUE(CheckSaveGameVersion(good, app, "2.0"));
    // Each refusal starts from a copy of the accepted description with one field changed, so that
    // field alone explains the result.
    SaveGameInfo other = good;
    other.game = BAS::StringKey("Other");
    EXPECT_FALSE(CheckSaveGameVersion(other, app, "1.0"));
    SaveGameInfo noRealm = good;
    noRealm.realm = BAS::StringKey();
    EXPECT_FALSE(CheckSaveGameVersion(noRealm, app, "1.0"));
    SaveGameInfo noWorld = good;
    noWorld.world.clear();
    EXPECT_FALSE(CheckSaveGameVersion(noWorld, app, "1.0"));
}

class NumberedSaveNames : public SaveFolder {};

// The number follows the names present, not their count: 0000 and 0007 give 0008. A folder without
// any .sav file starts at 0000, while autosave.sav, which has no number, leads to 0001. In text
// order save9999.sav comes after save10000.sav, so the number following 9999 is already taken and
// 10001 is expected. Four digits are a minimum width, not a limit.
TEST_F(NumberedSaveNames, FollowTheGreatestNameAndSkipTakenOnes)
{
    struct Case {
        std::vector<const char*> files;
        const char* szExpected;
    } cases[] = {
        {{}, "AppData/n/save0000.sav"},
        {{"readme.txt"}, "AppData/n/save0000.sav"},
        {{"save0000.sav", "save0007.sav"}, "AppData/n/save0008.sav"},
        {{"autosave.sav"}, "AppData/n/save0001.sav"},
        {{"test.sav", "save0001.sav", "save0002.sav"}, "AppData/n/save0003.sav"},
        {{"save9999.sav", "save10000.sav"}, "AppData/n/save10001.sav"},
        {{"save0003.sav", "save0003.sav.tmp"}, "AppData/n/save0004.sav"},
    };
    for (const Case& c : cases) {
        // Files left from the previous case would change the number, so each case gets an empty
        // folder.
        std::filesystem::remove_all("user/n");
        std::filesystem::create_directories("user/n");
        for (const char* szFile : c.files) MakeFile(std::string("user/n/") + szFile, "x");
        EXPECT_EQ(MakeNumberedSaveName("AppData/n/"), c.szExpected) << (c.files.empty() ? "" : c.files[0]);
    }
}

} // namespace

namespace {

class SaveGameCheck : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        // The list names one realm, Valley, and the next line gives it a folder with a realm.txt.
        // The refused worlds and realms below are departures from this pair.
        MakeFile("missions/Demo/realms.xml", "<realms>\n  <realm name=\"Valley\" dir=\"Valley\" desc=\"d\"/>\n</realms>\n");
        MakeFile("missions/Demo/Valley/realm.txt", "");
    }

    // A save of the description with the given entries beside it.
    void MakeSave(const SaveGameInfo& info, bool bState, bool bCamera)
    {
        ASSERT_TRUE(OpenSaveGamePack("AppData/check.sav", true));
        ASSERT_TRUE(WriteSaveGameIni(info));
        // Either entry brings 3000 bytes that hardly compress. When a case leaves one out, the
        // other still keeps the file well above the size below which a save is refused, so the
        // refusal is due to the missing entry.
        std::string strPad(3000, '\0');
        uint32_t uState = 1;
        for (char& c : strPad) {
            // Unsigned arithmetic wraps without error, and the fixed start value gives the same
            // bytes on every run. The top byte of the state is taken.
            uState = uState * 1103515245u + 12345u;
            c = static_cast<char>(uState >> 24);
        }
        if (bState) BAS::WriteStringToFile(kSaveStatePath, strPad);
        if (bCamera) BAS::WriteStringToFile(kSaveCameraPath, strPad);
        ASSERT_TRUE(CommitSaveGamePack());
        // A commit leaves the save mounted; it is unmounted here so that the check has to open the
        // file from disk.
        UnmountSaveGamePack();
    }

    // The accepted baseline. Its texts stay empty, which is no reason for a refusal.
    static SaveGameInfo Good()
    {
        SaveGameInfo info;
        info.game = BAS::StringKey("Vellora2");
        info.version = "1.0";
        info.sg_version = 4;
        info.realm = BAS::StringKey("Valley");
        info.world = "missions/Demo/";
        return info;
    }
};

TEST_F(SaveGameCheck, RefusesWhatALoadCouldNotUseBeforeAnythingEnds)
{
    // A case changes the description or leaves out an entry, then states whether the save is
    // accepted. The change is a plain function pointer, so its lambdas capture nothing. Formats 1
    // and 4 pass while 0 and 5 do not. "missions/Demo/../Demo/" leads to the existing world folder
    // and is still refused: the form of the path counts, not just where it ends.
    struct Case {
        const char* szWhat;
        void (*change)(SaveGameInfo&);
        bool bState;
        bool bCamera;
        bool bAccepted;
    } cases[] = {
        {"good", [](SaveGameInfo&) {}, true, true, true},
        {"old format", [](SaveGameInfo& i) { i.sg_version = 1; }, true, true, true},
        {"other game", [](SaveGameInfo& i) { i.game = BAS::StringKey("Other"); }, true, true, false},
        {"format 0", [](SaveGameInfo& i) { i.sg_version = 0; }, true, true, false},
        {"format 5", [](SaveGameInfo& i) { i.sg_version = 5; }, true, true, false},
        {"unknown world", [](SaveGameInfo& i) { i.world = "missions/None/"; }, true, true, false},
        {"world outside the data", [](SaveGameInfo& i) { i.world = "../../../../"; }, true, true, false},
        {"world under another folder", [](SaveGameInfo& i) { i.world = "missions/../../etc/"; }, true, true, false},
        {"world of a folder path", [](SaveGameInfo& i) { i.world = "missions/Demo/../Demo/"; }, true, true, false},
        {"realm of a path", [](SaveGameInfo& i) { i.realm = BAS::StringKey("../Valley"); }, true, true, false},
        {"unlisted realm", [](SaveGameInfo& i) { i.realm = BAS::StringKey("Hills"); }, true, true, false},
        {"no state", [](SaveGameInfo&) {}, false, true, false},
        {"no camera", [](SaveGameInfo&) {}, true, false, false},
    };
    for (const Case& c : cases) {
        SaveGameInfo info = Good();
        c.change(info);
        MakeSave(info, c.bState, c.bCamera);
        SaveGameInfo read;
        RealmList realms;
        EXPECT_EQ(CheckSaveGameDescription("AppData/check.sav", BAS::StringKey("Vellora2"), "1.0", read, realms),
                  c.bAccepted)
            << c.szWhat;
        // An accepted save stays mounted for the load that would follow; a refused one must not
        // stay behind.
        EXPECT_EQ(g_SaveFileBlock != nullptr, c.bAccepted) << c.szWhat;
        UnmountSaveGamePack();
    }
    EXPECT_NE(LogText().find("Loading of file failed"), std::string::npos);
    // A refusal names the entry, the section and the offending value, so the log tells which field
    // was at fault. The log is searched once for all the cases together.
    EXPECT_NE(LogText().find("AppData/Save/savegame.ini: [Game] world \"../../../../\" is not a world folder"),
              std::string::npos);
    EXPECT_NE(LogText().find("AppData/Save/savegame.ini: [Game] realm \"../Valley\" is not a plain name"),
              std::string::npos);
    EXPECT_NE(LogText().find("Loading of file failed: AppData/check.sav is no save this game can load"),
              std::string::npos);
    SaveGameInfo read;
    RealmList realms;
    EXPECT_FALSE(CheckSaveGameDescription("AppData/none.sav", BAS::StringKey("Vellora2"), "1.0", read, realms));
}

} // namespace

namespace {

TEST_F(SaveGameCheck, ASaveWithADamagedFolderIsRefusedWithoutAThrow)
{
    // The folder with the test data comes from the environment; without the variable the current
    // directory is used.
    const char* szData = std::getenv("VL_TEST_DATA");
    const std::string strBytes = ReadHostFile(std::string(szData ? szData : ".") + "/TOK/damaged_folder.sav");
    // Above 1024 bytes, so the file is not turned away for its size and its damaged content is
    // what gets tested.
    ASSERT_GT(strBytes.size(), 1024u);
    MakeFile("user/damaged.sav", strBytes);
    SaveGameInfo info;
    // The damage may show at opening or at the first read. Both outcomes are accepted, but an
    // exception leaving either call fails the test.
    if (OpenSaveGamePack("AppData/damaged.sav", false)) {
        EXPECT_FALSE(ReadSaveGameIni(info));
    }
    UnmountSaveGamePack();
    RealmList realms;
    EXPECT_FALSE(CheckSaveGameDescription("AppData/damaged.sav", BAS::StringKey("Vellora2"), "1.0", info, realms));
    // Refusing a save must not alter the player's file.
    EXPECT_EQ(ReadHostFile("user/damaged.sav"), strBytes);
}

} // namespace
