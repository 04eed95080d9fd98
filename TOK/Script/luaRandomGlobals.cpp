// Draws and seeds of the two generators: the synchronous one of the game
// session, which saves and replays agree on, and the asynchronous one of the
// process. Arguments go through the core's integer check, which raises.
// Without a generator a draw gives 0 and a seed does nothing.
#include "BAS/Core/crRandom.h"
#include "TOK/App/appSyncRandom.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaValuePushers.h"

namespace {

// Below 1 nothing is drawn.
int Draw(lua_State* L, BAS::IRandomGenerator* pGenerator)
{
    const int32_t n = luaL_checkinteger(L, 1);
    return PushLuaInt(L, pGenerator && n >= 1 ? pGenerator->Rand(n) : 0);
}

int Seed(lua_State* L, BAS::IRandomGenerator* pGenerator)
{
    const int32_t iSeed = luaL_checkinteger(L, 1);
    if (pGenerator)
        pGenerator->Seed(static_cast<uint32_t>(iSeed));
    return 0;
}

int SyncRand(lua_State* L) { return Draw(L, TOK::GetSyncRandomGenerator()); }
int AsyncRand(lua_State* L) { return Draw(L, BAS::g_AsyncRandomGenerator); }
int SyncSetSeed(lua_State* L) { return Seed(L, TOK::GetSyncRandomGenerator()); }
int AsyncSetSeed(lua_State* L) { return Seed(L, BAS::g_AsyncRandomGenerator); }

} // namespace

const luaL_Reg g_LuaRandomGlobals[] = {
    {"SyncRand", SyncRand},
    {"AsyncRand", AsyncRand},
    {"SyncSetSeed", SyncSetSeed},
    {"AsyncSetSeed", AsyncSetSeed},
    {nullptr, nullptr},
};
