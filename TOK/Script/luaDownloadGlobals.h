#pragma once
// One HTTP download at a time and one bug report at a time, each a
// begin-status-end protocol over one global job. The address to fetch is
// always the script's own argument.
#include "lua.h"

int LuaDownloadBegin(lua_State* L);
int LuaDownloadStatus(lua_State* L);
int LuaDownloadEnd(lua_State* L);
int LuaReportBugBegin(lua_State* L);
int LuaReportBugStatus(lua_State* L);
int LuaReportBugEnd(lua_State* L);

// Ends the download job (tests, shutdown).
void ResetDownloadJob();
