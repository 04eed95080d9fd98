#include "TOK/Script/luaEntityLib.h"

#include <string>
#include <vector>

#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaWorldFunctions.h"
#include "lua.h"

using TOK::Entity;

namespace {

// An entity scripts can ask about: named, loaded and with its record.
const Entity* FindDefinedEntity(BAS::StringKey name)
{
    if (name.IsEmpty()) return nullptr;
    const Entity* pEntity = TOK::FindEntityByKey(name);
    return pEntity && pEntity->m_pDefaultState ? pEntity : nullptr;
}

int GetAllEntities(lua_State* L)
{
    lua_newtable(L);
    for (int32_t i = 0; i < static_cast<int32_t>(TOK::g_entityTables.m_entityNames.size()); ++i) {
        lua_pushstring(L, TOK::GetEntityNameByIndex(i).c_str());
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    return 1;
}

int GetEntityStates(lua_State* L)
{
    BAS::StringKey name;
    if (!ReadLuaArgumentsOrReport(L, name)) return 0;
    std::vector<std::string> states;
    if (const Entity* pEntity = FindDefinedEntity(name)) {
        for (int32_t iState = pEntity->GetNextState(-1); iState != -1; iState = pEntity->GetNextState(iState)) {
            // A state served by the entity's own record has no name of its own.
            const char* szName = pEntity->GetStateName(iState);
            states.emplace_back(szName ? szName : "default");
        }
    }
    PushLuaStringArray(L, states);
    return 1;
}

// One string key, or exactly two arguments with the state; the all-zero
// box after bad arguments as well.
int GetEntityBoundingBox(lua_State* L)
{
    BAS::StringKey name;
    int iState = TOK::GetIdleStateIndex();
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, name, iState)
                                          : ReadLuaArgumentsOrReport(L, name);
    BAS::Box box{BAS::Point(0, 0, 0), BAS::Point(0, 0, 0)};
    if (const Entity* pEntity = bRead ? FindDefinedEntity(name) : nullptr)
        pEntity->GetBoundingBox(iState, box.min, box.max);
    return PushLuaBox(L, box);
}

int GetEntityMaxSurfacesBox(lua_State* L)
{
    return PushLuaBox(L, TOK::GetMaxSurfacesBox());
}

int GetEntityMaxSurfacesRadius(lua_State* L)
{
    return PushLuaInt(L, TOK::GetMaxSurfacesRadius());
}

int GetStateName(lua_State* L)
{
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, iState)) return 0;
    return PushLuaString(L, TOK::GetStateNameByIndex(iState));
}

// "es" and the name with its first letter upper-cased, as the state
// constants are named.
int GetStateNameFormat(lua_State* L)
{
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, iState)) return 0;
    std::string strName = TOK::GetStateNameByIndex(iState);
    if (!strName.empty() && strName[0] >= 'a' && strName[0] <= 'z') strName[0] = char(strName[0] - 'a' + 'A');
    return PushLuaString(L, ("es" + strName).c_str());
}

int GetStateIdx(lua_State* L)
{
    const char* szName = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szName)) return PushLuaInt(L, -1);
    return PushLuaInt(L, TOK::GetStateIndexByName(szName));
}

// The state of the class's entity, or null when the class has no record,
// the record no entity or the entity no such state.
TOK::EntityState* FindClassState(BAS::StringKey cls, int32_t iState)
{
    const TOK::StaticClassInfo* pInfo = TOK::LookupStaticClassInfo(cls);
    return pInfo && pInfo->entity ? pInfo->entity->GetState(iState, false) : nullptr;
}

// As played: a speed modifier below 1 leaves the duration unscaled.
int GetStateAnimDuration(lua_State* L)
{
    BAS::StringKey cls;
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, cls, iState)) return 0;
    const TOK::EntityState* pState = FindClassState(cls, iState);
    if (!pState) return PushLuaInt(L, 0);
    const int32_t iModifier = pState->m_nAnimSpeedModifier;
    return PushLuaInt(L, iModifier < 1 ? pState->m_tAnimDuration
                                       : static_cast<int>(int64_t{pState->m_tAnimDuration} * 100 / iModifier));
}

int GetStateAnimSpeedModifier(lua_State* L)
{
    BAS::StringKey cls;
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, cls, iState)) return 0;
    const TOK::EntityState* pState = FindClassState(cls, iState);
    return PushLuaInt(L, pState ? pState->m_nAnimSpeedModifier : 0);
}

// Every object of the entity plays at the new speed; percents below 1 are
// refused, as they would stop the clock of the animation.
int SetStateAnimSpeedModifier(lua_State* L)
{
    BAS::StringKey cls;
    int iState = 0, iPercent = 0;
    if (!ReadLuaArgumentsOrReport(L, cls, iState, iPercent)) return 0;
    if (iPercent < 1) {
        ReportLuaError(L, "speed modifier " + std::to_string(iPercent) + " - at least 1 expected");
        return 0;
    }
    if (TOK::EntityState* pState = FindClassState(cls, iState)) pState->m_nAnimSpeedModifier = iPercent;
    return 0;
}

} // namespace

const luaL_Reg g_LuaEntityFunctions[] = {
    {"GetAllEntities", GetAllEntities},
    {"GetEntityStates", GetEntityStates},
    {"GetEntityBoundingBox", GetEntityBoundingBox},
    {"GetEntityMaxSurfacesBox", GetEntityMaxSurfacesBox},
    {"GetEntityMaxSurfacesRadius", GetEntityMaxSurfacesRadius},
    {"GetStateName", GetStateName},
    {"GetStateNameFormat", GetStateNameFormat},
    {"GetStateIdx", GetStateIdx},
    {"GetStateAnimDuration", GetStateAnimDuration},
    {"GetStateAnimSpeedModifier", GetStateAnimSpeedModifier},
    {"SetStateAnimSpeedModifier", SetStateAnimSpeedModifier},
    {nullptr, nullptr},
};
