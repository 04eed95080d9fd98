// The ground under an object: terrain, water for objects that swim, and
// the deck of a bridge whose profile the class's script supplies. The
// profile is asked for once, on the first bridge cell, and dropped when the
// object is asked about a point off the bridge.
#include <algorithm>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "lua.h"

namespace TOK {

namespace {

Terrain* CurrentTerrain() { return g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr; }

// A profile needs its four points and a span to measure progress along.
bool IsUsableProfile(const std::vector<BAS::Point>& points)
{
    // The size test must come first, as it guards points[3]. The length is a divisor in
    // GetBridgeProgress.
    return points.size() >= 4 && Length2D(points[3] - points[0]) != 0;
}

} // namespace

int32_t GameObject::GetGroundZ(const BAS::Point& pt)
{
    const Terrain* pTerrain = CurrentTerrain();
    if (!pTerrain) return BAS::Point::kNoZ;
    const int32_t h = SampleHeightGrid(pt, *pTerrain, pTerrain->m_pHeight);
    // Returns before the bridge test, so an object on water gets no deck height.
    if (m_gofFlags & gofOnWater) return std::max<int32_t>(h, SampleHeightGrid(pt, *pTerrain, pTerrain->m_pWater));
    if (!(GetPassability(*pTerrain, pt) & kPassBridge)) {
        // Tested first because m_pEx may be the shared default part, which must not be written.
        if (m_pEx->m_pBridgePoints) m_pEx->m_pBridgePoints.reset();
        return h;
    }
    const StaticClassInfo* pClass = GetStaticClassInfo();
    // A failed load leaves the pointer null: the terrain height is used, and the next call on a
    // bridge cell asks the script again.
    if (!m_pEx->m_pBridgePoints && pClass && pClass->place_on_bridge) LoadBridgePoints();
    if (!m_pEx->m_pBridgePoints) return h;
    // Must run before m_nSegment is read, since it sets the segment that its result belongs to.
    const int32_t r = GetBridgeProgress(pt);
    const BridgeProfile& profile = *m_pEx->m_pBridgePoints;
    const int32_t k = profile.m_nSegment;
    // Blends the segment's two end heights: z 100 and 300 at r = 250 give (75000 + 75000) / 1000 =
    // 150. The terrain wins where it is higher.
    const int64_t deck = ((1000 - r) * int64_t{profile.m_points[k].z} + r * int64_t{profile.m_points[k + 1].z}) / 1000;
    return std::max<int32_t>(static_cast<int32_t>(deck), h);
}

int32_t GameObject::GetBridgeProgress(const BAS::Point& pt)
{
    BridgeProfile* pProfile = m_pEx->m_pBridgePoints.get();
    if (!pProfile) return 0;
    const std::vector<BAS::Point>& p = pProfile->m_points;
    const BAS::Point span = p[3] - p[0];
    const float length = float(Length2D(span));
    const float f1 = float(Length2D(p[1] - p[0])) / length;
    const float f2 = float(Length2D(p[2] - p[0])) / length;
    const BAS::Point q = pt - p[0];
    const auto dot = [](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
        // Unsigned arithmetic makes an overflow wrap instead of being undefined.
        return static_cast<int32_t>(uint32_t(ax) * uint32_t(bx) + uint32_t(ay) * uint32_t(by));
    };
    // The point projected onto the span: 0 at the first end, 1 at the last, outside that range
    // beyond them.
    const float s = float(dot(span.x, span.y, q.x, q.y)) / float(dot(span.x, span.y, span.x, span.y));
    float u;
    if (s < f1) {
        pProfile->m_nSegment = 0;
        u = s / f1;
    } else if (s < f2) {
        // Reached only when f1 < f2, so the divisor is positive. With f1 = 0.25, f2 = 0.75 and s =
        // 0.5, u is 0.5 and the result 500.
        pProfile->m_nSegment = 1;
        u = (s - f1) / (f2 - f1);
    } else {
        pProfile->m_nSegment = 2;
        u = (s - f2) / (1 - f2);
    }
    const float thousandths = std::clamp(u * 1000, 0.0f, 1000.0f);
    return static_cast<int32_t>(thousandths);
}

void DropGroundHeightCaches(const BAS::Box& box)
{
    if (!g_pGameSession) return;
    MapObjectList objects;
    for (bool bSmall : {false, true})
        if (IMap* pMap = g_pGameSession->GetRealmMap(bSmall)) pMap->CollectBox(box, objects, 0, kAnyEnumFlags);
    // Only the cached height is reset; a loaded bridge profile stays.
    for (GameObject* pObject : objects) pObject->m_zGroundCache = BAS::Point::kNoZ;
}

void GameObject::LoadBridgePoints()
{
    lua_State* L = g_LuaState;
    // Four slots cover the deepest point: the game table, the result table, a key and a value.
    if (!L || !lua_checkstack(L, 4)) return;
    LuaStackRestore restore(L);
    lua_getglobal(L, "game");
    if (!lua_istable(L, -1)) return;
    lua_getfield(L, -1, "GetBridgePoints");
    if (lua_isnil(L, -1)) return;
    PushLuaGameObject(L, this);
    if (lua_pcall(L, 1, 1, 0) != 0 || !lua_istable(L, -1)) return;
    auto pProfile = std::make_unique<BridgeProfile>();
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (const BAS::Point* pPoint = ToLuaPoint(L, -1))
            pProfile->m_points.push_back(*pPoint);
        else
            ReportLuaError(L, "'point' expected");
        // Takes off the value and leaves the key, which lua_next needs to go on.
        lua_pop(L, 1);
    }
    if (!IsUsableProfile(pProfile->m_points)) return;
    // Gives the object its own part first, or the profile would land in the shared default. Coming
    // after the checks, it spares objects without a profile that copy.
    EnsureExtension();
    m_pEx->m_pBridgePoints = std::move(pProfile);
}

} // namespace TOK
