// The method table g_CObjectFuncs in its order, and the methods that copy
// objects, read or change their flags and stamp or clear their surfaces.
// Bad arguments are reported and answer the number 0 (the readers) or
// nothing (the writers).
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectGroups.h"
#include "TOK/World/geObjectPlacementMethods.h"
#include "TOK/World/geObjectSoundMethods.h"
#include "TOK/World/geObjectSizeMethods.h"
#include "TOK/World/geObjectSpotMethods.h"
#include "TOK/World/geObjectStateMethods.h"
#include "TOK/World/geObjectVisualMethods.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaReadOrReport.h"

namespace TOK {

namespace {

// Exactly two arguments mask the answer; any other count is the plain form.
template <class Read>
int PushMaskedFlags(lua_State* L, Read read)
{
    GameObject* pObject = nullptr;
    int iMask = -1;
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, pObject, iMask)
                                          : ReadLuaArgumentsOrReport(L, pObject);
    lua_pushinteger(L, bRead ? static_cast<int>(read(*pObject) & static_cast<uint32_t>(iMask)) : 0);
    return 1;
}

// A method of self and a mask that answers nothing.
template <class Apply>
int ApplyMask(lua_State* L, Apply apply)
{
    GameObject* pObject = nullptr;
    int iMask = 0;
    if (ReadLuaArgumentsOrReport(L, pObject, iMask)) apply(*pObject, static_cast<uint32_t>(iMask));
    return 0;
}

int Clone(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::StringKey cls;
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, pObject, cls) : ReadLuaArgumentsOrReport(L, pObject);
    if (!bRead) {
        lua_pushinteger(L, 0);
        return 1;
    }
    return PushLuaGameObject(L, pObject->Clone(cls));
}

int GetFlags(lua_State* L)
{
    return PushMaskedFlags(L, [](GameObject& o) { return o.m_gofFlags; });
}

int GetEnumFlags(lua_State* L) { return PushMaskedFlags(L, [](GameObject& o) { return o.GetEnumFlags(); }); }

int SetFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.m_gofFlags = WithChangeBits(o.m_gofFlags | u, u); });
}

int ClearFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.m_gofFlags = WithChangeBits(o.m_gofFlags & ~u, u); });
}

int SetHierarchyFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.SetHierarchyFlags(u); });
}

int ClearHierarchyFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.ClearHierarchyFlags(u); });
}

int SetEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.SetEnumFlags(u); });
}

int ClearEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.ClearEnumFlags(u); });
}

int SetHierarchyEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.SetHierarchyEnumFlags(u); });
}

int ClearHierarchyEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.ClearHierarchyEnumFlags(u); });
}

// Without a mask every kind.
template <class Apply>
int ApplyOptionalMask(lua_State* L, Apply apply)
{
    GameObject* pObject = nullptr;
    int iMask = -1;
    const bool bRead = lua_gettop(L) == 1 ? ReadLuaArgumentsOrReport(L, pObject)
                                          : ReadLuaArgumentsOrReport(L, pObject, iMask);
    if (bRead) apply(*pObject, static_cast<uint32_t>(iMask));
    return 0;
}

int ApplySurfaces(lua_State* L)
{
    return ApplyOptionalMask(L, [](GameObject& o, uint32_t u) { o.ApplySurfaces(u); });
}

int ClearSurfaces(lua_State* L)
{
    return ApplyOptionalMask(L, [](GameObject& o, uint32_t u) { o.ClearSurfaces(u); });
}

int DetachFromMap(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (ReadLuaArgumentsOrReport(L, pObject)) pObject->DetachFromMap();
    return 0;
}

} // namespace

const luaL_Reg g_objectMethods[] = {
    {"Clone", Clone},
    {"GetFlags", GetFlags},
    {"SetFlags", SetFlags},
    {"SetHierarchyFlags", SetHierarchyFlags},
    {"ClearFlags", ClearFlags},
    {"ClearHierarchyFlags", ClearHierarchyFlags},
    {"GetEnumFlags", GetEnumFlags},
    {"SetEnumFlags", SetEnumFlags},
    {"SetHierarchyEnumFlags", SetHierarchyEnumFlags},
    {"ClearEnumFlags", ClearEnumFlags},
    {"ClearHierarchyEnumFlags", ClearHierarchyEnumFlags},
    {"IsNowMovingOrRotating", PlacementMethods::IsNowMovingOrRotating},
    {"GetPos", PlacementMethods::GetPos},
    {"GetVisualPos", PlacementMethods::GetVisualPos},
    {"GetVisualPos2D", PlacementMethods::GetVisualPos2D},
    {"SetPos", PlacementMethods::SetPos},
    {"GetCurrentLOD", VisualMethods::GetCurrentLOD},
    {"SetLocationToObjSpot", SpotMethods::SetLocationToObjSpot},
    {"SetLocationToRandomObjSpot", SpotMethods::SetLocationToRandomObjSpot},
    {"SetLocationToRandomObjStateSpot", SpotMethods::SetLocationToRandomObjStateSpot},
    {"ApplySurfaces", ApplySurfaces},
    {"ClearSurfaces", ClearSurfaces},
    {"GetAngle", PlacementMethods::GetAngle},
    {"GetVisualAngle", PlacementMethods::GetVisualAngle},
    {"SetAngle", PlacementMethods::SetAngle},
    {"GetAnglePrecise", PlacementMethods::GetAnglePrecise},
    {"GetVisualAnglePrecise", PlacementMethods::GetVisualAnglePrecise},
    {"SetAnglePrecise", PlacementMethods::SetAnglePrecise},
    {"GetAxis", PlacementMethods::GetAxis},
    {"GetVisualAxis", PlacementMethods::GetVisualAxis},
    {"SetAxis", PlacementMethods::SetAxis},
    {"SetOrientation", PlacementMethods::SetOrientation},
    {"GetOrientation", PlacementMethods::GetOrientation},
    {"Face", PlacementMethods::Face},
    {"Rotate", PlacementMethods::Rotate},
    {"GetFaceDir", PlacementMethods::GetFaceDir},
    {"GetPlayer", VisualMethods::GetPlayer},
    {"SetPlayer", VisualMethods::SetPlayer},
    {"SetState", StateMethods::SetState},
    {"GetState", StateMethods::GetState},
    {"SetStaticFrame", StateMethods::SetStaticFrame},
    {"HasState", StateMethods::HasState},
    {"GetNumStates", StateMethods::GetNumStates},
    {"EnumValidStates", StateMethods::EnumValidStates},
    {"GetStateName", StateMethods::GetStateName},
    {"GetScale", SizeMethods::GetScale},
    {"SetScale", SizeMethods::SetScale},
    {"GetWorldScale", SizeMethods::GetWorldScale},
    {"IsGrouped", GroupFunctions::IsGrouped},
    {"GetGroupID", GroupFunctions::GetGroupID},
    {"SetGroupID", GroupFunctions::SetGroupID},
    {"GetObjectsInGroup", GroupFunctions::GetObjectsInGroup},
    {"PlaySound", SoundMethods::PlaySound},
    {"StopSound", SoundMethods::StopSound},
    {"PlayingSound", SoundMethods::PlayingSound},
    {"SetSoundLoopPoints", SoundMethods::SetSoundLoopPoints},
    {"GetSoundLoopPoints", SoundMethods::GetSoundLoopPoints},
    {"AnimDuration", StateMethods::AnimDuration},
    {"TimeFromAnimStart", StateMethods::TimeFromAnimStart},
    {"TimeToAnimEnd", StateMethods::TimeToAnimEnd},
    {"TimeToActionMoment", StateMethods::TimeToActionMoment},
    {"TimeOfActionMoment", StateMethods::TimeOfActionMoment},
    {"TimeToPosInterpolationEnd", PlacementMethods::TimeToPosInterpolationEnd},
    {"TimeToAngleInterpolationEnd", PlacementMethods::TimeToAngleInterpolationEnd},
    {"TimeToAxisInterpolationEnd", PlacementMethods::TimeToAxisInterpolationEnd},
    {"GetColor", VisualMethods::GetColor},
    {"GetOpacity", VisualMethods::GetOpacity},
    {"GetSIModulation", VisualMethods::GetSIModulation},
    {"SetColor", VisualMethods::SetColor},
    {"SetOpacity", VisualMethods::SetOpacity},
    {"SetSIModulation", VisualMethods::SetSIModulation},
    {"DestroyRenderObj", VisualMethods::DestroyRenderObj},
    {"Attach", SpotMethods::Attach},
    {"Detach", SpotMethods::Detach},
    {"GetNumAttaches", SpotMethods::GetNumAttaches},
    {"GetAttach", SpotMethods::GetAttach},
    {"GetAttachSpot", SpotMethods::GetAttachSpot},
    {"GetParent", SpotMethods::GetParent},
    {"GetSpotBeginIndex", SpotMethods::GetSpotBeginIndex},
    {"GetSpotEndIndex", SpotMethods::GetSpotEndIndex},
    {"GetSpotRange", SpotMethods::GetSpotRange},
    {"GetNearestSpot", SpotMethods::GetNearestSpot},
    {"GetRandomSpot", SpotMethods::GetRandomSpot},
    {"GetRandomSpotPos", SpotMethods::GetRandomSpotPos},
    {"HasSpot", SpotMethods::HasSpot},
    {"HasEntity", StateMethods::HasEntity},
    {"GetSpotPos", SpotMethods::GetSpotPos},
    {"GetSpotRotation", SpotMethods::GetSpotRotation},
    {"GetHeight", SizeMethods::GetHeight},
    {"GetRadius", SizeMethods::GetRadius},
    {"GetBSphere", SizeMethods::GetBSphere},
    {"GetBBox", SizeMethods::GetBBox},
    {"GetMaxRadius", SizeMethods::GetMaxRadius},
    {"GetSpotName", SpotMethods::GetSpotName},
    {"GetAllSpotsBeginIndex", SpotMethods::GetAllSpotsBeginIndex},
    {"GetAllSpotsEndIndex", SpotMethods::GetAllSpotsEndIndex},
    {"GetDestlock", PlacementMethods::GetDestlock},
    {"destination", PlacementMethods::destination},
    {"DetachFromMap", DetachFromMap},
    {"ChangeEntity", StateMethods::ChangeEntity},
    {"GetBornTime", StateMethods::GetBornTime},
    {"SetColorModifier", VisualMethods::SetColorModifier},
    {"GetColorModifier", VisualMethods::GetColorModifier},
    {"GetAnimSpeedModifier", StateMethods::GetAnimSpeedModifier},
    {"SetAnimSpeedModifier", StateMethods::SetAnimSpeedModifier},
    {"GetBlendTime", StateMethods::GetBlendTime},
    {"SetBlendTime", StateMethods::SetBlendTime},
    {"GetNumVertices", VisualMethods::GetNumVertices},
    {"GetNumTris", VisualMethods::GetNumTris},
    {"GetEnemies", VisualMethods::GetEnemies},
    {"GetParticlesName", VisualMethods::GetParticlesName},
    {"GotoFastForward", PlacementMethods::GotoFastForward},
    {"GetSpotVisualPos", SpotMethods::GetSpotVisualPos},
    {"GetStepLength", SizeMethods::GetStepLength},
    {"GetStepVectorWithAngle", SizeMethods::GetStepVectorWithAngle},
    {"GetStepVector", SizeMethods::GetStepVector},
    {"AngleToObject", PlacementMethods::AngleToObject},
    {"AngleToPoint", PlacementMethods::AngleToPoint},
    {"VectorTo2D", PlacementMethods::VectorTo2D},
    {"VectorTo", PlacementMethods::VectorTo},
    {"GetVelocityVector", PlacementMethods::GetVelocityVector},
    {"GetDist2D", PlacementMethods::GetDist2D},
    {"GetVisualDist2D", PlacementMethods::GetVisualDist2D},
    {"GetDist", PlacementMethods::GetDist},
    {"GetVisualDist", PlacementMethods::GetVisualDist},
    {"GetMirrored", PlacementMethods::GetMirrored},
    {"SetMirrored", PlacementMethods::SetMirrored},
    {"GetMaterialID", VisualMethods::GetMaterialID},
    {"SetMaterialID", VisualMethods::SetMaterialID},
    {nullptr, nullptr},
};

} // namespace TOK
