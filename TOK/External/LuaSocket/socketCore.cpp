#include "TOK/External/LuaSocket/luaSocket.h"

#include "TOK/External/LuaSocket/socketLibrary.h"
#include "lauxlib.h"

namespace {

const luaL_Reg kSocketFunctions[] = {
    {"select", SocketSelect},
    {"tcp", SocketNewTcp},
    {"udp", SocketNewUdp},
    {nullptr, nullptr},
};

} // namespace

extern "C" int luaopen_socket_core(lua_State* L)
{
    CreateTcpMetatable(L);
    CreateUdpMetatable(L);
    // A table of its own: require enters it under "socket.core" only.
    lua_createtable(L, 0, 3);
    luaL_register(L, nullptr, kSocketFunctions);
    return 1;
}
