#pragma once
// The one lock between the main loop and the simulation thread: frame update,
// clock advance and saving hold it, and so does any engine code that touches
// the script state or game objects outside those sections. Re-entrant, so a
// holder may call code that takes it again.
#include "BAS/Core/crCriticalSection.h"

extern BAS::CriticalSection GameLock;
