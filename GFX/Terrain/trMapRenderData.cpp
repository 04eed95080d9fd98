/*
 * Builds and tears down the render resources of one map, and files and submits the objects
 * standing on it. Creation runs from the quadtree and water levels to the renderers that refer to
 * them, and release takes the renderers down before those two. Objects enter the quadtree by the
 * centre of their world sphere and are later read back patch by patch for submission.
 */
#include "GFX/Terrain/trMapRenderData.h"

#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Terrain/trGrassRenderer.h"
#include "GFX/Terrain/trTerrainBaked.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

RenderTargetDesc MinimapTargetDesc()
{
    RenderTargetDesc desc;
    desc.uColourWidth = desc.uColourHeight = kMinimapSize;
    desc.uDepthWidth = desc.uDepthHeight = kMinimapSize;
    desc.uColourKind = 0;
    desc.uDepthKind = 1;
    desc.colourFormat = D3DFMT_R5G6B5;
    desc.depthFormat = D3DFMT_D16;
    desc.strName = "minimap";
    return desc;
}

// One texel per tile means one less than the vertices on each axis: 257 x 257 vertices give 256 x
// 256 texels. A missing device is turned into an error code so that it takes the same report and
// null return as a failed creation. The managed pool lets the texture outlive a device reset.
IDirect3DTexture9* CreateTerrainNormalTexture(const TOK::Terrain& terrain)
{
    IDirect3DTexture9* pTexture = nullptr;
    const auto uWidth = uint32_t(terrain.m_nVertsX - 1), uHeight = uint32_t(terrain.m_nVertsY - 1);
    const HRESULT hr = g_pD3DDevice ? g_pD3DDevice->CreateTexture(uWidth, uHeight, 1, 0, D3DFMT_A8R8G8B8,
                                                                    D3DPOOL_MANAGED, &pTexture, nullptr)
                                    : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        ReportDXError(hr, "Terrain normal texture (%u x %u) creation failed", uWidth, uHeight);
        return nullptr;
    }
    return pTexture;
}

} // namespace

// -1 marks a bump frame without a texture, the same value that release puts back.
MapRenderData::MapRenderData() { waterBumpFrames.fill(-1); }

// Defined here because the unique_ptr members need the complete renderer and quadtree types, which
// the header only declares.
MapRenderData::~MapRenderData() = default;

void CreateMapRenderData(MapRenderData& data, TOK::Terrain& terrain, RenderDevice& device)
{
    data.pTerrain = &terrain;
    data.pDevice = &device;
    // Made before anything on the device, so a throw for an oversized terrain leaves nothing there
    // to release.
    data.pQuadTree = std::make_unique<TerrainQuadTree>(terrain);
    // The renderer reads the water levels as it builds the patches.
    InitPatchWaterLevels(data.waterLevels, terrain);
    data.pTerrainRenderer = std::make_unique<TerrainRenderer>(terrain, g_pD3DDevice, *data.pQuadTree, data.waterLevels);
    // The first run happens here, so the mark is cleared to keep the first frame from repeating
    // it.
    data.pTerrainRenderer->ProcessPendingJobs();
    data.uPendingJobs = 0;
    data.pGrassRenderer = std::make_unique<GrassRenderer>(terrain, *data.pQuadTree);
    data.iMinimapTarget = device.CreateRenderTarget(MinimapTargetDesc());
    data.pTerrainNormals = CreateTerrainNormalTexture(terrain);
    LoadWaterAnimFrames(data.waterBumpFrames);
    // The renderer is given the address of the array inside data, so the record must stay put
    // while the renderer lives.
    data.pTerrainRenderer->SetWaterBumpFrames(&data.waterBumpFrames);
    CreateBakedTerrain(device, kBakedSize, kBakedSize);
}

void ReleaseMapRenderData(MapRenderData& data)
{
    if (data.pTerrainNormals) data.pTerrainNormals->Release();
    // Cleared, like the target index below, so that a second release finds nothing to free.
    data.pTerrainNormals = nullptr;
    if (data.iMinimapTarget >= 0 && data.pDevice) data.pDevice->ReleaseRenderTarget(data.iMinimapTarget);
    data.iMinimapTarget = -1;
    // The renderers refer to the quadtree and the water levels: they go first.
    data.pGrassRenderer.reset();
    data.pTerrainRenderer.reset();
    data.pQuadTree.reset();
    data.waterLevels = {};
    data.waterBumpFrames.fill(-1);
    ReleaseBakedTerrain();
}

void PlaceRenderObject(IRenderObj& object, MapRenderData& data)
{
    // Update has to come first: the sphere read next would otherwise still describe the old
    // position.
    object.Update();
    const Sphere& sphere = object.GetWorldSphere();
    data.pQuadTree->AddObject(object, sphere.x, sphere.y);
}

void SubmitPatchObjects(int32_t px, int32_t py, MapRenderData& data)
{
    // One device step at a time uses it; the copy lets objects come and go
    // while it is drawn.
    static std::vector<IRenderObj*> s_scratch;
    {
        // The lock covers the copying alone and is gone before any object is updated or submitted.
        BAS::ScopedLock lock(&data.pQuadTree->Lock());
        const std::vector<IRenderObj*>& list = data.pQuadTree->ObjectsAt(px, py);
        s_scratch.assign(list.begin(), list.end());
    }
    for (IRenderObj* pObject : s_scratch) {
        pObject->Update();
        pObject->GetOpacity();
        g_pSceneEngine->SubmitRenderObject(pObject, pObject->m_uOwnerFlags, 0);
    }
    // Clearing keeps the capacity, so later patches reuse the storage.
    s_scratch.clear();
}

} // namespace GFX
