/*
 * Holds the single shared record of requests and the functions that fill, copy and clear it, each
 * under GameLock. A request stores its argument first and raises its flag afterwards. A thread
 * that sees the flag and then calls TakeRequestTexts therefore finds the argument in place.
 */
#include "TOK/App/appPendingRequests.h"

#include "TOK/App/appGameLock.h"

std::atomic<bool> g_bQuit{false};

namespace TOK {

PendingRequests g_requests;

void RequestLoadGame(const std::string& strPath)
{
    BAS::ScopedLock lock(&GameLock);
    // A second load request before the first is served overwrites the path, so the latest one
    // wins.
    g_requests.strLoadPath = strPath;
    g_requests.bLoad = true;
    g_requests.bLoading = true;
}

void RequestSaveGame(const std::string& strPath)
{
    BAS::ScopedLock lock(&GameLock);
    g_requests.strSavePath = strPath;
    g_requests.bSave = true;
}

void RequestChangeWorld(const std::string& strWorld, const std::string& strRealmName)
{
    BAS::ScopedLock lock(&GameLock);
    g_requests.strWorld = strWorld;
    // "Maps/A" becomes "Maps/A/", while "Maps/A/" stays as it is. The empty test comes first
    // because back() on an empty string is undefined, and an empty folder must not turn into "/".
    if (!strWorld.empty() && strWorld.back() != '/')
        g_requests.strWorld += '/';
    g_requests.strRealmName = strRealmName;
    g_requests.bChangeWorld = true;
    g_requests.bChangingWorld = true;
}

void RequestSwitchRealm(BAS::StringKey realm)
{
    BAS::ScopedLock lock(&GameLock);
    g_requests.realmKey = realm;
    g_requests.bSwitchRealm = true;
}

RequestTexts TakeRequestTexts()
{
    // The copy is built before the lock is released. Flags and texts stay as they were, so taking
    // the texts does not mark a request as served.
    BAS::ScopedLock lock(&GameLock);
    return {g_requests.strLoadPath, g_requests.strWorld, g_requests.strRealmName, g_requests.realmKey};
}

void ResetPendingRequests()
{
    // g_bQuit is not part of the record and keeps its value here.
    BAS::ScopedLock lock(&GameLock);
    g_requests.bLoad = g_requests.bSave = g_requests.bChangeWorld = g_requests.bSwitchRealm = false;
    g_requests.bLoading = g_requests.bChangingWorld = false;
    g_requests.strLoadPath.clear();
    g_requests.strSavePath.clear();
    g_requests.strWorld.clear();
    g_requests.strRealmName.clear();
    g_requests.realmKey = BAS::StringKey();
}

} // namespace TOK
