// What the select-prefab brush draws each frame, as the recording device
// sees it: the box's red tile lines and its white outline.
#include <gtest/gtest.h>

#include <set>

#include "tests/TOK/Editor/TerrainDrawFixture.h"
#include "TOK/Editor/edSelectPrefabBrush.h"

namespace {

using SelectionDraw = TerrainDrawFixture;

TEST_F(SelectionDraw, ThePrefabBoxDrawsTileLinesInRedThenItsOutline)
{
    EDIT::SelectPrefabBrush brush;
    brush.Activate(&m_terrain);
    brush.Press(BAS::Point(150, 150));
    brush.Draw(m_terrain);
    EXPECT_TRUE(m_draws.empty()) << "nothing marked, nothing drawn";
    brush.Drag(BAS::Point(450, 430));
    brush.Draw(m_terrain);
    ASSERT_EQ(m_draws.size(), 12u) << "x = 0, 200, 400, 600 and y the same, then four sides";
    std::set<float> xs;
    for (size_t i = 0; i < m_draws.size(); ++i) {
        const GrDraw& line = m_draws[i];
        EXPECT_EQ(line.type, D3DPT_LINESTRIP);
        EXPECT_EQ(line.Colour(0, 3), i < 8 ? 0xFFFF0000u : 0xFFFFFFFFu) << "line " << i;
        if (i < 4) xs.insert(line.Position(0).x);
    }
    EXPECT_EQ(xs, (std::set<float>{0.0f, 2.0f, 4.0f, 6.0f})) << "metres";
}

} // namespace
