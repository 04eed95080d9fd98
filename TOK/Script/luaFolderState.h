#pragma once
// IsFolderUnpacked and IsFolderSynched: whether a folder lies loose on disk,
// and whether it is also a Subversion working copy. For developer tools.
#include "lauxlib.h"

extern const luaL_Reg kLuaFolderStateFunctions[];
