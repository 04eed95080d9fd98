/*
 * Manages the life of socket userdata and the methods that TCP and UDP objects share. A descriptor
 * is created non-blocking, wrapped in an object with its protocol's metatable, and marked -1 once
 * closed; operations that need an open socket check for that mark and answer "closed". The
 * metatables must be created before the first object, because their registry entries supply the
 * finalizer and methods and also identify a userdata as a socket. Results follow one pattern: 1
 * for plain success, nil and a text for failure, and a raised error for misused arguments.
 */
#include "TOK/External/LuaSocket/socketObject.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "TOK/External/LuaSocket/socketAddress.h"
#include "TOK/External/LuaSocket/socketError.h"
#include "lauxlib.h"

namespace {

const char* KindName(SocketKind kind)
{
    switch (kind) {
    case SocketKind::TcpMaster:
        return "tcp{master}";
    case SocketKind::TcpClient:
        return "tcp{client}";
    case SocketKind::TcpServer:
        return "tcp{server}";
    case SocketKind::UdpUnconnected:
        return "udp{unconnected}";
    case SocketKind::UdpConnected:
        return "udp{connected}";
    }
    return "socket";
}

LuaSocketObject* CheckAnySocket(lua_State* L, int iIndex)
{
    LuaSocketObject* pSocket = ToSocketObject(L, iIndex);
    // luaL_typerror does not return, so callers get a non-null pointer and need no check of their
    // own.
    if (!pSocket)
        luaL_typerror(L, iIndex, "socket");
    return pSocket;
}

void CloseSocket(LuaSocketObject* pSocket)
{
    if (pSocket->m_iFd >= 0) {
        ::close(pSocket->m_iFd);
        // The mark makes a second close harmless: the system may already have given the same
        // number to another file, which must not be closed here. Unread bytes are dropped as well.
        pSocket->m_iFd = -1;
    }
    pSocket->m_strPending.clear();
}

int SocketClose(lua_State* L)
{
    CloseSocket(CheckAnySocket(L, 1));
    return PushSocketDone(L);
}

int SocketCollect(lua_State* L)
{
    // The object stays valid, closed and holding no memory, in case a
    // finalizer of another object still reaches it.
    LuaSocketObject* pSocket = CheckAnySocket(L, 1);
    CloseSocket(pSocket);
    // clear() may keep the string's capacity, and no destructor is run on the userdata, so
    // swapping with an empty temporary is what releases the buffer.
    std::string().swap(pSocket->m_strPending);
    return 0;
}

int SocketToString(lua_State* L)
{
    LuaSocketObject* pSocket = CheckAnySocket(L, 1);
    lua_pushfstring(L, "%s: %p", KindName(pSocket->m_kind), static_cast<void*>(pSocket));
    return 1;
}

int SocketGetSockName(lua_State* L)
{
    return PushSocketName(L, CheckAnySocket(L, 1)->m_iFd, false);
}

int SocketGetPeerName(lua_State* L)
{
    return PushSocketName(L, CheckAnySocket(L, 1)->m_iFd, true);
}

// settimeout(seconds [, "b" or "t"]): nil or a negative value lifts the limit.
int SocketSetTimeout(lua_State* L)
{
    LuaSocketObject* pSocket = CheckAnySocket(L, 1);
    int iSeconds = lua_isnoneornil(L, 2) ? -1 : int(luaL_checkinteger(L, 2));
    const char* szMode = luaL_optstring(L, 3, "b");
    // Every negative limit is stored as -1, so -5 and nil mean the same.
    if (iSeconds < 0)
        iSeconds = -1;
    // The two limits are stored separately: setting "t" leaves an earlier "b" value in place.
    if (std::strcmp(szMode, "b") == 0)
        pSocket->m_timeout.m_iBlockSeconds = iSeconds;
    else if (std::strcmp(szMode, "t") == 0)
        pSocket->m_timeout.m_iTotalSeconds = iSeconds;
    else
        return luaL_argerror(L, 3, "invalid timeout mode");
    return PushSocketDone(L);
}

const luaL_Reg kSharedMethods[] = {
    {"close", SocketClose},
    {"getsockname", SocketGetSockName},
    {"getpeername", SocketGetPeerName},
    {"settimeout", SocketSetTimeout},
    {nullptr, nullptr},
};

} // namespace

LuaSocketObject* PushSocketObject(lua_State* L, int iFd, SocketKind kind)
{
    void* pMemory = lua_newuserdata(L, sizeof(LuaSocketObject));
    // Lua supplies raw memory, so the object is constructed in place. This must come before the
    // metatable is set, or the finalizer could run on unconstructed fields.
    auto* pSocket = new (pMemory) LuaSocketObject{iFd, kind, SocketTimeout(), std::string()};
    bool bTcp = kind == SocketKind::TcpMaster || kind == SocketKind::TcpClient || kind == SocketKind::TcpServer;
    luaL_getmetatable(L, bTcp ? kTcpMetatable : kUdpMetatable);
    lua_setmetatable(L, -2);
    return pSocket;
}

int PushNewSocket(lua_State* L, int iType, SocketKind kind)
{
    // The flags apply as the socket is created, leaving no moment when it is blocking or could be
    // inherited across an exec.
    int iFd = ::socket(AF_INET, iType | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (iFd < 0)
        return PushSocketFailure(L, SocketErrorFromErrno(errno));
    PushSocketObject(L, iFd, kind);
    return 1;
}

LuaSocketObject* CheckTcpSocket(lua_State* L, int iIndex)
{
    return static_cast<LuaSocketObject*>(luaL_checkudata(L, iIndex, kTcpMetatable));
}

LuaSocketObject* CheckUdpSocket(lua_State* L, int iIndex)
{
    return static_cast<LuaSocketObject*>(luaL_checkudata(L, iIndex, kUdpMetatable));
}

// On null the two results are already on the stack, so the caller must return 2 straight away.
LuaSocketObject* OpenSocketArgument(lua_State* L, const char* szMetatable)
{
    auto* pSocket = static_cast<LuaSocketObject*>(luaL_checkudata(L, 1, szMetatable));
    if (pSocket->m_iFd < 0) {
        PushSocketFailure(L, kSocketClosed);
        return nullptr;
    }
    return pSocket;
}

int BindSocketArgument(lua_State* L, const char* szMetatable)
{
    sockaddr_in address;
    // The address arguments are read first, so a bad port raises even on a closed socket. A lookup
    // failure is held in iError until the open check is done: a closed socket with an unknown host
    // answers "closed", not "host not found".
    int iError = ReadSocketAddressArguments(L, 2, address);
    LuaSocketObject* pSocket = OpenSocketArgument(L, szMetatable);
    if (!pSocket)
        return 2;
    if (iError)
        return PushSocketFailure(L, iError);
    if (::bind(pSocket->m_iFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return PushSocketFailure(L, SocketErrorFromErrno(errno));
    return PushSocketDone(L);
}

LuaSocketObject* ToSocketObject(lua_State* L, int iIndex)
{
    void* pPayload = lua_touserdata(L, iIndex);
    // lua_getmetatable pushes nothing when there is no metatable, so this early return leaves the
    // stack as it was.
    if (!pPayload || !lua_getmetatable(L, iIndex))
        return nullptr;
    bool bSocket = false;
    for (const char* szName : {kTcpMetatable, kUdpMetatable}) {
        luaL_getmetatable(L, szName);
        // The registered metatable is at -1 and the object's own at -2. Comparing identity rejects
        // userdata of other libraries before the cast below.
        bSocket = bSocket || lua_rawequal(L, -1, -2);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return bSocket ? static_cast<LuaSocketObject*>(pPayload) : nullptr;
}

int PushSocketFailure(lua_State* L, int iError)
{
    lua_pushnil(L);
    lua_pushstring(L, SocketErrorText(iError));
    return 2;
}

int PushSocketDone(lua_State* L)
{
    lua_pushinteger(L, 1);
    return 1;
}

int CheckSocketPort(lua_State* L, int iIndex)
{
    lua_Integer iPort = luaL_checkinteger(L, iIndex);
    luaL_argcheck(L, iPort >= 0 && iPort <= 65535, iIndex, "port out of range");
    return int(iPort);
}

int SetSocketOption(lua_State* L, LuaSocketObject* pSocket, const SocketOption* pOptions, size_t uCount)
{
    const char* szName = luaL_checkstring(L, 2);
    for (size_t i = 0; i < uCount; ++i) {
        if (std::strcmp(pOptions[i].m_szName, szName) != 0)
            continue;
        if (pSocket->m_iFd < 0)
            return PushSocketFailure(L, kSocketClosed);
        // Lua truth decides the value: false, nil or a missing argument gives 0, while the number
        // 0 counts as true and gives 1.
        int iValue = lua_toboolean(L, 3);
        if (::setsockopt(pSocket->m_iFd, pOptions[i].m_iLevel, pOptions[i].m_iOption, &iValue, sizeof iValue) != 0)
            return PushSocketFailure(L, SocketErrorFromErrno(errno));
        return PushSocketDone(L);
    }
    // Reached only when no name matched, so an unknown option raises even on a closed socket.
    return luaL_argerror(L, 2, "unsupported option");
}

void CreateSocketMetatable(lua_State* L, const char* szName, const luaL_Reg* pMethods)
{
    luaL_newmetatable(L, szName);
    lua_pushcfunction(L, SocketCollect);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, SocketToString);
    lua_setfield(L, -2, "__tostring");
    lua_newtable(L);
    luaL_register(L, nullptr, kSharedMethods);
    // Registered after the shared methods into the same table, so a protocol method with a shared
    // name would replace the shared one.
    luaL_register(L, nullptr, pMethods);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}
