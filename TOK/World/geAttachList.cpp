// The attach tree: children hang on their parent's spots and follow every
// change of its stored placement; their drawn pose is derived from the
// parent's on demand elsewhere. A child on the ground keeps its height
// above the ground while attached, so it gets its absolute height back as
// it comes off. The tree is kept a forest: no object becomes its own
// ancestor, so the root searches and the travelling updates end.
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crDirection.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geOrientation.h"

namespace TOK {

namespace {

// The vertical axis, about which a spot's own turn is composed with the parent's orientation.
const BAS::Point kUp(0, 0, 4096);

// Walks from object up to its root and counts object itself, so Attach also refuses to hang an
// object on itself.
bool IsSelfOrAncestor(const GameObject& candidate, const GameObject& object)
{
    for (const GameObject* p = &object; p; p = p->GetParent())
        if (p == &candidate) return true;
    return false;
}

GameObject& RootOf(GameObject& object)
{
    GameObject* p = &object;
    while (GameObject* pParent = p->GetParent()) p = pParent;
    return *p;
}

// In whole degrees, 0 without an entity; Attach multiplies by 60 for the composition.
int32_t SpotAngle(const GameObject& parent, int32_t iSpot)
{
    const Entity* pEntity = parent.GetEntity();
    return pEntity ? pEntity->GetSpotAngle(iSpot) : 0;
}

// Whole degrees of a composed angle, the product in single precision.
int32_t ComposedDegrees(int32_t iMinutes) { return static_cast<int32_t>(float(iMinutes) * 0.016666668f); }

} // namespace

// Answers the removed child, or null when the object is not in this list.
GameObject* GameObject::RemoveAttach(GameObject& child)
{
    const std::vector<GameObject*>& list = m_pEx->m_attaches;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == &child) return RemoveAttachAt(static_cast<int32_t>(i));
    return nullptr;
}

GameObject* GameObject::RemoveAttachAt(int32_t i)
{
    std::vector<GameObject*>& list = m_pEx->m_attaches;
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
    GameObject* pChild = list[static_cast<size_t>(i)];
    // The last child fills the gap, so order is not kept: removing index 0 of A, B, C leaves C, B.
    // A loop that removes by index must allow for the child that moved in.
    list[static_cast<size_t>(i)] = list.back();
    list.pop_back();
    GameObjectEx& ex = *pChild->m_pEx;
    if (ex.m_pParent) ex.m_pParent = nullptr;
    if (ex.m_idxAttachSpot != -1) ex.m_idxAttachSpot = -1;
    pChild->SetBoneAttached(false);
    // The stored z is a height above the ground here: 300 over ground at 7000 becomes 7300. Where
    // the ground has no height, z stays as it is. The links are cleared first, so PlaceAt sees an
    // object without a parent.
    if ((pChild->m_gofFlags & gofOnGround) && pChild->m_ptPos != kInvalidPos) {
        BAS::Point pt = pChild->m_ptPos;
        if (pt.HasZ()) {
            const int32_t ground = pChild->GetGroundZ(pt);
            if (ground != BAS::Point::kNoZ) pt.z = static_cast<int32_t>(uint32_t(pt.z) + uint32_t(ground));
        }
        pChild->PlaceAt(pt);
    }
    return pChild;
}

void GameObject::DetachFromParent()
{
    if (GameObject* pParent = GetParent()) pParent->RemoveAttach(*this);
}

void GameObject::Attach(GameObject& child, int32_t iSpot)
{
    const Entity* pEntity = GetEntity();
    if (!pEntity) return;
    // Tested before anything changes, so a refused child stays with its old parent.
    if (IsSelfOrAncestor(child, *this)) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Attach refused: '%s' would hang on itself", child.GetClass().c_str());
        return;
    }
    EnsureExtension();
    child.EnsureExtension();
    // Must run before the new parent is stored: it finds the old parent through m_pParent, and the
    // removal resets parent, spot and bone flag.
    child.DetachFromParent();
    child.m_pEx->m_pParent = this;
    child.m_pEx->m_idxAttachSpot = static_cast<int16_t>(iSpot);
    // A spot that names a bone makes UpdateAttaches give the child the parent's own placement
    // instead of the spot's.
    child.SetBoneAttached(!pEntity->GetSpotBone(iSpot).IsEmpty());

    IMap* pMap = GetMap();
    const uint32_t uFlags = pMap ? pMap->GetEnumFlags(*this) : _efReserved;
    if (uFlags & efVisibleAfterFCR)
        child.SetEnumFlags(efVisibleAfterFCR);
    else
        child.ClearEnumFlags(efVisibleAfterFCR);

    // The flag spreads both ways: a flagged parent passes it to the child, and a flagged child
    // passes it to the whole tree from the root down.
    if (m_gofFlags & gofAlwaysRenderable) {
        child.m_gofFlags = WithChangeBits(child.m_gofFlags | gofAlwaysRenderable, gofAlwaysRenderable);
        // Without a map there is no list to be drawn from.
        if (pMap) pMap->AddAlwaysRenderable(child);
    } else if (child.m_gofFlags & gofAlwaysRenderable) {
        RootOf(*this).SetHierarchyFlags(gofAlwaysRenderable);
    }

    // An unplaced parent gives no placement to derive, but the child is still linked and listed.
    if (m_ptPos != kInvalidPos) {
        const int32_t t = GetTime();
        const int32_t iDegrees = GetAngle() / 60;
        BAS::Point w = TransformLocalPoint(m_ptPos, iDegrees, GetAxis(), m_nScale, GetSpotLocalPos(iSpot));
        if (child.m_gofFlags & gofOnGround) w.z = BAS::Point::kNoZ;
        // Both angles go in as sixtieths of a degree; the parent's was cut to whole degrees above,
        // so 5459 counts as 5400.
        const BAS::AxisAngle r = BAS::ComposeAxisAngles(kUp, SpotAngle(*this, iSpot) * 60, GetAxis(), iDegrees * 60);
        child.PlaceAt(w);
        child.SetAngle(ComposedDegrees(r.angle) * 60, t, 0);
        child.SetAxis(r.axis, t, 0);
    }
    m_pEx->m_attaches.push_back(&child);
}

// Carries a new placement of the object to its children. Position, angle and axis come from the
// arguments, while scale, mirroring and the end of the motion are read from the object.
void UpdateAttaches(GameObject& object, int32_t t, const BAS::Point& pt, int32_t iAngle, const BAS::Point& axis)
{
    if (pt == kInvalidPos) return;
    const int32_t tEnd = object.GetMotionEndTime();
    // Children move for as long as the root still does: an end at 5000 and t at 4200 give 800. An
    // end of 0 means no motion, and they are set at once.
    const int32_t d = tEnd != 0 ? static_cast<int32_t>(uint32_t(tEnd) - uint32_t(t)) : 0;
    const bool bMirrored = (object.m_gofFlags & gofMirrored) != 0;
    const Entity* pEntity = object.GetEntity();
    const LocalPlacement seats(pt, iAngle / 60, axis, object.m_nScale);
    const std::vector<GameObject*>& children = object.m_pEx->m_attaches;
    const size_t n = children.size();
    // The list is read again on every round because the setters below may change it; children
    // added meanwhile wait for the next update, and a shorter list ends the loop early.
    for (size_t i = 0; i < n && i < children.size(); ++i) {
        GameObject& child = *children[i];
        if (child.m_gofFlags & gofWaitingGC) continue;
        const bool bKeepOrientation = (child.m_gofFlags & gofLockedOrientation) != 0;
        if (child.IsBoneAttached()) {
            child.SetPos(pt, t, d);
            if (!bKeepOrientation) {
                child.SetAngle(iAngle, t, d);
                child.SetAxis(axis, t, d);
            }
            continue;
        }
        // An invalid spot reads as the origin with no turn.
        const EntitySpot* pSpot = pEntity ? pEntity->GetSpot(child.GetAttachSpot()) : nullptr;
        BAS::Point local = pSpot ? pSpot->m_ptPos : BAS::Point(0, 0, 0);
        // Negated as unsigned, so that the lowest 32-bit value wraps instead of overflowing.
        if (bMirrored) local.x = static_cast<int32_t>(0u - uint32_t(local.x));
        BAS::Point w = seats.Place(local);
        // Keeps the child's own stored height, which is not taken from the parent.
        if (child.m_gofFlags & gofOnGround) w.z = child.m_ptPos.z;
        child.SetPos(w, t, d);
        if (!bKeepOrientation) {
            const int32_t a = pSpot ? pSpot->m_nAngle * 60 : 0;
            // Mirroring turns a spot angle a into 180 degrees minus a: 30 degrees is 1800, and
            // 10800 - 1800 gives 9000, or 150 degrees.
            const BAS::AxisAngle r = BAS::ComposeAxisAngles(kUp, bMirrored ? 10800 - a : a, axis, iAngle);
            child.SetAngle(r.angle, t, d);
            child.SetAxis(r.axis, t, d);
        }
        child.EnsureExtension();
        // A stamp one tick before t keeps the cached orientation from passing as one taken at t.
        child.m_pEx->m_cacheOrientationTime = static_cast<int32_t>(uint32_t(t) - 1u);
    }
}

// Reads the root's motion, since attached objects follow it, and answers the latest end still
// ahead, or 0 when nothing is moving.
int32_t GameObject::GetMotionEndTime() const
{
    const GameObject& root = GetRoot();
    if (!root.HasPrevPlacement()) return 0;
    const GameObjectEx& ex = *root.m_pEx;
    const int64_t now = root.GetTime();
    int64_t tEnd = 0;
    for (const auto& [tStart, d] : {std::pair{ex.m_timePos, ex.m_timePosDelta}, std::pair{ex.m_timeAngle, ex.m_timeAngleDelta},
                                    std::pair{ex.m_timeAxis, ex.m_timeAxisDelta}}) {
        if (d <= 0) continue;
        // Added in 64 bits so a late start cannot overflow. With now at 1000, a move 800 + 500
        // ends at 1300 and counts, while a turn 900 + 50 is over and does not.
        const int64_t e = int64_t{tStart} + d;
        if (e > now && e > tEnd) tEnd = e;
    }
    return static_cast<int32_t>(tEnd);
}

} // namespace TOK
