/*
 * Gives Lua its UDP socket methods, where one successful call moves one datagram. The send methods
 * share SendDatagram and the receive methods share ReceiveDatagram; the public wrappers differ
 * only in whether an address takes part. As a null from OpenUdpSocket means that two results are
 * already on the stack, the methods then return 2 at once. setpeername switches the object between
 * its connected and unconnected kinds, and does so only after the system call has worked.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

#include "TOK/External/LuaSocket/socketAddress.h"
#include "TOK/External/LuaSocket/socketError.h"
#include "TOK/External/LuaSocket/socketLibrary.h"
#include "TOK/External/LuaSocket/socketObject.h"
#include "lauxlib.h"

// UDP objects: unconnected ones send to and receive from any address,
// connected ones (after setpeername) only their peer's datagrams.
namespace {

constexpr lua_Integer kDefaultDatagram = 8192;
constexpr lua_Integer kLargestDatagram = 65535;

LuaSocketObject* OpenUdpSocket(lua_State* L)
{
    return OpenSocketArgument(L, kUdpMetatable);
}

int UdpSetSockName(lua_State* L)
{
    return BindSocketArgument(L, kUdpMetatable);
}

// setpeername(address, port), or setpeername("*") to forget the peer.
int UdpSetPeerName(lua_State* L)
{
    const char* szHost = luaL_checkstring(L, 2);
    bool bForget = std::strcmp(szHost, "*") == 0;
    // The port is required only with a real host, so setpeername("*") works with a single
    // argument.
    int iPort = bForget ? 0 : CheckSocketPort(L, 3);
    LuaSocketObject* pSocket = OpenUdpSocket(L);
    if (!pSocket)
        return 2;
    if (bForget) {
        // Connecting a datagram socket to an AF_UNSPEC address dissolves its association with the
        // peer. EAFNOSUPPORT is accepted as success here, so the object still becomes unconnected.
        sockaddr unspecified{};
        unspecified.sa_family = AF_UNSPEC;
        if (::connect(pSocket->m_iFd, &unspecified, sizeof unspecified) != 0 && errno != EAFNOSUPPORT)
            return PushSocketFailure(L, SocketErrorFromErrno(errno));
        pSocket->m_kind = SocketKind::UdpUnconnected;
        return PushSocketDone(L);
    }
    sockaddr_in address;
    if (int iError = ResolveSocketAddress(szHost, iPort, address))
        return PushSocketFailure(L, iError);
    if (::connect(pSocket->m_iFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return PushSocketFailure(L, SocketErrorFromErrno(errno));
    pSocket->m_kind = SocketKind::UdpConnected;
    return PushSocketDone(L);
}

// Sends one datagram, to the address or to the peer; answers its size.
int SendDatagram(lua_State* L, LuaSocketObject* pSocket, const sockaddr_in* pAddress)
{
    size_t uLength = 0;
    // The data is the first argument after the socket in both send and sendto, which is why one
    // index serves both callers.
    const char* pData = luaL_checklstring(L, 2, &uLength);
    SocketDeadline deadline(pSocket->m_timeout);
    int iFd = pSocket->m_iFd;
    int iError = 0;
    ssize_t iSent = CallWhenReady(
        iFd, POLLOUT, deadline,
        [&] {
            // A null address with length 0 makes sendto act like send and use the connected peer.
            return ::sendto(iFd, pData, uLength, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(pAddress),
                            pAddress ? sizeof *pAddress : 0);
        },
        iError);
    // Only negative results are failures: an empty string is a valid datagram and answers 0.
    if (iSent < 0)
        return PushSocketFailure(L, iError);
    lua_pushinteger(L, lua_Integer(iSent));
    return 1;
}

int UdpSend(lua_State* L)
{
    LuaSocketObject* pSocket = OpenUdpSocket(L);
    return pSocket ? SendDatagram(L, pSocket, nullptr) : 2;
}

int UdpSendTo(lua_State* L)
{
    sockaddr_in address;
    // The address follows the data, so it starts at index 3. Its error waits until the socket has
    // been opened, which lets a socket failure be reported first.
    int iError = ReadSocketAddressArguments(L, 3, address);
    LuaSocketObject* pSocket = OpenUdpSocket(L);
    if (!pSocket)
        return 2;
    if (iError)
        return PushSocketFailure(L, iError);
    return SendDatagram(L, pSocket, &address);
}

// Receives one datagram of at most the size argument's bytes (the rest of
// a longer one is lost) and pushes it; with an address, also its sender.
int ReceiveDatagram(lua_State* L, bool bWithSender)
{
    lua_Integer iSize = luaL_optinteger(L, 2, kDefaultDatagram);
    // Sizes of 0 or less raise a Lua error, while too large ones are cut silently: 100000 becomes
    // 65535. This bounds the buffer allocated below.
    luaL_argcheck(L, iSize > 0, 2, "invalid datagram size");
    if (iSize > kLargestDatagram)
        iSize = kLargestDatagram;
    LuaSocketObject* pSocket = OpenUdpSocket(L);
    if (!pSocket)
        return 2;
    std::vector<char> buffer(static_cast<size_t>(iSize));
    sockaddr_in sender{};
    // recvfrom reads this as the room available for the address and overwrites it with the length
    // used, so it must start at the full size.
    socklen_t uSenderLength = sizeof sender;
    SocketDeadline deadline(pSocket->m_timeout);
    int iFd = pSocket->m_iFd;
    int iError = 0;
    ssize_t iReceived = CallWhenReady(
        iFd, POLLIN, deadline,
        [&] {
            return ::recvfrom(iFd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender),
                              &uSenderLength);
        },
        iError);
    if (iReceived < 0)
        return PushSocketFailure(L, iError);
    // A result of 0 is an empty datagram, not a closed connection as on a stream, so it is pushed
    // as an empty string.
    lua_pushlstring(L, buffer.data(), size_t(iReceived));
    // PushSocketAddress returns how many values it pushed; the 1 stands for the data beneath them.
    return bWithSender ? 1 + PushSocketAddress(L, sender) : 1;
}

int UdpReceive(lua_State* L)
{
    return ReceiveDatagram(L, false);
}

int UdpReceiveFrom(lua_State* L)
{
    return ReceiveDatagram(L, true);
}

// An option becomes available to setoption by a row here; the length is taken from the array
// itself.
const SocketOption kUdpOptions[] = {
    {"broadcast", SOL_SOCKET, SO_BROADCAST},
    {"reuseaddr", SOL_SOCKET, SO_REUSEADDR},
};

int UdpSetOption(lua_State* L)
{
    return SetSocketOption(L, CheckUdpSocket(L, 1), kUdpOptions, std::size(kUdpOptions));
}

// The null pair ends the table and must stay last.
const luaL_Reg kUdpMethods[] = {
    {"receive", UdpReceive},
    {"receivefrom", UdpReceiveFrom},
    {"send", UdpSend},
    {"sendto", UdpSendTo},
    {"setoption", UdpSetOption},
    {"setpeername", UdpSetPeerName},
    {"setsockname", UdpSetSockName},
    {nullptr, nullptr},
};

} // namespace

// A new object starts without a peer and so can use sendto at once.
int SocketNewUdp(lua_State* L)
{
    return PushNewSocket(L, SOCK_DGRAM, SocketKind::UdpUnconnected);
}

void CreateUdpMetatable(lua_State* L)
{
    CreateSocketMetatable(L, kUdpMetatable, kUdpMethods);
}
