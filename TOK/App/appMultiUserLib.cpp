/*
 * Exposes g_UserProfiles to Lua scripts. The functions read their arguments with
 * ReadLuaArgumentsOrReport, work on the profile list or call the profile functions, and return the
 * number of results they pushed. Arguments that cannot be read give the script false. PushUser
 * builds the table for both GetActive and GetUser.
 */
#include "TOK/App/appMultiUserLib.h"

#include "TOK/App/appUserProfiles.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaWorldFunctions.h"
#include "lauxlib.h"

namespace {

using TOK::g_UserProfiles;

// Expects the target table at the top of the stack. The pushed value moves it to -2, and
// lua_setfield pops the value again, so calls can follow one another.
void SetField(lua_State* L, const char* szKey, const std::string& strValue)
{
    lua_pushlstring(L, strValue.data(), strValue.size());
    lua_setfield(L, -2, szKey);
}

void SetListField(lua_State* L, const char* szKey, const std::vector<std::string>& list)
{
    PushLuaStringArray(L, list);
    lua_setfield(L, -2, szKey);
}

// A user table, or false when the index names no profile.
int PushUser(lua_State* L, int32_t iIndex)
{
    // The sign is tested before the cast to the unsigned size. With three profiles, indexes 0 to 2
    // pass; -1 and 3 give false.
    if (iIndex < 0 || size_t(iIndex) >= g_UserProfiles.size())
        return PushLuaBool(L, false);
    const TOK::UserProfile& profile = g_UserProfiles[size_t(iIndex)];
    lua_newtable(L);
    SetField(L, "uid", profile.strUid);
    SetField(L, "name", profile.strName);
    SetField(L, "country", profile.strCountry);
    SetField(L, "comment", profile.strComment);
    SetField(L, "folder", profile.strFolder);
    SetListField(L, "data1", profile.data1);
    SetListField(L, "data2", profile.data2);
    SetListField(L, "data3", profile.data3);
    return 1;
}

int GetCount(lua_State* L)
{
    return PushLuaInt(L, int(g_UserProfiles.size()));
}

int GetActiveIndex(lua_State* L)
{
    return PushLuaInt(L, TOK::g_ActiveUser);
}

int GetActive(lua_State* L)
{
    // An active index outside the list gives false instead of a table.
    return PushUser(L, TOK::g_ActiveUser);
}

int GetUser(lua_State* L)
{
    int iIndex = 0;
    if (!ReadLuaArgumentsOrReport(L, iIndex))
        return PushLuaBool(L, false);
    return PushUser(L, iIndex);
}

int SetActive(lua_State* L)
{
    int iIndex = 0;
    if (!ReadLuaArgumentsOrReport(L, iIndex))
        return PushLuaBool(L, false);
    TOK::SetActiveUser(iIndex);
    return 0;
}

int SetUser(lua_State* L)
{
    int iIndex = 0;
    const char* szName = nullptr;
    const char* szCountry = nullptr;
    std::vector<std::string> data1, data2, data3;
    if (!ReadLuaArgumentsOrReport(L, iIndex, szName, szCountry, data1, data2, data3))
        return PushLuaBool(L, false);
    // An index without a profile returns no value at all, unlike unreadable arguments, which
    // return false.
    if (iIndex < 0 || size_t(iIndex) >= g_UserProfiles.size())
        return 0;
    TOK::UserProfile& profile = g_UserProfiles[size_t(iIndex)];
    profile.strName = szName;
    profile.strCountry = szCountry;
    // The three lists are replaced whole, not merged. The uid, comment and folder keep their
    // values.
    profile.data1 = std::move(data1);
    profile.data2 = std::move(data2);
    profile.data3 = std::move(data3);
    // Saved to the profile's own folder; the edited profile then becomes the active one.
    TOK::WriteUserProfile(profile, profile.strFolder);
    TOK::SetActiveUser(iIndex);
    return 0;
}

int AddNewUser(lua_State*)
{
    TOK::AddNewUserProfile();
    return 0;
}

int DeleteUser(lua_State* L)
{
    int iIndex = 0;
    if (!ReadLuaArgumentsOrReport(L, iIndex))
        return PushLuaBool(L, false);
    TOK::DeleteUserProfile(iIndex);
    return 0;
}

// The null pair ends the list; luaI_openlib registers entries until it meets it.
const luaL_Reg kMultiUserFunctions[] = {
    {"GetCount", GetCount},   {"GetActiveIndex", GetActiveIndex}, {"GetActive", GetActive},
    {"GetUser", GetUser},     {"SetActive", SetActive},           {"SetUser", SetUser},
    {"AddNewUser", AddNewUser}, {"DeleteUser", DeleteUser},       {nullptr, nullptr},
};

} // namespace

void OpenMultiUserLib(lua_State* L)
{
    luaI_openlib(L, "MultiUser", kMultiUserFunctions, 0);
    // luaI_openlib leaves the library table on the stack; popping it restores the caller's stack.
    lua_pop(L, 1);
}
