#pragma once
// Destination locking around another finder: every path it makes wraps the
// inner finder's path, locks its end just before its first step and owns
// the lock, so that walkers sent to one place do not stand on one another.
#include <cstdint>

#include "TOK/Path/pfDecorator.h"

namespace TOK {

class DestlockPF : public PathfinderDecorator {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("dlpf");

    // The empty finder a save is read into.
    DestlockPF() = default;
    // Owns the finder it wraps; null for none.
    static DestlockPF* Create(IPathfinder* pInner);

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd, int32_t iStepLength,
                    int32_t iStepTime, int32_t iRadius, int32_t iClass) override;
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength, int32_t iStepTime,
                    int32_t iRadius, int32_t iClass) override;

private:
    explicit DestlockPF(IPathfinder* pInner) : PathfinderDecorator(pInner) {}
};

} // namespace TOK
