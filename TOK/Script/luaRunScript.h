#pragma once
// Running script text and script files on a state. A compile or run error
// goes to the console as an error and the call answers false; the state
// stays usable.
struct lua_State;

// Runs the text, which is also its chunk name. With an environment name the
// chunk's globals are that global table; a name that is no table is
// reported and the chunk does not run. Leaves the stack as it was.
bool LuaDoString(lua_State* L, const char* szScript, const char* szEnvironment);

// Reads the file through the global file system by its lower-case path and
// runs it with the name as given as its chunk name. Whatever the file
// returns stays on the stack; on an error the message stays on top unless
// bPopError. A file that cannot be read throws the file system's exception.
bool LuaDoFile(lua_State* L, const char* szFile, const char* szEnvironment, bool bPopError);
