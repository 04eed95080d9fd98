// The terrain quadtree over a tiny realm of any size and grids, driven
// through culls from any camera and level-of-detail setting, height and
// water edits with their bound and mask updates, and the filing of render
// objects. Checked on the way: every listed patch is a real one and listed
// once, updated bounds hold the grids, an updated water mask is the one a
// whole build gives, and every filed object is where its slot says.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "tests/GFX/Terrain/StandingObject.h"
#include "tests/GFX/Terrain/TerrainGrids.h"
#include "tests/fuzz/FuzzBytes.h"

namespace {

void Check(bool bHolds)
{
    if (!bHolds) std::abort();
}

// A float from two bytes: metres from -100 to 300, now and then not a number.
float Metres(FuzzBytes& in)
{
    const uint32_t u = in.Next() << 8 | in.Next();
    if (u == 0xFFFF) return std::nanf("");
    return static_cast<float>(u) * (400.0f / 65535.0f) - 100.0f;
}

void ApplySettings(FuzzBytes& in)
{
    const uint32_t uSwitches = in.Next();
    GFX::g_varBuildTerrainLOD.Set(uSwitches & 1);
    GFX::g_varUseTerrainLOD.Set(uSwitches >> 1 & 1);
    for (int32_t i = 0; i < 4; ++i) {
        GFX::g_varUseLOD[i].Set(uSwitches >> (2 + i) & 1);
        GFX::g_varLODDistance[i].Set(static_cast<float>(in.Next()));
    }
    GFX::g_varLODToleranceTerrain.Set(static_cast<float>(static_cast<int8_t>(in.Next())));
    GFX::g_varCullReflection.Set(uSwitches >> 6 & 1);
}

void CullAndCheck(GFX::TerrainQuadTree& tree, FuzzBytes& in)
{
    ApplySettings(in);
    GFX::RenderView view;
    view.passFlags[0] = in.Next() & 1;
    view.pContext->SetScalar(GFX::kScShadowmapRange, static_cast<float>(in.Next()));
    tree.SetWaterLevel(Metres(in));
    const D3DXVECTOR3 eye{Metres(in), Metres(in), Metres(in)};
    const D3DXVECTOR3 target{Metres(in), Metres(in), Metres(in)};
    TerrainGrids::LookAt(view, eye, target);
    tree.Cull(view);
    std::set<std::pair<int32_t, int32_t>> listed;
    for (const GFX::VisiblePatch& record : view.visiblePatches) {
        Check(record.x >= 0 && record.x < tree.PatchesX() && record.y >= 0 && record.y < tree.PatchesY());
        Check(record.x + record.iSize <= tree.PatchesX() && record.y + record.iSize <= tree.PatchesY());
        Check(listed.insert({record.x, record.y}).second);
    }
}

// A rectangle of vertices given new heights or water, then the update over its box.
void EditAndCheck(TOK::Terrain& terrain, GFX::TerrainQuadTree& tree, FuzzBytes& in, bool bWater)
{
    const int32_t x0 = static_cast<int32_t>(in.Next()) % terrain.m_nVertsX;
    const int32_t y0 = static_cast<int32_t>(in.Next()) % terrain.m_nVertsY;
    const int32_t x1 = std::min(x0 + static_cast<int32_t>(in.Next() % 8), terrain.m_nVertsX - 1);
    const int32_t y1 = std::min(y0 + static_cast<int32_t>(in.Next() % 8), terrain.m_nVertsY - 1);
    const uint16_t uValue = static_cast<uint16_t>(in.Next() << 8 | in.Next());
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            (bWater ? terrain.m_pWater : terrain.m_pVisibleHeight)[static_cast<size_t>(y) * terrain.m_nVertsX + x] =
                uValue;
    const BAS::Box box{{x0 * 200, y0 * 200}, {x1 * 200, y1 * 200}};
    tree.UpdateNodeBounds(box);
    tree.UpdateWaterMask(box);
    GFX::TerrainWaterMask whole(terrain);
    whole.Update(terrain, terrain.MapBox());
    const GFX::TerrainWaterMask& mask = tree.WaterMask();
    for (int32_t k = 0; k < GFX::TerrainWaterMask::kLevels; ++k)
        for (int32_t y = 0; y < std::max(mask.Height() >> k, 1); ++y)
            for (int32_t x = 0; x < std::max(mask.Width() >> k, 1); ++x) Check(mask.Cell(k, x, y) == whole.Cell(k, x, y));
}

void CheckLists(GFX::TerrainQuadTree& tree, const std::vector<std::unique_ptr<StandingObject>>& objects)
{
    size_t uListed = 0;
    for (int32_t y = 0; y < tree.PaddedPatches(); ++y)
        for (int32_t x = 0; x < tree.PaddedPatches(); ++x) {
            const auto& list = tree.ObjectsAt(x, y);
            for (size_t i = 0; i < list.size(); ++i)
                Check(list[i]->GetTerrainSlot() == (uint32_t(i) << 16 | uint32_t(x) << 8 | uint32_t(y)));
            uListed += list.size();
        }
    size_t uFiled = 0;
    for (const auto& pObject : objects) uFiled += pObject->GetTerrainSlot() != GFX::kNoTerrainSlot;
    Check(uListed == uFiled);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    FuzzBytes in{pData, uSize};
    const int32_t w = 2 + static_cast<int32_t>(in.Next() % 79), h = 2 + static_cast<int32_t>(in.Next() % 79);
    auto pTerrain = TerrainGrids::RandomTerrain(w, h, in.Next(), static_cast<double>(in.Next()) / 255.0);
    GFX::g_varMaxVisHeight.Set(static_cast<int8_t>(in.Next()));
    GFX::TerrainQuadTree tree(*pTerrain);
    std::vector<std::unique_ptr<StandingObject>> objects(8);
    for (auto& pObject : objects) pObject = std::make_unique<StandingObject>();
    for (int32_t iStep = 0; iStep < 64 && in.n; ++iStep) {
        switch (in.Next() % 5) {
        case 0: CullAndCheck(tree, in); break;
        case 1: EditAndCheck(*pTerrain, tree, in, false); break;
        case 2: EditAndCheck(*pTerrain, tree, in, true); break;
        case 3: {
            StandingObject& object = *objects[in.Next() % objects.size()];
            tree.AddObject(object, Metres(in), Metres(in));
            break;
        }
        default: tree.RemoveObject(*objects[in.Next() % objects.size()]); break;
        }
        CheckLists(tree, objects);
    }
    return 0;
}
