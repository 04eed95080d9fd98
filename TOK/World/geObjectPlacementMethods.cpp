// The object methods that move, turn and measure objects. Readers and the
// method SetPos use the object's own clock; the turning setters start at
// the game clock whatever clock the object runs on. Methods without
// "Precise" speak whole degrees. Bad arguments are reported and answer the
// method's fixed fallback.
#include "TOK/World/geObjectPlacementMethods.h"

#include <algorithm>
#include <memory>

#include "BAS/Core/crDirection.h"
#include "BAS/Core/crMath.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectWalk.h"
#include "TOK/World/geObjectMethodForms.h"
#include "TOK/World/geOrientation.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Path/pfPath.h"

namespace TOK::PlacementMethods {

namespace {

// Script-facing wrappers around the placement of game objects. A typical method reads its
// arguments from the Lua stack, calls the object and pushes the answer; the returned int is the
// number of values pushed, so setters return 0. Stored getters give the target of a blend, while
// the Visual ones give the pose drawn now. Objects keep angles in minutes, 60 to a degree, and the
// conversion happens here. Distances, bearings and vectors go through shared helpers that differ
// only in which positions they are handed. This two-part vector is the fallback of the vector
// methods.
const BAS::Point kUnsetVector(0, 0);

// Answers 0 when no session exists, as the object's own clock does.
int32_t GameTime() { return g_pGameSession ? g_pGameSession->GetGameTime() : 0; }

// 90 degrees give 5400 minutes. Multiplying unsigned makes huge script values wrap instead of
// overflowing a signed int.
int32_t Minutes(int32_t iDegrees) { return static_cast<int32_t>(uint32_t(iDegrees) * 60u); }

BAS::Point WithoutZ(BAS::Point p)
{
    // Works on a copy, so the caller's point keeps its height.
    p.z = BAS::Point::kNoZ;
    return p;
}

// A value and an optional interval: with exactly iShortCount arguments the
// interval is 0, otherwise the longer reader demands it.
template <class Value>
bool ReadWithInterval(lua_State* L, int iShortCount, GameObject*& pObject, Value& value, int& iInterval)
{
    iInterval = 0;
    if (lua_gettop(L) == iShortCount) return ReadLuaArgumentsOrReport(L, pObject, value);
    return ReadLuaArgumentsOrReport(L, pObject, value, iInterval);
}

int SetAngleIn(lua_State* L, bool bDegrees)
{
    GameObject* pObject = nullptr;
    int iAngle = 0, iInterval = 0;
    // Only a count of exactly three reads an interval; with other counts the short form is read
    // and the turn is immediate.
    const bool bRead = lua_gettop(L) == 3 ? ReadLuaArgumentsOrReport(L, pObject, iAngle, iInterval)
                                          : ReadLuaArgumentsOrReport(L, pObject, iAngle);
    if (bRead) pObject->SetAngle(bDegrees ? Minutes(iAngle) : iAngle, GameTime(), iInterval);
    return 0;
}

// The turn from the object's stored heading to the target, -179..180.
int TurnTowards(GameObject& object, const BAS::Point& target)
{
    const int32_t a = AngleBetweenPoints(target, object.GetVisualPos(object.GetTime()));
    // Drawn position but stored heading. Adding 360 keeps the remainder positive: bearing 10 with
    // heading 350 gives 20, and bearing 350 with heading 10 gives 340, which the next step turns
    // into -20.
    int32_t r = (a - object.GetAngle() / 60 + 360) % 360;
    if (r > 180) r -= 360;
    return r;
}

int VectorBetween(lua_State* L, bool b2D)
{
    GameObject *pObject = nullptr, *pOther = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pOther)) return PushLuaPoint(L, kUnsetVector);
    // Both positions are taken at one time, on the other object's clock, so the difference joins
    // poses of the same instant.
    const int32_t t = pOther->GetTime();
    const BAS::Point v = pOther->GetVisualPos(t) - pObject->GetVisualPos(t);
    return PushLuaPoint(L, b2D ? WithoutZ(v) : v);
}

int32_t Root(int64_t iSquared) { return static_cast<int32_t>(BAS::ISqrt64(static_cast<uint64_t>(iSquared))); }

int32_t LessRadii(int32_t iDist, const GameObject& a, const GameObject& b)
{
    // Objects that touch or overlap are 0 apart: a distance of 50 with radii 30 and 40 would be
    // -20. The subtraction is done in 64 bits.
    return static_cast<int32_t>(std::max<int64_t>(int64_t{iDist} - a.GetRadius() - b.GetRadius(), 0));
}

// The distance of two objects less both radii, or of an object and a point;
// the second argument decides the form.
template <class OfObjects, class OfPoint>
int Distance(lua_State* L, OfObjects ofObjects, OfPoint ofPoint)
{
    GameObject* pObject = nullptr;
    // Game objects arrive as Lua tables, so anything else is read as a point, and a wrong type is
    // reported by that reader.
    if (lua_istable(L, 2)) {
        GameObject* pOther = nullptr;
        if (!ReadLuaArgumentsOrReport(L, pObject, pOther)) return PushLuaInt(L, 0);
        return PushLuaInt(L, LessRadii(ofObjects(*pObject, *pOther), *pObject, *pOther));
    }
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return PushLuaInt(L, 0);
    // The point form subtracts no radius, so it measures from the object's centre.
    return PushLuaInt(L, ofPoint(*pObject, *pPoint));
}

BAS::Point VisualPosNow(GameObject& object) { return object.GetVisualPos(object.GetTime()); }

IPathfinder* MainPathfinder()
{
    // The realm owns the pathfinder; callers get a borrowed pointer, null without a session or
    // realm.
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    return pRealm ? pRealm->m_pDestlockPF.get() : nullptr;
}

} // namespace

int IsNowMovingOrRotating(lua_State* L)
{
    // Tells whether a previous placement is still kept, not whether time is left: it can stay true
    // after the interval has passed, until a setter drops it.
    return PushBoolOfSelf(L, [](GameObject& o) { return o.HasPrevPlacement(); });
}

int GetPos(lua_State* L)
{
    // The stored position is already the destination while a move is still being blended.
    return PushPointOfSelf(L, [](GameObject& o) { return o.m_ptPos; }, BAS::Point(0, 0, 0));
}

int GetVisualPos(lua_State* L) { return PushPointOfSelf(L, VisualPosNow, BAS::Point(0, 0, 0)); }

int GetVisualPos2D(lua_State* L)
{
    return PushPointOfSelf(L, [](GameObject& o) { return WithoutZ(VisualPosNow(o)); }, BAS::Point(0, 0, 0));
}

int SetPos(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pPoint = nullptr;
    int iInterval = 0;
    if (!ReadWithInterval(L, 2, pObject, pPoint, iInterval)) return 0;
    const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
    // A missing terrain counts as out of bounds, so without a session nothing moves.
    if (!pTerrain || !pTerrain->IsInBounds(*pPoint)) {
        ReportLuaError(L, "pObj->GetRealm()->GetTerrain()->IsInBounds(*pt)");
        return 0;
    }
    // An object waiting to be collected is refused before SetPos can touch the map or the
    // surfaces.
    if (pObject->m_gofFlags & gofWaitingGC) {
        ReportLuaError(L, "!(pObj->GetFlags() & gofWaitingGC)");
        return 0;
    }
    pObject->SetPos(*pPoint, pObject->GetTime(), iInterval);
    return 0;
}

int GetAngle(lua_State* L)
{
    // Division cuts towards zero: 119 minutes read as 1 degree, and -30 as 0.
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetAngle() / 60; }, 0);
}

int GetVisualAngle(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetVisualAngle(o.GetTime()) / 60; }, 0);
}

int SetAngle(lua_State* L) { return SetAngleIn(L, true); }

int GetAnglePrecise(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetAngle(); }, 0);
}

int GetVisualAnglePrecise(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetVisualAngle(o.GetTime()); }, 0);
}

int SetAnglePrecise(lua_State* L) { return SetAngleIn(L, false); }

int GetAxis(lua_State* L)
{
    return PushPointOfSelf(L, [](GameObject& o) { return o.GetAxis(); }, BAS::Point(0, 0, 0));
}

int GetVisualAxis(lua_State* L)
{
    return PushPointOfSelf(L, [](GameObject& o) { return o.GetVisualAxis(o.GetTime()); }, BAS::Point(0, 0, 0));
}

int SetAxis(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pAxis = nullptr;
    int iInterval = 0;
    if (ReadWithInterval(L, 2, pObject, pAxis, iInterval)) pObject->SetAxis(*pAxis, GameTime(), iInterval);
    return 0;
}

// A half turn about the half-way direction between the vertical and the up
// vector carries the vertical onto it; the heading turn comes first.
int SetOrientation(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pUp = nullptr;
    int iHeading = 0, iInterval = 0;
    // Heading and interval are optional and stay 0 when left out, giving an immediate change with
    // no heading turn.
    const int iCount = lua_gettop(L);
    const bool bRead = iCount == 2   ? ReadLuaArgumentsOrReport(L, pObject, pUp)
                       : iCount == 3 ? ReadLuaArgumentsOrReport(L, pObject, pUp, iHeading)
                                     : ReadLuaArgumentsOrReport(L, pObject, pUp, iHeading, iInterval);
    if (!bRead) return 0;
    const auto times1024 = [](int32_t v) { return static_cast<int32_t>(uint32_t(v) * 1024u); };
    // Scaling up first gives short vectors more digits before the integer rounding in SetLen. An
    // up vector without a height keeps that mark instead of having it multiplied.
    BAS::Point v(times1024(pUp->x), times1024(pUp->y), pUp->HasZ() ? times1024(pUp->z) : BAS::Point::kNoZ);
    v.SetLen(4096);
    // For an up vector along x the halves are (2048, 0, 2048), 45 degrees between the two; a half
    // turn about that swaps the vertical and x.
    BAS::Point half = (v + BAS::Point(0, 0, 4096)) / 2;
    // An up vector pointing straight down cancels the vertical and leaves no axis. Any level axis
    // will do, and a half turn about y also carries up to down.
    if (half.Len2() == 0) half = BAS::Point(0, 4096, 0);
    const BAS::AxisAngle r =
        BAS::ComposeAxisAngles(BAS::Point(0, 0, 4096), Minutes(iHeading + 180), half, 10800);
    pObject->SetAxis(r.axis, GameTime(), iInterval);
    pObject->SetAngle(Minutes(static_cast<int32_t>(float(r.angle) * 0.016666668f)), GameTime(), iInterval);
    return 0;
}

int GetOrientation(lua_State* L)
{
    GameObject* pObject = nullptr;
    // A failed read returns one value, the zero point, while success returns two, the up vector
    // and the heading.
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushLuaPoint(L, BAS::Point(0, 0, 0));
    BAS::Point up;
    int32_t iHeading = 0;
    GetOrientationVectors(pObject->GetAngle() / 60, pObject->GetAxis(), up, iHeading);
    PushLuaPoint(L, up);
    PushLuaInt(L, iHeading);
    return 2;
}

int Face(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pPoint = nullptr;
    int iInterval = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint, iInterval)) return 0;
    const BAS::Point from = VisualPosNow(*pObject);
    // With the target straight above, below or on the object there is no direction to face, so the
    // heading is left alone.
    if (pPoint->EqualXY(from)) return 0;
    pObject->SetAngle(Minutes(AngleBetweenPoints(*pPoint, from)), GameTime(), iInterval);
    return 0;
}

int Rotate(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pAxis = nullptr;
    int iDegrees = 0, iInterval = 0;
    const bool bRead = lua_gettop(L) == 3 ? ReadLuaArgumentsOrReport(L, pObject, pAxis, iDegrees)
                                          : ReadLuaArgumentsOrReport(L, pObject, pAxis, iDegrees, iInterval);
    if (bRead) pObject->Rotate(iDegrees, *pAxis, GameTime(), iInterval);
    return 0;
}

int GetFaceDir(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iLength = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iLength)) return PushLuaPoint(L, BAS::Point(0, 0, 0));
    const int32_t iDegrees = pObject->GetVisualAngleDegrees(pObject->GetTime());
    // Heading 0 points along positive x. Only the drawn angle is used, not the axis, so the vector
    // stays level.
    return PushLuaPoint(L, RotatePointZ(BAS::Point(iLength, 0, 0), iDegrees));
}

int TimeToPosInterpolationEnd(lua_State* L)
{
    // The fallback of -1 tells a bad argument from 0, which means that no blend is running.
    return PushIntOfSelf(L, [](GameObject& o) { return o.TimeToPosInterpolationEnd(); }, -1);
}

int TimeToAngleInterpolationEnd(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.TimeToAngleInterpolationEnd(); }, -1);
}

int TimeToAxisInterpolationEnd(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.TimeToAxisInterpolationEnd(); }, -1);
}

int GetDestlock(lua_State* L)
{
    GameObject* pObject = nullptr;
    // Bad arguments return no value at all, whereas an object without a path still pushes one
    // result, made from a null object.
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    IPath* pPath = pObject->GetPath();
    return PushLuaGameObject(L, pPath ? pPath->GetDestlock() : nullptr);
}

int destination(lua_State* L)
{
    return PushPointOfSelf(
        L,
        [](GameObject& o) {
            IPath* pPath = o.GetPath();
            // Without a path the object counts as already there, so its drawn position is the
            // answer, height included.
            return pPath ? WithoutZ(pPath->GetFinalPoint()) : VisualPosNow(o);
        },
        BAS::Point(0, 0, 0));
}

// Walks a fresh path for the time and puts the object where the walk got
// to. Only a step writes a position: no step, or a path that ends at once,
// leaves the object where it is.
int GotoFastForward(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pDest = nullptr;
    int iTime = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, pDest, iTime)) return PushLuaInt(L, pfFailed);
    const EntityState* pWalk = GetWalkState(*pObject);
    // An object without a walk state still asks for a path, with step length -1 and step time 0.
    const int32_t iStepLength = pWalk ? pWalk->m_nStepLength : -1;
    const int32_t iStepTime = pWalk ? GetStepTime(*pWalk) : 0;
    const StaticClassInfo* pInfo = pObject->GetStaticClassInfo();
    IPathfinder* pFinder = MainPathfinder();
    const BAS::Point start = pObject->m_ptPos;
    // The path is owned here and freed on each way out. The search starts from the stored
    // position, not the drawn one.
    std::unique_ptr<IPath> pPath(pFinder ? pFinder->FindPath(start, *pDest, iStepLength, iStepTime,
                                                             pObject->GetRadius(), pInfo ? pInfo->pfclass : -1)
                                         : nullptr);
    if (!pPath) {
        ReportLuaError(L, "pPath != 0");
        return PushLuaInt(L, pfFailed);
    }
    // This marker shows afterwards whether a step wrote a position.
    BAS::Point reached = kInvalidPathPoint;
    PathState state = pfInProgress;
    // Whole steps only, so the last may overrun: a time of 1000 with steps of 400 leaves 600, 200,
    // then -200, three steps in all. A time of 0 or less takes none and answers pfInProgress.
    for (int64_t left = iTime; left > 0 && state == pfInProgress;) {
        int32_t dt = 0;
        state = pPath->GetNextPoint(reached, dt);
        left -= dt;
    }
    // Frees the path before the object is placed, so the two never overlap.
    pPath.reset();
    if (reached != kInvalidPathPoint) pObject->PlaceAt(reached);
    return PushLuaInt(L, state);
}

int AngleToObject(lua_State* L)
{
    GameObject *pObject = nullptr, *pOther = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pOther)) return PushLuaInt(L, 0);
    // The target is taken on the first object's clock, the same one TurnTowards uses for the
    // object itself.
    return PushLuaInt(L, TurnTowards(*pObject, pOther->GetVisualPos(pObject->GetTime())));
}

int AngleToPoint(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return PushLuaInt(L, 0);
    return PushLuaInt(L, TurnTowards(*pObject, *pPoint));
}

int VectorTo2D(lua_State* L) { return VectorBetween(L, true); }

int VectorTo(lua_State* L) { return VectorBetween(L, false); }

int GetVelocityVector(lua_State* L)
{
    return PushPointOfSelf(L, [](GameObject& o) { return o.GetVelocity(); }, kUnsetVector);
}

int GetDist2D(lua_State* L)
{
    return Distance(
        L,
        [](GameObject& a, GameObject& b) {
            // Widened before subtracting, so coordinates far apart do not wrap. Stored positions
            // are used and heights are left out.
            const int64_t dx = int64_t{a.m_ptPos.x} - b.m_ptPos.x, dy = int64_t{a.m_ptPos.y} - b.m_ptPos.y;
            return Root(dx * dx + dy * dy);
        },
        [](GameObject& a, const BAS::Point& q) { return BAS::Point::Dist2D(a.m_ptPos, q); });
}

int GetVisualDist2D(lua_State* L)
{
    return Distance(
        L,
        [](GameObject& a, GameObject& b) {
            // One clock for both objects, the first one's, so that two moving objects are compared
            // at the same instant.
            const int32_t t = a.GetTime();
            return BAS::Point::Dist2D(a.GetVisualPos(t), b.GetVisualPos(t));
        },
        [](GameObject& a, const BAS::Point& q) { return BAS::Point::Dist2D(VisualPosNow(a), q); });
}

int GetDist(lua_State* L)
{
    // Root turns the squared distance into whole units, cutting the fraction; in the object form
    // the radii come off afterwards.
    return Distance(
        L, [](GameObject& a, GameObject& b) { return Root(BAS::Point::Dist2(a.m_ptPos, b.m_ptPos)); },
        [](GameObject& a, const BAS::Point& q) { return Root(BAS::Point::Dist2(a.m_ptPos, q)); });
}

int GetVisualDist(lua_State* L)
{
    return Distance(
        L,
        [](GameObject& a, GameObject& b) {
            const int32_t t = a.GetTime();
            return Root(BAS::Point::Dist2(a.GetVisualPos(t), b.GetVisualPos(t)));
        },
        [](GameObject& a, const BAS::Point& q) { return Root(BAS::Point::Dist2(VisualPosNow(a), q)); });
}

int GetMirrored(lua_State* L)
{
    return PushBoolOfSelf(L, [](GameObject& o) { return (o.m_gofFlags & gofMirrored) != 0; });
}

int SetMirrored(lua_State* L)
{
    GameObject* pObject = nullptr;
    bool bMirrored = false;
    // SetMirrored does nothing if the state already matches, so scripts may repeat the call
    // without redoing surfaces or children.
    if (ReadLuaArgumentsOrReport(L, pObject, bMirrored)) pObject->SetMirrored(bMirrored);
    return 0;
}

} // namespace TOK::PlacementMethods
