#pragma once
// A recording device and a terrain whose grids the test fills, with reads of
// the bytes the patch code put into buffers and textures.
#include <cstring>
#include <random>
#include <vector>

#include "Platform/D3D9/D3D9Resources.h"
#include "TOK/World/geTerrain.h"
#include "tests/GFX/RenderDeviceFixture.h"

class TerrainFixture : public RenderDeviceFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }

    void MakeTerrain(int32_t w, int32_t h) { m_terrain.Resize(w, h); }
    size_t Vertex(int32_t x, int32_t y) const { return size_t(y) * size_t(m_terrain.m_nVertsX) + size_t(x); }
    // Visible heights and water below them in a band around uBase.
    void FillRandom(uint32_t uSeed, uint16_t uBase = 5000, uint16_t uSpread = 900)
    {
        std::mt19937 rng(uSeed);
        for (size_t i = 0; i < m_terrain.m_pVisibleHeight.size(); ++i) {
            m_terrain.m_pVisibleHeight[i] = uint16_t(uBase + rng() % uSpread);
            m_terrain.m_pWater[i] = rng() % 3 == 0 ? uint16_t(uBase + rng() % (2 * uSpread)) : 0;
        }
    }

    static const std::vector<uint8_t>& BytesOf(IDirect3DVertexBuffer9* p)
    {
        return static_cast<Platform::D3D9::CVertexBuffer*>(p)->m_bytes;
    }
    static std::vector<uint16_t> IndicesOf(IDirect3DIndexBuffer9* p)
    {
        const std::vector<uint8_t>& bytes = static_cast<Platform::D3D9::CIndexBuffer*>(p)->m_bytes;
        std::vector<uint16_t> indices(bytes.size() / 2);
        std::memcpy(indices.data(), bytes.data(), indices.size() * 2);
        return indices;
    }
    static float FloatAt(const std::vector<uint8_t>& bytes, size_t uOffset)
    {
        float f;
        std::memcpy(&f, &bytes[uOffset], 4);
        return f;
    }

    TOK::Terrain m_terrain;
};
