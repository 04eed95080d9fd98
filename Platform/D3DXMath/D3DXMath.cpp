#include "Platform/D3DXMath/D3DXMath.h"

#include <cmath>
#include <initializer_list>

#include "Platform/D3D9/D3D9Types.h"

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    *pOut = D3DXMATRIX{};
    for (int i = 0; i < 4; ++i) pOut->m[i][i] = 1.0f;
    return pOut;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV)
{
    const float len = std::sqrt(pV->x * pV->x + pV->y * pV->y);
    if (len == 0.0f) {
        *pOut = D3DXVECTOR2{};
        return pOut;
    }
    *pOut = {pV->x / len, pV->y / len};
    return pOut;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV)
{
    const float len = std::sqrt(pV->x * pV->x + pV->y * pV->y + pV->z * pV->z);
    if (len == 0.0f) {
        *pOut = D3DXVECTOR3{};
        return pOut;
    }
    *pOut = {pV->x / len, pV->y / len, pV->z / len};
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pAxis, float fAngle)
{
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, pAxis);
    const float s = std::sin(fAngle);
    const float c = std::cos(fAngle);
    const float t = 1.0f - c;
    D3DXMatrixIdentity(pOut);
    float(&m)[4][4] = pOut->m;
    // Rodrigues' rotation, transposed for row vectors.
    m[0][0] = t * v.x * v.x + c;
    m[0][1] = t * v.x * v.y + s * v.z;
    m[0][2] = t * v.x * v.z - s * v.y;
    m[1][0] = t * v.x * v.y - s * v.z;
    m[1][1] = t * v.y * v.y + c;
    m[1][2] = t * v.y * v.z + s * v.x;
    m[2][0] = t * v.x * v.z + s * v.y;
    m[2][1] = t * v.y * v.z - s * v.x;
    m[2][2] = t * v.z * v.z + c;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z)
{
    D3DXMatrixIdentity(pOut);
    pOut->m[3][0] = x;
    pOut->m[3][1] = y;
    pOut->m[3][2] = z;
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fFovY, float fAspect, float zn, float zf)
{
    const float yScale = 1.0f / std::tan(fFovY / 2.0f);
    *pOut = D3DXMATRIX{};
    pOut->m[0][0] = yScale / fAspect;
    pOut->m[1][1] = yScale;
    pOut->m[2][2] = zf / (zf - zn);
    pOut->m[2][3] = 1.0f;
    pOut->m[3][2] = zn * zf / (zn - zf);
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] + pM1->m[i][2] * pM2->m[2][j] +
                        pM1->m[i][3] * pM2->m[3][j];
        }
    }
    *pOut = r;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = pM->m[j][i];
    *pOut = r;
    return pOut;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM)
{
    // The adjugate from the 2x2 minors of the top and bottom row pairs, then one division.
    const float(&a)[4][4] = pM->m;
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (pDeterminant) *pDeterminant = det;
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    const float inv = 1.0f / det;
    D3DXMATRIX r;
    float(&b)[4][4] = r.m;
    b[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * inv;
    b[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv;
    b[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv;
    b[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv;
    b[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * inv;
    b[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv;
    b[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv;
    b[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv;
    b[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * inv;
    b[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv;
    b[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv;
    b[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv;
    b[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * inv;
    b[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv;
    b[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv;
    b[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv;
    *pOut = r;
    return pOut;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    const float(&m)[4][4] = pM->m;
    const D3DXVECTOR3 v = *pV;
    *pOut = {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0],
             v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1],
             v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2],
             v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3]};
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    D3DXVECTOR4 h;
    D3DXVec3Transform(&h, pV, pM);
    *pOut = {h.x / h.w, h.y / h.w, h.z / h.w};
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    const float(&m)[4][4] = pM->m;
    const D3DXVECTOR3 v = *pV;
    *pOut = {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
             v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    return pOut;
}

// ---- products and turns of the render core

float D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    const D3DXVECTOR3 r{pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                        pV1->x * pV2->y - pV1->y * pV2->x};
    *pOut = r;
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float fAngle)
{
    const float s = std::sin(fAngle), c = std::cos(fAngle);
    D3DXMatrixIdentity(pOut);
    pOut->m[1][1] = c;
    pOut->m[1][2] = s;
    pOut->m[2][1] = -s;
    pOut->m[2][2] = c;
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float fAngle)
{
    const float s = std::sin(fAngle), c = std::cos(fAngle);
    D3DXMatrixIdentity(pOut);
    pOut->m[0][0] = c;
    pOut->m[0][2] = -s;
    pOut->m[2][0] = s;
    pOut->m[2][2] = c;
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float fAngle)
{
    const float s = std::sin(fAngle), c = std::cos(fAngle);
    D3DXMatrixIdentity(pOut);
    pOut->m[0][0] = c;
    pOut->m[0][1] = s;
    pOut->m[1][0] = -s;
    pOut->m[1][1] = c;
    return pOut;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp)
{
    D3DXVECTOR3 z{pAt->x - pEye->x, pAt->y - pEye->y, pAt->z - pEye->z}, x, y;
    D3DXVec3Normalize(&z, &z);
    D3DXVec3Cross(&x, pUp, &z);
    D3DXVec3Normalize(&x, &x);
    D3DXVec3Cross(&y, &z, &x);
    D3DXMATRIX m;
    const D3DXVECTOR3 axes[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        m.m[0][i] = axes[i].x;
        m.m[1][i] = axes[i].y;
        m.m[2][i] = axes[i].z;
        m.m[3][i] = -D3DXVec3Dot(&axes[i], pEye);
    }
    m.m[3][3] = 1.0f;
    *pOut = m;
    return pOut;
}

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* pOut, const D3DXVECTOR3* pPoint, const D3DXVECTOR3* pNormal)
{
    *pOut = {pNormal->x, pNormal->y, pNormal->z, -D3DXVec3Dot(pPoint, pNormal)};
    return pOut;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2,
                               const D3DXVECTOR3* pV3)
{
    const D3DXVECTOR3 edge1{pV2->x - pV1->x, pV2->y - pV1->y, pV2->z - pV1->z};
    const D3DXVECTOR3 edge2{pV3->x - pV1->x, pV3->y - pV1->y, pV3->z - pV1->z};
    D3DXVECTOR3 normal;
    D3DXVec3Cross(&normal, &edge1, &edge2);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(pOut, pV1, &normal);
}

D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* pOut, const D3DXPLANE* pP, const D3DXMATRIX* pM)
{
    const float(&m)[4][4] = pM->m;
    const D3DXPLANE p = *pP;
    *pOut = {p.a * m[0][0] + p.b * m[1][0] + p.c * m[2][0] + p.d * m[3][0],
             p.a * m[0][1] + p.b * m[1][1] + p.c * m[2][1] + p.d * m[3][1],
             p.a * m[0][2] + p.b * m[1][2] + p.c * m[2][2] + p.d * m[3][2],
             p.a * m[0][3] + p.b * m[1][3] + p.c * m[2][3] + p.d * m[3][3]};
    return pOut;
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* pOut, const D3DXPLANE* pPlane, const D3DXVECTOR3* pV1,
                                    const D3DXVECTOR3* pV2)
{
    const D3DXVECTOR3 normal{pPlane->a, pPlane->b, pPlane->c};
    const D3DXVECTOR3 direction{pV2->x - pV1->x, pV2->y - pV1->y, pV2->z - pV1->z};
    const float fDot = D3DXVec3Dot(&normal, &direction);
    if (fDot == 0.0f)
        return nullptr;
    const float t = -(D3DXVec3Dot(&normal, pV1) + pPlane->d) / fDot;
    *pOut = {pV1->x + t * direction.x, pV1->y + t * direction.y, pV1->z + t * direction.z};
    return pOut;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM)
{
    const float(&m)[4][4] = pM->m;
    const D3DXVECTOR4 r{pV->x * m[0][0] + pV->y * m[1][0] + pV->z * m[2][0] + pV->w * m[3][0],
                        pV->x * m[0][1] + pV->y * m[1][1] + pV->z * m[2][1] + pV->w * m[3][1],
                        pV->x * m[0][2] + pV->y * m[1][2] + pV->z * m[2][2] + pV->w * m[3][2],
                        pV->x * m[0][3] + pV->y * m[1][3] + pV->z * m[2][3] + pV->w * m[3][3]};
    *pOut = r;
    return pOut;
}

bool RayTriangleIntersect(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& origin,
                          const D3DXVECTOR3& direction, D3DXVECTOR3* pHit)
{
    const D3DXVECTOR3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
    const D3DXVECTOR3 e2{c.x - a.x, c.y - a.y, c.z - a.z};
    D3DXVECTOR3 p;
    D3DXVec3Cross(&p, &direction, &e2);
    const float det = D3DXVec3Dot(&e1, &p);
    if (det > -0.001f && det < 0.001f) return false;
    const float f = 1.0f / det;
    const D3DXVECTOR3 s{origin.x - a.x, origin.y - a.y, origin.z - a.z};
    const float u = f * D3DXVec3Dot(&s, &p);
    if (u < 0.0f || u > 1.0f) return false;
    D3DXVECTOR3 q;
    D3DXVec3Cross(&q, &s, &e1);
    const float v = f * D3DXVec3Dot(&direction, &q);
    if (v < 0.0f || v > 1.0f || u + v > 1.0f) return false;
    const float t = f * D3DXVec3Dot(&e2, &q);
    if (t < 0.0f) return false;
    if (pHit) *pHit = {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
    return true;
}

namespace {

D3DXMATRIX WorldViewProjection(const D3DXMATRIX* pProjection, const D3DXMATRIX* pView, const D3DXMATRIX* pWorld)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    for (const D3DXMATRIX* pFactor : {pWorld, pView, pProjection})
        if (pFactor) D3DXMatrixMultiply(&m, &m, pFactor);
    return m;
}

} // namespace

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                             const D3DXMATRIX* pProjection, const D3DXMATRIX* pView, const D3DXMATRIX* pWorld)
{
    const D3DXMATRIX m = WorldViewProjection(pProjection, pView, pWorld);
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, pV, &m);
    const D3DVIEWPORT9& vp = *pViewport;
    *pOut = {static_cast<float>(vp.X) + (1.0f + v.x) * static_cast<float>(vp.Width) / 2.0f,
             static_cast<float>(vp.Y) + (1.0f - v.y) * static_cast<float>(vp.Height) / 2.0f,
             vp.MinZ + v.z * (vp.MaxZ - vp.MinZ)};
    return pOut;
}

D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                               const D3DXMATRIX* pProjection, const D3DXMATRIX* pView, const D3DXMATRIX* pWorld)
{
    D3DXMATRIX m = WorldViewProjection(pProjection, pView, pWorld);
    if (!D3DXMatrixInverse(&m, nullptr, &m)) return nullptr;
    const D3DVIEWPORT9& vp = *pViewport;
    const D3DXVECTOR3 v{(pV->x - static_cast<float>(vp.X)) * 2.0f / static_cast<float>(vp.Width) - 1.0f,
                        1.0f - (pV->y - static_cast<float>(vp.Y)) * 2.0f / static_cast<float>(vp.Height),
                        (pV->z - vp.MinZ) / (vp.MaxZ - vp.MinZ)};
    return D3DXVec3TransformCoord(pOut, &v, &m);
}
