/*
 * Keeps the list of player profiles in step with the folders below "AppData/Users".
 * LoadUserProfiles fills the list from the folders holding a user.ini, adds a profile when there
 * is none, then finds the active one through current.ini and mounts its folder. The list and the
 * active index are shared state: an index only means something until the list changes, so the
 * choice is stored on disk by folder instead. Profiles are written when they are made, and the
 * path recorded then is what later mounting, comparing and deleting go by.
 */
#include "TOK/App/appUserProfiles.h"

#include <algorithm>
#include <charconv>

#include "BAS/Core/crRandom.h"
#include "BAS/Core/loc.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsTranslated.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Guid/Guid.h"
#include "TOK/App/appUserPaths.h"

namespace TOK {

std::vector<UserProfile> g_UserProfiles;
// An index into g_UserProfiles, to be tested with NamesProfile before use, because the list can be
// empty.
int32_t g_ActiveUser = 0;

namespace {

constexpr const char* kUsersFolder = "AppData/Users";
constexpr const char* kCurrentIni = "AppData/Users/current.ini";
constexpr const char* kCurrentUserMount = "AppData/CurrentUser";
// The identifier is built and stored as text, so leading zeros count and it need not fit an
// integer.
constexpr int kUidDigits = 19;

// False for every index while the list is empty, so callers need no separate test for that.
bool NamesProfile(int32_t iIndex)
{
    return iIndex >= 0 && size_t(iIndex) < g_UserProfiles.size();
}

// Creates the folder and its missing parents. A mount point such as
// "AppData" exists without being a folder that can be made, so only the
// folder itself must exist in the end.
void CreateFolders(const std::string& strFolder)
{
    // For "AppData/Users/3" the loop tries "AppData" and then "AppData/Users". The full path comes
    // after the loop, outside the try, so a failure to make it reaches the caller.
    for (size_t uSlash = strFolder.find('/'); uSlash != std::string::npos; uSlash = strFolder.find('/', uSlash + 1)) {
        const std::string strPart = strFolder.substr(0, uSlash);
        try {
            if (!BAS::FSExists(strPart.c_str()))
                BAS::FSCreateDir(strPart.c_str());
        } catch (const BAS::FS::Exception&) {
        }
    }
    if (!BAS::FSExists(strFolder.c_str()))
        BAS::FSCreateDir(strFolder.c_str());
}

std::string UserIniPath(const std::string& strFolder)
{
    return strFolder + "/user.ini";
}

bool IsFolder(BAS::FS::IEnum& entry)
{
    return (entry.GetAttributes() & BAS::FS::faFolder) != 0;
}

// The folder's name as a decimal number; 0 when it is none.
int64_t FolderNumber(const char* szName)
{
    // The whole name must be a number: "12" gives 12, while "12a" and a number too large for 64
    // bits give 0. AddNewUserProfile starts its maximum at 0, so such names never affect it.
    int64_t iNumber = 0;
    const char* pEnd = szName + std::char_traits<char>::length(szName);
    auto [pStop, error] = std::from_chars(szName, pEnd, iNumber);
    return error == std::errc() && pStop == pEnd && pStop != szName ? iNumber : 0;
}

// Empty when the path has no host path, which DeleteProfileFolder takes as the sign to delete
// through the engine's file system instead.
std::string HostPath(const std::string& strPath)
{
    BAS::RCPtr<BAS::IBlock> pPath = BAS::FSGetProperty(strPath.c_str(), BAS::FS::KeyOSPath());
    if (!pPath)
        return std::string();
    std::string strHost(pPath->GetSize(), '\0');
    pPath->Read(0, strHost.data(), pPath->GetSize());
    return strHost;
}

// A link inside the folder goes, not what it points to.
void DeleteProfileFolder(const std::string& strFolder)
{
    const std::string strHost = HostPath(strFolder);
    if (strHost.empty()) {
        BAS::DeleteFolderRecursive(strFolder.c_str());
        return;
    }
    // RemoveTree reports failure by its result. Throwing here keeps DeleteUserProfile from
    // reaching its erase, so a profile whose folder remains stays in the list.
    if (!Platform::RemoveTree(strHost.c_str()))
        BAS_THROW(BAS::FS::ExAccessDenied);
}

// A file that cannot be read (a damaged compressed one) reads as one without
// keys: the profiles and their folders stay.
BAS::RCPtr<BAS::IIni> LoadIniOrEmpty(const char* szPath)
{
    try {
        return BAS::LoadIniFile(szPath);
    } catch (const BAS::Exception&) {
        return BAS::CreateIni();
    }
}

} // namespace

// Resets every field first, so no lists or folder of an earlier profile carry over. The folder
// stays empty until WriteUserProfile records one.
void NewUserProfile(UserProfile& profile)
{
    profile = UserProfile();
    // The name is translated now and stored as the resulting text; the country is stored as the
    // untranslated string.
    profile.strName = BAS::TranslateText("[[2284][No name][]]");
    profile.strCountry = "[[660][unknown][]]";
    const std::array<uint32_t, 4> guid = Platform::NewGuid();
    BAS::RandomGenMercenneTwister random;
    // The four words are folded into one 32-bit seed. The identifier is drawn first and the seeds
    // continue the same sequence, so changing the number of digits changes the seeds too.
    random.Seed(guid[0] ^ guid[1] ^ guid[2] ^ guid[3]);
    for (int i = 0; i < kUidDigits; ++i)
        profile.strUid += "0123456789"[random.Rand(10)];
    for (int i = 0; i < kUserProfileSeeds; ++i)
        profile.seeds.push_back(random.Next());
}

// Entries keep their positions: a missing key leaves an empty string at its index instead of
// moving the later ones up.
void ReadStringList(BAS::IIni& ini, const char* szSection, std::vector<std::string>& list)
{
    // A damaged size can ask for no more entries than the section has keys.
    int64_t iKeys = 0;
    for (BAS::RCPtr<BAS::IIni::IEnum> pKeys = ini.EnumKeys(szSection); pKeys->Next();)
        ++iKeys;
    // The key "size" is counted as well, so the limit lies one above the entries of an intact
    // section. A size of 900 beside the keys "size", "0" and "1" is cut to 3, and the third entry
    // stays empty.
    const int64_t iSize = std::clamp<int64_t>(ini.GetInt(szSection, "size"), 0, iKeys);
    list.assign(size_t(iSize), std::string());
    for (int64_t i = 0; i < iSize; ++i) {
        const char* szValue = ini.Get(szSection, std::to_string(i).c_str());
        if (szValue)
            list[size_t(i)] = szValue;
    }
}

// Only sets keys and removes none. WriteUserProfile passes a new store, so no entries of a longer
// earlier list are left behind.
void WriteStringList(BAS::IIni& ini, const char* szSection, const std::vector<std::string>& list)
{
    ini.SetInt(szSection, "size", int32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        ini.Set(szSection, std::to_string(i).c_str(), list[i].c_str());
}

void ReadUserProfile(UserProfile& profile, const std::string& strFolder)
{
    BAS::RCPtr<BAS::IIni> pIni = LoadIniOrEmpty(UserIniPath(strFolder).c_str());
    profile.strFolder = strFolder;
    // A missing key becomes an empty string, because a std::string must not be built from null.
    auto text = [&](const char* szKey) {
        const char* szValue = pIni->Get("user", szKey);
        return std::string(szValue ? szValue : "");
    };
    profile.strUid = text("uid");
    profile.strName = text("name");
    profile.strCountry = text("country");
    ReadStringList(*pIni, "data1", profile.data1);
    ReadStringList(*pIni, "data2", profile.data2);
    ReadStringList(*pIni, "data3", profile.data3);
    // The list gets its fixed length whatever the file holds, so code that indexes the seeds can
    // rely on it.
    profile.seeds.resize(kUserProfileSeeds);
    for (int i = 0; i < kUserProfileSeeds; ++i)
        profile.seeds[size_t(i)] = pIni->GetInt("user", ("seed" + std::to_string(i)).c_str());
}

void WriteUserProfile(UserProfile& profile, const std::string& strFolder)
{
    // The folder is recorded only in memory, not as a key; ReadUserProfile takes it from the path
    // it is given.
    profile.strFolder = strFolder;
    CreateFolders(strFolder);
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    pIni->Set("user", "uid", profile.strUid.c_str());
    pIni->Set("user", "name", profile.strName.c_str());
    pIni->Set("user", "country", profile.strCountry.c_str());
    WriteStringList(*pIni, "data1", profile.data1);
    WriteStringList(*pIni, "data2", profile.data2);
    WriteStringList(*pIni, "data3", profile.data3);
    for (size_t i = 0; i < profile.seeds.size(); ++i)
        pIni->SetInt("user", ("seed" + std::to_string(i)).c_str(), profile.seeds[i]);
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(UserIniPath(strFolder).c_str(), 0xF);
    BAS::RCPtr<BAS::IBlock> pCompressed = BAS::CreateLZSSBlock(pFile, 0x8000, 0xC4);
    pIni->Write(pCompressed);
    // The ini is written through the compressing block, so this flush must come last, while the
    // file block beneath is still held.
    pCompressed->Flush();
}

// Can be called repeatedly: the old mount goes first, then the folder of the current g_ActiveUser
// takes its place. Without a mount table nothing happens.
void MountActiveUserFolder()
{
    BAS::RCPtr<BAS::IDispatchFS> pTable = FindMountTable();
    if (!pTable)
        return;
    // On the first call nothing is mounted under the name yet, so this one exception is expected;
    // others pass to the caller.
    try {
        pTable->Unmount(kCurrentUserMount);
    } catch (const BAS::FS::ExPathNotFound&) {
    }
    if (NamesProfile(g_ActiveUser))
        BAS::MountTranslated(pTable, kCurrentUserMount, (g_UserProfiles[size_t(g_ActiveUser)].strFolder + "/").c_str());
}

void SetActiveUser(int32_t iIndex)
{
    if (!NamesProfile(iIndex))
        return;
    g_ActiveUser = iIndex;
    BAS::RCPtr<BAS::IIni> pCurrent = BAS::CreateIni();
    // The folder is stored, not the index, because an index shifts when an earlier profile is
    // deleted.
    pCurrent->Set("current", "player", g_UserProfiles[size_t(iIndex)].strFolder.c_str());
    pCurrent->Save(kCurrentIni);
    MountActiveUserFolder();
}

void AddNewUserProfile()
{
    UserProfile profile;
    NewUserProfile(profile);
    CreateFolders(kUsersFolder);
    // The new number is one above the largest in use, not the count: folders 1, 2 and 5 give 6.
    // Folders without a user.ini count too, so theirs are not taken over.
    int64_t iLargest = 0;
    for (BAS::RCPtr<BAS::FS::IEnum> pEnum = BAS::FSFindFirst(kUsersFolder); pEnum->IsValid(); pEnum->Next())
        if (IsFolder(*pEnum))
            iLargest = std::max(iLargest, FolderNumber(pEnum->GetName()));
    // Written before it joins the list, so a write that throws leaves the list and the active
    // index as they were.
    WriteUserProfile(profile, std::string(kUsersFolder) + "/" + std::to_string(iLargest + 1));
    g_UserProfiles.push_back(std::move(profile));
    SetActiveUser(int32_t(g_UserProfiles.size()) - 1);
}

void DeleteUserProfile(int32_t iIndex)
{
    if (!NamesProfile(iIndex))
        return;
    // Keeps the index on the same profile once the entry is gone: with 3 active, deleting 1 gives
    // 2 and deleting 4 changes nothing. Deleting the active profile itself selects index 0.
    if (iIndex <= g_ActiveUser)
        g_ActiveUser = iIndex == g_ActiveUser ? 0 : g_ActiveUser - 1;
    DeleteProfileFolder(g_UserProfiles[size_t(iIndex)].strFolder);
    g_UserProfiles.erase(g_UserProfiles.begin() + iIndex);
}

void LoadUserProfiles()
{
    g_UserProfiles.clear();
    CreateFolders(kUsersFolder);
    for (BAS::RCPtr<BAS::FS::IEnum> pEnum = BAS::FSFindFirst(kUsersFolder); pEnum->IsValid(); pEnum->Next()) {
        const std::string strFolder = pEnum->GetPath();
        if (!IsFolder(*pEnum) || !BAS::FSExists(UserIniPath(strFolder).c_str()))
            continue;
        UserProfile profile;
        NewUserProfile(profile);
        ReadUserProfile(profile, strFolder);
        g_UserProfiles.push_back(std::move(profile));
    }
    // This also writes current.ini and activates the new profile, so the test below then finds the
    // file.
    if (g_UserProfiles.empty())
        AddNewUserProfile();
    if (BAS::FSExists(kCurrentIni)) {
        BAS::RCPtr<BAS::IIni> pCurrent = LoadIniOrEmpty(kCurrentIni);
        const char* szPlayer = pCurrent->Get("current", "player");
        // Index 0 stands when the key is missing or names a folder that is not in the list.
        g_ActiveUser = 0;
        // The texts must match exactly, so the enumeration's paths have to take the form
        // AddNewUserProfile builds, such as "AppData/Users/3".
        for (size_t i = 0; szPlayer && i < g_UserProfiles.size(); ++i)
            if (g_UserProfiles[i].strFolder == szPlayer) {
                g_ActiveUser = int32_t(i);
                break;
            }
    } else {
        SetActiveUser(0);
    }
    // Needed for the branch that read current.ini, which sets the index without mounting. After
    // SetActiveUser it merely repeats the mount.
    MountActiveUserFolder();
}

} // namespace TOK
