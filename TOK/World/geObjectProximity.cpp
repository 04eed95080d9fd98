// Nearest object and cylinder tests. The distance is the integer root of
// the 64-bit square taken in 32 bits: the square is cut by two bits at a
// time until it fits and the root grown back by one bit per cut, so far
// objects compare to within a few units. The cylinder is tested in metres
// in the object's own frame, turned by its stored angle about its axis.
#include "TOK/World/geObjectProximity.h"

#include <cstdint>

#include "BAS/Core/crMath.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace TOK {

namespace {

constexpr int32_t kFarthest = 2000000000;
constexpr float kCylinderHeight = 20.0f;

int32_t CutRoot(uint64_t d2)
{
    int k = 0;
    while (d2 > UINT32_MAX) {
        d2 >>= 2;
        ++k;
    }
    return static_cast<int32_t>(uint64_t(BAS::ISqrt(static_cast<uint32_t>(d2))) << k);
}

D3DXVECTOR3 Metres(const BAS::Point& p)
{
    return {p.x * 0.01f, p.y * 0.01f, p.z * 0.01f};
}

} // namespace

GameObject* FindNearestObject(const std::vector<GameObject*>& objects, const BAS::Point& pt)
{
    GameObject* pNearest = nullptr;
    int32_t iBest = kFarthest;
    for (GameObject* p : objects) {
        if (!p) continue;
        const int32_t d = CutRoot(static_cast<uint64_t>(BAS::Point::Dist2(p->m_ptPos, pt)));
        if (d < iBest) {
            iBest = d;
            pNearest = p;
        }
    }
    return pNearest;
}

bool IsObjInsideCylinder(GameObject& object, const BAS::Point& pt)
{
    static const BAS::StringKey s_radius("radius");
    const int32_t iRadius = object.GetClassInstance() ? object.GetClassInstance()->GetIntMember(s_radius)
                                                      : kMissingIntMember;
    // The missing marker's square would admit every point of the band.
    if (iRadius == kMissingIntMember) return false;
    const BAS::Point axis = object.GetAxis();
    if (axis.x == 0 && axis.y == 0 && axis.z == 0) return false;
    const float r = iRadius * 0.01f;
    const float a = (object.GetAngle() / 60) * 0.017453292f;
    const D3DXVECTOR3 p = Metres(object.GetVisualPosNow());
    D3DXVECTOR3 q = Metres(pt);
    if (!pt.HasZ()) q.z = p.z;
    const D3DXVECTOR3 dir = Metres(axis);
    D3DXMATRIX rotation, inverse;
    D3DXMatrixRotationAxis(&rotation, &dir, a);
    if (!D3DXMatrixInverse(&inverse, nullptr, &rotation)) return false;
    const D3DXVECTOR3 offset{q.x - p.x, q.y - p.y, q.z - p.z};
    D3DXVECTOR4 local;
    D3DXVec3Transform(&local, &offset, &inverse);
    return local.x * local.x + local.y * local.y < r * r && local.z >= 0 && local.z < kCylinderHeight;
}

namespace ProximityFunctions {

int FindNearestObject(lua_State* L)
{
    std::vector<GameObject*> objects;
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, objects, pPoint)) return 0;
    GameObject* pNearest = TOK::FindNearestObject(objects, *pPoint);
    return pNearest ? PushLuaGameObject(L, pNearest) : PushLuaBool(L, false);
}

int IsObjInsideCylinder(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return 0;
    return PushLuaBool(L, TOK::IsObjInsideCylinder(*pObject, *pPoint));
}

} // namespace ProximityFunctions

} // namespace TOK
