// The coarse world edits on a realm of walls: clearing with the surfaces
// stamping on and suspended, duplicates at whole-degree edges, a new object
// map with a later move of an old object, the terrain lowered to 0 and the
// memory report, and all of them without a realm.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/TOK/Script/RealmQueryFixture.h"
#include "TOK/App/appBillboardRequest.h"
#include "TOK/App/appHeadlessRenderEngine.h"
#include "TOK/Script/luaValueReaders.h"
#include "TOK/World/geGameObjectEx.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geObjectScript.h"

namespace {

using BAS::Point;

class WorldEdits : public RealmQueryFixture {
protected:
    void SetUp() override
    {
        RealmQueryFixture::SetUp();
        TOK::RegisterObjectScriptFunctions(L);
    }

    // A wall the map alone owns, as the edits may destroy it.
    TOK::GameObject* PlaceLoose(const char* szClass, const Point& pt, int32_t iAngle = 0)
    {
        // The pointer is not added to m_objects, so the fixture does not hold an object that an
        // edit may destroy. After such an edit the caller may compare the pointer but must not
        // follow it.
        TOK::GameObject* pObject = TOK::CreateGameObject(szClass);
        pObject->BindEntity(BAS::StringKey("Wall"), false);
        // CleanDuplicates passes over objects without this flag, as the duplicates test shows by
        // clearing it on one wall.
        pObject->m_gofFlags |= TOK::gofPermanent;
        pObject->SetAngle(iAngle, 0, 0);
        pObject->PlaceAt(pt);
        return pObject;
    }

    TOK::MapObjectList OnMap()
    {
        // The tests compare this list as a whole only where a single object is expected, and
        // otherwise use its size and Holds, so they do not depend on the order of collection.
        TOK::MapObjectList objects;
        m_pRealm->m_pMap->CollectAll(objects, 0, TOK::kAnyEnumFlags);
        return objects;
    }

    static bool Holds(const TOK::MapObjectList& objects, const TOK::GameObject* pObject)
    {
        // Compares addresses without reading the objects, so a pointer to a destroyed object may
        // be passed.
        return std::find(objects.begin(), objects.end(), pObject) != objects.end();
    }
};

TEST_F(WorldEdits, ClearingStampsTheWholeMapAgainUnlessStampingWasSuspended)
{
    PlaceLoose("CObject", Point(1000, 1000, 300));
    TOK::GameObject& owned = PlaceNew("Wall", Point(3000, 3000, 300));
    // This flag is what makes ClearObjects leave the wall on the map.
    owned.m_gofFlags |= TOK::gofOwned;
    // Makes sure the walls really changed the grids; otherwise the checks after the clearing would
    // prove nothing.
    ASSERT_FALSE(GridsAreBase());
    Run("game.ClearObjects()");
    EXPECT_EQ(OnMap(), TOK::MapObjectList{&owned});
    EXPECT_FALSE(m_pRealm->m_bPassEditsSuspended);
    // The owned wall is stamped again; nothing is left of the other.
    EXPECT_EQ(PassAt(1000, 1000), m_base.PassBits(1000 / TOK::kPassCellSize, 1000 / TOK::kPassCellSize));
    EXPECT_NE(PassAt(3000, 3000), m_base.PassBits(3000 / TOK::kPassCellSize, 3000 / TOK::kPassCellSize));

    PlaceLoose("CObject", Point(1000, 1000, 300));
    // Read while the wall still stands, to compare with the cell after the wall has gone.
    const uint8_t uStamped = PassAt(1000, 1000);
    // With stamping suspended the object is removed but its mark stays in the grid, and the flag
    // is still set afterwards. In the first half the flag was clear and ends clear, so the command
    // leaves it as it found it.
    m_pRealm->m_bPassEditsSuspended = true;
    Run("game.ClearObjects()");
    EXPECT_TRUE(m_pRealm->m_bPassEditsSuspended);
    EXPECT_EQ(OnMap(), TOK::MapObjectList{&owned});
    EXPECT_EQ(PassAt(1000, 1000), uStamped);
}

TEST_F(WorldEdits, DuplicatesAgreeToTheWholeDegreeAndTheLowestHandleStays)
{
    const Point at(1000, 1000, 300);
    // Angles count 60 to the degree: 60, 119 and 100 all divide down to 1 and agree, while 59
    // divides down to 0 and differs although it is only one unit from 60.
    TOK::GameObject* pFirst = PlaceLoose("CObject", at, 60);
    TOK::GameObject* pSecond = PlaceLoose("CObject", at, 119);
    TOK::GameObject* pThird = PlaceLoose("CObject", at, 100);
    TOK::GameObject* pOtherDegree = PlaceLoose("CObject", at, 59);
    TOK::GameObject* pOtherClass = PlaceLoose("Unit", at, 60);
    TOK::GameObject* pNotPermanent = PlaceLoose("CObject", at, 60);
    pNotPermanent->m_gofFlags &= ~TOK::gofPermanent;
    // The lowest handle is looked up instead of assuming that the first object made has it. This
    // must happen before the cleaning, which destroys two of the three.
    TOK::GameObject* pKept = pFirst;
    for (TOK::GameObject* p : {pSecond, pThird})
        if (p->GetHandle().m_value < pKept->GetHandle().m_value) pKept = p;
    Run("game.CleanDuplicates()");
    const TOK::MapObjectList objects = OnMap();
    // Six were placed and two of the three equal ones are removed, which leaves four.
    EXPECT_EQ(objects.size(), 4u);
    EXPECT_TRUE(Holds(objects, pKept));
    for (TOK::GameObject* p : {pOtherDegree, pOtherClass, pNotPermanent}) EXPECT_TRUE(Holds(objects, p));
}

TEST_F(WorldEdits, ANewObjectMapForgetsTheOldObjects)
{
    PlaceLoose("CObject", Point(1000, 1000, 300));
    // The script keeps its own reference to the object, so that it can still try to move it once
    // the map has been replaced.
    PushLuaGameObject(L, OnMap().front());
    lua_setglobal(L, "old");
    Run("game.ResizeMap(3200, 3200)");
    EXPECT_TRUE(OnMap().empty());
    EXPECT_EQ(m_pRealm->m_pMap->GetSize(), Point(3200, 3200));
    EXPECT_FALSE(m_pRealm->m_bShuttingDown);
    // The target lies inside the new 3200 by 3200 map, so a move that placed the old object again
    // would show in OnMap.
    Run("g_CObjectFuncs.SetPos(old, point(1500, 1500))");
    EXPECT_TRUE(OnMap().empty());
    // The new map must still accept objects; being empty alone would not show that.
    TOK::GameObject* pNew = PlaceLoose("CObject", Point(1500, 1500, 300));
    EXPECT_EQ(OnMap(), TOK::MapObjectList{pNew});
}

TEST_F(WorldEdits, TheTerrainLowersToZeroAndObjectsFollow)
{
    Terrain().m_pWater.assign(Terrain().m_pWater.size(), 0);
    // Called for its effect, not its result: the level is worked out now, so finding
    // kWaterLevelUnknown later shows that the lowering discarded it.
    Terrain().GetMainWaterLevel();
    TOK::GameObject* pHigh = PlaceLoose("CObject", Point(1000, 1000, 500));
    TOK::GameObject* pGround = PlaceLoose("CObject", Point(2000, 2000));
    // Cleared, like the dirty box below, so that finding it set again can only come from the
    // lowering.
    pGround->m_gofFlags &= ~TOK::gofPosChanged;
    Terrain().ResetHeightsDirtyBox();
    Run("game.LowerTerrain(100) game.LowerTerrain(100)");
    const std::vector<uint16_t>& heights = Terrain().m_pHeight;
    // Two steps of 100 leave 100, so the ground began at 300. The wall placed at height 500 drops
    // by the same 200 to 300, while the one placed without a height is just marked as moved.
    EXPECT_TRUE(std::all_of(heights.begin(), heights.end(), [](uint16_t h) { return h == 100; }));
    EXPECT_EQ(Terrain().m_pVisibleHeight.front(), 100);
    EXPECT_EQ(pHigh->m_ptPos, Point(1000, 1000, 300));
    EXPECT_TRUE(pGround->m_gofFlags & TOK::gofPosChanged);
    EXPECT_EQ(Terrain().m_nWaterLevel, TOK::kWaterLevelUnknown);
    EXPECT_EQ(Terrain().GetHeightsDirtyBox(), Terrain().MapBox());
    // Below 0 the ground stops at 0 instead of wrapping into peaks.
    Run("game.LowerTerrain(150) game.LowerTerrain('deep')");
    // The ground stood at 100, and 100 - 150 in a uint16_t would wrap to 65486. The call with
    // 'deep' must not raise the ground either.
    EXPECT_EQ(Terrain().m_pHeight.front(), 0);
    EXPECT_EQ(Terrain().m_pHeight.back(), 0);
}

TEST_F(WorldEdits, TheMemoryReportCountsObjectsAndTheirOwnExtensions)
{
    Run("game.dbgReportObjectMemory()");
    std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "On the map there are 0 objects, 0 of which have Ex parts");
    // With no objects the total to divide by is 0, so the percentage has to be given as 0 without
    // a division.
    EXPECT_NE(lines[2].find("-- 0 bytes saved (0%)"), std::string::npos) << lines[2];

    for (int i = 0; i < 10; ++i) {
        TOK::GameObject* p = TOK::CreateGameObject("CObject");
        p->PlaceAt(Point(500 + 100 * i, 1000, 300));
        // The first two of the ten get an extension, which gives the 2 in the expected report.
        if (i < 2) p->EnsureExtension();
    }
    Run("game.dbgReportObjectMemory()");
    lines = TakeLines();
    ASSERT_EQ(lines.size(), 3u);
    const int64_t o = sizeof(TOK::GameObject), e = sizeof(TOK::GameObjectEx);
    // The saving is measured against objects that each contain the extension and so need no
    // pointer to it. With o = 200, e = 100 and 8-byte pointers, used is 2200, combined is 292 and
    // saved is 2920 - 2200 = 720, reported as 24% because the division drops the fraction.
    const int64_t used = 10 * o + 2 * e, combined = o + e - int64_t(sizeof(void*));
    const int64_t saved = 10 * combined - used;
    EXPECT_EQ(lines[0], "On the map there are 10 objects, 2 of which have Ex parts");
    EXPECT_EQ(lines[1],
              "\tsizeof(GameObject) = " + std::to_string(o) + ", sizeof(GameObjectEx) = " + std::to_string(e));
    EXPECT_EQ(lines[2], "Total memory used is " + std::to_string(used) + " (" + std::to_string(10 * o) +
                            " for objects and " + std::to_string(2 * e) + " for Ex) -- " + std::to_string(saved) +
                            " bytes saved (" + std::to_string(saved * 100 / (10 * combined)) + "%)");
}

TEST_F(WorldEdits, PlacedParticlesAreObjectsOfTheLowerCaseSystemName)
{
    // The ending .par.xml is cut in any letter case, but only at the very end and only if some
    // name is left before it; the rest is put in lower case.
    const std::pair<const char*, const char*> cases[] = {
        {"Fire.PAR.xml", "fire"}, {".par.xml", ".par.xml"}, {"Smoke/Big", "smoke/big"}, {"x.par.xml.txt", "x.par.xml.txt"}};
    for (const auto& [szName, szSystem] : cases) {
        Run(std::string("placed = game.PlaceParticles('") + szName + "')");
        lua_getglobal(L, "placed");
        TOK::GameObject* pObject = nullptr;
        EXPECT_TRUE(ReadLuaGameObject(L, -1, pObject).empty()) << szName;
        lua_pop(L, 1);
        // Fatal, because the lines below follow the pointer.
        ASSERT_TRUE(pObject) << szName;
        // Handed to the fixture, unlike the loose walls, as no edit in this test destroys it.
        m_objects.emplace_back(pObject);
        EXPECT_EQ(pObject->GetEx().m_idParFile, BAS::StringKey(szSystem)) << szName;
    }
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(Eval("game.PlaceParticles('')"), "");
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("strlen(pchName) > 0"), std::string::npos) << lines[0];
}

TEST_F(WorldEdits, WithoutARealmTheEditsDoNothing)
{
    // The objects are released while the realm still exists, before EndMission takes it down.
    m_objects.clear();
    m_session.m_bRealm = false;
    WithoutScripts([&] { m_session.EndMission(); });
    Run("game.ClearObjects() game.CleanDuplicates() game.ResizeMap(10, 10) game.LowerTerrain(5) "
        "game.dbgReportObjectMemory()");
    // Even the memory report prints nothing here, where an empty map would still give its three
    // lines.
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(Eval("game.CanRelaodRandomThreads(), game.ConvertToOSPath('Data/x.lua')"), "false, Data/x.lua");
}

// The shadow-bias table is the render engine's to read again.
TEST_F(WorldEdits, ReloadingShadowBiasAsksTheRenderEngine)
{
    // Counts one call and takes the rest of its behaviour from the headless engine.
    struct CountingEngine : TOK::CHeadlessRenderEngine {
        void ReloadShadowBias() override { ++iReloads; }
        int iReloads = 0;
    } engine;
    TOK::IRenderEngine* pSaved = g_pRenderEngine;
    g_pRenderEngine = &engine;
    Run("game.ReloadShadowBias() game.ReloadShadowBias(1)");
    // Put back before the local engine goes out of scope, or the global would be left pointing at
    // a dead object. The count of 2 shows that the extra argument does not stop the second call.
    g_pRenderEngine = pSaved;
    EXPECT_EQ(engine.iReloads, 2);
}

// The atlases are the renderer's, before its next frame: the script only asks.
TEST_F(WorldEdits, GeneratingBillboardsSetsTheRequestAndAnswersNothing)
{
    // The flag is global, so it is cleared first to show that the script sets it, and cleared at
    // the end to leave no request behind for later tests.
    TOK::g_bBillboardRequest = false;
    EXPECT_EQ(Eval("game.GenerateBillboards()"), "");
    EXPECT_TRUE(TOK::g_bBillboardRequest);
    TOK::g_bBillboardRequest = false;
}

} // namespace
