/*
 * Turns script host and port arguments into IPv4 socket addresses, and socket addresses back into
 * script values. Resolving reports a failure as a code, which the caller can hold back or push,
 * whereas the push functions leave finished results on the Lua stack and answer their count.
 */
#include "TOK/External/LuaSocket/socketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "TOK/External/LuaSocket/socketError.h"
#include "TOK/External/LuaSocket/socketObject.h"
#include "lauxlib.h"
#include "lua.h"

int ResolveSocketAddress(const char* szHost, int iPort, sockaddr_in& address)
{
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(iPort));
    if (std::strcmp(szHost, "*") == 0) {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        return 0;
    }
    if (::inet_pton(AF_INET, szHost, &address.sin_addr) == 1)
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* pFound = nullptr;
    if (::getaddrinfo(szHost, nullptr, &hints, &pFound) != 0 || !pFound)
        return kSocketHostNotFound;
    // Only the first address found is used, and only its IP part; the port set above stays.
    address.sin_addr = reinterpret_cast<const sockaddr_in*>(pFound->ai_addr)->sin_addr;
    ::freeaddrinfo(pFound);
    return 0;
}

int ReadSocketAddressArguments(lua_State* L, int iHost, sockaddr_in& address)
{
    const char* szHost = luaL_checkstring(L, iHost);
    // A bad port raises here, before any host lookup starts.
    int iPort = CheckSocketPort(L, iHost + 1);
    return ResolveSocketAddress(szHost, iPort, address);
}

int PushSocketAddress(lua_State* L, const sockaddr_in& address)
{
    char szText[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &address.sin_addr, szText, sizeof szText);
    lua_pushstring(L, szText);
    // The port is stored in network byte order and converted back for the script.
    lua_pushinteger(L, ntohs(address.sin_port));
    return 2;
}

int PushSocketName(lua_State* L, int iFd, bool bPeer)
{
    // A closed object carries a negative descriptor, answered as "closed" without a system call.
    if (iFd < 0)
        return PushSocketFailure(L, kSocketClosed);
    sockaddr_in address{};
    socklen_t uLength = sizeof address;
    int iResult = bPeer ? ::getpeername(iFd, reinterpret_cast<sockaddr*>(&address), &uLength)
                        : ::getsockname(iFd, reinterpret_cast<sockaddr*>(&address), &uLength);
    if (iResult != 0)
        return PushSocketFailure(L, SocketErrorFromErrno(errno));
    return PushSocketAddress(L, address);
}
