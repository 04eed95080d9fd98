#pragma once
// The script functions of the table "game" that stop and start the session
// clocks, change its speeds and time stretches of script code with the
// performance counter.
struct lua_State;

// Also the speed and factor functions, until the large "game" list has them.
void RegisterGameTimeLib(lua_State* L);
