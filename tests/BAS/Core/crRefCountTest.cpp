/*
 * Checks the ownership rules of RCPtr on small counted objects. A raw new object has a count of 0,
 * every RCPtr on it adds one, and the object is destroyed when the last of them lets go. Each test
 * gives a Probe an outside counter, then reads the object's count while it lives and the counter
 * once it may be gone. Both adds a second interface, so that copies, casts and moves between
 * pointer types can be seen to work on one shared count.
 */
#include "BAS/Core/crRefCount.h"

#include <gtest/gtest.h>

namespace {

// Counts destructions, so ownership mistakes show as a wrong count rather
// than as a crash somewhere later.
struct Probe : BAS::CRefCounted {
    explicit Probe(int& iDestroyed) : m_iDestroyed(iDestroyed) {}
    ~Probe() override { ++m_iDestroyed; }
    // A reference to a variable of the test, so the result can still be read after the probe is
    // deleted.
    int& m_iDestroyed;
};

// Virtual inheritance gives Both a single IRefCounted; with two of them the cast to IRefCounted*
// further down would be ambiguous.
struct IOther : virtual BAS::IRefCounted {
    virtual int Answer() = 0;
};

// Two interfaces over one count, the virtual base placed differently in each.
struct Both : IOther, Probe {
    using Probe::Probe;
    int Answer() override { return 42; }
};

TEST(RefCount, NewObjectStartsAtZeroAndDiesWithItsLastPointer)
{
    int iDestroyed = 0;
    auto* pProbe = new Probe(iDestroyed);
    // Creating the object takes no reference. p makes it 1, q makes it 2, the manual pair goes to
    // 3 and back to 2, and the closing scope drops the rest.
    EXPECT_EQ(pProbe->GetRefCount(), 0);
    {
        BAS::RCPtr<Probe> p(pProbe);
        EXPECT_EQ(p->GetRefCount(), 1);
        BAS::RCPtr<Probe> q(p);
        EXPECT_EQ(pProbe->AddRef(), 3);
        EXPECT_EQ(pProbe->Release(), 2);
        EXPECT_EQ(iDestroyed, 0);
    }
    EXPECT_EQ(iDestroyed, 1);
}

TEST(RefCount, AssignmentKeepsTheObjectAliveWhenItIsTheSame)
{
    int iDestroyed = 0;
    BAS::RCPtr<Probe> p(new Probe(iDestroyed));
    BAS::RCPtr<Probe> q(p);

    struct Case {
        const char* szName;
        void (*assign)(BAS::RCPtr<Probe>&, BAS::RCPtr<Probe>&);
    };
    // p and q hold the same object, so every kind of assignment must leave the count at 2.
    // Releasing before adding could drop it too far when only one reference is left.
    const Case cases[] = {
        {"self", [](BAS::RCPtr<Probe>& a, BAS::RCPtr<Probe>&) { a = *&a; }},
        {"same object", [](BAS::RCPtr<Probe>& a, BAS::RCPtr<Probe>& b) { a = b; }},
        {"own raw pointer", [](BAS::RCPtr<Probe>& a, BAS::RCPtr<Probe>&) { a = a.Get(); }},
        {"self move", [](BAS::RCPtr<Probe>& a, BAS::RCPtr<Probe>&) { a = std::move(*&a); }},
    };
    for (const Case& c : cases) {
        c.assign(p, q);
        EXPECT_EQ(iDestroyed, 0) << c.szName;
        // Stops the test here if p was emptied, since the next line goes through it.
        ASSERT_TRUE(p) << c.szName;
        EXPECT_EQ(p->GetRefCount(), 2) << c.szName;
    }
}

TEST(RefCount, AssignmentDropsTheOldObject)
{
    int iFirst = 0, iSecond = 0;
    BAS::RCPtr<Probe> p(new Probe(iFirst));
    p = new Probe(iSecond);
    EXPECT_EQ(iFirst, 1);
    EXPECT_EQ(p->GetRefCount(), 1);

    // The only reference to an object assigned from a pointer it owns: the
    // new reference is taken before the old one goes.
    int iOuter = 0;
    struct Holder : BAS::CRefCounted {
        BAS::RCPtr<Probe> m_pInner;
        int& m_iDestroyed;
        explicit Holder(int& i) : m_iDestroyed(i) {}
        ~Holder() override { ++m_iDestroyed; }
    };
    BAS::RCPtr<Holder> pHolder(new Holder(iOuter));
    pHolder->m_pInner = p;
    p = nullptr;
    BAS::RCPtr<Probe> pInner = pHolder->m_pInner;
    // Destroys the Holder and with it m_pInner, so the inner probe goes from 2 references to 1 and
    // lives on through pInner.
    pHolder = nullptr;
    EXPECT_EQ(iOuter, 1);
    EXPECT_EQ(iSecond, 0);
    EXPECT_EQ(pInner->GetRefCount(), 1);
    pInner.Reset();
    EXPECT_EQ(iSecond, 1);
}

TEST(RefCount, ConversionsShareOneCount)
{
    int iDestroyed = 0;
    BAS::RCPtr<Both> pBoth(new Both(iDestroyed));
    BAS::RCPtr<IOther> pOther(pBoth);
    BAS::RCPtr<BAS::IRefCounted> pBase = pOther;
    EXPECT_EQ(pBoth->GetRefCount(), 3);
    // pBase already refers to this object, so one reference replaces another and the count stays
    // 3.
    pBase = pBoth;
    EXPECT_EQ(pBoth->GetRefCount(), 3);
    EXPECT_TRUE(pOther == pBoth);
    EXPECT_TRUE(pBase == static_cast<BAS::IRefCounted*>(pBoth.Get()));

    BAS::RCPtr<Probe> pProbe = BAS::DynamicCast<Probe>(pOther);
    ASSERT_TRUE(pProbe);
    EXPECT_EQ(pBoth->GetRefCount(), 4);
    // The pointer from this cast is a temporary; its reference is gone at the end of the
    // statement.
    EXPECT_EQ(BAS::DynamicCast<IOther>(pProbe)->Answer(), 42);

    pBoth.Reset();
    pOther.Reset();
    pProbe.Reset();
    EXPECT_EQ(iDestroyed, 0);
    // The last reference is held through the base interface, yet ~Probe must still run.
    pBase.Reset();
    EXPECT_EQ(iDestroyed, 1);
}

TEST(RefCount, FailedTypeTestTakesNoReference)
{
    int iDestroyed = 0;
    BAS::RCPtr<Probe> pProbe(new Probe(iDestroyed));
    // The object is a plain Probe and not a Both, so there is no IOther to find in it.
    EXPECT_FALSE(BAS::DynamicCast<IOther>(pProbe));
    EXPECT_EQ(pProbe->GetRefCount(), 1);

    BAS::RCPtr<Probe> pNull;
    EXPECT_FALSE(BAS::DynamicCast<Both>(pNull));
    EXPECT_FALSE(BAS::RCPtr<BAS::IRefCounted>(pNull));
}

TEST(RefCount, MoveHandsTheReferenceOver)
{
    int iDestroyed = 0;
    BAS::RCPtr<Both> pBoth(new Both(iDestroyed));
    BAS::RCPtr<IOther> pOther(std::move(pBoth));
    EXPECT_FALSE(pBoth);
    // A count of 1 shows a move; a copy followed by a reset would also end at 1, but pBoth is
    // never reset here.
    EXPECT_EQ(pOther->GetRefCount(), 1);
    BAS::RCPtr<IOther> pTarget;
    pTarget = std::move(pOther);
    EXPECT_EQ(pTarget->GetRefCount(), 1);
    pTarget.Reset();
    EXPECT_EQ(iDestroyed, 1);
}

TEST(RefCount, CopiedObjectStartsWithoutReferences)
{
    int iDestroyed = 0;
    BAS::RCPtr<Probe> p(new Probe(iDestroyed));
    // Lives on the stack, so no RCPtr may take it: the last release would delete it. Its count
    // starts at 0 although *p stands at 1.
    Probe copy(*p);
    EXPECT_EQ(copy.GetRefCount(), 0);
}

} // namespace
