/*
 * Wraps D3DXMath calls that fill an out parameter, so matrices can be built inside expressions.
 */
#pragma once
// Small matrix makers for render tests.
#include "Platform/D3DXMath/D3DXMath.h"

inline D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// With row vectors, a applies before b.
inline D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}
