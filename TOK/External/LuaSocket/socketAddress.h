#pragma once
// IPv4 addresses of the socket library: "*" is any address, otherwise a
// dotted address or a host name.
#include <netinet/in.h>

struct lua_State;

// 0 with the address filled, else the failure code.
int ResolveSocketAddress(const char* szHost, int iPort, sockaddr_in& address);

// The address of the host and port arguments at iHost and iHost + 1: 0, or
// the failure code. Raises the argument error for a bad port.
int ReadSocketAddressArguments(lua_State* L, int iHost, sockaddr_in& address);

// Pushes the dotted address and the port; answers 2.
int PushSocketAddress(lua_State* L, const sockaddr_in& address);

// Pushes the socket's own or its peer's address, or nil and the cause.
int PushSocketName(lua_State* L, int iFd, bool bPeer);
