#include "GFX/UI/uilClip.h"

#include <utility>

namespace GFX::UIL {

namespace {
constexpr int64_t kFixedOne = 8192;
}

// The products are taken in 64 bits: a span against the unbounded clip box of
// 10000000 would overflow 32.
bool ClipSpan(int32_t iMin, int32_t& p0, int32_t& p1, int32_t& t0, int32_t& t1, int32_t iMax)
{
    if (p0 >= iMin && p1 <= iMax)
        return true;
    if (p0 > iMax || p1 < iMin)
        return false;
    const int64_t iSlope = ((static_cast<int64_t>(t1) - t0) * kFixedOne) / (static_cast<int64_t>(p1) - p0);
    if (p0 < iMin) {
        t0 = static_cast<int32_t>(t0 + ((static_cast<int64_t>(iMin) - p0) * iSlope) / kFixedOne);
        p0 = iMin;
    }
    if (p1 > iMax) {
        t1 = static_cast<int32_t>(t1 - ((static_cast<int64_t>(p1) - iMax) * iSlope) / kFixedOne);
        p1 = iMax;
    }
    return true;
}

uint32_t ComputeOutCode(float fX, float fY, const BAS::Box& box)
{
    uint32_t uCode = 0;
    if (fX < static_cast<float>(box.min.x))
        uCode |= kLeft;
    if (fX > static_cast<float>(box.max.x))
        uCode |= kRight;
    if (fY < static_cast<float>(box.min.y))
        uCode |= kAbove;
    if (fY > static_cast<float>(box.max.y))
        uCode |= kBelow;
    return uCode;
}

bool ClipLine(const BAS::Box& clip, const BAS::Point& p0, const BAS::Point& p1, FloatPoint& out0, FloatPoint& out1)
{
    FloatPoint a{static_cast<float>(p0.x), static_cast<float>(p0.y)};
    FloatPoint b{static_cast<float>(p1.x), static_cast<float>(p1.y)};
    uint32_t uCodeA = ComputeOutCode(a.x, a.y, clip);
    uint32_t uCodeB = ComputeOutCode(b.x, b.y, clip);
    // Exact arithmetic clears a bit each pass, four at most; rounding on
    // far-off points may not, and such a line is dropped rather than looped on.
    for (int iPass = 0; iPass < 8; ++iPass) {
        if (uCodeA & uCodeB)
            return false;
        if (uCodeA == 0 && uCodeB == 0) {
            out0 = a;
            out1 = b;
            return true;
        }
        if (uCodeA == 0) {
            std::swap(a, b);
            std::swap(uCodeA, uCodeB);
        }
        // Each step uses the point as the previous step left it.
        const auto clipX = [&](float fEdge) {
            a.y += (b.y - a.y) * (fEdge - a.x) / (b.x - a.x);
            a.x = fEdge;
        };
        const auto clipY = [&](float fEdge) {
            a.x += (fEdge - a.y) * (b.x - a.x) / (b.y - a.y);
            a.y = fEdge;
        };
        // A bit that an earlier move already cleared is not moved for: the
        // line may have become parallel to that edge (a division by 0).
        const auto stillOut = [&](uint32_t uBit) { return (ComputeOutCode(a.x, a.y, clip) & uBit) != 0; };
        if (uCodeA & kLeft)
            clipX(static_cast<float>(clip.min.x));
        if (uCodeA & kRight)
            clipX(static_cast<float>(clip.max.x));
        if ((uCodeA & kAbove) && stillOut(kAbove))
            clipY(static_cast<float>(clip.min.y));
        if ((uCodeA & kBelow) && stillOut(kBelow))
            clipY(static_cast<float>(clip.max.y));
        uCodeA = ComputeOutCode(a.x, a.y, clip);
        uCodeB = ComputeOutCode(b.x, b.y, clip);
    }
    return false;
}

int ClipPolygon(const FloatPoint* pIn, int n, float a, float b, float c, FloatPoint* pOut)
{
    if (n <= 0)
        return 0;
    int nOut = 0;
    float d0 = a * pIn[0].x + b * pIn[0].y + c;
    for (int i = 1; i <= n; ++i) {
        const FloatPoint& prev = pIn[i - 1];
        const FloatPoint& cur = pIn[i % n];
        const float d1 = a * cur.x + b * cur.y + c;
        if (d0 * d1 < 0.0f) {
            const float t = d0 / (d0 - d1);
            pOut[nOut++] = FloatPoint{prev.x + (cur.x - prev.x) * t, prev.y + (cur.y - prev.y) * t};
        }
        if (d1 >= 0.0f)
            pOut[nOut++] = cur;
        d0 = d1;
    }
    return nOut;
}

} // namespace GFX::UIL
