/*
 * Normalises, transforms and converts vectors for the behaviours, testing the squared length
 * before any division or inverse root.
 */
#include "GFX/Particles/parVectors.h"

#include <cmath>

#include "BAS/Core/crMath.h"
#include "GFX/Particles/parReaders.h"

namespace GFX::Particles {

namespace {

bool HasDirection(float fLengthSquared)
{
    // NaN fails the first test and infinity the second. Since the length is squared, very large
    // components overflow and very small ones underflow, and such vectors count as having no
    // direction too.
    return fLengthSquared > 0 && std::isfinite(fLengthSquared);
}

} // namespace

bool TryNormalise(const D3DXVECTOR3& v, D3DXVECTOR3& vOut)
{
    const float fLengthSquared = Dot(v, v);
    if (!HasDirection(fLengthSquared))
        return false;
    vOut = v * (1.0f / std::sqrt(fLengthSquared));
    return true;
}

D3DXVECTOR3 NormaliseOrZero(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 vUnit;
    TryNormalise(v, vUnit);
    return vUnit;
}

D3DXVECTOR3 FastNormaliseOrZero(const D3DXVECTOR3& v)
{
    const float fLengthSquared = Dot(v, v);
    return HasDirection(fLengthSquared) ? v * BAS::FastInvSqrt(fLengthSquared) : D3DXVECTOR3{};
}

void TangentsOf(const D3DXVECTOR3& n, D3DXVECTOR3& u, D3DXVECTOR3& v)
{
    // A reference nearly parallel to n would give a cross product close to zero, so y takes over
    // once |n.x| reaches about 0.99. For n = (0, 0, 1), u is (0, 1, 0) and v is (-1, 0, 0).
    const D3DXVECTOR3 reference = std::fabs(std::fabs(n.x) - 1.0f) <= 0.01f ? D3DXVECTOR3{0, 1, 0} : D3DXVECTOR3{1, 0, 0};
    u = NormaliseOrZero(Cross(n, reference));
    v = NormaliseOrZero(Cross(n, u));
}

D3DXVECTOR3 RotateByMatrix(const D3DXVECTOR3& v, const D3DXMATRIX& W)
{
    D3DXVECTOR3 vOut;
    D3DXVec3TransformNormal(&vOut, &v, &W);
    return vOut;
}

D3DXVECTOR3 TransformPoint(const D3DXVECTOR3& p, const D3DXMATRIX& W)
{
    // Row vector times matrix, with the translation in the fourth row. There is no divide by w, so
    // W must be affine.
    const auto& m = W.m;
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

float InverseRowScale(const D3DXMATRIX& W)
{
    const D3DXVECTOR3 row = {W.m[0][0], W.m[0][1], W.m[0][2]};
    const float fLengthSquared = Dot(row, row);
    return fLengthSquared == 0 ? 0.0f : BAS::FastInvSqrt(fLengthSquared);
}

BAS::Point MetresToWorldUnits(const D3DXVECTOR3& metres)
{
    // The 0.1 makes up for floats just below a whole unit: 1.15 is stored as 1.1499999..., which
    // would otherwise truncate to 114 instead of 115.
    return {SaturateToInt(metres.x * 100.0 + 0.1), SaturateToInt(metres.y * 100.0 + 0.1),
            SaturateToInt(metres.z * 100.0 + 0.1)};
}

} // namespace GFX::Particles
