// A bounce controller's saved form from the input, stepped 64 times on a
// tiny realm whose heights follow the input's remaining bytes, beside a
// house of blockpass walls: any blob but one of 56 bytes is refused, and no
// blob, however far from finite its numbers, makes a step loop or read
// past the realm.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geBounceController.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceCache.h"
#include "TOK/World/geSurfaceKind.h"

using namespace TOK;
using BAS::Point;

namespace {

// The input has two parts: up to kBounceBlobSize leading bytes are the controller, and whatever
// follows shapes the terrain. The handle tables and the wall entity are made once and kept, while
// the session, realm and wall object are built anew for each accepted blob. The order matters: the
// mission starts before the wall object is placed, and that object is gone before the mission
// ends.
constexpr int32_t kVerts = 9;
// Nine vertices a side enclose eight tiles, so the maps span 8 * kTileSize.
constexpr int32_t kSize = (kVerts - 1) * kTileSize;
constexpr int kSteps = 64;

void MakeWalls()
{
    auto pEntity = std::make_unique<Entity>();
    pEntity->m_name = "FuzzWalls";
    pEntity->m_pDefaultState = std::make_unique<EntityState>();
    EntityState& state = *pEntity->m_pDefaultState;
    auto& walls = state.m_surfaces[size_t(skBlockPass)];
    // The first two triangles share a diagonal and form one upright wall in the plane y = 0, 300
    // wide and 300 high. The third lies level at z = 300, like a roof.
    walls.push_back({1, {Point(-150, 0, 0), Point(150, 0, 0), Point(150, 0, 300)}});
    walls.push_back({1, {Point(-150, 0, 0), Point(150, 0, 300), Point(-150, 0, 300)}});
    walls.push_back({1, {Point(-150, -150, 300), Point(150, -150, 300), Point(0, 150, 300)}});
    // The box has to enclose all the corners above; its upper side is one more than their largest
    // coordinate, 150.
    state.m_boxSurfaces = BAS::Box(Point(-150, -150), Point(151, 151));
    pEntity->m_boxSurfaces = state.m_boxSurfaces;
    g_entityTables.m_entities[BAS::StringKey("FuzzWalls")] = std::move(pEntity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x1000) return 0;
    static const bool s_bReady = [] {
        BAS::SetDebuggerOutput(false);
        BAS::SetMessagePresenter([](const char*, const char*) {});
        HandleManager::Create(64, 16);
        MakeWalls();
        return true;
    }();
    (void)s_bReady;
    BounceController controller;
    // With a 56-byte blob, an input of 40 bytes gives nBlob = 40 and must be refused, while one of
    // 60 gives 56 and leaves 4 bytes for heights.
    const size_t nBlob = size < kBounceBlobSize ? size : kBounceBlobSize;
    const bool bRead = UnpersistBounceController(std::string_view(reinterpret_cast<const char*>(data), nBlob), controller);
    if (bRead != (nBlob == kBounceBlobSize)) __builtin_trap();
    // A refused blob returns before the session exists, so there is nothing to undo.
    if (!bRead) return 0;

    GameSession session;
    g_pGameSession = &session;
    auto* pRealm = new Realm;
    pRealm->m_pTerrain = std::make_unique<Terrain>();
    Terrain& t = *pRealm->m_pTerrain;
    t.Resize(kVerts, kVerts);
    for (size_t i = 0; i < t.m_pHeight.size(); ++i)
        t.m_pHeight[i] = uint16_t(kBounceBlobSize + i < size ? data[kBounceBlobSize + i] * 8 : 200);
    t.m_pVisibleHeight = t.m_pHeight;
    pRealm->m_pMap.reset(CMap::Create(Point(kSize, kSize), kMainMapReserve));
    pRealm->m_pSmallMap.reset(CMap::Create(Point(kSize, kSize), kSmallMapReserve));
    session.StartMission(pRealm);
    {
        std::unique_ptr<GameObject> pWalls(new GameObject(new CLuaClassInstance(BAS::StringKey("Fuzz"), -1), false));
        pWalls->BindEntity(BAS::StringKey("FuzzWalls"), false);
        pWalls->PlaceAt(Point(kSize / 2, kSize / 2));
        for (int i = 0; i < kSteps; ++i) SimulateBounce(controller, pRealm->m_pTerrain.get(), pRealm->m_pMap.get());
        BounceBlob again = PersistBounceController(controller);
        BounceController copy;
        // Whatever state the steps led to, its saved form must be accepted again.
        if (!UnpersistBounceController(std::string_view(again.data(), again.size()), copy)) __builtin_trap();
    }
    session.EndMission();
    // The session is a local, so the global pointer must not outlive this call.
    g_pGameSession = nullptr;
    ResetSurfaceCache();
    return 0;
}
