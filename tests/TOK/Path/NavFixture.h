// Navigation tests start and end with no navigation state, and may stand a
// terrain in for the current realm's, drawn as text: one character per
// terrain vertex, rows from y = 0 up. '.' dry ground at 0, '~' water 100 over
// ground 0, '=' water level with the ground, a digit d ground at d * 100.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfSettings.h"
#include "TOK/World/geTerrain.h"

class NavRealm : public TOK::GameSession, public TOK::IPathfindRealm {
public:
    explicit NavRealm(const std::vector<std::string>& rows) : m_settings{}
    {
        const int32_t w = static_cast<int32_t>(rows.front().size()), h = static_cast<int32_t>(rows.size());
        m_terrain.Resize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const char c = rows[y][x];
                const size_t v = static_cast<size_t>(y) * w + x;
                if (c >= '0' && c <= '9') m_terrain.m_pHeight[v] = static_cast<uint16_t>((c - '0') * 100);
                if (c == '~') m_terrain.m_pWater[v] = 100;
                if (c == '=') m_terrain.m_pHeight[v] = m_terrain.m_pWater[v] = 100;
            }
        m_settings.m_pTerrain = &m_terrain;
    }

    TOK::Terrain* GetRealmTerrain() const override { return const_cast<TOK::Terrain*>(&m_terrain); }
    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return &m_settings; }

    TOK::Terrain m_terrain;
    TOK::PathfindSettings m_settings;
};

class NavFixture : public ::testing::Test {
protected:
    void SetUp() override { TOK::ResetNavigation(); }
    void TearDown() override
    {
        TOK::g_pGameSession = nullptr;
        TOK::ResetNavigation();
    }

    // Makes the realm the current one for the height lookups.
    NavRealm& Realm(const std::vector<std::string>& rows)
    {
        m_pRealm = std::make_unique<NavRealm>(rows);
        TOK::g_pGameSession = m_pRealm.get();
        return *m_pRealm;
    }

    std::unique_ptr<NavRealm> m_pRealm;
};

// A polygon of the kind with the corners welded in order.
inline TOK::NavPolygon NavPolygonOf(const std::vector<TOK::NavPoint>& corners, int32_t iKind = 0)
{
    TOK::NavPolygon polygon(iKind);
    for (const TOK::NavPoint& p : corners)
        polygon.m_vertices.push_back(TOK::FindOrAddNavVertex(p));
    return polygon;
}

inline std::vector<TOK::NavPoint> CornersOf(const TOK::NavPolygon& polygon)
{
    std::vector<TOK::NavPoint> corners;
    for (uint32_t i = 0; i < polygon.Size(); ++i)
        corners.push_back(polygon.Point(i));
    return corners;
}

inline void ExpectNearPoint(const TOK::NavPoint& a, const TOK::NavPoint& b, float tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
