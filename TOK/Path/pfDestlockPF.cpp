/*
 * Wraps the paths of an inner finder in DestlockPath and passes a failed search on as null; the
 * finder is made either by Create around another one, or empty by the persistence registration and
 * then filled by Persist.
 */
#include "TOK/Path/pfDestlockPF.h"

#include "TOK/Path/pfDestlockPath.h"

namespace TOK {

namespace {

BAS::PersistRegistration s_registration(DestlockPF::kPersistId, []() -> BAS::IPersistent* { return new DestlockPF; });

} // namespace

DestlockPF* DestlockPF::Create(IPathfinder* pInner)
{
    return pInner ? new DestlockPF(pInner) : nullptr;
}

IPath* DestlockPF::FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd,
                            int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    if (!m_pInner) return nullptr;
    IPath* pInner = m_pInner->FindPath(ptStart, pBegin, pEnd, iStepLength, iStepTime, iRadius, iClass);
    return pInner ? new DestlockPath(this, pInner, iClass) : nullptr;
}

IPath* DestlockPF::FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength,
                            int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    // A single destination is handed on as a range of one element.
    return FindPath(ptStart, &ptDest, &ptDest + 1, iStepLength, iStepTime, iRadius, iClass);
}

void DestlockPF::Persist(BAS::IPersistStream& stream)
{
    PersistInner(stream);
    // When reading, PersistInner has already thrown if no inner finder came out of the stream, so
    // m_pInner is not null here.
    if (!stream.IsWriting() && !m_pInner->GetRealm()) BAS_THROW(BAS::Persist::Exception);
}

} // namespace TOK
