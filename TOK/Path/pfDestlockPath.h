#pragma once
// A path of destination locking: the inner finder's route, whose end is
// chosen and locked just before the first step. The lock is a game object of
// the class "Destlock" standing where the walker will stop: the route's end
// when that is free, else the first free point walking back from it in
// 50-unit steps, else the walker's start. The path holds its lock by handle,
// so a lock destroyed elsewhere is neither used nor destroyed again.
#include <cstdint>
#include <memory>

#include "TOK/Path/pfPath.h"
#include "TOK/World/geHandle.h"

namespace TOK {

class DestlockPF;
class IMap;

// Where a locking walker steps back from a taken end.
inline constexpr int32_t kDestlockStep = 50;

class DestlockPath : public IPath {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("dlpt");

    // The empty path a save is read into.
    DestlockPath() = default;
    // Owns the inner path.
    DestlockPath(DestlockPF* pFinder, IPath* pInner, int32_t iClass);
    ~DestlockPath() override;

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    // A failed read destroys its finder and its lock itself.
    void ForgetReadLinks() override
    {
        m_pFinder = nullptr;
        m_lock = Handle();
    }
    PathState GetNextPoint(BAS::Point& ptPos, int32_t& iDuration) override;
    BAS::Point GetStart() override;
    BAS::Point GetDestination() override;
    bool IsWaypointPath() override { return m_pInner && m_pInner->IsWaypointPath(); }
    BAS::Point GetFinalPoint() override;
    void GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd) override;
    PathState GetState() override;
    void GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass) override;
    GameObject* GetDestlock() override { return m_lock.GetObject(); }
    void TruncateTo(int32_t iDistance) override;
    bool CheckCollision(const BAS::Box& box) override { return m_pInner && m_pInner->CheckCollision(box); }
    void Abort() override;
    bool IsFinished() override { return m_pInner && m_pInner->IsFinished(); }
    void Recompute() override;
    BAS::Point GetPoint(int32_t iIndex) override;
    int32_t GetNumPoints() override { return m_pInner ? m_pInner->GetNumPoints() : 0; }
    void GetWaypoints(PathPoints&, bool&) override {}
    void SetWaypoints(const PathPoints&, bool) override {}

    IPath* GetInner() const { return m_pInner.get(); }
    bool IsDestLocked() const { return m_bDestLocked; }

private:
    DestlockPath(const DestlockPath&) = delete;
    DestlockPath& operator=(const DestlockPath&) = delete;

    // The inner path goes; so does the lock unless the realm is going.
    void Release();
    void LockDestination();
    // Cuts the route at the first free point walking back from its end, or
    // to its start; the point to lock.
    BAS::Point StepBackToFreeEnd(PathPoints& points, IMap* pMap, int32_t iRadius);
    bool IsBlockedAt(const BAS::Point& pt);
    void PlaceLock(const BAS::Point& pt);

    DestlockPF* m_pFinder = nullptr;
    std::unique_ptr<IPath> m_pInner;
    Handle m_lock;
    bool m_bDestLocked = false;
    int32_t m_iClass = 0;
};

} // namespace TOK
