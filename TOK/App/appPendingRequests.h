#pragma once
// What scripts ask of the main loop: load, save, change the world, switch
// the realm or quit. Each request is a flag with its argument; the main loop
// serves at most one per pass, in that order. The flags are atomics: the
// simulation thread and the script functions see them without GameLock.
// The texts change hands under GameLock: the requests store them holding it
// and the main loop takes its copy holding it.
#include <atomic>
#include <string>

#include "BAS/Core/crStringKey.h"

namespace TOK {

struct PendingRequests {
    std::atomic<bool> bLoad{false};
    std::atomic<bool> bSave{false};
    std::atomic<bool> bChangeWorld{false};
    std::atomic<bool> bSwitchRealm{false};
    // IsGameLoading and IsChangingWorld: set with the request, cleared when it is served.
    std::atomic<bool> bLoading{false};
    std::atomic<bool> bChangingWorld{false};
    // A load and a save asked in one frame each keep their own file.
    std::string strLoadPath;
    std::string strSavePath;
    std::string strWorld;
    std::string strRealmName;
    BAS::StringKey realmKey;
};

extern PendingRequests g_requests;

void RequestLoadGame(const std::string& strPath);
void RequestSaveGame(const std::string& strPath);
// A non-empty folder gets its '/'.
void RequestChangeWorld(const std::string& strWorld, const std::string& strRealmName);
void RequestSwitchRealm(BAS::StringKey realm);

// The texts of the pending load, world change and realm switch, copied
// under GameLock; a save runs holding the lock and reads its own.
struct RequestTexts {
    std::string strLoadPath;
    std::string strWorld;
    std::string strRealmName;
    BAS::StringKey realmKey;
};
RequestTexts TakeRequestTexts();
// Clears every request and the flags (tests and a new run).
void ResetPendingRequests();

} // namespace TOK

// Set to end the game: by quit(), a closed window or a failure.
extern std::atomic<bool> g_bQuit;
