// Finding entity files below the data folders.
#include <string>
#include <vector>

#include "tests/TOK/World/EntityFixture.h"
#include "TOK/World/geEntityScan.h"

namespace {

using namespace TOK;

// Flattens the table to "name=path" lines in the table's own order, so one comparison covers
// names, paths and sorting.
std::vector<std::string> Entries(const EntityFileTable& table)
{
    std::vector<std::string> entries;
    for (const auto& [name, path] : table) entries.push_back(std::string(name.c_str()) + "=" + path);
    return entries;
}

class EntityScanTest : public EntityFixture {};

TEST_F(EntityScanTest, FoldersInTheirOrderTheLaterPathWins)
{
    for (const char* szPath : {"Buildings/House.ent.xml", "Data/Entities/House.ent.xml", "Trees/Tree.ENT.XML",
                               "Trees/.svn/Hidden.ent.xml", "Trees/a.xml", "Trees/sub/deep/Birch.ent.xml",
                               "Trees/Tree.old.ent.xml", "Trees/.ent.xml", "Units/ent.xml", "Elsewhere/Lost.ent.xml",
                               "Units/Worker.ent.xml", "Animals/worker.ent.xml"})
        Write(szPath, "<entity/>");
    EntityFileTable table;
    ScanEntityFolders(table);
    // House is found twice and the Data/Entities path replaces the Buildings one. Hidden folders,
    // folders off the list and names lacking ".ent.xml" with its dot are skipped. The suffix
    // matches in any case and is removed once, so "Tree.old" keeps its own dot and ".ent.xml"
    // leaves an empty name. Names differing in case, like Worker and worker, stay separate
    // entries.
    EXPECT_EQ(Entries(table), (std::vector<std::string>{
                                  "=Trees/.ent.xml",
                                  "Birch=Trees/sub/deep/Birch.ent.xml",
                                  "House=Data/Entities/House.ent.xml",
                                  "Tree=Trees/Tree.ENT.XML",
                                  "Tree.old=Trees/Tree.old.ent.xml",
                                  "Worker=Units/Worker.ent.xml",
                                  "worker=Animals/worker.ent.xml",
                              }));
}

TEST_F(EntityScanTest, MissingFolderAddsNothing)
{
    EntityFileTable table;
    // Scans one given folder, where the test above goes through the whole list of folders.
    ScanEntityFiles(table, "Nowhere");
    EXPECT_TRUE(table.empty());
}

} // namespace
