#include <poll.h>

#include <cerrno>
#include <vector>

#include "TOK/External/LuaSocket/socketError.h"
#include "TOK/External/LuaSocket/socketLibrary.h"
#include "TOK/External/LuaSocket/socketObject.h"
#include "lauxlib.h"

// select(recvt, sendt [, seconds]) waits until a socket of either list can
// be read or written. Each answer table lists its ready sockets in order
// and also maps each of them to its place. A stream with bytes already
// received is ready at once.
namespace {

struct Candidate {
    int m_iStackIndex; // the object, copied to the stack
    size_t m_uPoll;
    bool m_bPending;
};

// Copies each open socket of the list to the stack, with its poll entry.
void CollectSockets(lua_State* L, int iList, short iEvents, std::vector<pollfd>& polls,
                    std::vector<Candidate>& candidates)
{
    if (lua_isnoneornil(L, iList))
        return;
    luaL_checktype(L, iList, LUA_TTABLE);
    for (int i = 1;; ++i) {
        lua_rawgeti(L, iList, i);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return;
        }
        LuaSocketObject* pSocket = ToSocketObject(L, -1);
        if (!pSocket || pSocket->m_iFd < 0) {
            lua_pop(L, 1);
            continue;
        }
        luaL_checkstack(L, 1, "too many sockets");
        candidates.push_back(Candidate{lua_gettop(L), polls.size(), (iEvents & POLLIN) && !pSocket->m_strPending.empty()});
        polls.push_back(pollfd{pSocket->m_iFd, iEvents, 0});
    }
}

void PushReady(lua_State* L, const std::vector<pollfd>& polls, const std::vector<Candidate>& candidates)
{
    lua_newtable(L);
    int iCount = 0;
    for (const Candidate& candidate : candidates) {
        short iSeen = polls[candidate.m_uPoll].revents;
        if (!candidate.m_bPending && (iSeen & (polls[candidate.m_uPoll].events | POLLERR | POLLHUP)) == 0)
            continue;
        lua_pushvalue(L, candidate.m_iStackIndex);
        lua_rawseti(L, -2, ++iCount);
        lua_pushvalue(L, candidate.m_iStackIndex);
        lua_pushinteger(L, iCount);
        lua_rawset(L, -3);
    }
}

} // namespace

int SocketSelect(lua_State* L)
{
    int iSeconds = lua_isnoneornil(L, 3) ? -1 : int(luaL_checkinteger(L, 3));
    lua_settop(L, 3);
    std::vector<pollfd> polls;
    std::vector<Candidate> readers;
    std::vector<Candidate> writers;
    CollectSockets(L, 1, POLLIN, polls, readers);
    CollectSockets(L, 2, POLLOUT, polls, writers);

    bool bPending = false;
    for (const Candidate& reader : readers)
        bPending = bPending || reader.m_bPending;
    SocketTimeout timeout;
    timeout.m_iTotalSeconds = bPending ? 0 : (iSeconds < 0 ? -1 : iSeconds);
    SocketDeadline deadline(timeout);
    int iReady = 0;
    do {
        int iWait = deadline.NextWaitMs();
        iReady = ::poll(polls.data(), polls.size(), iWait);
    } while (iReady < 0 && errno == EINTR);
    if (iReady < 0) {
        lua_newtable(L);
        lua_newtable(L);
        lua_pushstring(L, SocketErrorText(SocketErrorFromErrno(errno)));
        return 3;
    }
    PushReady(L, polls, readers);
    PushReady(L, polls, writers);
    if (iReady == 0 && !bPending) {
        lua_pushstring(L, SocketErrorText(kSocketTimeout));
        return 3;
    }
    return 2;
}
