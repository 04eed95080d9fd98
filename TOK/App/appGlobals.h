#pragma once
// The application's process-wide objects that every subsystem may read.
// Start-up fills them; until then they are null or false.
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crVersion.h"
#include "BAS/Data/dtIni.h"

namespace TOK {
class Game;
}

// The merged configuration of the layered ini files.
extern BAS::RCPtr<BAS::IIni> g_Config;
// The running game object; null while no game exists.
extern TOK::Game* g_pGame;
extern bool g_bDeveloper;
// Set at start-up by "-safe" or by the marker an unclean exit leaves;
// scripts may clear it.
extern bool g_bSafeMode;
// What the program exits with: 1 once the run has ended on an error.
extern int g_iExitStatus;
// The build version read from "Version.txt" at start-up.
extern BAS::RCPtr<BAS::IVersion> g_pVersion;
