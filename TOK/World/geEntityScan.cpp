/*
 * Walks a fixed list of folders and recurses into each subfolder, filling one shared table from
 * entity name to file path. Entries are assigned rather than inserted, so the visiting order
 * decides which file a repeated name ends up with.
 */
#include "TOK/World/geEntityScan.h"

#include "BAS/Core/crString.h"
#include "BAS/Files/fsGlobal.h"

namespace TOK {

namespace {

constexpr char kEnding[] = ".ent.xml";
constexpr size_t kEndingLength = sizeof kEnding - 1;

// Later folders win when a name is found twice.
constexpr const char* kEntityFolders[] = {
    "Units", "ESO",   "Animals", "Buildings", "Structures", "Decors",  "Bushes",       "Rocks",
    "Grasses", "Trees", "Roads", "Vegetation", "Test",       "Helpers", "Data/Entities",
};

} // namespace

void ScanEntityFiles(EntityFileTable& table, const std::string& strFolder)
{
    if (!BAS::FSExists(strFolder.c_str())) return;
    for (BAS::RCPtr<BAS::FS::IEnum> pEnum = BAS::FSFindFirst(strFolder.c_str()); pEnum->IsValid(); pEnum->Next()) {
        const std::string strName = pEnum->GetName();
        // Bit 0 of the attributes marks a folder. The dot test also keeps "." and ".." from
        // recursing without end.
        if (pEnum->GetAttributes() & 1) {
            if (!strName.empty() && strName[0] != '.') ScanEntityFiles(table, pEnum->GetPath());
            continue;
        }
        // The length is tested first so that the subtraction cannot wrap. "Oak.ent.xml" has 11
        // characters, 8 of them the ending, and is filed as "Oak".
        if (strName.size() < kEndingLength ||
            BAS::StrICmp(strName.c_str() + strName.size() - kEndingLength, kEnding) != 0)
            continue;
        const BAS::StringKey name(strName.substr(0, strName.size() - kEndingLength).c_str());
        table[name] = pEnum->GetPath();
    }
}

void ScanEntityFolders(EntityFileTable& table)
{
    for (const char* szFolder : kEntityFolders) ScanEntityFiles(table, szFolder);
}

} // namespace TOK
