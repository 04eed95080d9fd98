// Decals of any size, angle, scale and place on a tiny terrain of random
// heights, built, rebuilt, drawn (which repacks) and destroyed in any order,
// with the shared buffers now and then small or lost. Checked: every strip
// index names a vertex of its decal, every vertex lies on the map within the
// reach of its origin, and a drawn decal's ranges hold its copies.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "GFX/Terrain/trDecalBuffers.h"
#include "GFX/Terrain/trTerrainDecal.h"
#include "tests/GFX/Terrain/TerrainGrids.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzRenderDevice.h"

namespace {

void Check(bool bHolds)
{
    if (!bHolds) std::abort();
}

// Mostly small, sometimes anything at all.
int32_t Size(FuzzBytes& in)
{
    const uint32_t uKind = in.Next();
    if (uKind < 16) return in.Raw<int32_t>();
    return int32_t(in.Next() << 8 | in.Next()) - 2000;
}

void CheckGeometry(const GFX::TerrainDecalRenderObj& decal, const TOK::Terrain& terrain)
{
    const std::vector<GFX::DecalVertex>& vertices = decal.GetVertices();
    Check(vertices.size() <= 65536);
    Check(vertices.empty() == decal.GetIndices().empty());
    for (uint16_t i : decal.GetIndices()) Check(i < vertices.size());
    for (const GFX::DecalVertex& v : vertices) {
        Check(v.x % 200 == 0 && v.y % 200 == 0);
        const int32_t x = decal.GetOriginX() + v.x / 200, y = decal.GetOriginY() + v.y / 200;
        Check(x >= 0 && y >= 0 && x < terrain.m_nVertsX && y < terrain.m_nVertsY);
    }
}

void CheckUploaded(GFX::TerrainDecalRenderObj& decal)
{
    GFX::DecalBuffers& s = GFX::GetDecalBuffers();
    if (decal.GetVertices().empty() || s.bRebuildVertices || s.bRebuildIndices) return;
    Check(decal.m_iVertexStart != GFX::kNoDecalRange && decal.m_iIndexStart != GFX::kNoDecalRange);
    const std::vector<GFX::DecalVertex>& vertices = decal.GetVertices();
    const void* p = s.pVertices->Lock(uint32_t(decal.m_iVertexStart), uint32_t(vertices.size()), 0);
    Check(p && std::memcmp(p, vertices.data(), vertices.size() * sizeof(GFX::DecalVertex)) == 0);
    s.pVertices->Unlock();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static FuzzRenderDevice s_device;
    FuzzBytes in{pData, uSize};
    const int32_t w = 2 + int32_t(in.Next() % 40), h = 2 + int32_t(in.Next() % 40);
    const auto pTerrain = TerrainGrids::RandomTerrain(w, h, in.Next(), 0.0);
    GFX::g_varDecalsNumVertices.Set(int32_t(in.Next()) * 64);
    GFX::g_varDecalsNumIndices.Set(int32_t(in.Next()) * 128);
    std::vector<std::unique_ptr<GFX::TerrainDecalRenderObj>> decals;
    for (int step = 0; step < 32 && in.n; ++step) {
        const uint32_t uOp = in.Next() % 5;
        if (uOp == 0 || decals.empty()) decals.push_back(std::make_unique<GFX::TerrainDecalRenderObj>());
        GFX::TerrainDecalRenderObj& decal = *decals[in.Next() % decals.size()];
        if (uOp <= 2) {
            const int32_t iWidth = Size(in), iHeight = Size(in);
            const int32_t x = int32_t(in.Next() << 8 | in.Next()) - 20000, y = int32_t(in.Next() << 8 | in.Next()) - 20000;
            const int32_t iAngle = int32_t(in.Next() << 8 | in.Next()) - 30000;
            const int32_t iScale = in.Next() < 16 ? in.Raw<int32_t>() : int32_t(in.Next() << 1);
            decal.BuildGeometry(*pTerrain, iWidth, iHeight, x, y, 0, iAngle, iScale);
            CheckGeometry(decal, *pTerrain);
        } else if (uOp == 3) {
            GFX::RepackDecalBuffers();
            for (auto& p : decals) CheckUploaded(*p);
        } else if (in.Next() & 1) {
            GFX::ReleaseDecalBuffers();
        } else {
            decals.erase(decals.begin() + std::ptrdiff_t(in.Next() % decals.size()));
        }
    }
    decals.clear();
    GFX::ShutdownDecals();
    Check(GFX::GetDecalBuffers().pHead == nullptr);
    return 0;
}
