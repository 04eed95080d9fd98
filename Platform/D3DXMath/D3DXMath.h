#pragma once
// The D3DX matrix and vector math the engine builds transforms with: row
// vectors (a point is transformed as v * M, the translation in the fourth
// row), single precision throughout, results matching the library the
// engine was written against. Grows with its callers.
#include <cstdint>

struct D3DVIEWPORT9;

struct D3DXVECTOR2 {
    float x = 0, y = 0;
};

struct D3DXVECTOR3 {
    float x = 0, y = 0, z = 0;
};

struct D3DXVECTOR4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// a x + b y + c z + d = 0.
struct D3DXPLANE {
    float a = 0, b = 0, c = 0, d = 0;
};

struct D3DXMATRIX {
    // m[row][column]; element i of the flat view is m[i / 4][i % 4].
    float m[4][4] = {};

    float* Flat() { return &m[0][0]; }
    const float* Flat() const { return &m[0][0]; }
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);
// A zero vector stays zero.
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV);
// A zero vector stays zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV);
// The turn by fAngle radians about the axis, which is normalised first;
// looking down the axis towards the origin the turn is counter-clockwise.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pAxis, float fAngle);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z);
// pM1 * pM2: transforming by the product is transforming by pM1, then pM2.
// pOut may be either input.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2);
// Rows become columns; pOut may be pM.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM);
// A singular matrix has no inverse: the answer is null and pOut is left as it was.
// pDeterminant, when given, receives the determinant either way.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM);
// (x, y, z, 1) * M, the whole four-component result.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);
// (x, y, z, 1) * M divided by its w: a point through a projective transform.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);
// (x, y, z, 0) * M: a direction, which the translation does not move.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);

// Products and turns the render core's transforms are built from.
float D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2);
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2);
// The turn by fAngle radians about x (y towards z), about y (z towards x)
// and about z (x towards y).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float fAngle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float fAngle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float fAngle);
// Left-handed perspective: depth 0 at zn, 1 at zf; fFovY is the vertical field
// of view in radians, fAspect width over height.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fFovY, float fAspect, float zn, float zf);
// Left-handed view from the eye towards the target: the target lies on +z,
// x is up x z normalised, y is z x x. Zero axes stay zero.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp);
// (x, y, z, w) * M.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM);
// The two-sided ray-triangle test: a hit within the triangle, edges and
// corners included, at t >= 0 along the unnormalised direction (no upper
// bound). A ray within 0.001 of parallel to the plane hits nothing. The hit
// point, when asked for, is O + t D.
bool RayTriangleIntersect(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& origin,
                          const D3DXVECTOR3& direction, D3DXVECTOR3* pHit);

// The plane through the point with the (unnormalised) normal.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* pOut, const D3DXVECTOR3* pPoint, const D3DXVECTOR3* pNormal);
// The plane through three points, its normal the unit (V2 - V1) x (V3 - V1);
// points on one line give the plane (0, 0, 0, 0).
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2,
                               const D3DXVECTOR3* pV3);
// (a, b, c, d) * M, not normalised: with M the inverse transpose of a
// transform, the plane that transform carries the plane to. pOut may be pP.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* pOut, const D3DXPLANE* pP, const D3DXMATRIX* pM);
// Where the line through the two points crosses the plane, anywhere along
// the line; null, with pOut left as it was, when the line runs parallel.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* pOut, const D3DXPLANE* pPlane, const D3DXVECTOR3* pV1,
                                    const D3DXVECTOR3* pV2);

// Between a point and the viewport's pixels and depth range, through
// world * view * projection; a null matrix counts as the identity. Project
// divides by w whatever its sign, so a point behind the eye lands mirrored.
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                             const D3DXMATRIX* pProjection, const D3DXMATRIX* pView, const D3DXMATRIX* pWorld);
// Null, with pOut left as it was, when the product has no inverse.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                               const D3DXMATRIX* pProjection, const D3DXMATRIX* pView, const D3DXMATRIX* pWorld);
