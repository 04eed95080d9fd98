// Spots of a game object in the world: ranges of a type, random and
// nearest choices, positions, turns and scales. Positions come from the
// drawn pose at the object's own clock, turns from the stored one. Random
// choices draw from the asynchronous generator, so they never advance the
// sequence a saved game replays.
#include "BAS/Core/crDirection.h"
#include "BAS/Core/crRandom.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geOrientation.h"
#include "TOK/World/geRenderObj.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

// Gives every range with equal ends one form: {5, 5} becomes {-1, -1}, so callers can test for -1.
SpotRange NonEmpty(SpotRange range) { return range.m_nBegin == range.m_nEnd ? SpotRange{-1, -1} : range; }

// The type's range, or the origin spots' where the state has none of it.
SpotRange RangeWithOriginFallback(const GameObject& object, int32_t iState, int32_t idSpotType)
{
    SpotRange range = object.GetSpotRange(iState, idSpotType);
    // The second test saves a repeated lookup when the origin type itself was asked for. The
    // result may still be empty.
    if (range.m_nBegin >= range.m_nEnd && idSpotType != GetOriginSpotType())
        range = object.GetSpotRange(iState, GetOriginSpotType());
    return range;
}

// Multiplied as unsigned, so a large value wraps instead of being a signed overflow.
int32_t TimesHundred(int32_t v) { return static_cast<int32_t>(uint32_t(v) * 100u); }

} // namespace

// The range must hold at least one spot; callers check this first. Without a generator the first
// spot is taken.
int32_t DrawSpot(const SpotRange& range)
{
    if (!BAS::g_AsyncRandomGenerator) return range.m_nBegin;
    return BAS::g_AsyncRandomGenerator->Range(range.m_nBegin, range.m_nEnd);
}

SpotRange GameObject::GetSpotRange(int32_t iState, int32_t idSpotType) const
{
    const Entity* pEntity = GetEntity();
    return pEntity ? NonEmpty(pEntity->GetSpotRange(iState, idSpotType)) : SpotRange{-1, -1};
}

SpotRange GameObject::GetAllSpotsRange(int32_t iState) const
{
    const Entity* pEntity = GetEntity();
    return pEntity ? NonEmpty(pEntity->GetAllSpotsRange(iState)) : SpotRange{-1, -1};
}

int32_t GameObject::GetRandomSpot(int32_t iState, int32_t idSpotType) const
{
    const SpotRange range = RangeWithOriginFallback(*this, iState, idSpotType);
    if (range.m_nBegin >= range.m_nEnd) return -1;
    return DrawSpot(range);
}

// Brings the point into the spots' own frame once, instead of moving every spot into the world:
// take off the position, turn back by the angle, undo the scale. At scale 200 an offset of 300
// becomes 300 * 100 / 200 = 150.
int32_t GameObject::GetNearestSpot(int32_t iState, int32_t idSpotType, const BAS::Point& pt) const
{
    if (!GetEntity()) return -1;
    const SpotRange range = RangeWithOriginFallback(*this, iState, idSpotType);
    const BAS::Point turned = RotatePointZ(pt - m_ptPos, -(GetAngle() / 60));
    const BAS::Point q = BAS::Point(TimesHundred(turned.x), TimesHundred(turned.y),
                                    turned.HasZ() ? TimesHundred(turned.z) : BAS::Point::kNoZ) /
                         m_nScale;
    int32_t iBest = -1;
    int64_t best = 0;
    for (int32_t i = range.m_nBegin; i < range.m_nEnd; ++i) {
        const BAS::Point p = GetSpotLocalPos(i);
        // Differences and squares are taken in 64 bits. Height plays no part in the distance.
        const int64_t dx = int64_t{p.x} - q.x, dy = int64_t{p.y} - q.y;
        const int64_t d = dx * dx + dy * dy;
        // The strict comparison keeps the lowest index among equally near spots; iBest of -1 lets
        // the first one in.
        if (iBest == -1 || d < best) {
            iBest = i;
            best = d;
        }
    }
    return iBest;
}

BAS::Point GameObject::GetSpotLocalPos(int32_t iSpot) const
{
    const Entity* pEntity = GetEntity();
    if (!pEntity) return {0, 0, 0};
    BAS::Point p = pEntity->GetSpotPos(iSpot);
    // Mirroring flips only x. The unsigned subtraction keeps the negation defined for the lowest
    // integer.
    if (m_gofFlags & gofMirrored) p.x = static_cast<int32_t>(0u - uint32_t(p.x));
    return p;
}

BAS::Point GameObject::LocalToWorld(const BAS::Point& local)
{
    // Angle, axis and position are all read for this one time, so they belong to the same moment
    // of a movement.
    const int32_t t = GetTime();
    const int32_t iDegrees = GetVisualAngle(t) / 60;
    const BAS::Point axis = GetVisualAxis(t);
    const BAS::Point flat(local.x, local.y, local.HasZ() ? local.z : 0);
    const BAS::Point r = TransformLocalPoint(BAS::Point(0, 0, 0), iDegrees, axis, m_nScale, flat);
    const BAS::Point v = GetVisualPos(t);
    const auto add = [](int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) + uint32_t(b)); };
    // The result has a height only if the object's drawn position has one; otherwise the spot's
    // own height is dropped.
    return {add(v.x, r.x), add(v.y, r.y), v.HasZ() ? add(v.z, r.z) : BAS::Point::kNoZ};
}

BAS::Point GameObject::GetSpotPos(int32_t iSpot)
{
    // Spot -1 means the object itself, so a failed random choice still gives a usable position.
    if (!GetEntity() || iSpot == -1) return GetVisualPosNow();
    return LocalToWorld(GetSpotLocalPos(iSpot));
}

BAS::Point GameObject::GetSpotVisualPos(int32_t iSpot)
{
    if (!m_pRenderObj) return GetVisualPosNow();
    BAS::Point pt(0, 0);
    m_pRenderObj->GetSpotPos(iSpot, pt, GetTime());
    return pt;
}

void GameObject::GetSpotRotation(int32_t iSpot, BAS::Point& axis, int32_t& iDegrees) const
{
    const Entity* pEntity = GetEntity();
    if (!pEntity || iSpot == -1) {
        axis = GetAxis();
        iDegrees = GetAngle() / 60;
        return;
    }
    // Composes the spot's turn about the vertical axis with the object's own turn. Both go in as
    // sixtieths of a degree; dividing by 60 and multiplying again drops the object's part of a
    // degree, so 5459 counts as 5400.
    const BAS::AxisAngle r =
        BAS::ComposeAxisAngles(BAS::Point(0, 0, 4096), pEntity->GetSpotAngle(iSpot) * 60, GetAxis(), GetAngle() / 60 * 60);
    axis = r.axis;
    // The factor is 1/60, back to whole degrees, and the cast cuts off the fraction.
    iDegrees = static_cast<int32_t>(float(r.angle) * 0.016666668f);
}

int32_t GameObject::GetSpotWorldScale(int32_t iSpot) const
{
    const int32_t iWorld = GetWorldScale();
    const Entity* pEntity = GetEntity();
    if (!pEntity || iSpot == -1) return iWorld;
    // Both scales are percentages: a world scale of 150 and a spot scale of 50 give 75.
    return static_cast<int32_t>(int64_t{iWorld} * pEntity->GetSpotScale(iSpot) / 100);
}

void GameObject::GetBoundingSphere(BAS::Point& ptCentre, int32_t& iRadius)
{
    const Entity* pEntity = GetEntity();
    if (!pEntity) {
        ptCentre = GetVisualPosNow();
        iRadius = 0;
        return;
    }
    const EntityState* pState = pEntity->GetState(m_nState, false);
    ptCentre = pState ? pState->m_ptBSphereCentre : BAS::Point(0, 0, 0);
    iRadius = pState ? pState->m_nBSphereRadius : 0;
}

bool SetLocationToObjectSpot(int32_t iSpot, GameObject& source, GameObject& target, int32_t d)
{
    const BAS::Point pt = source.GetSpotPos(iSpot);
    const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
    // Tested before anything is set, so a refused placement leaves the target unchanged.
    if (!pTerrain || !pTerrain->IsInBounds(pt)) return false;
    BAS::Point axis;
    int32_t iDegrees = 0;
    source.GetSpotRotation(iSpot, axis, iDegrees);
    // Position, angle and axis share one start time and interval, so the target moves and turns in
    // step.
    const int32_t t = g_pGameSession->GetGameTime();
    target.SetPos(pt, t, d);
    // GetSpotRotation gives whole degrees, while the stored angle counts sixtieths: 90 is set as
    // 5400.
    target.SetAngle(static_cast<int32_t>(uint32_t(iDegrees) * 60u), t, d);
    target.SetAxis(axis, t, d);
    return true;
}

} // namespace TOK
