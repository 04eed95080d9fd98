#pragma once
// Player profiles: one folder under "AppData/Users/" each, described by its
// "user.ini". The active one is named in "AppData/Users/current.ini" and
// mounted as "AppData/CurrentUser", so its files are reached by one name
// whoever plays. After LoadUserProfiles there is at least one profile.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Data/dtIni.h"

namespace TOK {

inline constexpr int kUserProfileSeeds = 25;

struct UserProfile {
    std::vector<int32_t> seeds;
    std::string strUid;
    std::string strName;
    std::string strCountry;
    // Never stored nor set.
    std::string strComment;
    // "AppData/Users/" and the folder's name, no trailing '/'.
    std::string strFolder;
    std::vector<std::string> data1;
    std::vector<std::string> data2;
    std::vector<std::string> data3;
};

extern std::vector<UserProfile> g_UserProfiles;
extern int32_t g_ActiveUser;

void LoadUserProfiles();
// Nothing changes unless the index names a profile.
void SetActiveUser(int32_t iIndex);
void AddNewUserProfile();
void DeleteUserProfile(int32_t iIndex);
// A profile of its own: fresh identifier and seeds, default name and country.
void NewUserProfile(UserProfile& profile);
void ReadUserProfile(UserProfile& profile, const std::string& strFolder);
void WriteUserProfile(UserProfile& profile, const std::string& strFolder);
void ReadStringList(BAS::IIni& ini, const char* szSection, std::vector<std::string>& list);
void WriteStringList(BAS::IIni& ini, const char* szSection, const std::vector<std::string>& list);
void MountActiveUserFolder();

} // namespace TOK
