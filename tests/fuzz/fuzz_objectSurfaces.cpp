// Objects of an entity file from the input, on a tiny realm of slopes and
// mixed ground: the first byte counts the operations after it (four bytes
// each), the rest is the entity file. Objects are placed, moved, turned,
// scaled, mirrored, put in other states and destroyed, overlapping as they
// come; once all are gone the grids must be what the terrain alone gives
// (the border ring of passability only keeps its block).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsGlobal.h"
#include "tests/fuzz/FuzzEntityFile.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceCache.h"
#include "TOK/World/geTerrainPassLimits.h"
#include "TOK/Script/luaClassInstance.h"

using namespace BAS;
using namespace TOK;

namespace {

constexpr int32_t kVerts = 9;
constexpr int32_t kSize = (kVerts - 1) * kTileSize;
constexpr size_t kMaxObjects = 8;

Realm* MakeRealm()
{
    auto* pRealm = new Realm;
    pRealm->m_pTerrain = std::make_unique<Terrain>();
    Terrain& t = *pRealm->m_pTerrain;
    t.Resize(kVerts, kVerts);
    for (int32_t j = 0; j < kVerts; ++j)
        for (int32_t i = 0; i < kVerts; ++i) t.m_pHeight[size_t(j * kVerts + i)] = uint16_t(200 + 10 * ((i * 7 + j * 3) % 5));
    for (size_t k = 0; k < t.m_pType.size(); ++k) t.m_pType[k] = uint8_t(k % 3);
    t.m_pVisibleHeight = t.m_pHeight;
    t.m_pTypeShown = t.m_pType;
    t.UpdateSlopePassability(t.MapBox());
    pRealm->m_pMap.reset(CMap::Create(Point(kSize, kSize), kMainMapReserve));
    pRealm->m_pSmallMap.reset(CMap::Create(Point(kSize, kSize), kSmallMapReserve));
    return pRealm;
}

GameObject* NewObject()
{
    auto* p = new GameObject(new CLuaClassInstance(StringKey("FuzzObject"), -1), false);
    p->BindEntity(StringKey("Fuzz"), false);
    return p;
}

// Positions a little past the map on every side.
Point PointOf(uint8_t a, uint8_t b) { return Point(int32_t(a) * 8 - 200, int32_t(b) * 8 - 200); }

void Run(const uint8_t* pOps, size_t nOps, std::vector<GameObject*>& objects)
{
    for (size_t i = 0; i + 4 <= nOps; i += 4) {
        const uint8_t op = pOps[i], a = pOps[i + 1], b = pOps[i + 2], c = pOps[i + 3];
        if (op % 8 == 0 || objects.empty()) {
            if (objects.size() < kMaxObjects) {
                objects.push_back(NewObject());
                objects.back()->PlaceAt(PointOf(a, b));
            }
            continue;
        }
        GameObject& o = *objects[a % objects.size()];
        switch (op % 8) {
        case 1: o.SetPos(PointOf(b, c), 0, 0); break;
        case 2: o.SetAngle(int32_t(b) * 97 + c, 0, 0); break;
        case 3: o.SetScale(int32_t(b) + 1); break;
        case 4: o.SetMirrored(b & 1); break;
        case 5: o.SetState(int32_t(b % 4) - 1); break;
        case 6:
            delete &o;
            objects.erase(objects.begin() + a % objects.size());
            break;
        case 7: o.PlaceAt(PointOf(b, c)); break;
        }
    }
}

// The border ring only ever gains bits, so a gate or bridge stamped there
// leaves its bit behind; the ring must stay blocked, the inner cells exact.
bool SamePassability(const Terrain& t, const Terrain& base)
{
    for (int32_t j = 0; j < t.m_nCellsY; ++j)
        for (int32_t i = 0; i < t.m_nCellsX; ++i) {
            const bool bBorder = i == 0 || j == 0 || i == t.m_nCellsX - 1 || j == t.m_nCellsY - 1;
            if (bBorder ? !(t.PassBits(i, j) & 0x8) : t.PassBits(i, j) != base.PassBits(i, j)) return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x10000) return 0;
    static const bool s_bReady = [] {
        SetDebuggerOutput(false);
        SetMessagePresenter([](const char*, const char*) {});
        HandleManager::Create(1024, 512);
        SetPassabilityVariablesReader([](int32_t& iSlope, int32_t& iDepth) {
            iSlope = 30;
            iDepth = 20;
        });
        return true;
    }();
    (void)s_bReady;
    const size_t nOps = std::min<size_t>(size_t(data[0]) * 4, size - 1);
    LoadFuzzEntityFile(data + 1 + nOps, size - 1 - nOps);

    GameSession session;
    g_pGameSession = &session;
    Realm* pRealm = MakeRealm();
    session.StartMission(pRealm);
    const Terrain base = *pRealm->m_pTerrain;
    std::vector<GameObject*> objects;
    Run(data + 1, nOps, objects);
    for (GameObject* p : objects) delete p;
    const Terrain& t = *pRealm->m_pTerrain;
    if (!SamePassability(t, base) || t.m_pTypeShown != base.m_pTypeShown || t.m_pVisibleHeight != base.m_pVisibleHeight)
        std::abort();

    session.EndMission();
    g_pGameSession = nullptr;
    ResetSurfaceCache();
    ShutdownEntityManager();
    ShutdownGlobalFS();
    return 0;
}
