#pragma once
// The script object of a socket: a full userdata owning its descriptor,
// closed by close() or when the object is collected. Every descriptor is
// non-blocking; the object's time-outs decide how long a call waits.
#include <string>

#include "TOK/External/LuaSocket/socketTimeout.h"
#include "lua.h"

inline constexpr const char* kTcpMetatable = "socket.tcp";
inline constexpr const char* kUdpMetatable = "socket.udp";

enum class SocketKind { TcpMaster, TcpClient, TcpServer, UdpUnconnected, UdpConnected };

struct LuaSocketObject {
    int m_iFd;
    SocketKind m_kind;
    SocketTimeout m_timeout;
    // Received stream bytes that no receive has answered yet.
    std::string m_strPending;
};

// Creates a socket of the type (SOCK_STREAM or SOCK_DGRAM) and pushes its
// object, or pushes nil and the cause; answers the result count.
int PushNewSocket(lua_State* L, int iType, SocketKind kind);
// Pushes the object of a descriptor the caller made non-blocking.
LuaSocketObject* PushSocketObject(lua_State* L, int iFd, SocketKind kind);

LuaSocketObject* CheckTcpSocket(lua_State* L, int iIndex);
LuaSocketObject* CheckUdpSocket(lua_State* L, int iIndex);
// The object of the metatable at argument 1 when it is open; else null,
// with nil and "closed" pushed.
LuaSocketObject* OpenSocketArgument(lua_State* L, const char* szMetatable);
// bind and setsockname: binds the object at argument 1 to the address of
// arguments 2 and 3; answers 1 or nil and the cause.
int BindSocketArgument(lua_State* L, const char* szMetatable);
// A TCP or UDP object, or null.
LuaSocketObject* ToSocketObject(lua_State* L, int iIndex);

// nil and the failure's text; answers 2.
int PushSocketFailure(lua_State* L, int iError);
// The answer of a call that has nothing else to tell: 1.
int PushSocketDone(lua_State* L);
// A port argument from 0 to 65535.
int CheckSocketPort(lua_State* L, int iIndex);

// An option of setoption(name, value): the socket level, the option and a
// boolean value.
struct SocketOption {
    const char* m_szName;
    int m_iLevel;
    int m_iOption;
};
// setoption over the options the object's protocol offers.
int SetSocketOption(lua_State* L, LuaSocketObject* pSocket, const SocketOption* pOptions, size_t uCount);

// Makes the protocol's metatable with its methods and the shared ones.
void CreateSocketMetatable(lua_State* L, const char* szName, const struct luaL_Reg* pMethods);
