// The script side of spots and attachments. Methods with an optional state
// choose their form by the argument count alone: the shorter count uses the
// object's current state, any other the longer reader. Entity queries by
// name report an unknown name as "entity" and answer their fallback.
#include "TOK/World/geObjectSpotMethods.h"

#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace TOK::SpotMethods {

namespace {

// [state,] type after self; the state defaults to the current one.
bool ReadStateAndType(lua_State* L, GameObject*& pObject, int& iState, int& idType)
{
    // Two arguments are self and type. Any other count, even one too small, goes to the longer
    // reader.
    if (lua_gettop(L) == 2) {
        if (!ReadLuaArgumentsOrReport(L, pObject, idType)) return false;
        // The current state can be taken only once the read has filled pObject.
        iState = pObject->m_nState;
        return true;
    }
    return ReadLuaArgumentsOrReport(L, pObject, iState, idType);
}

// Shared by the queries that turn an object, a state and a spot type into one number. The answer
// only returns the number, which is pushed here; iFallback is used only when the arguments could
// not be read.
template <class Answer>
int SpotTypeQuery(lua_State* L, Answer answer, int iFallback)
{
    GameObject* pObject = nullptr;
    int iState = 0, idType = 0;
    if (!ReadStateAndType(L, pObject, iState, idType)) return PushLuaInt(L, iFallback);
    return PushLuaInt(L, answer(*pObject, iState, idType));
}

// Here the state is a required argument and never defaults to the current one. The answer picks
// its number from the range of all the state's spots. An object without an entity, or with no
// spots in that state, has the range -1, -1, so scripts see the same -1 as for a bad call.
template <class Answer>
int StateQuery(lua_State* L, Answer answer)
{
    GameObject* pObject = nullptr;
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iState)) return PushLuaInt(L, -1);
    return PushLuaInt(L, answer(pObject->GetAllSpotsRange(iState)));
}

// Self, the source object, its spot chosen from the remaining numbers, and
// an optional interval after them.
template <class ChooseSpot, class... Numbers>
int PlaceOnSpot(lua_State* L, ChooseSpot choose, Numbers&... numbers)
{
    // The numbers are variables of the caller, filled here through references. The choose callback
    // reads them from there, which is why it may run only after a good read.
    GameObject *pObject = nullptr, *pSource = nullptr;
    int iInterval = 0;
    // The 2 stands for self and the source. With one number, three arguments mean no interval and
    // any other count goes to the reader that expects one; with two numbers the limit is four.
    // Without an interval it stays 0.
    const bool bRead = lua_gettop(L) == 2 + static_cast<int>(sizeof...(Numbers))
                           ? ReadLuaArgumentsOrReport(L, pObject, pSource, numbers...)
                           : ReadLuaArgumentsOrReport(L, pObject, pSource, numbers..., iInterval);
    // A failed placement is reported as "result". It fails when there is no realm terrain or the
    // spot lies outside its bounds, and the object then stays where it was.
    if (bRead && !SetLocationToObjectSpot(choose(*pSource), *pSource, *pObject, iInterval)) ReportLuaError(L, "result");
    return 0;
}

// The entity of the name; an unknown one is reported.
template <class... Numbers>
Entity* ReadEntityArgs(lua_State* L, Numbers&... numbers)
{
    BAS::StringKey name;
    if (!ReadLuaArgumentsOrReport(L, name, numbers...)) return nullptr;
    // An empty name is not looked up but is reported just like an unknown one.
    Entity* pEntity = name.IsEmpty() ? nullptr : FindEntityByKey(name);
    if (!pEntity) ReportLuaError(L, "entity");
    // Null covers both a bad read and an unknown entity. Either has been reported by now, so
    // callers only choose their fallback.
    return pEntity;
}

// The answer pushes its own value and returns the count, unlike the one in EntityStateQuery, which
// returns a plain number to be pushed.
template <class Answer>
int EntitySpotQuery(lua_State* L, Answer answer, int iFallback)
{
    int iSpot = 0;
    const Entity* pEntity = ReadEntityArgs(L, iSpot);
    return pEntity ? answer(*pEntity, iSpot) : PushLuaInt(L, iFallback);
}

template <class Answer>
int EntityStateQuery(lua_State* L, Answer answer)
{
    int iState = 0;
    const Entity* pEntity = ReadEntityArgs(L, iState);
    // The range comes straight from the entity, without the step that turns an empty range into
    // -1, -1 for objects.
    return PushLuaInt(L, pEntity ? answer(pEntity->GetAllSpotsRange(iState)) : -1);
}

} // namespace

int SetLocationToObjSpot(lua_State* L)
{
    int iSpot = 0;
    // iSpot plays two parts: the reader fills it and the callback returns it. It must be captured
    // by reference, as a copy taken here would still be 0.
    return PlaceOnSpot(L, [&](GameObject&) { return iSpot; }, iSpot);
}

int SetLocationToRandomObjSpot(lua_State* L)
{
    int idType = 0;
    // The state is that of the source object, not of the one being moved. If neither the type nor
    // the origin has a spot there, the choice is -1 and the object is placed at the source's own
    // position and angle.
    return PlaceOnSpot(L, [&](GameObject& source) { return source.GetRandomSpot(source.m_nState, idType); }, idType);
}

int SetLocationToRandomObjStateSpot(lua_State* L)
{
    int iState = 0, idType = 0;
    // The order of the numbers is the order of the script's arguments: state first, then type.
    return PlaceOnSpot(L, [&](GameObject& source) { return source.GetRandomSpot(iState, idType); }, iState, idType);
}

int Attach(lua_State* L)
{
    GameObject *pObject = nullptr, *pChild = nullptr;
    int iSpot = 0;
    if (ReadLuaArgumentsOrReport(L, pObject, pChild, iSpot)) pObject->Attach(*pChild, iSpot);
    return 0;
}

int Detach(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (ReadLuaArgumentsOrReport(L, pObject)) pObject->DetachFromParent();
    return 0;
}

int GetNumAttaches(lua_State* L)
{
    GameObject* pObject = nullptr;
    return PushLuaInt(L, ReadLuaArgumentsOrReport(L, pObject) ? pObject->GetNumAttaches() : 0);
}

int GetAttach(lua_State* L)
{
    GameObject* pObject = nullptr;
    int i = 0;
    // A bad call answers no value, where the number queries answer a fallback.
    if (!ReadLuaArgumentsOrReport(L, pObject, i)) return 0;
    return PushLuaGameObject(L, pObject->GetAttach(i));
}

int GetAttachSpot(lua_State* L)
{
    GameObject* pObject = nullptr;
    return PushLuaInt(L, ReadLuaArgumentsOrReport(L, pObject) ? pObject->GetAttachSpot() : -1);
}

int GetParent(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    return PushLuaGameObject(L, pObject->GetParent());
}

int GetSpotBeginIndex(lua_State* L)
{
    // -1 stands both for a bad call and for a state with no spot of the type.
    return SpotTypeQuery(L, [](GameObject& o, int st, int t) { return o.GetSpotRange(st, t).m_nBegin; }, -1);
}

int GetSpotEndIndex(lua_State* L)
{
    // The end is one past the last spot: for spots 4, 5 and 6 this answers 7, while GetSpotRange
    // answers 4 and 6.
    return SpotTypeQuery(L, [](GameObject& o, int st, int t) { return o.GetSpotRange(st, t).m_nEnd; }, -1);
}

int GetSpotRange(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0, idType = 0;
    // This preset makes a bad call answer -1, -1. An empty range comes from the object as -1, -1
    // and leaves as -1, -2, so a Lua loop from first to last does not run.
    SpotRange range{-1, 0};
    if (ReadStateAndType(L, pObject, iState, idType)) range = pObject->GetSpotRange(iState, idType);
    PushLuaInt(L, range.m_nBegin);
    PushLuaInt(L, range.m_nEnd - 1);
    return 2;
}

int GetNearestSpot(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0, idType = 0;
    BAS::Point* pPoint = nullptr;
    bool bRead = false;
    // Three arguments are self, type and point; the state comes before the type in the longer
    // form.
    if (lua_gettop(L) == 3) {
        bRead = ReadLuaArgumentsOrReport(L, pObject, idType, pPoint);
        if (bRead) iState = pObject->m_nState;
    } else {
        bRead = ReadLuaArgumentsOrReport(L, pObject, iState, idType, pPoint);
    }
    // pPoint may be followed only after a good read; it is null before that.
    return PushLuaInt(L, bRead ? pObject->GetNearestSpot(iState, idType, *pPoint) : -1);
}

int GetRandomSpot(lua_State* L)
{
    // Falls back to an origin spot when the state has none of the type, so the index may belong to
    // a spot of another type than asked for.
    return SpotTypeQuery(L, [](GameObject& o, int st, int t) { return o.GetRandomSpot(st, t); }, -1);
}

int GetRandomSpotPos(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0, idType = 0;
    if (!ReadStateAndType(L, pObject, iState, idType)) return PushLuaInt(L, -1);
    const int32_t iSpot = pObject->GetRandomSpot(iState, idType);
    // A missing spot answers no value, a bad call the number -1. Without this test GetSpotPos
    // would take -1 as the object itself and answer its position as if a spot had been found.
    return iSpot == -1 ? 0 : PushLuaPoint(L, pObject->GetSpotPos(iSpot));
}

int HasSpot(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0, idType = 0;
    if (!ReadStateAndType(L, pObject, iState, idType)) return PushLuaBool(L, false);
    // The origin type counts as present before any range is looked up, even for an object without
    // an entity.
    if (idType == GetOriginSpotType()) return PushLuaBool(L, true);
    const SpotRange range = pObject->GetSpotRange(iState, idType);
    return PushLuaBool(L, range.m_nBegin < range.m_nEnd);
}

int GetSpotPos(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iSpot = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iSpot)) return 0;
    return PushLuaPoint(L, pObject->GetSpotPos(iSpot));
}

// Answers the angle in whole degrees and then the axis. A bad call answers only one value, the
// number 0.
int GetSpotRotation(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iSpot = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iSpot)) return PushLuaInt(L, 0);
    BAS::Point axis;
    int32_t iDegrees = 0;
    pObject->GetSpotRotation(iSpot, axis, iDegrees);
    PushLuaInt(L, iDegrees);
    PushLuaPoint(L, axis);
    return 2;
}

int GetSpotName(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iSpot = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iSpot)) return PushLuaString(L, "");
    const Entity* pEntity = pObject->GetEntity();
    // Without an entity the name is empty, the same as for a bad call.
    return PushLuaString(L, pEntity ? pEntity->GetSpotName(iSpot).c_str() : "");
}

int GetAllSpotsBeginIndex(lua_State* L)
{
    return StateQuery(L, [](SpotRange r) { return r.m_nBegin; });
}

int GetAllSpotsEndIndex(lua_State* L)
{
    return StateQuery(L, [](SpotRange r) { return r.m_nEnd; });
}

// Takes the position from the render object, where GetSpotPos computes it from the entity's data.
// A bad call answers a zero point here but no value there.
int GetSpotVisualPos(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iSpot = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iSpot)) return PushLuaPoint(L, BAS::Point(0, 0, 0));
    return PushLuaPoint(L, pObject->GetSpotVisualPos(iSpot));
}

int HasSpotEnt(lua_State* L)
{
    BAS::StringKey name;
    int iState = 0, idType = 0;
    if (!ReadLuaArgumentsOrReport(L, name, iState, idType)) return PushLuaBool(L, false);
    // Looked up here rather than through ReadEntityArgs, which would report an unknown name. To
    // this query such a name is a plain false, so scripts can use it to probe.
    const Entity* pEntity = name.IsEmpty() ? nullptr : FindEntityByKey(name);
    if (!pEntity) return PushLuaBool(L, false);
    // Tested only after the entity is found, so an unknown name is false even for the origin type.
    if (idType == GetOriginSpotType()) return PushLuaBool(L, true);
    const SpotRange range = pEntity->GetSpotRange(iState, idType);
    return PushLuaBool(L, range.m_nBegin < range.m_nEnd);
}

int GetRandomSpotEnt(lua_State* L)
{
    int iState = 0, idType = 0;
    const Entity* pEntity = ReadEntityArgs(L, iState, idType);
    if (!pEntity) return PushLuaInt(L, -1);
    const SpotRange range = pEntity->GetSpotRange(iState, idType);
    // DrawSpot needs a range with at least one spot. Unlike the object's GetRandomSpot, this does
    // not fall back to the origin spots.
    if (range.m_nBegin >= range.m_nEnd) return PushLuaInt(L, -1);
    return PushLuaInt(L, DrawSpot(range));
}

int GetSpotNameEnt(lua_State* L)
{
    int iSpot = 0;
    const Entity* pEntity = ReadEntityArgs(L, iSpot);
    return PushLuaString(L, pEntity ? pEntity->GetSpotName(iSpot).c_str() : "");
}

int GetSpotPosEnt(lua_State* L)
{
    int iSpot = 0;
    const Entity* pEntity = ReadEntityArgs(L, iSpot);
    // The position is in the entity's own frame, with no object's scale, turn or mirroring
    // applied.
    return PushLuaPoint(L, pEntity ? pEntity->GetSpotPos(iSpot) : BAS::Point(0, 0, 0));
}

int GetSpotAngleEnt(lua_State* L)
{
    return EntitySpotQuery(L, [L](const Entity& e, int s) { return PushLuaInt(L, e.GetSpotAngle(s)); }, 0);
}

int GetSpotScaleEnt(lua_State* L)
{
    return EntitySpotQuery(L, [L](const Entity& e, int s) { return PushLuaInt(L, e.GetSpotScale(s)); }, 0);
}

int GetAllSpotsBeginIndexEnt(lua_State* L)
{
    return EntityStateQuery(L, [](SpotRange r) { return r.m_nBegin; });
}

int GetAllSpotsEndIndexEnt(lua_State* L)
{
    return EntityStateQuery(L, [](SpotRange r) { return r.m_nEnd; });
}

int GetSpotsTypeByEnt(lua_State* L)
{
    // Goes from the index to the spot's name and from the name to its type.
    return EntitySpotQuery(L, [L](const Entity& e, int s) { return PushLuaInt(L, GetSpotTypeByName(e.GetSpotName(s))); },
                           -1);
}

} // namespace TOK::SpotMethods
