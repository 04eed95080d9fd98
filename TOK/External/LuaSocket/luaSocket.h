#pragma once
// The socket library "socket.core": IPv4 TCP and UDP with select.
struct lua_State;

extern "C" int luaopen_socket_core(lua_State* L);
