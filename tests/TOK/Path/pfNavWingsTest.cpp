// Wings cut margins along the mesh's open edges: the rim of the map, a lake
// and obstacles; bucket borders with ground across stay open.
#include <gtest/gtest.h>

#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavWings.h"
#include "tests/TOK/Path/NavFixture.h"

namespace {

class NavWings : public NavFixture {
protected:
    // 17 x 17 vertices, 3400 units a side, a lake over the squares of
    // vertices 8 and 9 in both directions: water from 1600 to 2000.
    TOK::NavMesh& Winged()
    {
        std::vector<std::string> rows(17, std::string(17, '.'));
        for (int32_t y : {8, 9})
            rows[y][8] = rows[y][9] = '~';
        TOK::GenerateRealmNavMeshes(Realm(rows), false);
        TOK::BuildWingsForAllBuckets(TOK::GetNavMesh(0));
        return TOK::GetNavMesh(0);
    }
    static const TOK::NavPolygon* At(float x, float y)
    {
        return TOK::FindContainingPolygon(TOK::GetNavMesh(0), {x, y, 0});
    }
};

TEST_F(NavWings, MarginsFollowTheOpenEdgesOnly)
{
    TOK::NavMesh& mesh = Winged();
    EXPECT_FALSE(TOK::Nav().m_bNeighbourhoodDirty);
    // A wall of twice the radius leaning 45 degrees covers 99 units.
    struct Case {
        float x, y;
        bool bWalkable;
    };
    const Case cases[] = {{1550, 1800, false}, {1450, 1800, true}, {1800, 2050, false}, {1800, 2150, true},
                          {50, 1000, false},   {150, 1000, true},  {3350, 1000, false}, {1000, 3250, true}};
    for (const Case& c : cases)
        EXPECT_EQ(At(c.x, c.y) != nullptr, c.bWalkable) << c.x << ", " << c.y;
    // Bucket borders at multiples of 212.5 keep their links.
    const TOK::NavPolygon* pLeft = At(845, 1000);
    const TOK::NavPolygon* pRight = At(855, 1000);
    ASSERT_TRUE(pLeft && pRight);
    EXPECT_NE(pLeft, pRight);
    EXPECT_TRUE(pLeft->m_neighbours.count(pRight->m_iId));
    EXPECT_GT(mesh.m_impassable.size(), 0u);
}

} // namespace
