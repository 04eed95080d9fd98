#include "Src/Vellora2GameState.h"

#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"

void CVellora2GameState::Load(const std::string& strPath)
{
    TOK::GameState::Load(strPath);
    if (g_pGame)
        g_pGame->LockCamera();
}
