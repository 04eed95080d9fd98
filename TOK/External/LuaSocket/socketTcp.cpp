/*
 * Gives Lua its TCP socket methods. Each method reads its arguments from the stack, gets the
 * socket object through OpenTcpSocket, makes the system call and returns how many values it left
 * for Lua. When OpenTcpSocket gives null, two results are already on the stack, hence the bare
 * "return 2" in most methods. Calls that may have to wait build a SocketDeadline from the object's
 * own time-outs. The object's kind changes only after listen or connect has succeeded, so a failed
 * call leaves it as it was.
 */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "TOK/External/LuaSocket/socketAddress.h"
#include "TOK/External/LuaSocket/socketError.h"
#include "TOK/External/LuaSocket/socketLibrary.h"
#include "TOK/External/LuaSocket/socketObject.h"
#include "TOK/External/LuaSocket/socketStream.h"
#include "lauxlib.h"

// TCP objects: a master socket binds and then listens (a server, which
// accepts clients) or connects (a client, which sends and receives).
namespace {

constexpr int kDefaultBacklog = 32;

LuaSocketObject* OpenTcpSocket(lua_State* L)
{
    return OpenSocketArgument(L, kTcpMetatable);
}

int TcpBind(lua_State* L)
{
    return BindSocketArgument(L, kTcpMetatable);
}

int TcpListen(lua_State* L)
{
    // Arguments are checked before the socket is opened, so a wrong type raises a Lua error before
    // any socket work.
    int iBacklog = int(luaL_optinteger(L, 2, kDefaultBacklog));
    LuaSocketObject* pSocket = OpenTcpSocket(L);
    if (!pSocket)
        return 2;
    if (::listen(pSocket->m_iFd, iBacklog) != 0)
        return PushSocketFailure(L, SocketErrorFromErrno(errno));
    pSocket->m_kind = SocketKind::TcpServer;
    return PushSocketDone(L);
}

// A new client object, or nil and "timeout" or the cause.
int TcpAccept(lua_State* L)
{
    LuaSocketObject* pSocket = OpenTcpSocket(L);
    if (!pSocket)
        return 2;
    SocketDeadline deadline(pSocket->m_timeout);
    int iError = 0;
    int iListener = pSocket->m_iFd;
    // The listener's time-outs govern this wait. On Linux an accepted socket does not inherit the
    // listener's non-blocking mode, so accept4 has to set it: CallWhenReady relies on calls that
    // return at once. SOCK_CLOEXEC keeps the descriptor out of programs started with exec.
    ssize_t iClient = CallWhenReady(
        iListener, POLLIN, deadline,
        [&] { return ssize_t(::accept4(iListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)); }, iError);
    if (iClient < 0)
        return PushSocketFailure(L, iError);
    PushSocketObject(L, int(iClient), SocketKind::TcpClient);
    return 1;
}

int TcpConnect(lua_State* L)
{
    sockaddr_in address;
    // The address error is kept until the socket has been opened, so that a socket failure is
    // reported first.
    int iError = ReadSocketAddressArguments(L, 2, address);
    LuaSocketObject* pSocket = OpenTcpSocket(L);
    if (!pSocket)
        return 2;
    if (iError)
        return PushSocketFailure(L, iError);
    if (::connect(pSocket->m_iFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A non-blocking connect normally answers EINPROGRESS. After EINTR the attempt also goes
        // on in the background, so both cases wait for its end instead of calling connect again.
        if (errno != EINPROGRESS && errno != EINTR)
            return PushSocketFailure(L, SocketErrorFromErrno(errno));
        SocketDeadline deadline(pSocket->m_timeout);
        if (int iWaitError = WaitForSocket(pSocket->m_iFd, POLLOUT, deadline))
            return PushSocketFailure(L, iWaitError);
        // Becoming writable only says that the attempt has ended, not how. SO_ERROR holds the
        // outcome: a refused connection also wakes the poll, and then gives ECONNREFUSED here.
        int iConnectError = 0;
        socklen_t uLength = sizeof iConnectError;
        ::getsockopt(pSocket->m_iFd, SOL_SOCKET, SO_ERROR, &iConnectError, &uLength);
        if (iConnectError)
            return PushSocketFailure(L, SocketErrorFromErrno(iConnectError));
    }
    pSocket->m_kind = SocketKind::TcpClient;
    return PushSocketDone(L);
}

// send(data [, i [, j]]): bytes i to j, counted as string.sub counts them.
// Answers the index of the last byte sent, or nil, the failure and that index.
int TcpSend(lua_State* L)
{
    size_t uLength = 0;
    const char* pData = luaL_checklstring(L, 2, &uLength);
    long long iFirst = luaL_optinteger(L, 3, 1);
    long long iLast = luaL_optinteger(L, 4, -1);
    long long iSize = (long long)uLength;
    // Negative indexes count from the end. For "hello" (size 5), i = -3 becomes 3 and j = -1
    // becomes 5, so three bytes go out, from offset 2. An i still below 1 is raised to 1, and a j
    // past the end is cut to the size.
    if (iFirst < 0)
        iFirst += iSize + 1;
    if (iFirst < 1)
        iFirst = 1;
    if (iLast < 0)
        iLast += iSize + 1;
    if (iLast > iSize)
        iLast = iSize;
    LuaSocketObject* pSocket = OpenTcpSocket(L);
    if (!pSocket) {
        // Adds a third value to the two already pushed: nothing was sent, so the index is the one
        // before the first byte.
        lua_pushinteger(L, lua_Integer(iFirst - 1));
        return 3;
    }
    size_t uSent = 0;
    int iError = 0;
    // An empty range sends nothing and succeeds: i = 4 with j = 2 answers 3.
    if (iFirst <= iLast)
        iError = SendToStream(pSocket->m_iFd, pData + iFirst - 1, size_t(iLast - iFirst + 1), pSocket->m_timeout,
                              uSent);
    // Turns the byte count back into an index in the whole string, also after a partial send. With
    // i = 3 and two bytes sent it is 4.
    lua_Integer iLastSent = lua_Integer(iFirst - 1 + (long long)uSent);
    if (iError) {
        PushSocketFailure(L, iError);
        lua_pushinteger(L, iLastSent);
        return 3;
    }
    lua_pushinteger(L, iLastSent);
    return 1;
}

// receive(["*l", "*a" or count [, prefix]]): the prefix and the bytes read,
// or nil, the failure and the prefix with what was read.
int TcpReceive(lua_State* L)
{
    ReceivePattern pattern = ReceivePattern::Line;
    size_t uCount = 0;
    // Tests the actual Lua type, so the string "5" is not taken as a count but refused below as an
    // unknown pattern.
    if (lua_type(L, 2) == LUA_TNUMBER) {
        lua_Integer iCount = lua_tointeger(L, 2);
        luaL_argcheck(L, iCount >= 0, 2, "invalid receive pattern");
        pattern = ReceivePattern::Count;
        uCount = size_t(iCount);
    } else if (!lua_isnoneornil(L, 2)) {
        const char* szPattern = luaL_checkstring(L, 2);
        if (std::strcmp(szPattern, "*a") == 0)
            pattern = ReceivePattern::All;
        else if (std::strcmp(szPattern, "*l") != 0)
            return luaL_argerror(L, 2, "invalid receive pattern");
    }
    size_t uPrefix = 0;
    const char* pPrefix = luaL_optlstring(L, 3, "", &uPrefix);
    // The prefix does not count toward the requested bytes: a count of 4 with prefix "ab" reads
    // four bytes and answers six.
    std::string strData(pPrefix, uPrefix);
    LuaSocketObject* pSocket = OpenTcpSocket(L);
    if (!pSocket) {
        lua_pushlstring(L, strData.data(), strData.size());
        return 3;
    }
    std::string strRead;
    int iError = ReceiveFromStream(pSocket->m_iFd, pSocket->m_strPending, pSocket->m_timeout, pattern, uCount,
                                   strRead);
    strData += strRead;
    if (iError) {
        PushSocketFailure(L, iError);
        lua_pushlstring(L, strData.data(), strData.size());
        return 3;
    }
    lua_pushlstring(L, strData.data(), strData.size());
    return 1;
}

// shutdown(["both", "send" or "receive"]).
int TcpShutdown(lua_State* L)
{
    // The two arrays run in parallel: luaL_checkoption returns the index of the matching name,
    // which then picks the SHUT_ constant. "both" is index 2, SHUT_RDWR. A new name needs its
    // constant at the same place, and the null must stay last.
    static const char* const kHows[] = {"send", "receive", "both", nullptr};
    static const int kShutHows[] = {SHUT_WR, SHUT_RD, SHUT_RDWR};
    int iHow = luaL_checkoption(L, 2, "both", kHows);
    LuaSocketObject* pSocket = OpenTcpSocket(L);
    if (!pSocket)
        return 2;
    if (::shutdown(pSocket->m_iFd, kShutHows[iHow]) != 0)
        return PushSocketFailure(L, SocketErrorFromErrno(errno));
    return PushSocketDone(L);
}

// Has no end marker, unlike the method table; its length is passed along with it.
const SocketOption kTcpOptions[] = {
    {"keepalive", SOL_SOCKET, SO_KEEPALIVE},
    {"reuseaddr", SOL_SOCKET, SO_REUSEADDR},
    {"tcp-nodelay", IPPROTO_TCP, TCP_NODELAY},
};

int TcpSetOption(lua_State* L)
{
    return SetSocketOption(L, CheckTcpSocket(L, 1), kTcpOptions, std::size(kTcpOptions));
}

const luaL_Reg kTcpMethods[] = {
    {"accept", TcpAccept},
    {"bind", TcpBind},
    {"connect", TcpConnect},
    {"listen", TcpListen},
    {"receive", TcpReceive},
    {"send", TcpSend},
    {"setoption", TcpSetOption},
    {"shutdown", TcpShutdown},
    {nullptr, nullptr},
};

} // namespace

int SocketNewTcp(lua_State* L)
{
    return PushNewSocket(L, SOCK_STREAM, SocketKind::TcpMaster);
}

// Uses the same metatable name as OpenTcpSocket, which ties these methods to the objects they
// accept.
void CreateTcpMetatable(lua_State* L)
{
    CreateSocketMetatable(L, kTcpMetatable, kTcpMethods);
}
