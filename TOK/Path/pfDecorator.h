#pragma once
// A finder around another that it owns: changes of passability and the
// realm served are the inner finder's.
#include "TOK/Path/pfPathfinder.h"

namespace TOK {

class PathfinderDecorator : public IPathfinder {
public:
    ~PathfinderDecorator() override { delete m_pInner; }
    void InvalidateBox(const BAS::Box& box) override
    {
        if (m_pInner) m_pInner->InvalidateBox(box);
    }
    IPathfindRealm* GetRealm() override { return m_pInner ? m_pInner->GetRealm() : nullptr; }
    IPathfinder* GetInner() const { return m_pInner; }

protected:
    PathfinderDecorator() = default;
    explicit PathfinderDecorator(IPathfinder* pInner) : m_pInner(pInner) {}
    PathfinderDecorator(const PathfinderDecorator&) = delete;
    PathfinderDecorator& operator=(const PathfinderDecorator&) = delete;

    // The inner finder as an owned object reference; a save without one is
    // refused.
    void PersistInner(BAS::IPersistStream& stream)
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
    }

    IPathfinder* m_pInner = nullptr;
};

} // namespace TOK
