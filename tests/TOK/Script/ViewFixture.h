#pragma once
// A running game's script state with the view and desktop functions: the
// game loop's world, session, game object and recording render engine, the
// point and box types, the utility globals and a recording console. The
// cursor layers, sky sprites and skybox prefetch start afresh.
#include "tests/TOK/App/GameLoopFixture.h"
#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "TOK/App/appMouseCursors.h"
#include "TOK/World/geSkyboxPrefetch.h"
#include "TOK/World/geSkySprites.h"
#include "TOK/Script/luaGameLib.h"

class ViewFixture : public EngineGlobalsFixtureOn<GameLoopFixture> {
protected:
    void SetUp() override
    {
        EngineGlobalsFixtureOn<GameLoopFixture>::SetUp();
        // The console wants a game object; the view wants this one.
        g_pGame = &m_game;
        RegisterGameLib(L);
        TOK::ResetMouseCursors();
        TOK::ResetSkySprites();
        TOK::ResetSkyboxPrefetch();
    }

    void TearDown() override
    {
        TOK::ResetMouseCursors();
        TOK::ResetSkySprites();
        TOK::ResetSkyboxPrefetch();
        EngineGlobalsFixtureOn<GameLoopFixture>::TearDown();
    }

    // The console lines since the last call, joined by newlines.
    std::string Reported()
    {
        std::string strText;
        for (const std::string& strLine : TakeLines())
            strText += strLine + "\n";
        return strText;
    }

    void SetGameTime(int32_t t) { TOK::g_pGameSession->GetClock().iGameTime = t; }
};
