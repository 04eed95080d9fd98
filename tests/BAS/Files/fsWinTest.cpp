/*
 * Checks a disk file system that applies Windows rules on a host with errno codes. Path tests show
 * which names are accepted or refused, and error tests which exception a host error becomes. The
 * WinFS fixture works in a temporary folder: tests prepare files on the host, act through m_pFS
 * and look at the host again, so the two sides check each other. An open block holds its share
 * rights until its last reference goes, which is why many tests reset blocks midway.
 */
#include "BAS/Files/fsWin.h"

#include <cerrno>
#include <ctime>
#include <functional>
#include <set>
#include <thread>
#include <typeindex>
#include <vector>

#include <sys/stat.h>

#include "tests/BAS/TempFolder.h"
#include "tests/BAS/ThrownBy.h"

using namespace BAS;

namespace {

// A colon passes in a leading volume part such as GAME: and a dot may end a folder name inside the
// path, though the next test refuses both elsewhere. The name console shows that a reserved name
// has to match whole, not as a prefix.
TEST(WinPath, ConvertsToHostPaths)
{
    struct Case {
        const char* szPath;
        const char* szHost;
    };
    const Case cases[] = {
        {"data/Maps/a.txt", "data/Maps/a.txt"},
        {"C:/x/y", "C:/x/y"},
        {"GAME:/x", "GAME:/x"},
        {"/x", "/x"},
        {"./x", "./x"},
        {"../x", "../x"},
        {"\\\\server\\share/f", "//server/share/f"},
        {"", ""},
        {"a\\b", "a/b"},
        {"a//b", "a//b"},
        {"a./b", "a./b"},
        {"a/../b", "a/../b"},
        {"a/b/", "a/b/"},
        {"x/cons.txt", "x/cons.txt"},
        {"x/console", "x/console"},
        {"d\xC3\xA9j\xC3\xA0/x", "d\xC3\xA9j\xC3\xA0/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWinFS::ToWinPath(c.szPath), c.szHost) << c.szPath;
}

// Reserved names are refused whatever their case or extension, as Nul.dat shows. A space before a
// slash, as in "a/b /c", is reported by the same class as one that begins a name.
TEST(WinPath, RefusesNamesWindowsRefuses)
{
    struct Case {
        const char* szPath;
        std::type_index expected;
        char cChar;
    };
    const Case cases[] = {
        {"a/b:c", typeid(CWinFS::InvalidChar), ':'},
        {"a/b?", typeid(CWinFS::InvalidChar), '?'},
        {"a/b*", typeid(CWinFS::InvalidChar), '*'},
        {"a\tb", typeid(CWinFS::InvalidChar), '\t'},
        {"\\x", typeid(CWinFS::InvalidChar), '\\'},
        {"a/<b>", typeid(CWinFS::InvalidChar), '<'},
        {"a/b.", typeid(CWinFS::EndsWithDot), 0},
        {"a/ b", typeid(CWinFS::BeginsWithSpace), 0},
        {"a/b /c", typeid(CWinFS::BeginsWithSpace), 0},
        {"x/con.txt", typeid(CWinFS::ReservedWinName), 0},
        {"x/Nul.dat", typeid(CWinFS::ReservedWinName), 0},
        {"aux.h", typeid(CWinFS::ReservedWinName), 0},
    };
    for (const Case& c : cases) {
        try {
            CWinFS::ToWinPath(c.szPath);
            ADD_FAILURE() << c.szPath << " accepted";
        } catch (const CWinFS::InvalidFileName& ex) {
            // On a reference, typeid gives the class really thrown and not InvalidFileName, so the
            // rows tell the subclasses apart.
            EXPECT_EQ(std::type_index(typeid(ex)), c.expected) << c.szPath;
            EXPECT_EQ(ex.GetPath(), c.szPath);
            if (const auto* pInvalid = dynamic_cast<const CWinFS::InvalidChar*>(&ex)) {
                EXPECT_EQ(pInvalid->GetChar(), c.cChar) << c.szPath;
            }
        }
    }
}

// typeid(void) stands for no exception, so error 0 must simply return. The last rows expect plain
// FS::Exception; types are compared exactly, and a subclass would not match.
TEST(WinError, EachHostErrorHasItsException)
{
    struct Case {
        int iError;
        std::type_index expected;
    };
    const Case cases[] = {
        {0, typeid(void)},
        {ENOENT, typeid(FS::ExFileNotFound)},
        {ENOTDIR, typeid(FS::ExPathNotFound)},
        {ELOOP, typeid(FS::ExPathNotFound)},
        {ENODEV, typeid(FS::ExVolumeNotFound)},
        {ENXIO, typeid(FS::ExVolumeNotFound)},
        {EACCES, typeid(FS::ExAccessDenied)},
        {EPERM, typeid(FS::ExAccessDenied)},
        {EISDIR, typeid(FS::ExAccessDenied)},
        {EBUSY, typeid(FS::ExSharingViolation)},
        {ETXTBSY, typeid(FS::ExSharingViolation)},
        {ENOSPC, typeid(FS::ExDiskFull)},
        {EDQUOT, typeid(FS::ExDiskFull)},
        {EROFS, typeid(FS::ExWriteProtect)},
        {ENOMEDIUM, typeid(FS::ExNotReady)},
        {EMFILE, typeid(FS::ExTooManyOpenFiles)},
        {ENFILE, typeid(FS::ExTooManyOpenFiles)},
        {EILSEQ, typeid(FS::ExNoUnicodeTranslation)},
        // Windows let an existing name pass silently; here it is a failure.
        {EEXIST, typeid(FS::Exception)},
        {ENOTEMPTY, typeid(FS::Exception)},
        {EINVAL, typeid(FS::Exception)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThrownBy([&] { CWinFS::ThrowError(c.iError); }), c.expected) << c.iError;
}

// The table above compares exact types and cannot show inheritance. Catching the ENODEV exception
// by two other classes proves that both are its bases, so code that handles a missing path also
// handles a missing volume.
TEST(WinError, AMissingVolumeIsCaughtAsAMissingPath)
{
    int iCaught = 0;
    try {
        CWinFS::ThrowError(ENODEV);
    } catch (const FS::ExPathNotFound&) {
        ++iCaught;
    }
    try {
        CWinFS::ThrowError(ENODEV);
    } catch (const FS::ExNotFound&) {
        ++iCaught;
    }
    EXPECT_EQ(iCaught, 2);
}

class WinFS : public TempFolder {
protected:
    RCPtr<IFileSystem> m_pFS = CreateWinFS();

    std::string Read(const char* szPath) { return BlockText(m_pFS->Open(szPath, 0x11)); }

    // Mode 0x0E creates the file or empties an existing one, so the size has to be set before the
    // write. The block is released on return, which lets the caller open the file next.
    void Write(const char* szPath, const std::string& strText)
    {
        RCPtr<IBlock> pBlock = m_pFS->Open(szPath, 0x0E);
        pBlock->SetSize(static_cast<uint32_t>(strText.size()));
        pBlock->Write(0, strText.data(), static_cast<uint32_t>(strText.size()));
    }

    std::multiset<std::string> Names(const char* szFolder)
    {
        std::multiset<std::string> names;
        for (RCPtr<FS::IEnum> p = m_pFS->FindFirst(szFolder); p->IsValid(); p->Next())
            names.insert(p->GetName());
        return names;
    }
};

// The rows show how bits 4 and 8 combine: 4 without 8 creates and fails on an existing file, 8
// without 4 empties and needs one, and 0x0E with both does whichever applies. 0x09 fails because
// emptying needs write access, bit 2, and the content stays as it was.
TEST_F(WinFS, OpenModesFollowTheWindowsCreationRules)
{
    struct Case {
        uint32_t uMode;
        bool bExists;
        std::type_index expected;
        const char* szAfter; // content afterwards, null when no file
    };
    const Case cases[] = {
        {0x11, true, typeid(void), "old"},
        {0x11, false, typeid(FS::ExFileNotFound), nullptr},
        {0x0E, true, typeid(void), ""},
        {0x0E, false, typeid(void), ""},
        {0x06, false, typeid(void), ""},
        {0x06, true, typeid(FS::Exception), "old"},
        {0x0A, true, typeid(void), ""},
        {0x0A, false, typeid(FS::ExFileNotFound), nullptr},
        {0x09, true, typeid(FS::Exception), "old"},
        {0x03, true, typeid(void), "old"},
        {0x05, false, typeid(void), ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("f.txt");
        if (c.bExists)
            MakeFile("f.txt", "old");
        EXPECT_EQ(ThrownBy([&] { m_pFS->Open("f.txt", c.uMode); }), c.expected) << std::hex << c.uMode;
        if (c.szAfter)
            EXPECT_EQ(ReadHostFile("f.txt"), c.szAfter) << std::hex << c.uMode;
        else
            EXPECT_FALSE(std::filesystem::exists("f.txt")) << std::hex << c.uMode;
    }
}

// A missing last name is ExFileNotFound and a missing folder before it ExPathNotFound, even in a
// mode that may create files. GetFileSize differs: a missing file gives plain FS::Exception, and a
// folder gives 0.
TEST_F(WinFS, MissingPathsAndFoldersAreToldApart)
{
    MakeFile("a/x.txt", "x");
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("a/y.txt", 0x11); }), typeid(FS::ExFileNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("b/y.txt", 0x11); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("b/y.txt", 0x0E); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("a", 0x11); }), typeid(FS::ExAccessDenied));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Delete("a/y.txt"); }), typeid(FS::ExFileNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->GetFileSize("a/y.txt"); }), typeid(FS::Exception));
    EXPECT_EQ(m_pFS->GetFileSize("a"), 0u);
    EXPECT_EQ(ThrownBy([&] { m_pFS->GetAttributes("b/y.txt"); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->FindFirst("b"); }), typeid(FS::ExPathNotFound));
    // A file where a folder of the path should be is a missing folder too.
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("a/x.txt/y", 0x11); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("a/x.txt/y", 0x0E); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->GetAttributes("a/x.txt/y"); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Delete("a/x.txt/y"); }), typeid(FS::ExPathNotFound));
    EXPECT_FALSE(m_pFS->Exists("a/y.txt"));
    // Exists answers false for names that ToWinPath refuses, here a trailing dot and a reserved
    // name, instead of throwing.
    EXPECT_FALSE(m_pFS->Exists("a/x.txt."));
    EXPECT_FALSE(m_pFS->Exists("a/con.txt"));
    EXPECT_FALSE(m_pFS->Exists(""));
    EXPECT_TRUE(m_pFS->Exists("a/x.txt"));
}

TEST_F(WinFS, BlocksReadAndWriteOnlyInsideTheirSize)
{
    MakeFile("f.txt", "0123456789");
    RCPtr<IBlock> pRead = m_pFS->Open("f.txt", 0x11);
    char buffer[16] = {};
    pRead->Read(10, buffer, 0);
    pRead->Read(4, buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(ThrownBy([&] { pRead->Read(8, buffer, 3); }), typeid(FS::Exception));
    EXPECT_EQ(ThrownBy([&] { pRead->Write(0, "x", 1); }), typeid(FS::ExWriteProtect));
    EXPECT_EQ(ThrownBy([&] { pRead->SetSize(2); }), typeid(FS::ExWriteProtect));
    // Mode 0x11 shares no writing, so the reader has to go before the writer can open the file.
    pRead.Reset();

    RCPtr<IBlock> pWrite = m_pFS->Open("f.txt", 0x03);
    // 9 + 2 = 11 passes the end at 10; a write does not enlarge the file, SetSize has to do it
    // first.
    EXPECT_EQ(ThrownBy([&] { pWrite->Write(9, "ab", 2); }), typeid(FS::Exception));
    pWrite->SetSize(11);
    pWrite->Write(9, "ab", 2);
    pWrite->Flush();
    EXPECT_EQ(BlockText(pWrite), "012345678ab");
}

// A reader that lets others write sees the file as it is now, however its
// size changed since it last asked.
TEST_F(WinFS, ASharedReaderFollowsAFileThatGrowsAndShrinks)
{
    MakeFile("f.txt", "0123456789");
    RCPtr<IBlock> pRead = m_pFS->Open("f.txt", 0x31);
    RCPtr<IBlock> pWrite = m_pFS->Open("f.txt", 0x33);
    char buffer[16] = {};
    pRead->Read(0, buffer, 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");

    pWrite->SetSize(14);
    pWrite->Write(10, "abcd", 4);
    pRead->Read(8, buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), "89abcd");

    pWrite->SetSize(4);
    // 2 + 4 = 6 is past the new size of 4; a size remembered from before would let this read
    // through.
    EXPECT_EQ(ThrownBy([&] { pRead->Read(2, buffer, 4); }), typeid(FS::Exception));
    pRead->Read(0, buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // The size stays 4 this time, so a reader that only watched for size changes would return the
    // old 0123.
    pWrite->Write(0, "wxyz", 4);
    pRead->Read(0, buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "wxyz");
}

// A reader nobody may write beside reads the file's head once.
TEST_F(WinFS, AnUnchangeableFileIsReadAsItWasOpened)
{
    std::string strBig(10000, 'b');
    MakeFile("big.bin", strBig);
    RCPtr<IBlock> pRead = m_pFS->Open("big.bin", 0x11);
    char buffer[8] = {};
    pRead->Read(0, buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "bbbb");
    // The reads cover the start, a stretch across offset 4096 and the last 8 bytes up to 10000;
    // 9996 + 8 = 10004 then has to fail.
    pRead->Read(4090, buffer, 8);
    EXPECT_EQ(std::string(buffer, 8), "bbbbbbbb");
    pRead->Read(9992, buffer, 8);
    EXPECT_EQ(std::string(buffer, 8), "bbbbbbbb");
    EXPECT_EQ(ThrownBy([&] { pRead->Read(9996, buffer, 8); }), typeid(FS::Exception));
    EXPECT_EQ(BlockText(pRead), strBig);
}

// Four threads read through one block at once. If reads moved a shared file position, a thread
// could get letters from another's offset; the step of 97 shifts the expected letters by 19 from
// one read to the next.
TEST_F(WinFS, SharedReadersReadAtTheirOwnOffsets)
{
    std::string strContent;
    for (int i = 0; i < 4096; ++i)
        strContent += static_cast<char>('a' + i % 26);
    MakeFile("f.bin", strContent);
    RCPtr<IBlock> pBlock = m_pFS->Open("f.bin", 0x11);
    std::vector<std::thread> readers;
    std::vector<bool> ok(4, true);
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (uint32_t uOffset = t; uOffset + 7 <= strContent.size(); uOffset += 97) {
                char piece[7];
                pBlock->Read(uOffset, piece, sizeof piece);
                if (std::string(piece, 7) != strContent.substr(uOffset, 7))
                    ok[t] = false;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(ok, std::vector<bool>(4, true));
}

// Both directions count: the first must share what the second asks for, and the second what the
// first already has. For 0x12 then 0x11 the writer allows the reader, but the reader does not
// share writing, bit 0x20, so it is refused.
TEST_F(WinFS, ConflictingSharesAreRefusedAsOnWindows)
{
    struct Case {
        uint32_t uFirst;
        uint32_t uSecond;
        bool bConflict;
    };
    const Case cases[] = {
        {0x11, 0x11, false}, // readers sharing reading
        {0x11, 0x12, true},  // a writer while the reader shares no writing
        {0x01, 0x11, true},  // the first shares nothing
        {0x0E, 0x11, true},  // a writer that shares nothing
        {0x12, 0x11, true},  // the second must share the first one's writing
        {0x32, 0x31, false}, // both share both
        {0x31, 0x32, false},
        {0x31, 0x22, true},  // the second shares no reading with a reader
    };
    for (const Case& c : cases) {
        MakeFile("f.txt", "kept");
        // Clearing bits 4 and 8 makes the first open use the file just made: 0x0E becomes 0x02, a
        // plain writer.
        RCPtr<IBlock> pFirst = m_pFS->Open("f.txt", c.uFirst & ~0x0Cu);
        std::type_index expected = c.bConflict ? std::type_index(typeid(FS::ExSharingViolation)) : typeid(void);
        EXPECT_EQ(ThrownBy([&] { m_pFS->Open("f.txt", c.uSecond); }), expected)
            << std::hex << c.uFirst << " then " << c.uSecond;
        pFirst.Reset();
        // The same open succeeds once the first block is gone, which shows that the refusal came
        // from sharing.
        EXPECT_EQ(ThrownBy([&] { m_pFS->Open("f.txt", c.uSecond); }), typeid(void));
    }
}

// The refusal has to come before any truncation, or the failed 0x0E open would already have
// emptied the file; the content check covers that.
TEST_F(WinFS, OpenFilesCannotBeTruncatedDeletedOrRenamed)
{
    MakeFile("f.txt", "kept");
    RCPtr<IBlock> pReader = m_pFS->Open("f.txt", 0x11);
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("f.txt", 0x0E); }), typeid(FS::ExSharingViolation));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Delete("f.txt"); }), typeid(FS::ExSharingViolation));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Rename("f.txt", "g.txt"); }), typeid(FS::ExSharingViolation));
    EXPECT_EQ(ReadHostFile("f.txt"), "kept");
    pReader.Reset();
    m_pFS->Rename("f.txt", "g.txt");
    m_pFS->Delete("g.txt");
    EXPECT_FALSE(m_pFS->Exists("g.txt"));
}

// Folders and file names alike are matched to their stored spelling. If a lookup missed, a write
// could make a second file beside the first, which the multiset of names would show.
TEST_F(WinFS, NamesAreFoundInAnyCase)
{
    MakeFile("Data/Sub/File.txt", "stored");
    for (const char* szPath : {"Data/Sub/File.txt", "data/sub/file.txt", "DATA/SUB/FILE.TXT", "data\\Sub/fILE.txt"}) {
        EXPECT_TRUE(m_pFS->Exists(szPath)) << szPath;
        EXPECT_EQ(Read(szPath), "stored") << szPath;
        EXPECT_EQ(m_pFS->GetFileSize(szPath), 6u) << szPath;
    }
    // Creating in another case opens the existing file.
    Write("data/SUB/FILE.TXT", "changed");
    EXPECT_EQ(Names("Data/Sub"), std::multiset<std::string>{"File.txt"});
    EXPECT_EQ(ReadHostFile("Data/Sub/File.txt"), "changed");
    // A new file takes the case it is given, in the folder as stored.
    Write("DATA/sub/New.Txt", "new");
    EXPECT_EQ(ReadHostFile("Data/Sub/New.Txt"), "new");
    EXPECT_EQ(Names("DATA/SUB"), (std::multiset<std::string>{"File.txt", "New.Txt"}));
    m_pFS->CreateDir("data/sub/Deeper");
    EXPECT_TRUE(std::filesystem::is_directory("Data/Sub/Deeper"));
}

// A spelling found once can go stale, so each step changes the disk and then asks again: through
// the file system, directly on the host with another case, and finally by renaming the parent
// folder.
TEST_F(WinFS, AFoundSpellingIsForgottenWhenTheFileGoes)
{
    MakeFile("a/Stored.txt", "first");
    EXPECT_EQ(Read("a/stored.TXT"), "first");
    m_pFS->Delete("A/STORED.txt");
    EXPECT_FALSE(m_pFS->Exists("a/stored.TXT"));
    MakeFile("a/STORED.TXT", "second");
    EXPECT_EQ(Read("a/stored.TXT"), "second");
    m_pFS->Rename("a/stored.txt", "a/Moved.txt");
    EXPECT_FALSE(m_pFS->Exists("a/stored.TXT"));
    EXPECT_EQ(Read("A/moved.txt"), "second");
    // Changes made beside the file system are found too.
    MakeFile("a/Made.txt", "made");
    EXPECT_EQ(Read("a/MADE.TXT"), "made");
    std::filesystem::remove("a/Made.txt");
    MakeFile("a/made.TXT", "remade");
    EXPECT_EQ(Read("a/MADE.TXT"), "remade");
    std::filesystem::rename("a", "Renamed");
    EXPECT_FALSE(m_pFS->Exists("a/MADE.TXT"));
    EXPECT_EQ(Read("renamed/MADE.TXT"), "remade");
}

// No file is stored as B.TXT, so a case-sensitive host would allow that rename and leave two names
// that are equal under Windows rules. Renaming a.txt to A.TXT must pass, since the name found
// there is the file itself.
TEST_F(WinFS, RenameNeverReplacesAnotherFile)
{
    MakeFile("a.txt", "a");
    MakeFile("b.txt", "b");
    EXPECT_EQ(ThrownBy([&] { m_pFS->Rename("a.txt", "B.TXT"); }), typeid(FS::Exception));
    EXPECT_EQ(ReadHostFile("a.txt"), "a");
    EXPECT_EQ(ReadHostFile("b.txt"), "b");
    // The same file in another spelling only changes its case.
    m_pFS->Rename("a.txt", "A.TXT");
    EXPECT_EQ(Names(""), (std::multiset<std::string>{"A.TXT", "b.txt"}));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Rename("c.txt", "d.txt"); }), typeid(FS::ExFileNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Rename("b.txt", "no/d.txt"); }), typeid(FS::ExPathNotFound));
}

// The target keeps its stored spelling and the source name disappears. A refused replacement must
// leave both files whole, which the content checks after the open block's scope confirm.
TEST_F(WinFS, ReplaceFileSwapsInTheNewFileWhole)
{
    MakeFile("old.txt", "new content");
    MakeFile("Target.txt", "old content");
    CWinFS::ReplaceFile("old.txt", "target.TXT");
    EXPECT_EQ(Names(""), (std::multiset<std::string>{"Target.txt"}));
    EXPECT_EQ(ReadHostFile("Target.txt"), "new content");
    MakeFile("more.txt", "fresh");
    CWinFS::ReplaceFile("more.txt", "made.txt");
    EXPECT_EQ(ReadHostFile("made.txt"), "fresh");

    MakeFile("x.txt", "x");
    m_pFS->CreateDir("folder");
    EXPECT_EQ(ThrownBy([&] { CWinFS::ReplaceFile("x.txt", "folder"); }), typeid(FS::ExAccessDenied));
    m_pFS->SetAttributes("made.txt", FS::faReadOnly, 0);
    EXPECT_EQ(ThrownBy([&] { CWinFS::ReplaceFile("x.txt", "made.txt"); }), typeid(FS::ExAccessDenied));
    // Read-only is cleared again so that the next refusal comes from the open block and not from
    // the attribute.
    m_pFS->SetAttributes("made.txt", 0, FS::faReadOnly);
    {
        RCPtr<IBlock> pOpen = m_pFS->Open("made.txt", 0x11);
        EXPECT_EQ(ThrownBy([&] { CWinFS::ReplaceFile("x.txt", "made.txt"); }), typeid(FS::ExSharingViolation));
    }
    EXPECT_EQ(ReadHostFile("made.txt"), "fresh");
    EXPECT_EQ(ReadHostFile("x.txt"), "x");
    EXPECT_EQ(ThrownBy([&] { CWinFS::ReplaceFile("none.txt", "made.txt"); }), typeid(FS::ExFileNotFound));
    EXPECT_EQ(ThrownBy([&] { CWinFS::ReplaceFile("x.txt", "no/made.txt"); }), typeid(FS::ExPathNotFound));
}

// The second argument sets bits and the third clears them; when 2 is in both, clearing wins. Bit 1
// marks a folder and cannot be set, and bit 8 is refused even for clearing; both calls leave the
// attributes alone.
TEST_F(WinFS, AttributesReadOnlyAndHidden)
{
    MakeFile("f.txt", "x");
    EXPECT_EQ(m_pFS->GetAttributes("f.txt"), 0u);
    m_pFS->SetAttributes("f.txt", 2, 0);
    EXPECT_EQ(m_pFS->GetAttributes("f.txt"), 2u);
    // Read-only holds even for a user the host would let write.
    EXPECT_EQ(ThrownBy([&] { m_pFS->Open("f.txt", 0x02); }), typeid(FS::ExAccessDenied));
    EXPECT_EQ(ThrownBy([&] { m_pFS->Delete("f.txt"); }), typeid(FS::ExAccessDenied));
    m_pFS->SetAttributes("f.txt", 2, 2);
    EXPECT_EQ(m_pFS->GetAttributes("f.txt"), 0u);
    m_pFS->SetAttributes("f.txt", 4, 0);
    EXPECT_EQ(m_pFS->GetAttributes("f.txt"), 4u);
    m_pFS->SetAttributes("f.txt", 0, 4);
    EXPECT_EQ(m_pFS->GetAttributes("f.txt"), 0u);
    EXPECT_EQ(ThrownBy([&] { m_pFS->SetAttributes("f.txt", 1, 0); }), typeid(FS::Exception));
    EXPECT_EQ(ThrownBy([&] { m_pFS->SetAttributes("f.txt", 0, 8); }), typeid(FS::Exception));
    EXPECT_EQ(m_pFS->GetAttributes("f.txt"), 0u);
    m_pFS->CreateDir("d");
    EXPECT_EQ(m_pFS->GetAttributes("d"), 1u);
}

// Creating a folder that exists already is no error, and a trailing slash is accepted.
TEST_F(WinFS, CreateDirMakesEveryMissingParent)
{
    m_pFS->CreateDir("a/b/c");
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    m_pFS->CreateDir("a/b/c");
    m_pFS->CreateDir("a/x/");
    EXPECT_TRUE(std::filesystem::is_directory("a/x"));
}

TEST_F(WinFS, DeleteTakesFilesAndEmptyFolders)
{
    MakeFile("d/f.txt", "x");
    EXPECT_EQ(ThrownBy([&] { m_pFS->Delete("d"); }), typeid(FS::Exception));
    m_pFS->Delete("d/f.txt");
    m_pFS->Delete("d");
    EXPECT_FALSE(std::filesystem::exists("d"));
}

// Both spellings of the folder must give f/x.txt, without a doubled slash. Paths go into a set, so
// the order of entries does not matter. Past the end, Next and GetName throw, while GetAttributes
// returns 0.
TEST_F(WinFS, EnumerationHidesDotNamesAndBuildsPaths)
{
    MakeFile("f/x.txt", "x");
    MakeFile("f/.hidden", "h");
    std::filesystem::create_directories("f/sub");
    for (const char* szFolder : {"f", "f/"}) {
        std::set<std::string> seen;
        RCPtr<FS::IEnum> pEnum = m_pFS->FindFirst(szFolder);
        for (; pEnum->IsValid(); pEnum->Next()) {
            seen.insert(pEnum->GetPath());
            EXPECT_EQ(pEnum->GetAttributes(), std::string(pEnum->GetName()) == "sub" ? 1u : 0u);
        }
        EXPECT_EQ(seen, (std::set<std::string>{"f/x.txt", "f/sub"}));
        EXPECT_EQ(ThrownBy([&] { pEnum->Next(); }), typeid(FS::Exception));
        EXPECT_EQ(ThrownBy([&] { pEnum->GetName(); }), typeid(FS::Exception));
        EXPECT_EQ(pEnum->GetAttributes(), 0u);
    }
    EXPECT_EQ(Names(""), std::multiset<std::string>{"f"});
    // An empty folder yields an enumerator that is invalid from the start, not an exception.
    EXPECT_FALSE(m_pFS->FindFirst("f/sub")->IsValid());
}

TEST_F(WinFS, PropertiesGiveHostPathAndLocalTimes)
{
    MakeFile("Dir/f.txt", "x");
    // The "./" is dropped and the stored case is used. For a missing file the folder still takes
    // its stored case, while the last name stays as asked.
    RCPtr<IBlock> pPath = m_pFS->GetProperty("dir/./F.TXT", FS::KeyOSPath());
    ASSERT_TRUE(pPath);
    EXPECT_EQ(BlockText(pPath), (m_root / "Dir/f.txt").string());
    EXPECT_EQ(BlockText(m_pFS->GetProperty("dir/missing", FS::KeyOSPath())), (m_root / "Dir/missing").string());

    for (const StringKey& key : {FS::KeyCreationTime(), FS::KeyModificationTime()}) {
        RCPtr<IBlock> pTime = m_pFS->GetProperty("Dir/f.txt", key);
        ASSERT_TRUE(pTime);
        ASSERT_EQ(pTime->GetSize(), 16u);
        uint8_t record[16];
        pTime->Read(0, record, 16);
        // The file's own time, not the clock's: a test run across midnight of a new year stays right.
        struct stat info{};
        ASSERT_EQ(stat((m_root / "Dir/f.txt").c_str(), &info), 0);
        std::tm local{};
        localtime_r(&info.st_mtime, &local);
        // The year is stored low byte first and tm_year counts from 1900: bytes E8 07 give 232 + 7
        // * 256 = 2024, matching a tm_year of 124.
        EXPECT_EQ(record[0] | record[1] << 8, local.tm_year + 1900);
        EXPECT_GE(record[2] | record[3] << 8, 1);
        EXPECT_LE(record[2] | record[3] << 8, 12);
    }
    // An unknown key gives a null block, but a creation time asked of a missing file throws.
    EXPECT_FALSE(m_pFS->GetProperty("Dir/f.txt", StringKey("Colour")));
    EXPECT_EQ(ThrownBy([&] { m_pFS->GetProperty("Dir/no.txt", FS::KeyCreationTime()); }),
              typeid(FS::ExFileNotFound));
}

} // namespace
