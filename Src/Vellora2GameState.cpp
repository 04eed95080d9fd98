#include "Src/Vellora2GameState.h"

#include "TOK/appGame.h"
#include "TOK/appGlobals.h"

void CVellora2GameState::Load(const std::string& strPath)
{
    TOK::GameState::Load(strPath);
    if (g_pGame)
        g_pGame->LockCamera();
}
