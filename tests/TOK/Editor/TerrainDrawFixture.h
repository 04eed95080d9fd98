#pragma once
// The immediate renderer on a recording (or GL) device over a small terrain
// of 9 x 9 vertices (1600 x 1600 units) whose ground lies at 1000, for the
// editor's drawing routines.
#include <algorithm>

#include "GFX/Device/reRenderDevice.h"
#include "TOK/World/geTerrain.h"
#include "tests/GFX/Scene/GrFixture.h"

class TerrainDrawFixture : public GrFixture {
protected:
    void SetUp() override
    {
        GrFixture::SetUp();
        StartTerrain();
    }

    void StartTerrain()
    {
        m_terrain.Resize(9, 9);
        std::fill(m_terrain.m_pHeight.begin(), m_terrain.m_pHeight.end(), uint16_t{1000});
        GFX::g_pD3DDevice = m_pDevice;
    }

    void TearDown() override
    {
        GFX::g_pD3DDevice = nullptr;
        GrFixture::TearDown();
    }

    TOK::Terrain m_terrain;
};
