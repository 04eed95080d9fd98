/*
 * Adds a console line to the start of a realm and a camera lock to loading.
 */
#include "Src/Vellora2GameState.h"

#include <cstdio>

#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/World/geRealmsBrowser.h"

void CVellora2GameState::Begin()
{
    TOK::GameState::Begin();
    // The world folder is "missions/NAME/".
    std::string strWorld = GetWorld();
    if (!strWorld.empty() && strWorld.back() == '/')
        strWorld.pop_back();
    // "missions/Alps" has its last slash at 8, so 9 characters go and "Alps" stays. Without a
    // slash, npos + 1 is 0 and nothing is erased.
    strWorld.erase(0, strWorld.rfind('/') + 1);
    const RealmInfo* pRealm = GetRealmInfo();
    std::printf("Playing world %s, realm %s\n", strWorld.c_str(), pRealm ? pRealm->m_name.c_str() : "?");
}

void CVellora2GameState::Load(const std::string& strPath)
{
    TOK::GameState::Load(strPath);
    if (g_pGame)
        g_pGame->LockCamera();
}
