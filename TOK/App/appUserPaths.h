#pragma once
// The user's folders as mounts of the global file system: "AppData" (the
// user's data folder for the game, or the executable's folder),
// "MyDocuments" (pictures, else documents), "Shaders/GFX" and "Data/TOK"
// from the source tree when the data holds none. Each is a translating file
// system over the mount table; its host folder is recorded for the
// folder-change watcher.
#include <string>

#include "BAS/Files/fsDispatch.h"

// The mount table of the global file system, found by walking its
// wrappers; null when there is none.
BAS::RCPtr<BAS::IDispatchFS> FindMountTable();
// A '/' appended unless the path ends in '/' or '\'.
std::string WithPathSeparator(std::string strPath);
// Sets g_bDeveloper from [System] Developer and mounts the user folders;
// true when every mount succeeded.
bool SelectUserPaths();
bool SetupUserPaths(bool bAppDataToExeFolder);
// "AppData" is the data folder itself, "MyDocuments" its "Pictures/".
bool SetupUserPathsDeveloper(bool bAppDataToExeFolder);
// Creates the target (an engine path) when missing and mounts it under the
// name; false, logged, when it cannot be created.
bool MountPath(const std::string& strTarget, const char* szName);
// The source tree's "TOK/Scripts/", in the nearest folder above the
// program's that has one, becomes "Data/TOK" when the data has no "Data/TOK".
void MountEngineScripts();
// Unmounts the user mounts, the inner ones first; a name not mounted is
// passed over.
void UnmountUserPaths();
