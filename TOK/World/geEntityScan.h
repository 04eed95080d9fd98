#pragma once
// Finding entity files: every "*.ent.xml" below the data folders, filed
// under its name without that ending. The table is ordered by strcmp of the
// names, which is the order entities load in.
#include <cstring>
#include <map>
#include <string>

#include "BAS/Core/crStringKey.h"

namespace TOK {

struct EntityNameLess {
    bool operator()(BAS::StringKey a, BAS::StringKey b) const { return std::strcmp(a.c_str(), b.c_str()) < 0; }
};

// Entity name -> path of its file.
using EntityFileTable = std::map<BAS::StringKey, std::string, EntityNameLess>;

// Adds the files below the folder, depth first, skipping folders whose name
// begins with '.'. A name met again takes the later path. A missing folder
// adds nothing.
void ScanEntityFiles(EntityFileTable& table, const std::string& strFolder);

// Scans the data folders that hold entities, in their fixed order.
void ScanEntityFolders(EntityFileTable& table);

} // namespace TOK
