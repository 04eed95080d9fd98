#pragma once
// The script table "MultiUser": list, read, change, create, delete and
// switch player profiles by their 0-based index.
struct lua_State;

void OpenMultiUserLib(lua_State* L);
