// The entities of the bundled data load without a report once the sample
// terrain types exist.
#include <string>
#include <vector>

#include "tests/TOK/World/EntityFixture.h"
#include "TOK/World/geEntity.h"

namespace {

using namespace TOK;

// Uses the shared entity fixture as it is; what differs is that the entities come from the bundled
// files and not from the test.
class EntitySampleDataTest : public EntityFixture {};

TEST_F(EntitySampleDataTest, LoadsCleanly)
{
    LoadSampleEntities();
    // Comparing with an empty list, instead of asking for emptiness, prints the offending reports
    // when the check fails.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});

    std::vector<std::string> names;
    // The loop has no count to go by: it ends at the first index that answers an empty name.
    for (int32_t i = 0; !GetEntityNameByIndex(i).IsEmpty(); ++i) names.push_back(GetEntityNameByIndex(i).c_str());
    // The names come in byte order, which puts "error" after every capitalised one.
    EXPECT_EQ(names, (std::vector<std::string>{"Flag", "Fountain", "GrassTuft", "Hound", "House", "Jetty", "Oak", "Road", "Sack",
                                               "Stone", "WallPiece", "Worker", "error"}));
    const Entity& house = *FindEntityByKey(BAS::StringKey("House"));
    const int32_t idle = GetIdleStateIndex();
    EXPECT_EQ(house.GetSurfaceCount(idle, skTerrain), 2);
    SurfaceTriangle paving;
    // Asserted because paving is read right after.
    ASSERT_TRUE(house.GetSurface(idle, skTerrain, 0, paving));
    EXPECT_EQ(paving.m_value, 1);
    // A spot range excludes its end, so the difference is the number of spots: one door.
    EXPECT_EQ(house.GetSpotRange(idle, GetSpotTypeByName(BAS::StringKey("Door"))).m_nEnd -
                  house.GetSpotRange(idle, GetSpotTypeByName(BAS::StringKey("Door"))).m_nBegin,
              1);
    const Entity& wall = *FindEntityByKey(BAS::StringKey("WallPiece"));
    const SpotRange spots = wall.GetAllSpotsRange(idle);
    int32_t iSnaps = 0;
    for (int32_t i = spots.m_nBegin; i < spots.m_nEnd; ++i) iSnaps += wall.GetSpotName(i) == BAS::StringKey("Snapend");
    EXPECT_EQ(iSnaps, 2) << "a snap spot at either end, its name as the loader writes it";
    // The key joins entity and state name with an underscore; a state without a sound answers an
    // empty key.
    EXPECT_EQ(house.GetStateSoundKey(GetStateIndexByName("working")), BAS::StringKey("House_working"));
    EXPECT_TRUE(house.GetStateSoundKey(idle).IsEmpty());
    // An entity may have no state map at all, so code indexing the map has to check for null
    // first.
    EXPECT_EQ(FindEntityByKey(BAS::StringKey("Oak"))->m_pStateMap, nullptr);
    EXPECT_NE(GetWalkStateIndex(), -1);
    EXPECT_EQ(FindEntityByKey(BAS::StringKey("Worker"))->GetStepVector(GetWalkStateIndex()), BAS::Point(0, 120, 0));
}

} // namespace
