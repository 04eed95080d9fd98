/*
 * Lets a test plant packed tufts in terrain cells, open a frame, visit cells and then look up
 * which buffer slots hold them. Planting only changes the terrain's cell lists; the renderer gets
 * a cell through Visit. The slot settings are global, so they are set before the renderer is built
 * and reset when the test ends.
 */
#pragma once
// A grass renderer over a 2 x 2 cell map on the recording device, with one
// grass class: a three-vertex tuft whose first vertex points straight up.
// Slots hold 42 vertices (13 tufts) and 512 indices. The slot sizes, the
// tuft and the packing serve grass tests on other devices too.
#include <memory>
#include <utility>
#include <vector>

#include "GFX/Render/reMaterial.h"
#include "GFX/Terrain/trGrassBake.h"
#include "GFX/Terrain/trGrassRenderObj.h"
#include "GFX/Terrain/trGrassRenderer.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "TOK/World/geTerrainGrass.h"
#include "tests/GFX/Terrain/TerrainFixture.h"

// One slot of 1 kB buffers to begin with, at most two.
inline void UseSmallGrassSlots()
{
    GFX::g_varDefaultGrassSlots.Set(1);
    GFX::g_varMaxGrassSlots.Set(2);
    GFX::g_varGrassVertexBufferSize.Set(1);
    GFX::g_varGrassIndexBufferSize.Set(1);
}

// Also covers the fade range and the render switch, which the fixture itself does not set, so
// tests may change those freely. Density is apart because it goes back to 100, not 0.
inline void ResetGrassVars()
{
    for (TOK::LuaInt* pVar : {&GFX::g_varDefaultGrassSlots, &GFX::g_varMaxGrassSlots, &GFX::g_varGrassVertexBufferSize,
                              &GFX::g_varGrassIndexBufferSize, &GFX::g_varGrassFadeRangeMax, &GFX::g_varRenderGrass})
        pVar->Set(0);
    GFX::g_varGrassDensity.Set(100);
}

// Positions, normals and texture coordinates differ between the vertices, so a mix-up shows. The
// normals have unit length, for example 0.6² + 0.8² = 1.
inline std::unique_ptr<GFX::GrassMeshCopy> TinyMesh()
{
    auto pMesh = std::make_unique<GFX::GrassMeshCopy>();
    pMesh->uKind = GFX::kCopyWithNormals;
    pMesh->vertices = {
        {{0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, {}, {}, {0.25f, 0.5f}},
        {{0.3f, -0.1f, 0.0f}, {0.6f, 0.0f, 0.8f}, {}, {}, {1.0f, 0.0f}},
        {{-0.2f, 0.4f, 0.1f}, {0.0f, -0.6f, 0.8f}, {}, {}, {0.0f, 1.0f}},
    };
    pMesh->indices = {0, 1, 2};
    pMesh->uVertexCount = 3;
    pMesh->uIndexCount = 3;
    pMesh->centre[2] = 0.25f;
    // Measured from (0, 0, 0.25) the farthest vertex is the third, at about 0.47, so this radius
    // encloses the tuft.
    pMesh->fRadius = 0.5f;
    return pMesh;
}

// x and y in 1/256 of the cell, size 31 (200 %) down to 0, upright, the heading in 32 steps.
inline uint32_t Packed(uint32_t x, uint32_t y, uint32_t uClass = 0, uint32_t uSize = 15, uint32_t uHeading = 0)
{
    // Nothing is masked: x and y must stay below 256 and the others below 32, or they spill into
    // the next field. Packed(1, 3) is 0x010303E0, with size 15 in bits 6 to 10 and the upright
    // flag in bit 5.
    return x << 24 | y << 16 | uClass << 11 | uSize << 6 | 1u << 5 | uHeading;
}

class GrassFixture : public TerrainFixture {
protected:
    static constexpr std::pair<int32_t, int32_t> kFree{-1, -1};

    void SetUp() override
    {
        TerrainFixture::SetUp();
        MakeTerrain(33, 33);
        UseSmallGrassSlots();
        m_pQuadTree = std::make_unique<GFX::TerrainQuadTree>(m_terrain);
        m_pMaterial = BAS::RCPtr<GFX::Material>(new GFX::Material());
        MakeRenderer();
    }

    // Runs against the order of SetUp, since the renderer was built on the quad tree and the
    // terrain.
    void TearDown() override
    {
        m_pRenderer.reset();
        m_pQuadTree.reset();
        ResetGrassVars();
        TerrainFixture::TearDown();
    }

    // The old renderer goes first, so two never exist at once. Pointers from SlotOf do not survive
    // this call.
    void MakeRenderer()
    {
        m_pRenderer.reset();
        m_pRenderer = std::make_unique<GFX::GrassRenderer>(m_terrain, *m_pQuadTree);
        m_pRenderer->AddClassEntry(m_pMaterial.Get(), TinyMesh());
    }

    // Cells are stored row by row: with two per row, (1, 1) is entry 3. The range is not checked.
    void Plant(int32_t x, int32_t y, uint32_t uPacked)
    {
        m_terrain.m_pGrassCells[size_t(y) * size_t(m_terrain.m_nGrassX) + size_t(x)].push_back(uPacked);
    }
    // Tufts go to (1, 3), (9, 11) and so on. The 32nd is at (249, 251), so a larger count would
    // overflow the packed position.
    void PlantRow(int32_t x, int32_t y, uint32_t uCount)
    {
        for (uint32_t k = 0; k < uCount; ++k) Plant(x, y, Packed(8 * k + 1, 8 * k + 3));
    }

    void Frame(uint32_t uFrame)
    {
        GFX::GrassFrame frame;
        frame.uFrame = uFrame;
        m_pRenderer->BeginFrame(frame);
    }
    void Visit(int32_t x, int32_t y, float fDistance = 1.0f)
    {
        GFX::GenerateGrassCell(*m_pRenderer, x, y, fDistance, fDistance * fDistance);
    }

    // A free slot shows as kFree, whatever cell coordinates it still carries.
    std::vector<std::pair<int32_t, int32_t>> SlotCells() const
    {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const auto& pSlot : m_pRenderer->GetSlots())
            cells.push_back(pSlot->bFree ? kFree : std::pair{pSlot->cellX, pSlot->cellY});
        return cells;
    }
    // Sums over the slots because a cell may fill more than one; SlotOf gives only the first, or
    // null.
    uint32_t VerticesOf(int32_t x, int32_t y) const
    {
        uint32_t n = 0;
        for (const auto& pSlot : m_pRenderer->GetSlots())
            if (pSlot->Holds(x, y)) n += pSlot->uVerticesUsed;
        return n;
    }
    const GFX::GrassSlot* SlotOf(int32_t x, int32_t y) const
    {
        for (const auto& pSlot : m_pRenderer->GetSlots())
            if (pSlot->Holds(x, y)) return pSlot.get();
        return nullptr;
    }

    std::unique_ptr<GFX::TerrainQuadTree> m_pQuadTree;
    BAS::RCPtr<GFX::Material> m_pMaterial;
    std::unique_ptr<GFX::GrassRenderer> m_pRenderer;
};
