// Spot transforms: turn about the axis, scale, then move; metres.
#include <gtest/gtest.h>

#include "TOK/World/geSpotMatrix.h"

namespace {

using namespace TOK;

void ExpectMatrix(const float (&m)[16], const float (&expected)[16])
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << i;
}

TEST(SpotMatrix, TurnScaleAndMove)
{
    EntityPersist::AttachDesc attach;
    attach.m_rot[0] = 0;
    attach.m_rot[2] = 1;
    attach.m_rot[3] = 90;
    attach.m_scale = 200;
    attach.m_pos[0] = 100;
    float m[16];
    BuildSpotMatrix(attach, m);
    // Row vectors: x turns into y, lengths double, the origin moves 1 m along x.
    ExpectMatrix(m, {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1});
}

TEST(SpotMatrix, DefaultsAreTheIdentity)
{
    float m[16];
    BuildSpotMatrix(EntityPersist::AttachDesc(), m);
    ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST(SpotMatrix, AxisOfAnyLengthAndNoAxis)
{
    EntityPersist::AttachDesc attach;
    attach.m_rot[0] = 5;
    attach.m_rot[3] = 180;
    attach.m_pos[1] = -250;
    float m[16];
    BuildSpotMatrix(attach, m);
    ExpectMatrix(m, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, -2.5f, 0, 1});
    attach.m_rot[0] = 0;
    attach.m_rot[3] = 0;
    BuildSpotMatrix(attach, m);
    ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -2.5f, 0, 1});
}

} // namespace
