/*
 * Drives the Lua socket module over loopback, with the body of each test written in Lua and run in
 * a state of its own. SetUp puts the module's opener into package.preload, requires it, and leaves
 * the globals socket, connected_pair and free_port for the scripts that follow. A script checks
 * itself with assert, often passing err as the message, and the C++ side compares the text that
 * Run gives back, so a broken expectation shows up there. Both ends of a connection live in one
 * thread, so the scripts rely on the system's own buffering and on time-outs.
 */
#include "TOK/External/LuaSocket/luaSocket.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TOK/Script/CoreLuaState.h"

// Loopback only, and every wait is bounded by a time-out of a few seconds.
namespace {

// GoogleTest builds a new fixture object for each test, so globals and sockets made by one script
// are not seen by the next.
class LuaSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no script runs without a state or
        // without the helpers.
        ASSERT_NE(m_state.L(), nullptr);
        lua_State* L = m_state.L();
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "preload");
        // The stack holds package and, above it, preload. lua_setfield takes the function off
        // again, and the final pop removes the two tables. This must come before the script below,
        // whose require finds the opener in preload.
        lua_pushcfunction(L, luaopen_socket_core);
        lua_setfield(L, -2, "socket.core");
        lua_pop(L, 2);
        // Binding to port 0 lets the system pick a free port, which getsockname then reads back.
        // In connected_pair, connect can finish before accept is called because the system
        // completes the handshake for a listening socket; that is what lets one thread play both
        // sides. free_port closes its socket again, so a later connect to that port meets no
        // listener.
        ASSERT_EQ(m_state.Run(R"lua(
            socket = require "socket.core"
            -- A listening server on a free loopback port, and a client connected to it.
            function connected_pair()
                local server = assert(socket.tcp())
                assert(server:bind("127.0.0.1", 0) == 1)
                assert(server:listen() == 1)
                local _, port = server:getsockname()
                local client = assert(socket.tcp())
                client:settimeout(2)
                assert(client:connect("127.0.0.1", port) == 1)
                server:settimeout(2)
                local peer = assert(server:accept())
                peer:settimeout(2)
                return client, peer, server
            end
            -- A port on which nothing listens.
            function free_port()
                local s = socket.tcp()
                assert(s:bind("127.0.0.1", 0) == 1)
                local _, port = s:getsockname()
                s:close()
                return port
            end
        )lua"),
                  "");
    }

    CoreLuaState m_state;
};

TEST_F(LuaSocketTest, PreloadedModuleIsAPlainTable)
{
    // Loading registers the module under socket.core and adds no package.loaded.socket. The global
    // named socket comes from the assignment in SetUp.
    EXPECT_EQ(m_state.Run(R"lua(
        assert(type(socket.tcp) == "function" and type(socket.udp) == "function")
        assert(type(socket.select) == "function")
        assert(package.loaded["socket.core"] == socket and package.loaded.socket == nil)
    )lua"),
              "");
}

// Covers how received bytes are cut up and what a script gets when data runs out: nil, the reason,
// and the part read so far.
TEST_F(LuaSocketTest, TcpReceivePatterns)
{
    // The first send is 8 + 6 + 4 = 18 bytes. Line reads drop carriage returns, even the one
    // inside "hel\rlo". A prefix comes on top of the count: receive(2, "p-") still takes two new
    // bytes. send returns the index of the last byte sent, not a count, so range 2 to 4 gives 4,
    // -2 gives 6, and the empty range 5 to 2 gives 4. The shutdown ends the stream, which lets
    // "*a" return "bcd" and "ef" joined.
    EXPECT_EQ(m_state.Run(R"lua(
        local client, peer = connected_pair()
        assert(client:send("hel\rlo\r\nworld\nrest") == 18)
        assert(peer:receive() == "hello")
        assert(peer:receive("*l") == "world")
        assert(peer:receive(2) == "re")
        assert(peer:receive(2, "p-") == "p-st")
        assert(peer:receive(0) == "")
        peer:settimeout(0)
        local data, err, partial = peer:receive("*l", "x")
        assert(data == nil and err == "timeout" and partial == "x", err)
        assert(client:send("half") == 4)
        peer:settimeout(2)
        -- nothing more comes: the total limit ends the wait
        peer:settimeout(0, "t")
        data, err, partial = peer:receive(10)
        assert(data == nil and err == "timeout" and partial == "half", err)
        peer:settimeout(nil, "t")
        assert(client:send("abcdef", 2, 4) == 4)
        assert(client:send("abcdef", -2) == 6)
        assert(client:send("abcdef", 5, 2) == 4)
        assert(client:shutdown("send") == 1)
        assert(peer:receive("*a") == "bcdef")
        assert(peer:receive("*a") == "")
        data, err, partial = peer:receive()
        assert(data == nil and err == "closed" and partial == "", err)
    )lua"),
              "");
}

// A line cut off by the other side's close is not lost: it comes back as the partial result beside
// "closed".
TEST_F(LuaSocketTest, TcpPeerThatGoesAway)
{
    // The system may accept a send before it learns that the other end has gone, so the first send
    // can succeed. The loop retries up to 100 times until one fails, and then expects 0 as the
    // last index sent.
    EXPECT_EQ(m_state.Run(R"lua(
        local client, peer = connected_pair()
        assert(peer:send("no end of line") == 14)
        peer:close()
        local data, err, partial = client:receive()
        assert(data == nil and err == "closed" and partial == "no end of line", err)
        local sent, last
        for i = 1, 100 do
            sent, err, last = client:send("x")
            if not sent then break end
        end
        assert(sent == nil and err == "closed" and last == 0, err)
    )lua"),
              "");
}

// The printed name follows the socket's state: master when created, server after listen, and
// client after connect as well as for an accepted socket.
TEST_F(LuaSocketTest, TcpObjectsAndTheirNames)
{
    // The address checks are crosswise: what one end calls its peer must be what the other end
    // calls itself. Asking an unconnected socket for its peer returns nil and a reason, while an
    // unknown option, pattern or mode, or an object of the wrong kind, raises an error, hence the
    // pcall.
    EXPECT_EQ(m_state.Run(R"lua(
        local master = socket.tcp()
        assert(tostring(master):find("^tcp{master}: "))
        local client, peer, server = connected_pair()
        assert(tostring(server):find("^tcp{server}: "))
        assert(tostring(client):find("^tcp{client}: "))
        assert(tostring(peer):find("^tcp{client}: "))
        local ip, port = client:getpeername()
        local sip, sport = server:getsockname()
        assert(ip == "127.0.0.1" and port == sport)
        local pip, pport = peer:getpeername()
        local cip, cport = client:getsockname()
        assert(pip == cip and pport == cport)
        local none, err = master:getpeername()
        assert(none == nil and err == "not connected", err)
        assert(client:setoption("tcp-nodelay", true) == 1)
        assert(client:setoption("keepalive", false) == 1)
        assert(master:setoption("reuseaddr", true) == 1)
        local ok, msg = pcall(client.setoption, client, "nodelay", true)
        assert(not ok and msg:find("unsupported option", 1, true), msg)
        ok, msg = pcall(client.receive, client, "*x")
        assert(not ok and msg:find("invalid receive pattern", 1, true), msg)
        ok, msg = pcall(client.settimeout, client, 1, "x")
        assert(not ok and msg:find("invalid timeout mode", 1, true), msg)
        ok, msg = pcall(client.send, socket.udp(), "x")
        assert(not ok and msg:find("socket.tcp expected", 1, true), msg)
    )lua"),
              "");
}

// Network failures come back as nil and a text, whereas a port that cannot exist raises an error.
TEST_F(LuaSocketTest, TcpFailures)
{
    // A time-out of 0 makes accept answer "timeout" at once when no client waits. Port 70000 is
    // above 65535, the largest 16-bit port. After close the object stays usable as a value: a
    // second close returns 1 again, and other calls answer "closed", with receive still handing
    // back the given prefix "p".
    EXPECT_EQ(m_state.Run(R"lua(
        local port = free_port()
        local s = socket.tcp()
        s:settimeout(2)
        local ok, err = s:connect("127.0.0.1", port)
        assert(ok == nil and err == "connection refused", err)

        local server = socket.tcp()
        assert(server:bind("127.0.0.1", 0) == 1)
        local _, used = server:getsockname()
        assert(server:listen() == 1)
        ok, err = socket.tcp():bind("127.0.0.1", used)
        assert(ok == nil and err == "address already in use", err)
        server:settimeout(0)
        ok, err = server:accept()
        assert(ok == nil and err == "timeout", err)
        ok, err = pcall(server.bind, server, "127.0.0.1", 70000)
        assert(not ok and err:find("port out of range", 1, true), err)

        local client, peer = connected_pair()
        assert(client:close() == 1)
        assert(client:close() == 1)
        local sent, last
        sent, err, last = client:send("abc")
        assert(sent == nil and err == "closed" and last == 0, err)
        local data, partial
        data, err, partial = client:receive("*a", "p")
        assert(data == nil and err == "closed" and partial == "p", err)
        data, err = client:getsockname()
        assert(data == nil and err == "closed", err)
        assert(client:setoption("keepalive", true) == nil)
    )lua"),
              "");
}

// A script may drop a socket without closing it, so the port must be released by garbage
// collection.
TEST_F(LuaSocketTest, CollectedSocketCloses)
{
    // Setting server to nil removes the script's reference to the listener. If collection did not
    // close it, the connect below would still find it listening and succeed instead of being
    // refused.
    EXPECT_EQ(m_state.Run(R"lua(
        local server = socket.tcp()
        assert(server:bind("127.0.0.1", 0) == 1)
        assert(server:listen() == 1)
        local _, port = server:getsockname()
        server = nil
        collectgarbage()
        collectgarbage()
        local s = socket.tcp()
        s:settimeout(2)
        local ok, err = s:connect("127.0.0.1", port)
        assert(ok == nil and err == "connection refused", err)
    )lua"),
              "");
}

// The result tables work both ways: a position gives the object, and the object gives its
// position, as in w[1] == client and w[client] == 1.
TEST_F(LuaSocketTest, SelectReportsReadyObjects)
{
    // Reading "a" may pull both lines out of the system's buffer and leave "b" inside the object.
    // Select therefore has to look at the object's own buffer too, or a script could wait for data
    // it already has. Entries that are no sockets are skipped, and a closed socket is reported as
    // neither readable nor writable.
    EXPECT_EQ(m_state.Run(R"lua(
        local client, peer, server = connected_pair()
        local r, w, err = socket.select({peer, server}, nil, 0)
        assert(#r == 0 and #w == 0 and err == "timeout", err)
        r, w, err = socket.select(nil, {client}, 2)
        assert(#w == 1 and w[1] == client and w[client] == 1 and err == nil)
        assert(client:send("a\nb\n") == 4)
        r, w = socket.select({server, peer}, {}, 2)
        assert(#r == 1 and r[1] == peer and r[peer] == 1)
        assert(peer:receive() == "a")
        -- "b" waits in the object, not in the socket: ready at once
        r, w, err = socket.select({peer}, nil, 0)
        assert(#r == 1 and r[1] == peer and err == nil)
        assert(peer:receive() == "b")
        local other = socket.tcp()
        other:settimeout(2)
        local _, port = server:getsockname()
        assert(other:connect("127.0.0.1", port) == 1)
        r = socket.select({peer, "not a socket", server}, nil, 2)
        assert(#r == 1 and r[1] == server)
        peer:close()
        r, w, err = socket.select({peer}, {peer}, 0)
        assert(#r == 0 and #w == 0 and err == "timeout")
    )lua"),
              "");
}

// Datagrams keep their borders, unlike the TCP stream: each receive takes one whole datagram,
// however little of it is asked for.
TEST_F(LuaSocketTest, UdpDatagrams)
{
    // receive(3) returns "abc" and the rest of "abcdef" is gone, since the next receive gets the
    // empty datagram and not "def". An empty datagram is valid data, distinct from a time-out.
    // setpeername fixes the partner so that send needs no address, and setpeername("*") undoes
    // this, which the printed name shows.
    EXPECT_EQ(m_state.Run(R"lua(
        local a, b = socket.udp(), socket.udp()
        assert(tostring(a):find("^udp{unconnected}: "))
        assert(a:setsockname("127.0.0.1", 0) == 1)
        assert(b:setsockname("*", 0) == 1)
        local aip, aport = a:getsockname()
        local _, bport = b:getsockname()
        a:settimeout(2)
        b:settimeout(2)
        assert(b:sendto("ping", aip, aport) == 4)
        local data, ip, port = a:receivefrom()
        assert(data == "ping" and ip == "127.0.0.1" and port == bport)
        assert(a:setpeername("127.0.0.1", bport) == 1)
        assert(tostring(a):find("^udp{connected}: "))
        local pip, pport = a:getpeername()
        assert(pip == "127.0.0.1" and pport == bport)
        assert(a:send("pong") == 4)
        assert(b:receive() == "pong")
        assert(b:sendto("abcdef", aip, aport) == 6)
        assert(a:receive(3) == "abc")
        assert(b:sendto("", aip, aport) == 0)
        assert(a:receive() == "")
        a:settimeout(0)
        local none, err = a:receive()
        assert(none == nil and err == "timeout", err)
        assert(a:setpeername("*") == 1)
        assert(tostring(a):find("^udp{unconnected}: "))
        none, err = a:getpeername()
        assert(none == nil and err == "not connected", err)
        assert(a:setoption("broadcast", true) == 1)
        assert(a:setoption("reuseaddr", true) == 1)
        local ok, msg = pcall(a.setoption, a, "keepalive", true)
        assert(not ok and msg:find("unsupported option", 1, true), msg)
        assert(a:close() == 1)
        none, err = a:sendto("x", aip, aport)
        assert(none == nil and err == "closed", err)
    )lua"),
              "");
}

} // namespace
