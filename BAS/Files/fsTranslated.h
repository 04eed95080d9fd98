#pragma once
// Second names for folders of the mount table, as start-up makes them
// ("AppData", "MyDocuments", "Data/TOK", "Shaders/GFX"), and the record of
// their host folders that the folder-change watcher watches.
#include <map>
#include <string>

#include "BAS/Files/fsDispatch.h"

namespace BAS {

// Host path of each translated folder to its mount point, ordered by plain
// text comparison. Used from the main thread.
std::map<std::string, std::string>& TranslatedFolders();

// Creates the target folder when missing, mounts a translating file system
// over the table itself under the mount point, and records the pair when the
// target has a host path. The mount holds the table: unmount it before the
// global file system is shut down.
void MountTranslated(const RCPtr<IDispatchFS>& pTable, const char* szMountPoint, const char* szTarget);

} // namespace BAS
