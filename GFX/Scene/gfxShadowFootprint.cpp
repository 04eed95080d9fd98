/*
 * Finds the stretch of usable ground in one view column with rays blended between its bottom and
 * top directions. Coarse steps raise the far hit until one fails, halving closes in on the limit,
 * and optional rays sample the stretch between.
 */
#include "GFX/Scene/gfxShadowFootprint.h"

namespace GFX {

namespace {

constexpr float kThird = 0.33333334f;

BAS::Vector3f Between(const BAS::Vector3f& a, const BAS::Vector3f& b, float t)
{
    return {a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t};
}

D3DXVECTOR3 Metres(const BAS::Vector3f& v) { return {v.x * 0.01f, v.y * 0.01f, v.z * 0.01f}; }

bool Cast(ShadowRayContext& context, const BAS::Vector3f& direction, BAS::Vector3f& hit)
{
    // Counted before the cast, so misses count too.
    ++context.iRayCount;
    return context.pfnCast(*context.pTerrain, context.origin, direction, hit);
}

bool CastAccepted(ShadowRayContext& context, const BAS::Vector3f& direction, BAS::Vector3f& hit)
{
    // A hit out of range is already written when this returns false, so the caller copies only
    // accepted hits into best.
    if (!Cast(context, direction, hit)) return false;
    const float dx = hit.x - context.origin.x, dy = hit.y - context.origin.y;
    return dx * dx + dy * dy <= context.fRangeSquared;
}

} // namespace

bool FindShadowFootprintOnTerrain(ShadowRayContext& context, D3DXVECTOR3& nearHit, const BAS::Vector3f& bottom,
                                  const BAS::Vector3f& top, D3DXVECTOR3& farHit, bool bExtraPoints)
{
    BAS::Vector3f hit;
    if (!Cast(context, bottom, hit)) return false;
    nearHit = Metres(hit);
    BAS::Vector3f best = hit;
    float fBestT = 0.0f;
    for (int k = 1; k <= 3; ++k) {
        const float t = static_cast<float>(k) * kThird;
        if (CastAccepted(context, Between(bottom, top, t), hit)) {
            best = hit;
            fBestT = t;
            continue;
        }
        float lo = static_cast<float>(k - 1) * kThird, hi = t;
        // A third is halved seven times before the gap is at most 0.005.
        while (hi - lo > 0.005f) {
            const float mid = (lo + hi) * 0.5f;
            if (CastAccepted(context, Between(bottom, top, mid), hit)) {
                lo = mid;
                best = hit;
                fBestT = mid;
            } else {
                hi = mid;
            }
        }
        break;
    }
    farHit = Metres(best);
    // A far fraction of 0.8 puts the extra rays at 0.2, 0.4 and 0.6.
    if (bExtraPoints && fBestT > 0.0f)
        for (int j = 1; j <= 3; ++j)
            if (Cast(context, Between(bottom, top, static_cast<float>(j) * fBestT * 0.25f), hit))
                context.pExtraPoints->push_back(Metres(hit));
    return true;
}

} // namespace GFX
