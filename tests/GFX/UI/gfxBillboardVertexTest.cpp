/*
 * Packs one object's position, heading, scale, bounding sphere, slot, fade and colour into the
 * four vertices of a quad, checked field by field. Each table row goes through MakeBillboardQuad
 * once, and its single Expected is then compared with all four vertices, whose corner follows from
 * their number.
 */
#include "GFX/UI/gfxBillboardVertex.h"

#include <gtest/gtest.h>

using namespace GFX;

namespace {

// Holds both sides and both edges once: odd vertices take the right side, vertices 2 and 3 the
// top.
struct Expected {
    int16_t position[4];     // the same for all four vertices
    int16_t left, right;     // texcoord0 x
    int16_t bottom, top;     // texcoord0 y
    int16_t cosine, sine;    // texcoord0 z, w, within 1
    uint32_t uColor;
    int16_t bottomEdge[3], topEdge[3];
    int16_t halfWidth;       // texcoord1 w of vertices 0 and 3
};

TEST(BillboardVertex, EveryFieldOfTheFourVerticesForATableOfObjects)
{
    const struct {
        const char* szName;
        BillboardSource source;
        BAS::Point origin;
        Expected expected;
    } cases[] = {
        {"upright at heading 0, slot 5",
         {{1000, 2000, 300}, 0, {0, 0, 4096}, 100, {0, 0, 150}, 200, 5, 64, 0x00326450u},
         {0, 0, 0},
         {{1000, 2000, 450, 4}, 2048, 2304, 1024, 520, 7568, 3135, 0xFF668040u, {0, 0, -200}, {0, 0, 193}, 200}},
        // The turn truncates: (100, 0, 100) a quarter round is (0, 99, 99), then halved.
        {"a quarter turn at half scale, relative to its patch",
         {{13800, 12900, 1000}, 90 * 60 + 59, {0, 0, 4096}, 50, {100, 0, 100}, 100, 0, 100, 0x00000064u},
         {12800, 12800, 0},
         {{1000, 149, 1049, 9}, 0, 256, 512, 8, -3135, 7568, 0xFF800000u, {0, 0, -49}, {0, 0, 47}, 50}},
        // A colour byte over 199 stops at 255 instead of carrying into the next channel.
        {"slot 63, bright colour",
         {{0, 0, 0}, 0, {0, 0, 4096}, 100, {0, 0, 0}, 10, 63, 0, 0x00FFC8FAu},
         {0, 0, 0},
         {{0, 0, 0, 0}, 6144, 6400, 8192, 7688, 7568, 3135, 0xFFFFFFFFu, {0, 0, -10}, {0, 0, 9}, 10}},
        // Slots from the index come from mods: one outside the atlas is slot 0.
        {"slot outside the atlas",
         {{0, 0, 0}, 0, {0, 0, 4096}, 100, {0, 0, 0}, 10, 70, 0, 0},
         {0, 0, 0},
         {{0, 0, 0, 0}, 0, 256, 512, 8, 7568, 3135, 0xFF000000u, {0, 0, -10}, {0, 0, 9}, 10}},
        {"position and fade wrap to their low 16 bits",
         {{70000, -40000, 5}, 0, {0, 0, 4096}, 100, {0, 0, 0}, 10, 0, 10000, 0},
         {0, 0, 0},
         {{4464, 25536, 5, 32120}, 0, 256, 512, 8, 7568, 3135, 0xFF000000u, {0, 0, -10}, {0, 0, 9}, 10}},
    };
    for (const auto& c : cases) {
        BillboardVertex v[4];
        MakeBillboardQuad(c.source, c.origin, v);
        const Expected& e = c.expected;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(c.szName) + ", vertex " + std::to_string(i));
            const bool bRight = i & 1, bTop = i >= 2;
            // The fourth component is the fade squared over 1024, cut to a whole number: 64 gives
            // 4, 100 gives 9.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(v[i].position[k], e.position[k]) << k;
            // Slots lie four to a row, 2048 apart, in rows of 512: slot 5 is column 1, row 1, so
            // left is 2048 and bottom 1024.
            EXPECT_EQ(v[i].texcoord0[0], bRight ? e.right : e.left);
            EXPECT_EQ(v[i].texcoord0[1], bTop ? e.top : e.bottom);
            // The angle is the heading in whole degrees plus 22.5, scaled by 8192. The 59 extra
            // minutes in the second row therefore change nothing.
            EXPECT_NEAR(v[i].texcoord0[2], e.cosine, 1);
            EXPECT_NEAR(v[i].texcoord0[3], e.sine, 1);
            // Each byte is scaled by 1.28 and the lowest one moves to red: 0x50 is 80, which
            // becomes 102, or 0x66.
            EXPECT_EQ(v[i].uColor, e.uColor);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(v[i].texcoord1[k], bTop ? e.topEdge[k] : e.bottomEdge[k]) << k;
            EXPECT_EQ(v[i].texcoord1[3], i == 0 || i == 3 ? e.halfWidth : -e.halfWidth);
        }
    }
}

} // namespace
