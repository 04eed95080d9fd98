#pragma once
// The registry record of the last run: under "SOFTWARE\Corvane Games\" and
// the application name its "Version" and "Path" (the working folder), and
// under "SOFTWARE\Corvane Games\" "LastRun" (the executable) and
// "LastRunPath". Writes that fail are ignored.
#include "BAS/Core/crVersion.h"

void RecordLastRun(BAS::IVersion& version, const char* szConfigFile, const char* szAppName);
