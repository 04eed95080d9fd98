/*
 * Converts the placement record to and from Direct3D matrices, and does the box, camera and sun
 * geometry in the same row-vector convention. The conversions go through Row, Scaled and SetRow:
 * the scale is kept apart from the axes, multiplied in on the way to a matrix, then measured and
 * divided out on the way back. Results depend on the arguments alone, so no order of calls is
 * needed.
 */
#include "GFX/Device/gfxTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BAS/Files/psPersistStream.h"

namespace GFX {

namespace {

D3DXVECTOR3 Row(const D3DXMATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

D3DXVECTOR3 Scaled(const D3DXVECTOR3& v, float f) { return {v.x * f, v.y * f, v.z * f}; }

void SetRow(D3DXMATRIX& m, int r, const D3DXVECTOR3& v, float w)
{
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
    m.m[r][3] = w;
}

} // namespace

D3DXMATRIX TransformToMatrix(const Transform& t)
{
    D3DXMATRIX m;
    const bool bScaled = t.S != 1.0f;
    SetRow(m, 0, bScaled ? Scaled(t.R0, t.S) : t.R0, 0.0f);
    SetRow(m, 1, bScaled ? Scaled(t.R1, t.S) : t.R1, 0.0f);
    SetRow(m, 2, bScaled ? Scaled(t.R2, t.S) : t.R2, 0.0f);
    SetRow(m, 3, t.P, 1.0f);
    return m;
}

// Inverts a placement by transposing it, which holds only while the three rows are unit length and
// at right angles. Unrotated at P = (5, 0, 0) with S 1, a point at x = 7 comes out at 7 - 5 = 2.
D3DXMATRIX TransformToViewMatrix(const Transform& t, bool bIgnoreScale)
{
    D3DXMATRIX m;
    const D3DXVECTOR3* rows[3] = {&t.R0, &t.R1, &t.R2};
    const bool bScaled = t.S != 1.0f && !bIgnoreScale;
    const float fInverse = bScaled ? 1.0f / t.S : 1.0f;
    for (int i = 0; i < 3; ++i) {
        const D3DXVECTOR3 r = bScaled ? Scaled(*rows[i], fInverse) : *rows[i];
        m.m[0][i] = r.x;
        m.m[1][i] = r.y;
        m.m[2][i] = r.z;
        m.m[3][i] = -D3DXVec3Dot(&t.P, rows[i]);
    }
    m.m[3][3] = 1.0f;
    return m;
}

Transform TransformFromMatrix(const D3DXMATRIX& m)
{
    Transform t;
    const D3DXVECTOR3 r0 = Row(m, 0);
    t.S = std::sqrt(D3DXVec3Dot(&r0, &r0));
    // A length within 0.00001 of 1 counts as unscaled, so such rows keep their exact bits; S still
    // holds the measured length.
    const bool bScaled = std::fabs(t.S - 1.0f) >= 0.00001f;
    const float fInverse = 1.0f / t.S;
    t.R0 = bScaled ? Scaled(r0, fInverse) : r0;
    t.R1 = bScaled ? Scaled(Row(m, 1), fInverse) : Row(m, 1);
    t.R2 = bScaled ? Scaled(Row(m, 2), fInverse) : Row(m, 2);
    t.P = Row(m, 3);
    return t;
}

// The up vector must not be parallel to the line of sight, or the cross product gives no right
// axis. Looking along +z with up +y, y x z gives right +x, and z x x gives back +y, already unit
// length.
void TransformLookAt(Transform& t, const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up)
{
    const D3DXVECTOR3 forward{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    D3DXVec3Normalize(&t.R2, &forward);
    D3DXVECTOR3 right;
    D3DXVec3Cross(&right, &up, &t.R2);
    D3DXVec3Normalize(&t.R0, &right);
    D3DXVec3Cross(&t.R1, &t.R2, &t.R0);
    t.P = eye;
}

// Copies the rows with any scale still in them and leaves P and S alone, unlike
// TransformFromMatrix.
void MatrixToTransformRows(const D3DXMATRIX& m, Transform& t)
{
    t.R0 = Row(m, 0);
    t.R1 = Row(m, 1);
    t.R2 = Row(m, 2);
}

D3DXMATRIX Matrix3x3ToMatrix(const float rows[9])
{
    D3DXMATRIX m;
    for (int r = 0; r < 3; ++r) SetRow(m, r, {rows[r * 3], rows[r * 3 + 1], rows[r * 3 + 2]}, 0.0f);
    m.m[3][3] = 1.0f;
    return m;
}

D3DXMATRIX Matrix3x4ToMatrix(const float q[12])
{
    D3DXMATRIX m;
    // At k = 3 this gathers q[3], q[7] and q[11] into the translation row.
    for (int k = 0; k < 4; ++k) SetRow(m, k, {q[k], q[4 + k], q[8 + k]}, 0.0f);
    m.m[3][3] = 1.0f;
    return m;
}

void SerializeCameraState(Transform& t, BAS::IPersistStream& stream)
{
    // Walks all 13 floats from the first one, which relies on the record having no padding and
    // keeping its member order.
    float* pFloats = &t.R0.x;
    for (int i = 0; i < 13; ++i) {
        uint32_t uWord;
        std::memcpy(&uWord, pFloats + i, 4);
        stream.Persist(uWord);
        std::memcpy(pFloats + i, &uWord, 4);
    }
}

int32_t ClassifyBoxPlane(const Box& box, float a, float b, float c, float d)
{
    // n is the corner lowest along the normal, p the highest. For the plane x - 5 = 0, a box over
    // x 6..8 has dn = 1 and answers 1; one over 3..7 has dn = -2 and dp = 2 and answers 0.
    const float nx = a < 0 ? box.vMax.x : box.vMin.x, px = a < 0 ? box.vMin.x : box.vMax.x;
    const float ny = b < 0 ? box.vMax.y : box.vMin.y, py = b < 0 ? box.vMin.y : box.vMax.y;
    const float nz = c < 0 ? box.vMax.z : box.vMin.z, pz = c < 0 ? box.vMin.z : box.vMax.z;
    const float dn = a * nx + b * ny + c * nz + d;
    const float dp = a * px + b * py + c * pz + d;
    if (dn > -0.001f) return 1;
    if (dp < 0.001f) return -1;
    return 0;
}

void LevelViewRotation(const D3DXVECTOR3& v, const D3DXMATRIX& m, D3DXMATRIX& mLevel, D3DXMATRIX& q)
{
    D3DXVECTOR3 d, h;
    D3DXVec3TransformNormal(&d, &v, &m);
    D3DXVec3Normalize(&d, &d);
    const D3DXVECTOR3 flat{d.x, d.y, 0.0f};
    D3DXVec3Normalize(&h, &flat);
    // Rounding can carry the dot of two unit vectors past 1, where the arc cosine has no value.
    const float fAngle = std::acos(std::clamp(D3DXVec3Dot(&d, &h), -1.0f, 1.0f));
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &d, &h);
    // A turn by fAngle about d x h carries d onto h, so q takes the negative angle and mLevel * q
    // gives m again.
    D3DXMatrixRotationAxis(&q, &axis, -fAngle);
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &axis, fAngle);
    D3DXMatrixMultiply(&mLevel, &m, &turn);
}

D3DXVECTOR4 SunDirectionFromAngles(float fWidth, float fHeight)
{
    const double kRadians = 0.017453292519943278;
    const float w = float(std::clamp(fWidth, 0.0f, 360.0f) * kRadians);
    const float h = float(std::clamp(fHeight, 0.0f, 180.0f) * kRadians);
    D3DXMATRIX y, z, both;
    // Height must turn the x axis before width does; width 90 and height 30 give about (0, 0.866,
    // -0.5, 1).
    D3DXMatrixRotationY(&y, h);
    D3DXMatrixRotationZ(&z, w);
    D3DXMatrixMultiply(&both, &y, &z);
    const D3DXVECTOR4 x{1, 0, 0, 1};
    D3DXVECTOR4 out;
    D3DXVec4Transform(&out, &x, &both);
    return out;
}

} // namespace GFX
