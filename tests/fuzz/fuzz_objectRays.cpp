// Rays against objects of an entity file from the input: the first byte
// counts the rays after it (eight bytes each: the object's state, angle and
// scale, the ray's start and direction, the mode), the rest is the entity
// file. Each ray is cast at a fresh placement of one object, box-only where
// a render object answers a box, in both modes; turns, scale 0 and
// degenerate shapes must neither crash nor give a hit outside 32 bits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "tests/fuzz/FuzzEntityFile.h"
#include "tests/TOK/World/BoxRenderObj.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectRay.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceCache.h"

using namespace TOK;
using BAS::Point;

namespace {

constexpr size_t kRayBytes = 8;

int32_t Signed(uint8_t b, int32_t iScale) { return (int32_t(b) - 128) * iScale; }

void CastRay(GameObject& object, const uint8_t* r)
{
    object.m_nState = int16_t(int32_t(r[0] % 4) - 1);
    object.m_Orientation.m_axisX = int16_t(Signed(r[1], 32));
    object.m_Orientation.m_axisZ = int16_t(4096 - Signed(r[1], 16));
    object.m_Orientation.m_angle = int16_t(Signed(r[2], 160));
    object.m_nScale = uint16_t(r[3] % 4 == 0 ? 0 : r[3]);
    const Point start(1000 + Signed(r[4], 8), 1000 + Signed(r[5], 8), 600);
    const Point direction(Signed(r[6], 1), Signed(r[7], 1), -100);
    Point hit;
    IntersectRayWithObject(object, start, direction, hit, (r[0] & 0x10) != 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x10000) return 0;
    static const bool s_bReady = [] {
        BAS::SetDebuggerOutput(false);
        BAS::SetMessagePresenter([](const char*, const char*) {});
        HandleManager::Create(64, 16);
        return true;
    }();
    (void)s_bReady;
    const size_t nRays = std::min<size_t>(size_t(data[0]) * kRayBytes, size - 1);
    LoadFuzzEntityFile(data + 1 + nRays, size - 1 - nRays);
    GameSession session;
    g_pGameSession = &session;
    {
        std::unique_ptr<GameObject> pObject(new GameObject(new CLuaClassInstance(BAS::StringKey("Fuzz"), -1), false));
        pObject->BindEntity(BAS::StringKey("Fuzz"), false);
        pObject->m_ptPos = Point(1000, 1000, 300);
        std::unique_ptr<GameObject> pBoxed(new GameObject(new CLuaClassInstance(BAS::StringKey("Fuzz"), -1), false));
        pBoxed->SetRenderObj(new BoxRenderObj(Point(-40, -40, 0), Point(40, 40, 120)));
        pBoxed->m_ptPos = Point(1000, 1000, 300);
        for (size_t i = 0; i + kRayBytes <= nRays; i += kRayBytes) {
            CastRay(*pObject, data + 1 + i);
            CastRay(*pBoxed, data + 1 + i);
        }
        pObject->m_ptPos = kInvalidPos;
        pBoxed->m_ptPos = kInvalidPos;
    }
    g_pGameSession = nullptr;
    ResetSurfaceCache();
    ShutdownEntityManager();
    BAS::ShutdownGlobalFS();
    return 0;
}
