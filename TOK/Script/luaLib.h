#pragma once
// The engine's replacements of the core's io, os and loaders, opened by
// OpenLua in their places.
struct lua_State;

// "os", then the file handle metatable and "io"; answers the "io" table.
int OpenEngineOsIoLib(lua_State* L);
// assert, loadfile, dofile and pc_dofile in the globals, the script
// searcher of require in package.loaders[2], and "utf8"; opened after the
// base and package libraries, whose functions these replace. Answers the
// "utf8" table.
int OpenEngineGlobalsLib(lua_State* L);
