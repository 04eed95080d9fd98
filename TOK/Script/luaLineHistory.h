#pragma once
// The last script lines that ran, kept for back-traces and the crash report.
#include "BAS/Core/crScriptHooks.h"

// Records a line event of the chunk whose source the debug interface gives.
void RecordLuaLine(const char* szSource, int iLine);

// Passes the readable text of the last iCount recorded lines, oldest first,
// to the callback. Shaped as the base library's line hook, so the crash
// report can list the same lines.
void LuaSourceLineLookup(int iCount, BAS::ScriptLineCallback pfnCallback);

// Forgets every record, as at start; for tests.
void ClearLuaLineHistory();
