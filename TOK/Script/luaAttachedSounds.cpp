/*
 * Forwards script calls to the sound listener of the running game. Each function reads its
 * arguments first and returns no result when they do not fit. It then asks GameListener for the
 * listener on the spot and does nothing more without one. The table at the end ties the functions
 * to their script names.
 */
#include "TOK/Script/luaAttachedSounds.h"

#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/World/geListener.h"
#include "lua.h"

namespace {

// Borrowed from the game, which keeps ownership; fetched for each call and not stored.
TOK::Listener* GameListener() { return g_pGame ? g_pGame->m_pListener.get() : nullptr; }

int AttachSound(lua_State* L)
{
    BAS::StringKey id;
    int iHeight = 0, iMaxDist = 0, iPause = 0;
    if (!ReadLuaArgumentsOrReport(L, id, iHeight, iMaxDist, iPause)) return 0;
    if (TOK::Listener* pListener = GameListener())
        pListener->AddAttachedSound(id, static_cast<float>(iHeight), static_cast<float>(iMaxDist), iPause);
    return 0;
}

// The query is a template argument, so each one becomes a plain function that fits a luaL_Reg
// entry.
template <bool (TOK::Listener::*Query)(BAS::StringKey) const>
int AskListener(lua_State* L)
{
    BAS::StringKey id;
    if (!ReadLuaArgumentsOrReport(L, id)) return 0;
    TOK::Listener* pListener = GameListener();
    lua_pushboolean(L, pListener && (pListener->*Query)(id));
    return 1;
}

int StopAttachedSound(lua_State* L)
{
    BAS::StringKey id;
    if (!ReadLuaArgumentsOrReport(L, id)) return 0;
    if (TOK::Listener* pListener = GameListener()) pListener->StopAttachedSound(id);
    return 0;
}

int PlayAttachedSound(lua_State* L)
{
    BAS::StringKey id;
    // The count picks the form: two arguments are a key and a file, any other count goes to the
    // one-key form below.
    if (lua_gettop(L) == 2) {
        const char* szFile = nullptr;
        if (!ReadLuaArgumentsOrReport(L, id, szFile)) return 0;
        if (TOK::Listener* pListener = GameListener()) pListener->PlayAttachedSound(id, szFile);
        return 0;
    }
    if (!ReadLuaArgumentsOrReport(L, id)) return 0;
    if (TOK::Listener* pListener = GameListener()) pListener->PlayAttachedSound(id);
    return 0;
}

int ShowListener(lua_State* L)
{
    if (!ReadLuaArgumentsOrReport(L)) return 0;
    if (TOK::Listener* pListener = GameListener()) pListener->ShowMarker();
    return 0;
}

} // namespace

const luaL_Reg g_LuaAttachedSoundFunctions[] = {
    {"AttachSound", AttachSound},
    {"IsSoundAttached", AskListener<&TOK::Listener::IsSoundAttached>},
    {"IsAttachedSoundPlaying", AskListener<&TOK::Listener::IsAttachedSoundPlaying>},
    {"StopAttachedSound", StopAttachedSound},
    {"PlayAttachedSound", PlayAttachedSound},
    {"ShowListener", ShowListener},
    {nullptr, nullptr},
};
