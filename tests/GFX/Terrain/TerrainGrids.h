#pragma once
// Terrains of random visible heights with water at some of their vertices,
// and views placed to look at them, for the quadtree's tests, its benchmark
// and its fuzz target.
#include <memory>
#include <random>

#include "GFX/Scene/gfxRenderView.h"
#include "TOK/World/geTerrain.h"

namespace TerrainGrids {

// Visible heights up to 100 m; a vertex is wet, its water at 50 m, with the
// given chance, unless the ground there is higher.
inline std::unique_ptr<TOK::Terrain> RandomTerrain(int32_t w, int32_t h, uint32_t uSeed, double dWetChance)
{
    auto pTerrain = std::make_unique<TOK::Terrain>();
    pTerrain->Resize(w, h);
    std::mt19937 random(uSeed);
    std::uniform_int_distribution<int> height(0, 10000);
    std::bernoulli_distribution wet(dWetChance);
    for (size_t i = 0; i < pTerrain->m_pVisibleHeight.size(); ++i) {
        pTerrain->m_pVisibleHeight[i] = static_cast<uint16_t>(height(random));
        pTerrain->m_pWater[i] = wet(random) ? 5000 : 0;
    }
    return pTerrain;
}

// Eye and target in metres; the frustum is built as the frame builds it.
inline void LookAt(GFX::RenderView& view, const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float fFar = 2047.0f)
{
    const bool bDown = std::abs(target.x - eye.x) < 1e-3f && std::abs(target.y - eye.y) < 1e-3f;
    GFX::TransformLookAt(view.camera.transform, eye, target, bDown ? D3DXVECTOR3{0, 1, 0} : D3DXVECTOR3{0, 0, 1});
    view.camera.fFar = fFar;
    view.camera.UpdateMatrices();
    view.camera.BuildFrustum(view.frustum);
    view.vMainEye = eye;
}

} // namespace TerrainGrids
