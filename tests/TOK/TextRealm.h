// Tiny realms for the pathfinding tests, drawn as text: one character per
// passability cell, rows top to bottom. '.' open ground, '#' impassable,
// 'g' a gate, '~' deep water. Widths and heights are multiples of 4 (a
// terrain tile holds 4 by 4 cells).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfSettings.h"

inline uint8_t PassOf(char c)
{
    switch (c) {
    case '#': return TOK::kPassBlocked | TOK::kPassNotDeepWater;
    case 'g': return TOK::kPassGate | TOK::kPassNotDeepWater;
    case '~': return 0;
    default: return TOK::kPassNotDeepWater;
    }
}

inline void DrawPassability(TOK::Terrain& terrain, const std::vector<std::string>& rows)
{
    const int32_t w = static_cast<int32_t>(rows.front().size()), h = static_cast<int32_t>(rows.size());
    terrain.Resize(w / 4 + 1, h / 4 + 1);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            terrain.SetPassBits(x, y, PassOf(rows[y][x]));
}

// Class 0 walks on land and not through gates, class 1 through gates, class 2
// on water; all with unit step factors and unlimited depth.
inline TOK::PathfindSettings TestSettings()
{
    TOK::PathfindSettings settings{};
    settings.m_iHor = 10;
    settings.m_iDiag = 14;
    settings.m_iPqInitSize = 64;
    for (int32_t c = 0; c < TOK::kPathfindClasses; ++c) {
        TOK::PathfindClass& record = settings.m_aClasses[c];
        record.m_iDepth = -1;
        record.m_iRoad0 = record.m_iRoad1 = record.m_iTerrain = 1;
        record.m_bGates = c == 1;
        record.m_bWater = c == 2;
        record.m_uBlockMask = c == 2 ? 4 : c == 1 ? 8 : 9;
    }
    return settings;
}

// A realm that owns its walkers' paths and its A* finder and saves them in
// the order a realm saves its maps and pathfinders: after its terrain.
class TextRealm : public BAS::IPersistent, public TOK::IPathfindRealm {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("tsrl");

    TextRealm() : m_settings(TestSettings()) {}
    explicit TextRealm(const std::vector<std::string>& rows) : TextRealm()
    {
        DrawPassability(m_terrain, rows);
        m_settings.m_pTerrain = &m_terrain;
        m_pFinder = TOK::AStarPathfinder::Create(this);
    }
    ~TextRealm() override
    {
        for (TOK::IPath* pPath : m_walkerPaths)
            delete pPath;
        delete m_pFinder;
    }

    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return &m_settings; }
    uint32_t GetPersistId() override { return kPersistId; }

    void Persist(BAS::IPersistStream& stream) override
    {
        int32_t nVertsX = m_terrain.m_nVertsX, nVertsY = m_terrain.m_nVertsY;
        stream.Persist(nVertsX);
        stream.Persist(nVertsY);
        if (!stream.IsWriting()) {
            // Test realms stay small.
            if (!TOK::IsValidTerrainSize(nVertsX, nVertsY) || nVertsX > 65 || nVertsY > 65)
                BAS_THROW(BAS::Persist::Exception);
            m_terrain.Resize(nVertsX, nVertsY);
        }
        stream.PersistBytes(m_terrain.m_pPass.data(), static_cast<uint32_t>(m_terrain.m_pPass.size()));
        m_settings.m_pTerrain = &m_terrain;
        int32_t iCount = static_cast<int32_t>(m_walkerPaths.size());
        stream.Persist(iCount);
        if (!stream.IsWriting()) {
            if (iCount < 0 || iCount > 1000) BAS_THROW(BAS::Persist::Exception);
            m_walkerPaths.assign(static_cast<size_t>(iCount), nullptr);
        }
        for (TOK::IPath*& pPath : m_walkerPaths)
            BAS::PersistOwnedAs(stream, pPath);
        BAS::PersistOwnedAs(stream, m_pFinder);
    }

    TOK::Terrain m_terrain;
    TOK::PathfindSettings m_settings;
    std::vector<TOK::IPath*> m_walkerPaths;
    TOK::AStarPathfinder* m_pFinder = nullptr;
};
