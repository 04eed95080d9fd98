/*
 * Checks folder walking, wildcard searches, whole-file helpers and path text functions against a
 * real temporary folder. The fixture mounts the disk under the empty name as the global file
 * system, so plain relative paths reach the test's files, and takes it down again before the
 * folder goes. Results are compared as sets where order is free and by position where a folder
 * must follow its contents. The path text tests at the end work on strings alone and need no
 * files.
 */
#include "BAS/Files/fsFolderEnum.h"

#include <algorithm>
#include <set>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPathUtil.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

namespace {

// The disk mounted under the empty name as the global file system.
class FolderWalk : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        RCPtr<IDispatchFS> pTable = CreateDispatchFS();
        pTable->Mount(CreateWinFS(), "");
        SetGlobalFS(pTable);
    }

    void TearDown() override
    {
        ShutdownGlobalFS();
        TempFolder::TearDown();
    }

    // Keeps the order of the walk, which the position checks rely on; AsSet is for comparisons
    // where order does not matter.
    static std::vector<std::string> Walk(const char* szFolder)
    {
        std::vector<std::string> paths;
        for (RCPtr<FS::IEnum> p = CreateFolderEnum(szFolder); p->IsValid(); p->Next())
            paths.emplace_back(p->GetPath());
        return paths;
    }

    static std::set<std::string> AsSet(const std::vector<std::string>& paths)
    {
        return std::set<std::string>(paths.begin(), paths.end());
    }
};

TEST_F(FolderWalk, FoldersComeAfterEverythingInThem)
{
    MakeFile("a/x.txt", "");
    MakeFile("a/b/y.txt", "");
    std::filesystem::create_directories("a/b/c");
    MakeFile("a/z.txt", "");
    MakeFile("a/b/.svn/entries", "");
    // A closing slash on the start folder must change nothing, neither the entries nor the slashes
    // in the results.
    for (const char* szStart : {"a", "a/"}) {
        std::vector<std::string> paths = Walk(szStart);
        // The start folder itself is not listed, and neither is ".svn" or what it holds.
        EXPECT_EQ(AsSet(paths), (std::set<std::string>{"a/b/c", "a/b/y.txt", "a/b", "a/x.txt", "a/z.txt"}));
        ASSERT_EQ(paths.size(), 5u);
        auto at = [&](const char* szPath) { return std::find(paths.begin(), paths.end(), szPath) - paths.begin(); };
        EXPECT_GT(at("a/b"), at("a/b/c"));
        EXPECT_GT(at("a/b"), at("a/b/y.txt"));
        // The order of the two is free, but nothing from outside "a/b" may come between them.
        EXPECT_EQ(std::abs(at("a/b/c") - at("a/b/y.txt")), 1) << "a folder's entries come together";
    }
    RCPtr<FS::IEnum> pEmpty = CreateFolderEnum("a/b/c");
    EXPECT_FALSE(pEmpty->IsValid());
    // Stepping past the end is an error, so callers test IsValid before each Next.
    EXPECT_THROW(pEmpty->Next(), FS::Exception);
    // A missing folder fails when the enumerator is made; it is not treated as an empty one.
    EXPECT_THROW(CreateFolderEnum("none"), FS::ExPathNotFound);
}

TEST_F(FolderWalk, WildcardSearchesInOneFolderOrTheWholeTree)
{
    MakeFile("d/a.xml", "");
    MakeFile("d/B.XML", "");
    MakeFile("d/c.txt", "");
    MakeFile("d/sub/deep.Xml", "");
    // Folders are matched by name like files, so this one belongs in the results.
    std::filesystem::create_directories("d/folder.xml");
    EXPECT_EQ(AsSet(EnumFiles("d/", "*.xml")), (std::set<std::string>{"d/a.xml", "d/B.XML", "d/folder.xml"}));
    EXPECT_EQ(AsSet(EnumFilesRecursive("d", "*.XML")),
              (std::set<std::string>{"d/a.xml", "d/B.XML", "d/folder.xml", "d/sub/deep.Xml"}));
    // One character before the dot: "folder.xml" is too long and "sub" has no dot.
    EXPECT_EQ(AsSet(EnumFiles("d", "?.*")), (std::set<std::string>{"d/a.xml", "d/B.XML", "d/c.txt"}));
    EXPECT_TRUE(EnumFiles("d", "*.none").empty());
    EXPECT_THROW(EnumFiles("missing", "*"), FS::ExPathNotFound);
}

TEST_F(FolderWalk, WholeFilesAndRecursiveDeletion)
{
    // The length is given because the text holds a zero byte that would otherwise end it. The
    // string read back stops at that byte, so only "ab" remains of four bytes.
    MakeFile("f.bin", std::string("ab\0c", 4));
    std::string strText = "left over";
    EXPECT_TRUE(ReadFileToString("f.bin", strText));
    EXPECT_EQ(strText, "ab");
    // Longer than the new text, so a write that did not shorten the file would leave a tail
    // behind.
    MakeFile("g.txt", "a much longer old text");
    EXPECT_TRUE(WriteStringToFile("g.txt", "new"));
    EXPECT_EQ(ReadHostFile("g.txt"), "new");
    EXPECT_THROW(ReadFileToString("none.txt", strText), FS::ExNotFound);

    MakeFile("tree/a/b/c.txt", "");
    MakeFile("tree/d.txt", "");
    std::filesystem::create_directories("tree/e");
    DeleteFolderRecursive("tree");
    // The start folder goes too, though an enumeration of it does not list it.
    EXPECT_FALSE(std::filesystem::exists("tree"));
    // An entry the enumeration hides keeps its folder.
    MakeFile("kept/.hidden", "");
    EXPECT_THROW(DeleteFolderRecursive("kept"), FS::Exception);
}

TEST_F(FolderWalk, CreationTimesAndDiskFolderTests)
{
    MakeFile("wc/.svn/entries", "");
    MakeFile("plain/x", "");
    DateTime time;
    GetPathCreationTime("plain/x", time);
    EXPECT_EQ(time.m_wYear, GetLocalDateTime().m_wYear);
    EXPECT_TRUE(IsDiskFolder("plain"));
    EXPECT_FALSE(IsDiskFolder("plain/x"));
    EXPECT_FALSE(IsDiskFolder("none"));
    EXPECT_TRUE(IsSubversionFolder("wc"));
    EXPECT_FALSE(IsSubversionFolder("plain"));
}

TEST(PathText, SplitRemoveAndCollapse)
{
    struct Split {
        const char* szPath;
        const char* szFolder;
        const char* szName;
    };
    // The slash at the split belongs to neither half, so "/c" and "c" give the same result.
    for (const Split& c : {Split{"a/b/c.txt", "a/b", "c.txt"}, Split{"c.txt", "", "c.txt"}, Split{"/c", "", "c"},
                           Split{"", "", ""}, Split{"a/", "a", ""}}) {
        // Filled beforehand to show that both results are overwritten even when they come out
        // empty.
        std::string strFolder = "x", strName = "y";
        SplitPath(c.szPath, strFolder, strName);
        EXPECT_EQ(strFolder, c.szFolder) << c.szPath;
        EXPECT_EQ(strName, c.szName) << c.szPath;
    }

    struct Remove {
        const char* szPath;
        const char* szAfter;
        bool bResult;
    };
    // A closing slash is dropped before the last part is looked for: "a/b/" becomes "a/b" and then
    // "a/". "abc/" loses its slash and still returns false, so the text can change even when the
    // result is false.
    for (const Remove& c : {Remove{"a/b/c", "a/b/", true}, Remove{"a/b/", "a/", true}, Remove{"abc", "abc", false},
                            Remove{"abc/", "abc", false}, Remove{"a\\b", "a\\", true}}) {
        std::string strPath = c.szPath;
        EXPECT_EQ(RemoveLastPathComponent(strPath), c.bResult) << c.szPath;
        EXPECT_EQ(strPath, c.szAfter) << c.szPath;
    }

    struct Collapse {
        const char* szPath;
        const char* szAfter;
    };
    // Dots collapse only with a slash on both sides, so "a/.." and "./a" stay. In "x/a/../../c"
    // the inner "a/.." goes first, then "x" with the second "..", leaving "/c": the slash remains
    // and a relative path comes out with one in front.
    for (const Collapse& c : {Collapse{"a//b", "a/b"}, Collapse{"a/./b", "a/b"}, Collapse{"a/b/../c", "a/c"},
                              Collapse{"x/a/../../c", "/c"}, Collapse{"a/../b", "/b"}, Collapse{"a/..", "a/.."},
                              Collapse{"a/.", "a/."}, Collapse{"./a", "./a"}, Collapse{"a///./b", "a/b"},
                              Collapse{"", ""}}) {
        std::string strPath = c.szPath;
        CollapsePath(strPath);
        EXPECT_EQ(strPath, c.szAfter) << c.szPath;
    }
}

} // namespace
