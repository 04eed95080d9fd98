/*
 * Defines the process-wide objects with their null, false or zero start values.
 */
#include "TOK/App/appGlobals.h"

BAS::RCPtr<BAS::IIni> g_Config;
TOK::Game* g_pGame = nullptr;
bool g_bDeveloper = false;
bool g_bSafeMode = false;
int g_iExitStatus = 0;
BAS::RCPtr<BAS::IVersion> g_pVersion;
