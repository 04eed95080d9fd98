/*
 * Builds matrices by value and compares two of them element by element, so a mismatch names the
 * caller's label with its row and column.
 */
#pragma once
// Small matrix makers and comparisons for render tests.
#include <gtest/gtest.h>

#include <string>

#include "Platform/D3DXMath/D3DXMath.h"

inline D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

inline D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX m;
    // With row vectors the product applies a first, then b.
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

inline void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const std::string& strWhat)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-4f) << strWhat << " " << r << c;
}
