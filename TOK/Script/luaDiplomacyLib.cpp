#include "TOK/Script/luaDiplomacyLib.h"

#include <cstdint>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace {

TOK::Diplomacy* CurrentDiplomacy()
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    return pRealm ? pRealm->m_pDiplomacy.get() : nullptr;
}

// Both directions, the masks recomputed after each.
template <uint32_t uRelation>
int SetMutualRelation(lua_State* L)
{
    int iPlayer = 0, iOther = 0;
    if (!ReadLuaArgumentsOrReport(L, iPlayer, iOther)) return 0;
    if (TOK::Diplomacy* pDiplomacy = CurrentDiplomacy()) {
        pDiplomacy->SetRelation(iPlayer, iOther, uRelation);
        pDiplomacy->SetRelation(iOther, iPlayer, uRelation);
    }
    return 0;
}

int SetRelation(lua_State* L)
{
    int iPlayer = 0, iOther = 0, iValue = 0;
    if (!ReadLuaArgumentsOrReport(L, iPlayer, iOther, iValue)) return 0;
    if (TOK::Diplomacy* pDiplomacy = CurrentDiplomacy())
        pDiplomacy->SetRelation(iPlayer, iOther, static_cast<uint32_t>(iValue));
    return 0;
}

int GetRelation(lua_State* L)
{
    int iPlayer = 0, iOther = 0;
    if (!ReadLuaArgumentsOrReport(L, iPlayer, iOther)) return PushLuaInt(L, 0);
    TOK::Diplomacy* pDiplomacy = CurrentDiplomacy();
    return PushLuaInt(L, pDiplomacy ? static_cast<int>(pDiplomacy->GetRelation(iPlayer, iOther)) : 0);
}

// The owner bit of the enum flags; the shift count wraps, so it answers for
// every number, realm or not.
int PlayerMask(lua_State* L)
{
    int iPlayer = 0;
    if (!ReadLuaArgumentsOrReport(L, iPlayer)) return PushLuaInt(L, 0);
    return PushLuaInt(L, static_cast<int>(1u << ((static_cast<uint32_t>(iPlayer) + 28) & 31)));
}

int GetEnemies(lua_State* L)
{
    int iPlayer = 0;
    if (!ReadLuaArgumentsOrReport(L, iPlayer)) return PushLuaInt(L, 0);
    TOK::Diplomacy* pDiplomacy = CurrentDiplomacy();
    return PushLuaInt(L, pDiplomacy ? static_cast<int>(pDiplomacy->GetEnemies(iPlayer)) : 0);
}

} // namespace

const luaL_Reg g_LuaDiplomacyFunctions[] = {
    {"MakeEnemies", SetMutualRelation<TOK::Diplomacy::kEnemies>},
    {"MakeNeutrals", SetMutualRelation<TOK::Diplomacy::kNeutral>},
    {"SetRelation", SetRelation},
    {"GetRelation", GetRelation},
    {"PlayerMask", PlayerMask},
    {"GetEnemies", GetEnemies},
    {nullptr, nullptr},
};
