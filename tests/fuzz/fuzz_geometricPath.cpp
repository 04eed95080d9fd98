// The geometric finder and its paths under arbitrary input. The first byte
// picks the mode: a mutated save of a realm with a walker (a clean load or
// Persist::Exception; what loads is walked on a mesh generated for its
// terrain, saved, read back and must save the same bytes), or lakes and
// obstacles drawn from the bytes with requests and steps, where every point
// of a path and every step must stay on the map.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavObstacles.h"
#include "TOK/Path/pfNavWings.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/TOK/Path/NavSavedRealm.h"

namespace {

// A loaded realm, with the finder and path it took, freed path first.
struct LoadedRealm {
    explicit LoadedRealm(BAS::IPersistent* pRoot) : pRealm(dynamic_cast<NavSavedRealm*>(pRoot))
    {
        if (!pRealm) delete pRoot;
    }
    ~LoadedRealm()
    {
        if (!pRealm) return;
        delete pRealm->m_pPath;
        delete pRealm->m_pFinder;
        delete pRealm;
    }
    LoadedRealm(const LoadedRealm&) = delete;
    LoadedRealm& operator=(const LoadedRealm&) = delete;
    NavSavedRealm* pRealm;
};

void FuzzSave(const uint8_t* data, size_t size)
{
    try {
        LoadedRealm loaded(LoadNavObject(data, size));
        NavSavedRealm* pRoot = loaded.pRealm;
        if (!pRoot) return;
        TOK::ResetNavigation();
        TOK::GenerateRealmNavMeshes(*pRoot, false);
        if (pRoot->m_pPath)
            for (int k = 0; k < 5; ++k) {
                BAS::Point p;
                int32_t d;
                if (pRoot->m_pPath->GetNextPoint(p, d) != TOK::pfInProgress) break;
            }
        const std::string first = SaveNavObject(pRoot);
        LoadedRealm again(LoadNavObject(first.data(), first.size()));
        if (SaveNavObject(again.pRealm) != first) __builtin_trap();
    } catch (const BAS::Persist::Exception&) {
    }
}

class DrawnRealm : public TOK::IPathfindRealm {
public:
    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return nullptr; }
    TOK::Terrain m_terrain;
};

void FuzzMoves(FuzzBytes in)
{
    TOK::ResetNavigation();
    DrawnRealm realm;
    const int32_t n = 9 + 8 * int32_t(in.Next() % 2);
    realm.m_terrain.Resize(n, n);
    for (size_t v = 0; v < realm.m_terrain.m_pWater.size(); ++v)
        if (in.Next() % 6 == 0) realm.m_terrain.m_pWater[v] = 100;
    TOK::GenerateRealmNavMeshes(realm, false);
    const int32_t size = n * 200;
    auto coord = [&] { return int32_t(in.Next() * uint32_t(size + 200) / 256) - 100; };
    for (uint32_t k = in.Next() % 3; k > 0; --k) {
        const float x = float(coord()), y = float(coord()), s = float(20 + in.Next() * 2);
        TOK::NavPolygon box(0);
        box.m_vertices = {TOK::FindOrAddNavVertex(x, y, 0), TOK::FindOrAddNavVertex(x + s, y, 0),
                          TOK::FindOrAddNavVertex(x + s, y + s, 0), TOK::FindOrAddNavVertex(x, y + s, 0)};
        TOK::ApplyObstaclePolygons(TOK::GetNavMesh(0), {box}, nullptr, false, false);
    }
    // Wings cost most of a run: one input in four.
    if (in.Next() % 4 == 0) TOK::BuildWingsForAllBuckets(TOK::GetNavMesh(0));
    std::unique_ptr<TOK::GeometricPathfinder> pFinder(TOK::GeometricPathfinder::Create(&realm));
    const auto onMap = [&](const BAS::Point& p) { return p.x >= 0 && p.y >= 0 && p.x <= size && p.y <= size; };
    while (in.n) {
        const BAS::Point start(coord(), coord()), goal(coord(), coord());
        std::unique_ptr<TOK::IPath> pPath(pFinder->FindPath(start, goal, int32_t(in.Next()) - 20, 1000, 20, 0));
        if (!pPath) continue;
        for (int32_t i = 0; i < pPath->GetNumPoints(); ++i)
            if (!onMap(pPath->GetPoint(i))) __builtin_trap();
        for (uint32_t k = in.Next() % 16; k > 0; --k) {
            BAS::Point p;
            int32_t d;
            if (pPath->GetNextPoint(p, d) != TOK::pfInProgress) break;
            if (!onMap(p) || d < 0) __builtin_trap();
            if (in.Next() % 8 == 0) pPath->Abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if (data[0] & 1)
        FuzzSave(data + 1, size - 1);
    else
        FuzzMoves({data + 1, size - 1});
    TOK::ResetNavigation();
    return 0;
}
