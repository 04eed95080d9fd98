// The map render data of a tiny realm of any size and grids, now and then
// one too large for the quadtree, through construction, culls, the filing
// of render objects, minimap draws of any box and release. Checked: a
// refused terrain leaves nothing made, every filed object is where its slot
// says, and release gives the device back everything the map took.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trMinimap.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/World/geTerrainException.h"
#include "tests/GFX/Terrain/StandingObject.h"
#include "tests/GFX/Terrain/TerrainGrids.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzRenderDevice.h"

namespace {

using Platform::D3D9::ResourceKind;

void Check(bool bHolds)
{
    if (!bHolds) std::abort();
}

// Surfaces and textures the recording device holds now.
uint32_t Live()
{
    const auto& device = *static_cast<Platform::D3D9::CDevice9*>(GFX::g_pD3DDevice);
    return device.CountLive(ResourceKind::Surface) + device.CountLive(ResourceKind::Texture);
}

// Metres from -100 to 300.
float Metres(FuzzBytes& in) { return float(in.Next() << 8 | in.Next()) * (400.0f / 65535.0f) - 100.0f; }

int32_t Units(FuzzBytes& in) { return int32_t(in.Next() << 8 | in.Next()) * 4 - 60000; }

void CheckSlots(const GFX::TerrainQuadTree& tree)
{
    for (int32_t y = 0; y < tree.PaddedPatches(); ++y)
        for (int32_t x = 0; x < tree.PaddedPatches(); ++x) {
            const auto& list = tree.ObjectsAt(x, y);
            for (size_t i = 0; i < list.size(); ++i)
                Check(list[i]->GetTerrainSlot() == (uint32_t(i) << 16 | uint32_t(x) << 8 | uint32_t(y)));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static FuzzRenderDevice s_device;
    FuzzBytes in{pData, uSize};
    // Wider than the slots reach: only a terrain built by hand can be.
    const bool bHuge = in.Next() == 0xFF;
    const int32_t w = 2 + int32_t(in.Next() % 79), h = 2 + int32_t(in.Next() % 79);
    auto pTerrain = TerrainGrids::RandomTerrain(w, h, in.Next(), double(in.Next()) / 255.0);
    if (bHuge) pTerrain->m_nVertsX = 16 * 257 + 1;
    const uint32_t uBefore = Live();
    GFX::MapRenderData data;
    try {
        GFX::CreateMapRenderData(data, *pTerrain, *s_device.pDevice);
    } catch (const TOK::ExTerrain&) {
        Check(bHuge && Live() == uBefore && data.iMinimapTarget == -1);
        return 0;
    }
    Check(!bHuge);
    std::vector<std::unique_ptr<StandingObject>> objects(6);
    for (auto& pObject : objects) pObject = std::make_unique<StandingObject>();
    for (int32_t iStep = 0; iStep < 48 && in.n; ++iStep) {
        switch (in.Next() % 4) {
        case 0: {
            GFX::RenderView view;
            TerrainGrids::LookAt(view, {Metres(in), Metres(in), Metres(in)}, {Metres(in), Metres(in), Metres(in)});
            data.pQuadTree->Cull(view);
            break;
        }
        case 1: {
            StandingObject& object = *objects[in.Next() % objects.size()];
            object.GetTransform().P = {Metres(in), Metres(in), Metres(in)};
            object.UpdateWorldMatrix();
            GFX::PlaceRenderObject(object, data);
            break;
        }
        case 2: data.pQuadTree->RemoveObject(*objects[in.Next() % objects.size()]); break;
        default: {
            const BAS::Point lo(Units(in), Units(in));
            GFX::DrawMinimap(data, {lo, BAS::Point(lo.x + Units(in), lo.y + Units(in))});
            Check(s_device.pDevice->GetCurrentRenderTarget() == 0);
            break;
        }
        }
        CheckSlots(*data.pQuadTree);
    }
    for (auto& pObject : objects) data.pQuadTree->RemoveObject(*pObject);
    GFX::ReleaseMapRenderData(data);
    Check(Live() == uBefore);
    return 0;
}
