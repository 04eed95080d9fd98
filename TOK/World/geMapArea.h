#pragma once
// Regions of a map query: a box, a circle or a thick line over the ground
// plane (z takes no part). Intersects lets the walk over the slot grid skip
// slots that cannot hold a hit (0) and visit slots wholly inside without a
// per-object test (1); any other answer (2) means "test each object". The
// tests are exact over the whole 32-bit range.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {

class IMapArea {
public:
    virtual ~IMapArea() = default;
    virtual BAS::Box GetBox() const = 0;
    virtual bool Contains(const BAS::Point& pt) const = 0;
    // 0 nothing of the slot in the area, 1 all of it, 2 part of it.
    virtual int Intersects(const BAS::Box& slot) const = 0;
};

class CMapAreaBox : public IMapArea {
public:
    explicit CMapAreaBox(const BAS::Box& box) : m_box(box) {}
    static CMapAreaBox* Create(const BAS::Point& min, const BAS::Point& max);
    BAS::Box GetBox() const override { return m_box; }
    bool Contains(const BAS::Point& pt) const override;
    int Intersects(const BAS::Box& slot) const override;

    BAS::Box m_box;
};

class CMapAreaCircle : public IMapArea {
public:
    CMapAreaCircle(const BAS::Point& centre, int32_t iRadius);
    static CMapAreaCircle* Create(const BAS::Point& centre, int32_t iRadius);
    virtual void Set(const BAS::Point& centre, int32_t iRadius);

    BAS::Box GetBox() const override { return m_box; }
    bool Contains(const BAS::Point& pt) const override;
    int Intersects(const BAS::Box& slot) const override;

    BAS::Point m_ptCentre;
    int32_t m_iRadius = 0;
    BAS::Box m_box;
};

class CMapAreaLine : public IMapArea {
public:
    CMapAreaLine(const BAS::Point& a, const BAS::Point& b, int32_t iWidth);
    static CMapAreaLine* Create(const BAS::Point& a, const BAS::Point& b, int32_t iWidth);
    virtual void Set(const BAS::Point& a, const BAS::Point& b, int32_t iWidth);

    BAS::Box GetBox() const override { return m_box; }
    bool Contains(const BAS::Point& pt) const override;
    int Intersects(const BAS::Box& slot) const override;

    BAS::Point m_ptA;
    BAS::Point m_ptB;
    int32_t m_iWidth = 0;
    BAS::Box m_box;
};

// Squared distance from p to the segment a-b, the nearest point's
// coordinates truncated toward zero as the line area has always done.
uint64_t DistSqToSegment(const BAS::Point& a, const BAS::Point& b, const BAS::Point& p);

} // namespace TOK
