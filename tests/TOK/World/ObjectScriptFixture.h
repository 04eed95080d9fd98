// The object script functions over the bundled base classes, in a session
// whose realm is a flat 1600 x 1600 terrain with two real maps.
#pragma once

#include <memory>

#include "tests/TOK/ConsoleCapture.h"
#include "tests/TOK/ObjectFixture.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geObjectScript.h"

class ObjectScriptFixture : public ConsoleCaptureOn<ObjectFixture> {
protected:
    void SetUp() override
    {
        ConsoleCaptureOn<ObjectFixture>::SetUp();
        TOK::RegisterObjectScriptFunctions(L);
        m_terrain = MakeTerrain(9, 9);
        m_pMain.reset(TOK::CMap::Create(BAS::Point(1600, 1600), 4));
        m_pSmall.reset(TOK::CMap::Create(BAS::Point(1600, 1600), 4));
        m_session.m_pMain = m_pMain.get();
        m_session.m_pSmall = m_pSmall.get();
        m_session.m_pTerrain = &m_terrain;
        StartSession();
    }

    void TearDown() override
    {
        m_pMain.reset();
        m_pSmall.reset();
        ConsoleCaptureOn<ObjectFixture>::TearDown();
    }

    TOK::Terrain m_terrain;
    std::unique_ptr<TOK::CMap> m_pMain;
    std::unique_ptr<TOK::CMap> m_pSmall;
};
