// Grass instances packed and unpacked at cell edges, the match limits, the
// class list's limit, dedupe, and packing and unpacking real objects of a
// map, also while the renderer's side copies the changed cells.
#include <atomic>
#include <thread>

#include "tests/TOK/LogCapture.h"
#include "tests/TOK/MapFixture.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "BAS/Core/crRandom.h"
#include "tests/TOK/TestEditor.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geGrassPack.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrainGrass.h"

#include <gtest/gtest.h>

namespace {

using BAS::Point;
using BAS::StringKey;
using TOK::GrassRecord;
using TOK::Terrain;

// Gives the grass code a terrain, which it finds through the session. The terrain belongs to the
// fixture and is only pointed to here.
class GrassSession : public MapSession {
public:
    Terrain* GetRealmTerrain() const override { return m_pTerrain; }
    Terrain* m_pTerrain = nullptr;
};

std::vector<std::string> s_classes;

// Reads the names from a file-level list because the class source is a plain function. A test
// changes the list and then calls RebuildGrassClasses.
void OfferTestClasses(TOK::CGrassInfoBuilder& builder)
{
    for (const std::string& strClass : s_classes) builder.Offer(StringKey(strClass.c_str()), true, true);
}

struct Fields {
    uint32_t x, y, cls, size, upright, angle;
};

Fields Split(uint32_t u)
{
    // From the top: 8 bits of x, 8 of y, 5 of class, 5 of size, 1 for upright and 5 of angle, 32
    // in all. Position takes the highest bits, so sorting the packed values sorts by position.
    return {u >> 24, (u >> 16) & 0xFF, (u >> 11) & 31, (u >> 6) & 31, (u >> 5) & 1, u & 31};
}

// Builds a small map with a terrain over it, two classes that may become grass and one, Rock, that
// may not. Much of this is global state, which TearDown takes apart again.
class GrassPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TOK::HandleManager::Create(1 << 12, 1 << 11);
        m_savedHooks = TOK::g_objectHooks;
        TOK::g_pGameSession = &m_session;
        m_pMap.reset(TOK::CMap::Create(Point(6400, 6400), 4));
        m_session.m_pMain = m_pMap.get();
        m_terrain = MakeTerrain(33, 33);
        m_session.m_pTerrain = &m_terrain;
        for (const char* szClass : {"Grass", "Flower"}) AddClass(szClass, true);
        AddClass("Rock", false);
        s_classes = {"Grass", "Flower"};
        TOK::SetGrassClassSource(OfferTestClasses);
        // The class list is built from the source at this moment, so the names and the source have
        // to be set first.
        TOK::RebuildGrassClasses();
        BAS::CreateAsyncRandomGenerator(38);
        // The limits are global variables that tests change, so each test starts by setting them
        // again.
        TOK::g_varGrassPackUnderWater.Set(0);
        TOK::g_varGrassHeightQuantizationLimit.Set(10);
        TOK::g_varGrassAxisQuantizationLimit.Set(950);
    }

    void TearDown() override
    {
        BAS::DestroyAsyncRandomGenerator();
        // Rebuilding with no names empties the class list while the source is still set; only then
        // is the source removed.
        s_classes.clear();
        TOK::RebuildGrassClasses();
        TOK::SetGrassClassSource(nullptr);
        // The map goes first, while the session, the class infos and the handle tables that its
        // objects rely on still exist.
        m_pMap.reset();
        m_session.m_pMain = nullptr;
        for (const StringKey& key : m_added) {
            // The table holds plain pointers, so the infos made by AddClass are deleted here
            // before their entries go.
            delete TOK::StaticClassTable[key];
            TOK::StaticClassTable.erase(key);
        }
        TOK::g_pGameSession = nullptr;
        TOK::g_objectHooks = m_savedHooks;
        TOK::HandleManager::FreeTables();
    }

    void AddClass(const char* szClass, bool bGrass)
    {
        auto* pInfo = new TOK::StaticClassInfo;
        pInfo->is_bakegrass = bGrass;
        TOK::StaticClassTable[StringKey(szClass)] = pInfo;
        m_added.emplace_back(szClass);
    }

    static GrassRecord Record(int32_t x, int32_t y, int32_t iHeading = 0, int32_t iScale = 100, const char* szClass = "Grass")
    {
        GrassRecord record;
        record.x = x;
        record.y = y;
        record.classKey = StringKey(szClass);
        record.iScale = iScale;
        record.iHeading = iHeading;
        return record;
    }

    // For tests that do not look at the cell. A result of 0 means the record was not packed.
    uint32_t Pack(const GrassRecord& record)
    {
        int32_t cellX, cellY;
        return TOK::PackGrassInstance(record, m_terrain, cellX, cellY);
    }

    // The pointer is for looking at the object, not for deleting it. Objects are visible unless a
    // test says otherwise, because packing leaves invisible ones alone.
    TOK::GameObject* PlaceObject(const char* szClass, const Point& pt, uint32_t uEnumFlags = TOK::efVisible)
    {
        auto* p = new TOK::GameObject(TOK::NewLuaClassInstance(StringKey(szClass), -1), false);
        p->SetEnumFlags(uEnumFlags);
        p->PlaceAt(pt);
        return p;
    }

    // Cells lie row by row, so y is multiplied by the number of cells in a row.
    TOK::GrassCell& Cell(int32_t x, int32_t y) { return m_terrain.m_pGrassCells[size_t(y * m_terrain.m_nGrassX + x)]; }

    size_t ObjectsOfClass(const char* szClass)
    {
        TOK::MapObjectList objects;
        // Accepts any enum flags, so that invisible objects are counted too.
        m_pMap->CollectAll(objects, 0, TOK::kAnyEnumFlags);
        return size_t(std::count_if(objects.begin(), objects.end(),
                                    [&](TOK::GameObject* p) { return p->GetClass() == StringKey(szClass); }));
    }

    GrassSession m_session;
    std::unique_ptr<TOK::CMap> m_pMap;
    Terrain m_terrain;
    TOK::ObjectHooks m_savedHooks;
    std::vector<StringKey> m_added;
};

TEST_F(GrassPackTest, PacksAndUnpacksAtACellEdge)
{
    int32_t cellX, cellY;
    // A cell is 3200 wide and has 256 steps of 12.5. x = 3210 lies 10 into cell 1, which rounds to
    // step 1, and y = 100 is step 8 exactly.
    const uint32_t uPacked = TOK::PackGrassInstance(Record(3210, 100, 0, 100, "Flower"), m_terrain, cellX, cellY);
    EXPECT_EQ(cellX, 1);
    EXPECT_EQ(cellY, 0);
    const Fields f = Split(uPacked);
    EXPECT_EQ(f.x, 1u);
    EXPECT_EQ(f.y, 8u);
    EXPECT_EQ(f.cls, 1u);
    EXPECT_EQ(f.size, 15u);
    EXPECT_EQ(f.upright, 1u);
    EXPECT_EQ(f.angle, 0u);
    const GrassRecord unpacked = TOK::UnpackGrassInstance(uPacked, 1, 0, m_terrain);
    // The unpacked position is relative to its cell. Step 1 is 12.5, cut to 12, so 3210 comes back
    // as 3212.
    EXPECT_EQ(unpacked.x + 3200, 3212);
    EXPECT_EQ(unpacked.y, 100);
    EXPECT_EQ(unpacked.iScale, 100);
    EXPECT_EQ(unpacked.classKey, StringKey("Flower"));
    EXPECT_EQ(unpacked.axis, Point(0, 0, 4096));
    EXPECT_EQ(unpacked.iHeading, 0);
}

TEST_F(GrassPackTest, AnOffsetThatWouldReachTheNextCellStaysAt255)
{
    int32_t cellX, cellY;
    const uint32_t uPacked = TOK::PackGrassInstance(Record(3199, 3198), m_terrain, cellX, cellY);
    EXPECT_EQ(cellX, 0);
    // 3199 / 12.5 is 255.9 and would round to 256, which does not fit 8 bits. It stays at 255,
    // which unpacks to 3187.
    EXPECT_EQ(Split(uPacked).x, 255u);
    EXPECT_EQ(Split(uPacked).y, 255u);
    EXPECT_EQ(TOK::UnpackGrassInstance(uPacked, 0, 0, m_terrain).x, 3187);
}

TEST_F(GrassPackTest, HeadingsWrapAndSizesClamp)
{
    struct Case {
        int32_t iHeading, iScale;
        uint32_t uAngle, uSize;
        // An angle step is 11.25 degrees: 354 rounds to step 31, while 355 rounds to 32 and wraps
        // to 0. Sizes run from 6 to 200 in 32 steps, so 1 ends up as 6 and 5000 as 200.
        int32_t iUnpackedScale;
    } cases[] = {{354, 100, 31, 15, 100}, {355, 100, 0, 15, 100}, {-5, 100, 0, 15, 100}, {90, 6, 8, 0, 6},
                 {-360, 1, 0, 0, 6},      {720, 200, 0, 31, 200}, {11, 5000, 1, 31, 200}};
    for (const Case& c : cases) {
        const uint32_t uPacked = Pack(Record(100, 100, c.iHeading, c.iScale));
        EXPECT_EQ(Split(uPacked).angle, c.uAngle) << c.iHeading;
        EXPECT_EQ(Split(uPacked).size, c.uSize) << c.iScale;
        EXPECT_EQ(TOK::UnpackGrassInstance(uPacked, 0, 0, m_terrain).iScale, c.iUnpackedScale) << c.iScale;
    }
}

TEST_F(GrassPackTest, APlantLeaningWithTheGroundIsNotUpright)
{
    // Height rising 100 per tile along x: the normal leans about 27 degrees.
    for (int32_t j = 0; j < 33; ++j)
        for (int32_t i = 0; i < 33; ++i) m_terrain.m_pHeight[size_t(j * 33 + i)] = uint16_t(100 * i);
    // Upright depends on the plant and not on the slope: a vertical one on a hillside still packs
    // as upright.
    EXPECT_EQ(Split(Pack(Record(1000, 1000))).upright, 1u);
    // Here the heading is the turn about the given axis. Turning by -27 degrees about y tilts the
    // plant towards -x, as the ground normal does.
    GrassRecord leaning = Record(1000, 1000, -27);
    leaning.axis = Point(0, 4096, 0);
    const uint32_t uPacked = Pack(leaning);
    EXPECT_EQ(Split(uPacked).upright, 0u);
    // Unpacked, it stands along the ground normal: tilted towards -x.
    const GrassRecord unpacked = TOK::UnpackGrassInstance(uPacked, 0, 0, m_terrain);
    EXPECT_NE(unpacked.axis, Point(0, 0, 4096));
}

TEST_F(GrassPackTest, ClassesOutsideTheListDoNotPack)
{
    // Rock is a known class but was not offered to the list, so it has no index to pack.
    EXPECT_EQ(Pack(Record(100, 100, 0, 100, "Rock")), 0u);
    s_classes.clear();
    // Five bits of class index allow 0 to 31. The 33rd name gets no place in the list, and its
    // plants do not pack.
    for (int k = 0; k < 33; ++k) s_classes.push_back("Class" + std::to_string(k));
    TOK::RebuildGrassClasses();
    EXPECT_EQ(TOK::GetGrassClasses().size(), 32u);
    EXPECT_EQ(Split(Pack(Record(100, 100, 0, 100, "Class31"))).cls, 31u);
    EXPECT_EQ(Pack(Record(100, 100, 0, 100, "Class32")), 0u);
}

TEST_F(GrassPackTest, MatchingHoldsWithinTheHeightAxisAndWaterLimits)
{
    GrassRecord record = Record(1000, 1000);
    const uint32_t uPacked = Pack(record);
    // The record changes while the packed value stays, so each check varies one thing. A height
    // off by exactly the limit of 10 still matches, and 11 does not.
    record.z = 10;
    EXPECT_TRUE(TOK::GrassInstanceMatches(0, 0, uPacked, record, m_terrain));
    record.z = 11;
    EXPECT_FALSE(TOK::GrassInstanceMatches(0, 0, uPacked, record, m_terrain));
    record.z = 0;
    record.axis = Point(0, 1400, 3849);  // about 20 degrees off the vertical
    // The vertical part is 3849 / 4096, about 0.940, under the limit of 950 thousandths. For the
    // axis below it is 3972 / 4096, about 0.970, which passes.
    EXPECT_FALSE(TOK::GrassInstanceMatches(0, 0, uPacked, record, m_terrain));
    record.axis = Point(0, 1000, 3972);  // about 14 degrees
    EXPECT_TRUE(TOK::GrassInstanceMatches(0, 0, uPacked, record, m_terrain));
    std::fill(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), uint16_t(5));
    EXPECT_FALSE(TOK::GrassInstanceMatches(0, 0, uPacked, record, m_terrain));
    TOK::g_varGrassPackUnderWater.Set(1);
    EXPECT_TRUE(TOK::GrassInstanceMatches(0, 0, uPacked, record, m_terrain));
}

TEST_F(GrassPackTest, DedupeKeepsTheFirstAtEachPositionInPositionOrder)
{
    LogCapture log;
    // a and b differ in their heading only, so they count as the same position and the first one
    // stays. c has the smaller x step, 8 against 160, and moves to the front.
    const uint32_t a = Pack(Record(2000, 2000, 10)), b = Pack(Record(2000, 2000, 90)), c = Pack(Record(100, 100));
    TOK::GrassCell cell{a, b, c};
    TOK::DedupeGrassCell(cell);
    EXPECT_EQ(cell, (TOK::GrassCell{c, a}));
    EXPECT_EQ(log.Take("duplicate").size(), 1u);
}

TEST_F(GrassPackTest, PackingTurnsVisibleGrassObjectsIntoInstances)
{
    PlaceObject("Grass", Point(100, 100));
    PlaceObject("Flower", Point(3300, 100));
    PlaceObject("Grass", Point(200, 3300));
    PlaceObject("Rock", Point(300, 300));
    PlaceObject("Grass", Point(400, 400), 0);
    PlaceObject("Grass", Point(500, 500))->m_gofFlags |= TOK::gofEditorCursorObj;
    PlaceObject("Grass", Point(5000, 5000));
    // Snapped to the whole cells of row 0.
    TOK::PackGrassInBox(BAS::Box(Point(0, 0), Point(3300, 100)), m_terrain);
    // Objects turned into instances leave the map at the end of the frame, so they are counted
    // after it.
    m_pMap->PostFrame();
    EXPECT_EQ(Cell(0, 0).size(), 1u);
    EXPECT_EQ(Cell(1, 0).size(), 1u);
    EXPECT_EQ(Cell(0, 1).size(), 0u);
    EXPECT_EQ(Cell(1, 1).size(), 0u);
    EXPECT_EQ(ObjectsOfClass("Flower"), 0u);
    EXPECT_EQ(ObjectsOfClass("Rock"), 1u);
    // Invisible, cursor and outside objects stay.
    EXPECT_EQ(ObjectsOfClass("Grass"), 4u);
    std::vector<TOK::GrassCellRef> changed;
    TOK::CopyGrassCell(m_terrain, changed);
    // Just the cells that received instances are listed as changed.
    EXPECT_EQ(changed, (std::vector<TOK::GrassCellRef>{{0, 0}, {1, 0}}));
}

TEST_F(GrassPackTest, PackingTheSameSpotTwiceInTheEditorKeepsOne)
{
    // Exists for its effect alone: while it lives, the code runs as in the editor.
    TestEditor editor;
    LogCapture log;
    PlaceObject("Grass", Point(100, 100));
    TOK::PackGrassInBox(BAS::Box(Point(0, 0), Point(100, 100)), m_terrain);
    PlaceObject("Grass", Point(100, 100));
    TOK::PackGrassInBox(BAS::Box(Point(0, 0), Point(100, 100)), m_terrain);
    EXPECT_EQ(Cell(0, 0).size(), 1u);
    EXPECT_EQ(log.Take("duplicate").size(), 1u);
}

TEST_F(GrassPackTest, UnpackingMakesPermanentObjectsAndEmptiesTheCells)
{
    // Values that survive the rounding: 12 into the cell is step 1, which unpacks to 12 again, and
    // scale 50 is size 7, which unpacks to 50.
    GrassRecord record = Record(3212, 100, 90, 50, "Flower");
    Cell(1, 0).push_back(Pack(record));
    Cell(0, 0).push_back(Pack(Record(10, 10)));
    // Starts exactly at the edge of cell 1, so the instance in cell 0 must stay packed.
    TOK::UnpackGrassToObjects(BAS::Box(Point(3200, 0), Point(3300, 100)), m_terrain);
    EXPECT_TRUE(Cell(1, 0).empty());
    EXPECT_EQ(Cell(0, 0).size(), 1u);
    TOK::MapObjectList objects;
    m_pMap->CollectAll(objects, 0, TOK::kAnyEnumFlags);
    ASSERT_EQ(objects.size(), 1u);
    TOK::GameObject& plant = *objects[0];
    EXPECT_EQ(plant.m_ptPos.x, 3212);
    EXPECT_EQ(plant.m_ptPos.y, 100);
    EXPECT_EQ(plant.m_ptPos.z, 0);
    EXPECT_EQ(plant.m_nScale, 50);
    // Objects keep their angle in minutes, 60 to a degree, so 90 degrees is 5400.
    EXPECT_EQ(plant.GetAngle(), 90 * 60);
    EXPECT_TRUE(plant.m_gofFlags & TOK::gofPermanent);
    std::vector<TOK::GrassCellRef> changed;
    TOK::CopyGrassCell(m_terrain, changed);
    EXPECT_EQ(changed, (std::vector<TOK::GrassCellRef>{{1, 0}}));
}

TEST_F(GrassPackTest, TheRendererSideCopiesCellsWhilePacking)
{
    std::atomic<bool> bDone{false};
    std::atomic<size_t> uSeen{0};
    std::thread renderer([&] {
        while (!bDone) {
            std::vector<TOK::GrassCellRef> changed;
            // Held over the copy, the clearing and the reading of the cells. Released in between,
            // a cell could change after it was copied and drop off the list unseen.
            BAS::ScopedLock lock(&TOK::GetGrassLock());
            TOK::CopyGrassCell(m_terrain, changed);
            TOK::ClearGrassChangedList(m_terrain);
            // Reads the cells themselves, so the test touches the data that the packing side is
            // changing.
            for (const TOK::GrassCellRef& ref : changed) uSeen += Cell(int32_t(ref.x), int32_t(ref.y)).size();
        }
    });
    for (int k = 0; k < 200; ++k) {
        // Plants are 15 apart, more than a step of 12.5, so no two share a packed position. The
        // last one is at x = 3085, beyond the box but still inside cell 0, which is packed whole.
        PlaceObject("Grass", Point(100 + k * 15, 100 + k));
        TOK::PackGrassInBox(BAS::Box(Point(0, 0), Point(3000, 300)), m_terrain);
        m_pMap->PostFrame();
    }
    bDone = true;
    // The cells are read without the lock from here on, so the other thread has to have ended.
    renderer.join();
    EXPECT_EQ(Cell(0, 0).size(), 200u);
    EXPECT_EQ(ObjectsOfClass("Grass"), 0u);
}

TEST_F(GrassPackTest, AnAttachedPlantScalesWithItsParents)
{
    TOK::GameObject* pParent = PlaceObject("Rock", Point(100, 100));
    TOK::GameObject* pChild = PlaceObject("Grass", Point(100, 100));
    TOK::GameObject* pGrandChild = PlaceObject("Grass", Point(100, 100));
    Attach(*pParent, *pChild);
    Attach(*pChild, *pGrandChild);
    pParent->m_nScale = 200;
    pChild->m_nScale = 50;
    pGrandChild->m_nScale = 150;
    EXPECT_EQ(pParent->GetWorldScale(), 200);
    EXPECT_EQ(pChild->GetWorldScale(), 100);
    // Scales are percentages multiplied down the chain: 200 and 50 give 100, and with 150 that
    // makes 150.
    EXPECT_EQ(pGrandChild->GetWorldScale(), 150);
    pChild->m_nScale = 33;
    // 200 and 33 give 66, and 150 percent of that is 99. The change to the middle object shows at
    // once, so the scale is worked out on each call.
    EXPECT_EQ(pGrandChild->GetWorldScale(), 99);
}

} // namespace
