#pragma once
// The parts of "socket.core" that its opener puts together.
struct lua_State;

// tcp() and udp(): a new object, or nil and the cause.
int SocketNewTcp(lua_State* L);
int SocketNewUdp(lua_State* L);
// select(recvt, sendt [, seconds]).
int SocketSelect(lua_State* L);

void CreateTcpMetatable(lua_State* L);
void CreateUdpMetatable(lua_State* L);
