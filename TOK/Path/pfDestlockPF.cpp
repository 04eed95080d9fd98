#include "TOK/Path/pfDestlockPF.h"

#include "TOK/Path/pfDestlockPath.h"

namespace TOK {

namespace {

BAS::PersistRegistration s_registration(DestlockPF::kPersistId, []() -> BAS::IPersistent* { return new DestlockPF; });

} // namespace

DestlockPF* DestlockPF::Create(IPathfinder* pInner)
{
    if (!pInner) return nullptr;
    auto* pFinder = new DestlockPF;
    pFinder->m_pInner = pInner;
    return pFinder;
}

DestlockPF::~DestlockPF() { delete m_pInner; }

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
    return FindPath(ptStart, &ptDest, &ptDest + 1, iStepLength, iStepTime, iRadius, iClass);
}

void DestlockPF::InvalidateBox(const BAS::Box& box)
{
    if (m_pInner) m_pInner->InvalidateBox(box);
}

IPathfindRealm* DestlockPF::GetRealm() { return m_pInner ? m_pInner->GetRealm() : nullptr; }

void DestlockPF::Persist(BAS::IPersistStream& stream)
{
    if (stream.IsWriting()) {
        stream.PersistObject(m_pInner);
        return;
    }
    IPathfinder* pInner = nullptr;
    BAS::PersistOwnedAs(stream, pInner);
    if (!pInner) BAS_THROW(BAS::Persist::Exception);
    delete m_pInner;
    m_pInner = pInner;
    if (!m_pInner->GetRealm()) BAS_THROW(BAS::Persist::Exception);
}

} // namespace TOK
