#pragma once
// A world's realm list: "realms.xml" in the world folder names each realm
// ("realm" with "name", "dir", "desc") and optionally the default one
// ("default" with "realm"). Setting a world loads it into the one current
// list; the look-ups below search that list.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crStringKey.h"

struct RealmInfo {
    RealmInfo() = default;
    RealmInfo(BAS::StringKey name, std::string strFolder, std::string strDescription)
        : m_name(name), m_strFolder(std::move(strFolder)), m_strDescription(std::move(strDescription))
    {
    }

    BAS::StringKey m_name;
    // The world folder joined with "dir", ending in '/'.
    std::string m_strFolder;
    std::string m_strDescription;
};

using RealmList = std::vector<RealmInfo>;

extern BAS::DebugCategory g_catRealmsBrowser;

namespace RealmsBrowser {

// Appends the valid realms of the file to the list and sets the default
// index; false, with a "realms_browser" line, when the file is missing or
// cannot be parsed (realms read before a parse error stay listed).
bool Load(const std::string& strPath, RealmList& list, uint32_t& uDefaultIndex);

} // namespace RealmsBrowser

// The current world's list and default index.
RealmList& GetRealmList();
uint32_t& GetDefaultRealmIndex();
const RealmInfo* FindRealm(BAS::StringKey name);
// Compares ASCII letters without regard to case.
const RealmInfo* FindRealmByName(const char* szName);

namespace TOK {

// Null when the default index lies outside the list.
const RealmInfo* GetDefaultRealmInfo();
// The default realm of the file, read into a list of its own.
bool LoadDefaultRealmInfo(const std::string& strPath, RealmInfo& info);

} // namespace TOK
