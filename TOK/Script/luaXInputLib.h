#pragma once
// The script table "XInput": the interface scripts read up to four
// controllers and drive their rumble through the controller-input service;
// the library only reads arguments, calls the service and turns its state
// records into new tables.
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/xInput.h"

struct lua_State;

// The application's controller input; null when [Engine] XInput is 0.
extern BAS::RCPtr<BAS::IXInput> g_pXInput;

// Registers the five functions as the global table "XInput".
void RegisterXInputLib(lua_State* L);
