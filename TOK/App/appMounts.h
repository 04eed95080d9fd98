#pragma once
// The file-system stack every subsystem reads through, from the outside in:
// the decompressing file system ("LZSS", "LZIS", "ZLIB"), the mount table,
// and under the empty name the layers, each over the ones before it: the
// packs of "Packs/", of "Local/" for the language, of "Patches/", of each
// "-packs:" folder, and the loose files of the working folder on top. The
// mount "write" is the working folder without the packs.
#include <string>
#include <vector>

#include "BAS/Files/blk.h"
#include "BAS/Files/fsMulti.h"

// The "-packs:" folders of the command line, in its order.
extern std::vector<std::string> g_PackFolders;
// Packs read whole into memory; their blocks live until shutdown.
extern std::vector<BAS::RCPtr<BAS::IBlock>> g_PreloadedPacks;

// The folders of the "-packs:" arguments (any case), in their order.
std::vector<std::string> PackFoldersOfCommandLine();
// Builds the stack and installs it as the global file system.
void MountPacks(const std::vector<std::string>& packFolders);
// Adds each pack of the folder named prefix + "*.qpk" as a layer, in byte
// order of their paths, so a later name overrides an earlier one. A pack
// that cannot be mounted is logged and left out; so is a folder that cannot
// be listed, except an optional one that does not exist (a "Debug" line).
void MountPackFolder(const BAS::RCPtr<BAS::IMultiFS>& pLayers, const std::string& strFolder,
                     const std::string& strPrefix, bool bOptional);
void ReleasePreloadedPacks();
