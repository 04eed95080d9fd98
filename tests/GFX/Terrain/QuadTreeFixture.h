/*
 * A test's changes to the global terrain settings end with it, since TearDown writes fixed values
 * over them instead of restoring what was there before. PatchBounds scans the height and water
 * grids vertex by vertex without consulting the tree, and BlockBounds folds its results over an n
 * by n square of patches.
 */
#pragma once
// The quadtree's settings put back to their defaults after every test, and
// the patch bounds worked out straight from the grids.
#include <gtest/gtest.h>

#include <algorithm>

#include "GFX/Terrain/trQuadTreeVars.h"
#include "TOK/World/geTerrain.h"

class QuadTreeFixture : public ::testing::Test {
protected:
    struct Bounds {
        float fLowest, fHighest;
    };

    void TearDown() override
    {
        GFX::g_varBuildTerrainLOD.Set(0);
        GFX::g_varUseTerrainLOD.Set(0);
        for (int32_t i = 0; i < 4; ++i) {
            GFX::g_varUseLOD[i].Set(0);
            GFX::g_varLODDistance[i].Set(0.0f);
        }
        GFX::g_varLODToleranceTerrain.Set(0.0f);
        GFX::g_varDistanceModifier.Set(100.0f);
        GFX::g_varCullReflection.Set(0);
        GFX::g_varMaxVisHeight.Set(0);
        GFX::g_varTerrainAABB.Set(0);
    }

    // Metres, over the patch's vertices inside the grid, both ends inclusive.
    static Bounds PatchBounds(const TOK::Terrain& terrain, int32_t px, int32_t py)
    {
        // The start values are inverted, so a patch wholly beyond the grid, whose loops never run,
        // gives lowest 655.35 and highest 0.
        int32_t iLow = 0xFFFF, iHigh = 0;
        // Neighbours share their border vertices: patch 0 covers 0 to 16, patch 1 covers 16 to 32.
        for (int32_t y = 16 * py; y <= std::min(16 * py + 16, terrain.m_nVertsY - 1); ++y)
            for (int32_t x = 16 * px; x <= std::min(16 * px + 16, terrain.m_nVertsX - 1); ++x) {
                const size_t i = static_cast<size_t>(y) * terrain.m_nVertsX + x;
                iLow = std::min<int32_t>(iLow, terrain.m_pVisibleHeight[i]);
                // Water can only raise the top, so a level of 0 changes nothing.
                iHigh = std::max<int32_t>({iHigh, terrain.m_pVisibleHeight[i], terrain.m_pWater[i]});
            }
        return {static_cast<float>(iLow) * 0.01f, static_cast<float>(iHigh) * 0.01f};
    }

    static Bounds BlockBounds(const TOK::Terrain& terrain, int32_t px, int32_t py, int32_t n)
    {
        // Patches beyond the grid leave the result alone, as their inverted bounds never win a min
        // or max.
        Bounds bounds = PatchBounds(terrain, px, py);
        for (int32_t y = py; y < py + n; ++y)
            for (int32_t x = px; x < px + n; ++x) {
                const Bounds patch = PatchBounds(terrain, x, y);
                bounds.fLowest = std::min(bounds.fLowest, patch.fLowest);
                bounds.fHighest = std::max(bounds.fHighest, patch.fHighest);
            }
        return bounds;
    }
};
