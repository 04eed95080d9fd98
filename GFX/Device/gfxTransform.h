#pragma once
// The engine's placement record and the small numeric routines around it.
// Matrices are Direct3D's row-vector ones: p * M, translation in the fourth
// row, stored row by row. None of the routines keeps state.
#include <cstdint>

#include "Platform/D3DXMath/D3DXMath.h"

namespace BAS {
class IPersistStream;
}

namespace GFX {

// 13 floats: the right, up and forward rows, the position in metres (x NaN:
// none set) and one scale for all three rows.
struct Transform {
    D3DXVECTOR3 R0, R1, R2;
    D3DXVECTOR3 P;
    float S = 1.0f;
};
static_assert(sizeof(Transform) == 13 * sizeof(float));

// The bit pattern of "no position" in P.x.
inline constexpr uint32_t kUnsetPosition = 0x7FC00000u;

D3DXMATRIX TransformToMatrix(const Transform& t);
D3DXMATRIX TransformToViewMatrix(const Transform& t, bool bIgnoreScale);
// A matrix of rows of different lengths takes the first row's length for all three.
Transform TransformFromMatrix(const D3DXMATRIX& m);
// Points the forward row from the eye to the target; the scale stays.
void TransformLookAt(Transform& t, const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up);
void MatrixToTransformRows(const D3DXMATRIX& m, Transform& t);
D3DXMATRIX Matrix3x3ToMatrix(const float rows[9]);
// Three rows of four, row r holding column r of the 4 x 4 matrix.
D3DXMATRIX Matrix3x4ToMatrix(const float q[12]);
// The 13 floats as 32-bit words, written or read as the stream goes.
void SerializeCameraState(Transform& t, BAS::IPersistStream& stream);

struct Box {
    D3DXVECTOR3 vMin, vMax;
};
// 1: the box lies on the plane's positive side, -1 on its negative side,
// 0 across it; 0.001 of tolerance in the plane's units.
int32_t ClassifyBoxPlane(const Box& box, float a, float b, float c, float d);

// Turns M so that the direction v, seen through M, lies level; Q is the turn back.
void LevelViewRotation(const D3DXVECTOR3& v, const D3DXMATRIX& m, D3DXMATRIX& mLevel, D3DXMATRIX& q);
// (cos h cos w, cos h sin w, -sin h, 1) for the width and height angles in
// degrees, clamped to 0..360 and 0..180.
D3DXVECTOR4 SunDirectionFromAngles(float fWidth, float fHeight);

} // namespace GFX
