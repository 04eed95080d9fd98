#pragma once
// Integer world points and boxes. A point may lack a height: its z then holds
// kNoZ and the point lies on the ground. Every operation decides on its own
// what happens to z when an operand has none; the rule is always "keep z only
// when every z involved is present".
#include <cstdint>

namespace BAS {

struct Point {
    static constexpr int32_t kNoZ = 0x7FFFFFFF;

    int32_t x = 0;
    int32_t y = 0;
    int32_t z = kNoZ;

    constexpr Point() = default;
    constexpr Point(int32_t px, int32_t py, int32_t pz = kNoZ) : x(px), y(py), z(pz) {}

    constexpr bool HasZ() const { return z != kNoZ; }

    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool EqualXY(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool DiffersXY(const Point& o) const { return !EqualXY(o); }

    Point operator+(const Point& o) const;
    Point operator-(const Point& o) const;
    Point& operator+=(const Point& o);
    Point operator/(int32_t d) const;

    int64_t Len2() const;    // 3-D when z is present
    int64_t Len2D2() const;  // x² + y²
    int32_t Len() const;

    // Scales to the given length; a zero vector gets y = length.
    void SetLen(int32_t length);

    // Unit vector in 4.12 fixed point, single precision as the renderer does it.
    Point Normalize4096() const;

    static int64_t Dist2(const Point& a, const Point& b);   // 3-D when both have z
    static int64_t Dist2D2(const Point& a, const Point& b);
    static int32_t Dist(const Point& a, const Point& b);
    static int32_t Dist2D(const Point& a, const Point& b);

    static Point Max(const Point& a, const Point& b);
    static Point Min(const Point& a, const Point& b);

    // Whole degrees 0..180; zero vectors give 0.
    static int32_t AngleBetween(const Point& a, const Point& b);
    // Rodrigues' rotation about an axis of any length; z takes part as stored.
    static Point RotateAxis(const Point& p, const Point& axis, float sine, float cosine);
    static Point RotateAxisDegrees(const Point& p, const Point& axis, float degrees);
};

// Covers min <= p < max in x and y; empty when min equals max in all three.
struct Box {
    Point min;
    Point max;

    constexpr Box() = default;
    constexpr Box(const Point& lo, const Point& hi) : min(lo), max(hi) {}

    static Box FromPoint(const Point& p);

    constexpr bool operator==(const Box& o) const { return min == o.min && max == o.max; }

    bool IsEmpty() const { return min == max; }
    bool IsValid() const;
    bool Contains2D(const Point& p) const;
    Point Center() const;

    // dz may be kNoZ, which leaves the heights alone.
    Box& Grow(int32_t dx, int32_t dy, int32_t dz);
    Box& Intersect(const Box& other);
    Box Intersection(const Box& other) const;
    Box& AddBox(const Box& other);
    Box& AddPoint(const Point& p);

    // 0 apart (or either empty), 1 this box wholly inside other, 2 partial.
    int Overlap(const Box& other) const;
};

} // namespace BAS
