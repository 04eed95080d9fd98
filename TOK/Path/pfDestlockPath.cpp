/*
 * Walks an inner path and, just before its first step, picks and occupies the point where the
 * walker will stop. GetNextPoint drives this: a finished path is planned anew, a path not yet
 * started goes through LockDestination, and only then is the inner path asked for a step. Routes
 * are held end first, so front() is the destination and back() the start. A finished walk reports
 * pfDestLocked instead of pfFinished when m_bDestLocked says that no free point was found.
 */
#include "TOK/Path/pfDestlockPath.h"

#include <algorithm>
#include <vector>

#include "TOK/Path/pfDestlockFree.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfSettings.h"
#include "TOK/Path/pfTile.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"

namespace TOK {

namespace {

BAS::PersistRegistration s_registration(DestlockPath::kPersistId,
                                        []() -> BAS::IPersistent* { return new DestlockPath; });

const BAS::StringKey& DestlockClass()
{
    static const BAS::StringKey s_key("Destlock");
    return s_key;
}

// A lock the map has already doomed is the map's to destroy.
bool IsLive(const GameObject* pObject) { return pObject && !(pObject->m_gofFlags & gofWaitingGC); }

} // namespace

DestlockPath::DestlockPath(DestlockPF* pFinder, IPath* pInner, int32_t iClass)
    : m_pFinder(pFinder), m_pInner(pInner), m_iClass(iClass)
{
}

DestlockPath::~DestlockPath() { Release(); }

void DestlockPath::Release()
{
    m_pInner.reset();
    IPathfindRealm* pRealm = m_pFinder ? m_pFinder->GetRealm() : nullptr;
    if (pRealm && pRealm->IsShuttingDown()) return;
    GameObject* pLock = m_lock.GetObject();
    // Cleared before the delete, so the path no longer names the lock while the lock's destructor
    // runs. During a realm shutdown neither happens.
    m_lock = Handle();
    if (IsLive(pLock)) delete pLock;
}

PathState DestlockPath::GetNextPoint(BAS::Point& ptPos, int32_t& iDuration)
{
    if (IsFinished()) Recompute();
    if (!m_pInner) return pfFailed;
    // Must come before the step, while the end can still be moved. A path just recomputed passes
    // here too if its new inner path has not started, and so gets its lock in the same call.
    if (m_pInner->GetState() == pfNotStarted) LockDestination();
    const PathState state = m_pInner->GetNextPoint(ptPos, iDuration);
    return state == pfFinished && m_bDestLocked ? pfDestLocked : state;
}

void DestlockPath::LockDestination()
{
    IPathfindRealm* pRealm = m_pFinder ? m_pFinder->GetRealm() : nullptr;
    IMap* pMap = pRealm ? pRealm->GetMainMap() : nullptr;
    PathPoints points;
    bool bWaypoint = false;
    m_pInner->GetWaypoints(points, bWaypoint);
    int32_t iStepLength, iStepTime, iRadius, iClass;
    m_pInner->GetParams(iStepLength, iStepTime, iRadius, iClass);
    BAS::Point ptLock = points.empty() ? m_pInner->GetStart() : points.front();
    // A route of one point or none has nothing to step back along, so its point is locked even
    // when taken, and the walk does not report pfDestLocked.
    if (points.size() <= 1 || IsDestlockFree(pMap, ptLock, iRadius)) {
        m_bDestLocked = false;
    } else {
        ptLock = StepBackToFreeEnd(points, pMap, iRadius);
        m_pInner->SetWaypoints(points, !m_bDestLocked);
    }
    PlaceLock(ptLock);
}

// Each segment is probed from its corner nearer the end, at multiples of kDestlockStep. A segment
// 120 long gets 120 / 50 = 2 probes, at 0 and 50, before the next corner takes over; one 30 long
// gets a single probe, at its corner.
BAS::Point DestlockPath::StepBackToFreeEnd(PathPoints& points, IMap* pMap, int32_t iRadius)
{
    m_bDestLocked = true;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        BAS::Point pt = points[i];
        BAS::Point delta = points[i + 1] - pt;
        delta.z = BAS::Point::kNoZ;
        const int32_t iSteps = std::max(delta.Len() / kDestlockStep, 1);
        delta.SetLen(kDestlockStep);
        for (int32_t k = 0; k < iSteps; ++k) {
            if (!IsBlockedAt(pt) && IsDestlockFree(pMap, pt, iRadius)) {
                // The free point replaces its segment's corner, and dropping the i entries before
                // it makes it the new front.
                points[i] = pt;
                points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i));
                m_bDestLocked = false;
                return pt;
            }
            pt = pt + delta;
        }
    }
    // The start is not probed. It is what remains when the probes fail, with m_bDestLocked still
    // true.
    points.erase(points.begin(), points.end() - 1);
    return points.back();
}

bool DestlockPath::IsBlockedAt(const BAS::Point& pt)
{
    IPathfindRealm* pRealm = m_pFinder ? m_pFinder->GetRealm() : nullptr;
    const Terrain* pTerrain = pRealm ? pRealm->GetTerrain() : nullptr;
    const PathfindSettings* pSettings = CurrentPathfindSettings();
    if (!pSettings && pRealm) pSettings = pRealm->GetPathfindSettings();
    if (!pTerrain || !pSettings) return false;
    // Guards the index into m_aClasses: a class out of range counts as blocked everywhere, while
    // missing terrain or settings block nothing.
    if (!IsPathfindClass(m_iClass)) return true;
    return IsTileBlocked(*pTerrain, pSettings->m_aClasses[m_iClass].m_uBlockMask, WorldToTile(pt));
}

void DestlockPath::PlaceLock(const BAS::Point& pt)
{
    GameObject* pLock = m_lock.GetObject();
    if (!IsLive(pLock)) {
        pLock = CreateGameObject(DestlockClass());
        // Without a lock class the walker goes on unlocked.
        if (!pLock) {
            m_lock = Handle();
            return;
        }
        m_lock = pLock->GetHandle();
    }
    pLock->ClearEnumFlags(efVisible);
    pLock->PlaceAt(pt);
}

BAS::Point DestlockPath::GetStart() { return m_pInner ? m_pInner->GetStart() : BAS::Point(); }

BAS::Point DestlockPath::GetDestination() { return m_pInner ? m_pInner->GetDestination() : BAS::Point(); }

BAS::Point DestlockPath::GetFinalPoint() { return m_pInner ? m_pInner->GetFinalPoint() : BAS::Point(); }

// Without an inner path the pointers are left untouched, so the caller must set them beforehand.
void DestlockPath::GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd)
{
    if (m_pInner) m_pInner->GetDestinations(pBegin, pEnd);
}

PathState DestlockPath::GetState()
{
    if (!m_pInner) return pfFailed;
    const PathState state = m_pInner->GetState();
    return state == pfFinished && m_bDestLocked ? pfDestLocked : state;
}

void DestlockPath::GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass)
{
    if (m_pInner) m_pInner->GetParams(iStepLength, iStepTime, iRadius, iClass);
}

// Works only before the first step. With segments of 100 and 80 from the start, a distance of 130
// uses up the first, leaves 30, and puts the end 30 into the second; a distance of 60 cuts the
// first and drops the old end. A distance beyond the route leaves its points as they are, and a
// negative one counts as 0.
void DestlockPath::TruncateTo(int32_t iDistance)
{
    if (!m_pInner || m_pInner->GetState() != pfNotStarted) return;
    PathPoints points;
    bool bWaypoint = false;
    m_pInner->GetWaypoints(points, bWaypoint);
    int32_t iLeft = std::max(iDistance, 0);
    // From the start (the back) toward the end (the front).
    for (size_t i = points.size(); i > 1; --i) {
        const BAS::Point& ptNear = points[i - 1];
        BAS::Point segment = points[i - 2] - ptNear;
        const int32_t iLength = segment.Len();
        if (iLeft > iLength) {
            iLeft -= iLength;
            continue;
        }
        segment.SetLen(iLeft);
        points[i - 2] = ptNear + segment;
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i - 2));
        break;
    }
    m_pInner->SetWaypoints(points, false);
}

void DestlockPath::Abort()
{
    if (m_pInner) m_pInner->Abort();
}

void DestlockPath::Recompute()
{
    if (!m_pInner) {
        Release();
        return;
    }
    const BAS::Point ptStart = m_pInner->GetStart();
    int32_t iStepLength = 0, iStepTime = 0, iRadius = 0, iClass = 0;
    m_pInner->GetParams(iStepLength, iStepTime, iRadius, iClass);
    const BAS::Point* pBegin = nullptr;
    const BAS::Point* pEnd = nullptr;
    m_pInner->GetDestinations(pBegin, pEnd);
    // Copied because the range comes from the inner path, which Release destroys before the search
    // reads the destinations.
    const std::vector<BAS::Point> destinations(pBegin, pEnd);
    Release();
    if (!m_pFinder) return;
    std::unique_ptr<IPath> pNew(m_pFinder->FindPath(ptStart, destinations.data(),
                                                     destinations.data() + destinations.size(), iStepLength,
                                                     iStepTime, iRadius, iClass));
    // Only the inner path is taken over; the wrapper around it dies empty. Any other result, null
    // included, leaves this path without an inner one, and GetNextPoint then returns pfFailed.
    if (auto* pLocked = dynamic_cast<DestlockPath*>(pNew.get())) m_pInner = std::move(pLocked->m_pInner);
}

BAS::Point DestlockPath::GetPoint(int32_t iIndex) { return m_pInner ? m_pInner->GetPoint(iIndex) : kInvalidPathPoint; }

void DestlockPath::Persist(BAS::IPersistStream& stream)
{
    BAS::PersistObjectAs(stream, m_pFinder);
    IPath* pInner = m_pInner.get();
    BAS::PersistOwnedAs(stream, pInner);
    if (!stream.IsWriting()) m_pInner.reset(pInner);
    GameObject* pLock = m_lock.GetObject();
    if (!IsLive(pLock)) pLock = nullptr;
    BAS::PersistObjectAs(stream, pLock);
    stream.Persist(m_bDestLocked);
    stream.Persist(m_iClass);
    if (stream.IsWriting()) return;
    // A lock is an object of the lock class, which a walk may destroy.
    if (!m_pFinder || (pLock && pLock->GetClass() != DestlockClass())) BAS_THROW(BAS::Persist::Exception);
    m_lock = pLock ? pLock->GetHandle() : Handle();
}

} // namespace TOK
