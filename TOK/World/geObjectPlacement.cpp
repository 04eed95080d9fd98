// Stored placement and its timed blend. Each setter stores the new value at
// once and, for a non-zero interval, keeps where the drawn object was at the
// start time as the previous value; the drawn pose is worked out from the
// two whenever it is asked for, so objects at rest cost nothing per frame.
// Blend products are formed in 64 bits: within 32 bits they give the same
// results, beyond they no longer wrap.
#include "TOK/World/geGameObject.h"

#include "BAS/Core/crDirection.h"
#include "BAS/Core/crMath.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geOrientation.h"

namespace TOK {

namespace {

// Moves, turns and mirrors an object and works out where it is drawn at a given time. SetPos,
// SetAngle and SetAxis follow one order: clear surfaces while the old pose stands, take the drawn
// value at t as the start of a blend, store the target, update attached children, apply surfaces,
// then reset or stamp the blend. Position, angle and axis have their own start time and interval
// but share one previous placement, so a setter drops it only when the other two match their
// stored values. The drawn pose of an attached object is normally derived from its parent's.
void ClearAllSurfaces(GameObject& object)
{
    if (g_objectHooks.pfnClearSurfaces) g_objectHooks.pfnClearSurfaces(object, kAllSurfaceKinds);
}

void ApplyAllSurfaces(GameObject& object)
{
    if (g_objectHooks.pfnApplySurfaces) g_objectHooks.pfnApplySurfaces(object, kAllSurfaceKinds);
}

void UpdateChildren(GameObject& object, int32_t t, int32_t iAngle)
{
    if (!object.m_pEx->m_attaches.empty() && g_objectHooks.pfnUpdateAttaches)
        g_objectHooks.pfnUpdateAttaches(object, t, object.m_ptPos, iAngle, object.GetAxis());
}

// Elapsed time of a blend, held to [0, d].
int64_t Elapsed(int32_t t, int32_t tStart, int32_t d)
{
    // Widened before subtracting, so times far apart cannot overflow. A negative d comes back as d
    // itself once t reaches the start, which makes e / d equal 1 and gives the end value.
    const int64_t e = int64_t{t} - tStart;
    if (e < 0) return 0;
    return e > d ? d : e;
}

int32_t Lerp(int32_t from, int32_t to, int64_t e, int32_t d)
{
    // d must not be 0; callers test the interval first. From 100 to 40 with e 250 of d 1000: -60 *
    // 250 / 1000 = -15, so 85.
    return static_cast<int32_t>((int64_t{to} - from) * e / d + from);
}

int32_t TimeLeft(const GameObject& root, int32_t tStart, int32_t d)
{
    // Measured on the root's own clock: a start of 1000 and an interval of 500 leave 300 at time
    // 1200, and 0 from 1500 on.
    if (!root.HasPrevPlacement() || d <= 0) return 0;
    const int64_t left = int64_t{tStart} + d - root.GetTime();
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

Orientation MakeOrientation(const BAS::Point& axis, int32_t iAngle)
{
    // The fields are 16 bits wide: axis parts of a vector of length 4096 and angles below 21600
    // minutes both fit.
    return {static_cast<int16_t>(axis.x), static_cast<int16_t>(axis.y), static_cast<int16_t>(axis.z),
            static_cast<int16_t>(iAngle)};
}

bool SameAxis(const Orientation& a, const Orientation& b)
{
    return a.m_axisX == b.m_axisX && a.m_axisY == b.m_axisY && a.m_axisZ == b.m_axisZ;
}

} // namespace

bool IsTerrainDecal(const GameObject& object)
{
    const Entity* pEntity = object.GetEntity();
    const EntityState* pState = pEntity ? pEntity->GetState(object.m_nState, false) : nullptr;
    return pState && pState->m_bTerrainDecal;
}

int32_t GameObject::GetTime() const
{
    if (!g_pGameSession) return 0;
    return (m_gofFlags & gofRealTimeAnim) ? g_pGameSession->GetAnimTime() : g_pGameSession->GetGameTime();
}

const GameObject& GameObject::GetRoot() const
{
    // Ends only because parent chains have no loop; an object without a parent is its own root.
    const GameObject* p = this;
    while (p->m_pEx->m_pParent) p = p->m_pEx->m_pParent;
    return *p;
}

void GameObject::SetPos(const BAS::Point& pt, int32_t t, int32_t d)
{
    const bool bSame = pt == m_ptPos;
    BAS::Point ptNew = pt;
    // A terrain decal stores no height, so its drawn height comes from the ground.
    if (IsTerrainDecal(*this)) ptNew.z = BAS::Point::kNoZ;
    const bool bHadZ = m_ptPos.HasZ();
    ClearAllSurfaces(*this);
    bool bReset = false;
    if (d != 0) {
        // Must be read before any blend field changes: a move ordered in mid-blend then starts
        // from the drawn spot instead of jumping.
        BAS::Point ptPrev = GetVisualPos(t);
        // Keeps the start without a height if the object had none, so that GetVisualPos can follow
        // the terrain between two such ends.
        if (!bHadZ) ptPrev.z = BAS::Point::kNoZ;
        if (!HasPrevPlacement()) {
            // The extension must be the object's own before it is written. Copying the current
            // orientation gives the shared previous placement no turn to blend.
            EnsureExtension();
            m_pEx->m_PrevOrientation = m_Orientation;
        }
        m_pEx->m_ptPrevPos = ptPrev;
    } else if (HasPrevPlacement()) {
        // An immediate move ends the position blend. The previous placement may still serve a
        // turn, so it is dropped only if the orientations match; otherwise just its position is
        // brought level.
        if (m_pEx->m_PrevOrientation == m_Orientation)
            bReset = true;
        else
            m_pEx->m_ptPrevPos = ptNew;
    }
    // Runs before m_ptPos is overwritten, while the object still holds the old position beside the
    // new one passed in.
    if (IMap* pMap = GetMap()) pMap->Move(*this, ptNew);
    m_gofFlags |= gofPosChanged;
    m_ptPos = ptNew;
    // The cached ground height belonged to the old position; GetVisualPos looks it up again when
    // needed.
    m_zGroundCache = BAS::Point::kNoZ;
    if (!bSame) UpdateChildren(*this, t, GetAngle());
    ApplyAllSurfaces(*this);
    // Held back until the children and surfaces are done, so the hooks still see the previous
    // placement.
    if (bReset) m_pEx->ResetInterpolation();
    if (HasPrevPlacement()) {
        m_pEx->m_timePos = t;
        m_pEx->m_timePosDelta = d;
    }
}

void GameObject::SetAngle(int32_t iMinutes, int32_t t, int32_t d)
{
    // A full turn is 360 * 60 = 21600 minutes. The remainder keeps its sign: 21660 becomes 60,
    // while -30 stays -30.
    const int16_t a = static_cast<int16_t>(iMinutes % 21600);
    ClearAllSurfaces(*this);
    bool bReset = false;
    if (d != 0) {
        const int32_t iPrev = GetVisualAngle(t);
        if (!HasPrevPlacement()) {
            EnsureExtension();
            m_pEx->m_ptPrevPos = m_ptPos;
            m_pEx->m_PrevOrientation = m_Orientation;
        }
        m_pEx->m_PrevOrientation.m_angle = static_cast<int16_t>(iPrev);
    } else if (HasPrevPlacement()) {
        // The counterpart of the test in SetPos: with position and axis at rest, nothing else
        // needs the previous placement.
        if (m_pEx->m_ptPrevPos == m_ptPos && SameAxis(m_pEx->m_PrevOrientation, m_Orientation))
            bReset = true;
        else
            m_pEx->m_PrevOrientation.m_angle = a;
    }
    // Must be worked out before the new angle is stored. Setting the same angle again at the same
    // time skips the update of the children.
    const bool bRepeat = m_Orientation.m_angle == a && m_pEx->m_timeAngle == t;
    m_gofFlags |= gofOrientChanged | gofTransformChanged;
    m_Orientation.m_angle = a;
    if (IMap* pMap = GetMap(); pMap && (pMap->GetEnumFlags(*this) & efHasBillboard)) pMap->MarkBillboardDirty(m_ptPos);
    if (!bRepeat) UpdateChildren(*this, t, iMinutes);
    ApplyAllSurfaces(*this);
    if (bReset) m_pEx->ResetInterpolation();
    if (HasPrevPlacement()) {
        m_pEx->m_timeAngle = t;
        m_pEx->m_timeAngleDelta = d;
    }
}

void GameObject::SetAxis(const BAS::Point& axis, int32_t t, int32_t d)
{
    // A negative interval counts as immediate here, whereas SetPos and SetAngle store it as given.
    if (d < 0) d = 0;
    if (IsTerrainDecal(*this)) return;
    // Stored axes have length 4096; the plain vertical already has it and skips the normalizing.
    const BAS::Point ptAxis = axis == BAS::Point(0, 0, 4096) ? axis : axis.Normalize4096();
    ClearAllSurfaces(*this);
    bool bReset = false;
    const Orientation stored = m_Orientation;
    if (d != 0) {
        const BAS::Point ptPrev = GetVisualAxis(t);
        if (!HasPrevPlacement()) {
            EnsureExtension();
            m_pEx->m_ptPrevPos = m_ptPos;
            m_pEx->m_PrevOrientation = m_Orientation;
        }
        // Replaces only the axis; the previous angle may belong to a turn still running.
        m_pEx->m_PrevOrientation = MakeOrientation(ptPrev, m_pEx->m_PrevOrientation.m_angle);
    } else if (HasPrevPlacement()) {
        if (m_pEx->m_ptPrevPos == m_ptPos && m_pEx->m_PrevOrientation.m_angle == stored.m_angle)
            bReset = true;
        else
            m_pEx->m_PrevOrientation = MakeOrientation(ptAxis, m_pEx->m_PrevOrientation.m_angle);
    }
    const Orientation wanted = MakeOrientation(ptAxis, stored.m_angle);
    const bool bRepeat = SameAxis(stored, wanted) && m_pEx->m_timeAxis == t;
    m_Orientation = wanted;
    m_gofFlags |= gofOrientChanged | gofTransformChanged;
    if (!bRepeat) UpdateChildren(*this, t, GetAngle());
    ApplyAllSurfaces(*this);
    if (bReset) m_pEx->ResetInterpolation();
    if (HasPrevPlacement()) {
        m_pEx->m_timeAxis = t;
        m_pEx->m_timeAxisDelta = d;
    }
}

void GameObject::Rotate(int32_t iDegrees, const BAS::Point& axis, int32_t t, int32_t d)
{
    // Composes whole degrees only: a stored angle of 125 minutes enters as 120. The unsigned
    // product wraps instead of overflowing.
    const BAS::AxisAngle r =
        BAS::ComposeAxisAngles(GetAxis(), GetAngle() / 60 * 60, axis, static_cast<int32_t>(uint32_t(iDegrees) * 60u));
    SetAxis(r.axis, t, d);
    // Cuts the composed angle to whole degrees: 5430 minutes give 90 degrees, stored as 5400.
    SetAngle(static_cast<int32_t>(float(r.angle) * 0.016666668f) * 60, t, d);
}

void GameObject::SetMirrored(bool bMirrored)
{
    if (((m_gofFlags & gofMirrored) != 0) == bMirrored) return;
    ClearAllSurfaces(*this);
    m_gofFlags = (bMirrored ? m_gofFlags | gofMirrored : m_gofFlags & ~gofMirrored) | gofAllChanged;
    UpdateChildren(*this, GetTime(), GetAngle());
    ApplyAllSurfaces(*this);
}

int32_t GameObject::GetVisualAngle(int32_t t)
{
    if (GetParent() && !(m_gofFlags & gofLockedOrientation)) {
        UpdateAttachOrientation(t);
        return m_pEx->m_cachedAttachOrient.m_angle;
    }
    const GameObjectEx& ex = *m_pEx;
    if (!ex.HasPrevPlacement() || ex.m_timeAngleDelta == 0) return m_Orientation.m_angle;
    const int32_t p = ex.m_PrevOrientation.m_angle;
    // Takes the shorter way round. From 21000 to 600 the difference is -20400, raised to 1200;
    // halfway, 21000 + 600 wraps to 0 rather than sweeping back through almost a full turn.
    int32_t diff = (m_Orientation.m_angle - p) % 21600;
    if (diff < -10800)
        diff += 21600;
    else if (diff > 10800)
        diff -= 21600;
    const int64_t e = Elapsed(t, ex.m_timeAngle, ex.m_timeAngleDelta);
    return static_cast<int32_t>((diff * e / ex.m_timeAngleDelta + p) % 21600);
}

BAS::Point GameObject::GetVisualAxis(int32_t t)
{
    if (GetParent() && !(m_gofFlags & gofLockedOrientation)) {
        UpdateAttachOrientation(t);
        const Orientation& o = m_pEx->m_cachedAttachOrient;
        return {o.m_axisX, o.m_axisY, o.m_axisZ};
    }
    const GameObjectEx& ex = *m_pEx;
    if (!ex.HasPrevPlacement() || ex.m_timeAxisDelta == 0) return GetAxis();
    const int64_t e = Elapsed(t, ex.m_timeAxis, ex.m_timeAxisDelta);
    // The fraction runs from 0 to 4096: 250 of 1000 gives 1024. The target axis is passed first
    // and the previous one second.
    const int32_t f = static_cast<int32_t>(e * 4096 / ex.m_timeAxisDelta);
    const Orientation& p = ex.m_PrevOrientation;
    return BAS::SlerpDirection(GetAxis(), BAS::Point(p.m_axisX, p.m_axisY, p.m_axisZ), f);
}

void GameObject::UpdateAttachOrientation(int32_t t)
{
    GameObject* pParent = GetParent();
    // The result is cached by time, so asking again for the same or an earlier time returns the
    // stored orientation without walking up the parents.
    if (!pParent || t <= m_pEx->m_cacheOrientationTime) return;
    if (IsBoneAttached()) {
        m_pEx->m_cachedAttachOrient = MakeOrientation(pParent->GetVisualAxis(t), pParent->GetVisualAngle(t));
    } else {
        const Entity* pEntity = pParent->GetEntity();
        int32_t g = pEntity ? pEntity->GetSpotAngle(GetAttachSpot()) : 0;
        // Mirroring swaps the spot's side: 30 degrees becomes 150. The spot's turn about the
        // vertical is composed first, then the parent's orientation.
        if (pParent->m_gofFlags & gofMirrored) g = 180 - g;
        const BAS::AxisAngle r =
            BAS::ComposeAxisAngles(BAS::Point(0, 0, 4096), g * 60, pParent->GetVisualAxis(t), pParent->GetVisualAngle(t));
        m_pEx->m_cachedAttachOrient = MakeOrientation(r.axis, r.angle);
    }
    m_pEx->m_cacheOrientationTime = t;
}

BAS::Point GameObject::GetVisualPos(int32_t t)
{
    if (IsDrawnAtStoredPos()) return m_ptPos;
    if (GameObject* pParent = GetParent()) {
        const BAS::Point v = pParent->GetVisualPos(t);
        if (IsBoneAttached()) return v;
        BAS::Point w = TransformLocalPoint(v, pParent->GetVisualAngle(t) / 60, pParent->GetVisualAxis(t),
                                           pParent->m_nScale, pParent->GetSpotLocalPos(GetAttachSpot()));
        if (m_gofFlags & gofOnGround) {
            const int32_t ground = GetGroundZ(w);
            // For an object kept on the ground the stored height is an offset: ground 500 and
            // stored 40 give 540. Without ground the height stays unknown.
            w.z = ground != BAS::Point::kNoZ && m_ptPos.HasZ() ? static_cast<int32_t>(uint32_t(ground) + uint32_t(m_ptPos.z))
                                                                : ground;
            return w;
        }
        if (!w.HasZ()) w.z = v.z;
        return w;
    }
    const GameObjectEx& ex = *m_pEx;
    if (ex.HasPrevPlacement() && ex.m_timePosDelta != 0) {
        const int32_t d = ex.m_timePosDelta;
        const int64_t e = Elapsed(t, ex.m_timePos, d);
        const BAS::Point& q = ex.m_ptPrevPos;
        BAS::Point pt(Lerp(q.x, m_ptPos.x, e, d), Lerp(q.y, m_ptPos.y, e, d));
        // With no height at either end the ground is sampled under the blended point, so the
        // object follows the terrain. If just one end lacks a height, its ground is looked up
        // there and the height blends in a straight line.
        if (!m_ptPos.HasZ() && !q.HasZ()) {
            pt.z = GetGroundZ(pt);
        } else {
            const int32_t zEnd = m_ptPos.HasZ() ? m_ptPos.z : GetGroundZ(m_ptPos);
            const int32_t zStart = q.HasZ() ? q.z : GetGroundZ(q);
            // Without terrain a missing end keeps the height unknown.
            if (zEnd != BAS::Point::kNoZ && zStart != BAS::Point::kNoZ) pt.z = Lerp(zStart, zEnd, e, d);
        }
        return pt;
    }
    if (m_zGroundCache == BAS::Point::kNoZ) m_zGroundCache = GetGroundZ(m_ptPos);
    return {m_ptPos.x, m_ptPos.y, m_zGroundCache};
}

BAS::Point GameObject::GetVelocity() const
{
    const GameObjectEx& ex = *m_pEx;
    // Units per 1000 ticks over the whole blend: a move of 300 in 1500 gives 200. The clock is not
    // consulted, so the answer stays the same after the interval has run out.
    if (!ex.HasPrevPlacement() || ex.m_timePosDelta == 0) return {0, 0, 0};
    const BAS::Point move = m_ptPos - ex.m_ptPrevPos;
    const auto times1000 = [](int32_t v) { return static_cast<int32_t>(uint32_t(v) * 1000u); };
    const BAS::Point scaled(times1000(move.x), times1000(move.y), move.HasZ() ? times1000(move.z) : BAS::Point::kNoZ);
    return scaled / ex.m_timePosDelta;
}

int32_t GameObject::TimeToPosInterpolationEnd() const
{
    // An attached object is carried by its root, so the root's blend is what counts; its own is
    // ignored.
    const GameObject& r = GetRoot();
    return TimeLeft(r, r.m_pEx->m_timePos, r.m_pEx->m_timePosDelta);
}

int32_t GameObject::TimeToAngleInterpolationEnd() const
{
    const GameObject& r = GetRoot();
    return TimeLeft(r, r.m_pEx->m_timeAngle, r.m_pEx->m_timeAngleDelta);
}

int32_t GameObject::TimeToAxisInterpolationEnd() const
{
    const GameObject& r = GetRoot();
    return TimeLeft(r, r.m_pEx->m_timeAxis, r.m_pEx->m_timeAxisDelta);
}

bool GameObject::IsParentMovingOrRotating() const
{
    // Call only on an attached object, since the parent is used without a null test.
    const GameObject* pParent = GetParent();
    return pParent->IsMovingOrRotating() || pParent->IsOrientationChanging();
}

bool GameObject::IsAttachedOrientationChanging() const
{
    // Up the attach chain to the first flagged object, or the root's own turn.
    return GetParent()->IsOrientationChanging();
}

bool GameObject::IsTransformChanged() const
{
    // A drawn pose depends on the parents above it, so a flag on any of them counts as a change
    // here.
    for (const GameObject* p = this; p; p = p->GetParent())
        if (p->m_gofFlags & gofTransformChanged) return true;
    return false;
}

} // namespace TOK
