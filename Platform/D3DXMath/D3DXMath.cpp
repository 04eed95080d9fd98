#include "Platform/D3DXMath/D3DXMath.h"

#include <cmath>

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    *pOut = D3DXMATRIX{};
    for (int i = 0; i < 4; ++i) pOut->m[i][i] = 1.0f;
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
