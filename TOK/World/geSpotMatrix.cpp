/*
 * Turns an attachment's axis, angle in degrees, percentage scale and position into a 4x4 matrix
 * with the translation in its last row.
 */
#include "TOK/World/geSpotMatrix.h"

#include <cstring>

#include "Platform/D3DXMath/D3DXMath.h"

namespace TOK {

void BuildSpotMatrix(const EntityPersist::AttachDesc& attach, float (&matrix)[16])
{
    constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
    const D3DXVECTOR3 axis = {attach.m_rot[0], attach.m_rot[1], attach.m_rot[2]};
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axis, attach.m_rot[3] * kRadiansPerDegree);
    // A percentage: 150 gives 1.5. It multiplies the 3x3 part alone, so the position set below
    // stays unscaled.
    const float fScale = static_cast<float>(attach.m_scale) * 0.01f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m.m[row][col] *= fScale;
    // World units become metres.
    for (int col = 0; col < 3; ++col) m.m[3][col] = static_cast<float>(attach.m_pos[col]) * 0.01f;
    std::memcpy(matrix, m.Flat(), sizeof matrix);
}

} // namespace TOK
