// Loading the entities of tests/data/entities as start-up does: folder
// order, name order, numbering, inheritance over three slots with a missing
// entity and a cycle, sounds, and every lookup on the result.
#include <string>
#include <vector>

#include "tests/TOK/World/EntityFixture.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/Script/luaState.h"
#include "lua.h"
#include "ltlsf.h"
#include "lualib.h"

namespace {

using namespace TOK;

// Start-up is repeated for each test, so no test sees numbers, links or messages left by another.
// Expected values below are literal indices, so a new file or state in the test data can shift
// them.
class EntityLoadTest : public EntityFixture {
protected:
    // The order matters: the data must be mounted before the scan, and the pool and Lua state must
    // exist before the load, since the tests read script constants back afterwards. The pool is
    // released first so that a new one of 4 << 20 = 4194304 bytes can be created.
    void SetUp() override
    {
        EntityFixture::SetUp();
        MountTestData("entities");
        ReleaseLuaPool();
        ASSERT_TRUE(CreateLuaPool(size_t(4) << 20));
        g_LuaState = lua_newstate();
        LoadAll(Scanned());
        // Emptying the log here keeps the load's messages apart, so a later TakeLog() returns only
        // what the test itself caused.
        m_log = TakeLog();
    }

    // Undoes SetUp backwards: the Lua state is closed while its pool still exists, and the base
    // fixture goes last.
    void TearDown() override
    {
        lua_close(g_LuaState);
        g_LuaState = nullptr;
        ReleaseLuaPool();
        EntityFixture::TearDown();
    }

    // Reads one field of the global Lua table "const". The table and the field are both pushed,
    // hence the pop of 2. A field that is no number gives -12345, which can't be confused with the
    // -1 of a failed lookup.
    static int32_t Const(const char* szName)
    {
        lua_getglobal(g_LuaState, "const");
        lua_getfield(g_LuaState, -1, szName);
        const int32_t v = lua_isnumber(g_LuaState, -1) ? int32_t(lua_tointeger(g_LuaState, -1)) : -12345;
        lua_pop(g_LuaState, 2);
        return v;
    }

    static EntityFileTable Scanned()
    {
        EntityFileTable files;
        ScanEntityFolders(files);
        return files;
    }

    // Returns the registered entity itself, not a copy, so tests can compare addresses. The name
    // must belong to a loaded entity.
    static Entity& Get(const char* szName)
    {
        Entity* pEntity = FindEntityByKey(BAS::StringKey(szName));
        EXPECT_NE(pEntity, nullptr) << szName;
        return *pEntity;
    }

    // Gives -1 for an unknown name; tests use the result both as a state number and as proof that
    // a name was never numbered.
    static int32_t State(const char* szName) { return GetStateIndexByName(szName); }
    static int32_t Spot(const char* szName) { return GetSpotTypeByName(BAS::StringKey(szName)); }

    std::vector<std::string> m_log;
};

TEST_F(EntityLoadTest, NamesInLoadOrderAndTheLaterFolderWins)
{
    std::vector<std::string> names;
    // The first index past the end yields an empty name, which ends the loop.
    for (int32_t i = 0; !GetEntityNameByIndex(i).IsEmpty(); ++i) names.push_back(GetEntityNameByIndex(i).c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Aa", "Ab", "Broken", "Child", "CycleA", "CycleB", "Deep", "Gap",
                                               "House", "Stone", "error"}));
    EXPECT_TRUE(GetEntityNameByIndex(-1).IsEmpty());
    EXPECT_EQ(std::string(Get("House").GetStateName(State("built"))), "built");
    // The House that lost must leave no trace: had its state been registered, the name would have
    // a number here.
    EXPECT_EQ(State("oldhouse"), -1);
    EXPECT_EQ(State("hidden"), -1);
    EXPECT_EQ(GetErrorEntity(), &Get("error"));
    EXPECT_EQ(FindEntityByKey(BAS::StringKey("Gone")), nullptr);
}

TEST_F(EntityLoadTest, StatesAndSpotTypesAreNumberedInOrderOfFirstAppearance)
{
    std::vector<std::string> states;
    // Ten names are registered, so the eleventh pass, index 10, checks the marker returned for an
    // index out of range. "halfway" comes from the broken file: a state read before the error
    // keeps its number.
    for (int32_t i = 0; i < 11; ++i) states.push_back(GetStateNameByIndex(i));
    EXPECT_EQ(states, (std::vector<std::string>{"idle", "work", "sleep", "halfway", "_roof", "ca", "cb", "gap", "built",
                                                "lying", "--invalid state--"}));
    EXPECT_EQ(GetStateNameByIndex(-1), std::string("--invalid state--"));
    EXPECT_EQ(GetIdleStateIndex(), 0);
    EXPECT_EQ(GetWalkStateIndex(), -1);
    // State lookup respects case, so "Idle" is not found although "idle" is state 0.
    EXPECT_EQ(State("Idle"), -1);
    EXPECT_EQ(Spot("Origin"), kSpotTypeBase);
    EXPECT_EQ(Spot("Door"), kSpotTypeBase + 1);
    EXPECT_EQ(Spot("Bed"), kSpotTypeBase + 2);
    EXPECT_EQ(Spot("Chimney"), kSpotTypeBase + 3);
    EXPECT_EQ(GetOriginSpotType(), kSpotTypeBase);
    EXPECT_EQ(std::string(GetSpotTypeName(kSpotTypeBase + 3).c_str()), "Chimney");
    EXPECT_EQ(std::string(GetSpotTypeName(kSpotTypeBase + 4).c_str()), "Vent");
    EXPECT_TRUE(GetSpotTypeName(kSpotTypeBase + 5).IsEmpty());
    EXPECT_TRUE(GetSpotTypeName(-1).IsEmpty());
}

TEST_F(EntityLoadTest, ScriptConstantsNameStatesAndSpotTypes)
{
    // A constant is the prefix "es" or "sp" plus the name with its first letter raised: "sleep"
    // becomes esSleep with value 2. "_roof" starts with no letter and stays as it is, giving
    // es_roof.
    EXPECT_EQ(Const("esIdle"), GetIdleStateIndex());
    EXPECT_EQ(Const("esSleep"), 2);
    EXPECT_EQ(Const("es_roof"), 4);
    EXPECT_EQ(Const("esLying"), 9);
    EXPECT_EQ(Const("spOrigin"), kSpotTypeBase);
    EXPECT_EQ(Const("spChimney"), kSpotTypeBase + 3);
    EXPECT_EQ(Const("esHidden"), -12345);
}

TEST_F(EntityLoadTest, TheLog)
{
    // Messages follow load order: Broken, then Child, CycleB and Gap. The broken file gives two
    // lines, one naming the file and one with the parser's position.
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         "[TOK_Entity Error] Entity 'Units/Broken.ent.xml' can not be loaded!",
                         "[TOK_Entity Error] Units/Broken.ent.xml:5:2: mismatched tag",
                         "[TOK_Entity] Could not load inherit entity: Gone",
                         "[TOK_Entity Error] Entity 'CycleB' inherits 'CycleA', which inherits it back: the link is cut",
                         "[TOK_Entity] Could not load inherit entity: Nowhere",
                     }));
    // The key is already taken, so the second path is only reported.
    LoadEntityOnce(BAS::StringKey("Aa"), "Test/Ab.ent.xml");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"[TOK_Entity Error] Entity 'Aa' meet twice (Test/Ab.ent.xml)!"}));
}

TEST_F(EntityLoadTest, ABrokenFileGetsTheErrorEntityAfterWhatWasRead)
{
    const Entity& broken = Get("Broken");
    EXPECT_EQ(std::string(broken.m_name.c_str()), "Broken");
    std::vector<int32_t> states;
    broken.EnumValidStates(states);
    // Numbers 0 and 3: the state read before the damage survives next to the idle state, whose
    // mesh is the error entity's.
    EXPECT_EQ(states, (std::vector<int32_t>{State("idle"), State("halfway")}));
    EXPECT_EQ(std::string(broken.GetStateMeshName(State("idle"), 0)), "Common/ui/system/erroranimatedmesh/error.mesh");
}

TEST_F(EntityLoadTest, ThreeSlotsAMissingEntityAndOverrideGeometry)
{
    const Entity& child = Get("Child");
    const Entity& aa = Get("Aa");
    const int32_t work = State("work"), sleep = State("sleep");
    // The four are idle (0), work (1), sleep (2) and _roof (4); work comes through slot 1 and
    // sleep through slot 2.
    EXPECT_EQ(child.m_nValidStates, 4);
    EXPECT_TRUE(child.IsInheritedState(work));
    EXPECT_FALSE(child.IsInheritedState(State("idle")));
    EXPECT_EQ(child.GetState(work, false), aa.GetState(work, false));
    // With true, the lookup prefers the override state set for the slot: work then yields Child's
    // own _roof state instead of the one in Aa.
    EXPECT_EQ(child.GetState(work, true), child.GetState(State("_roof"), false));
    EXPECT_EQ(child.GetState(sleep, true), nullptr);  // slot 2 has no override state
    EXPECT_EQ(std::string(child.GetStateName(sleep)), "sleep");
    EXPECT_EQ(child.GetSurfaceCount(work, skGate), 1);
    EXPECT_EQ(child.m_inherits[2].m_pEntity, nullptr);
    // A slot that was linked has an empty name, while a slot whose entity is missing keeps the
    // name it asked for.
    EXPECT_TRUE(child.m_inherits[0].m_inheritName.empty());
    EXPECT_EQ(child.m_inherits[2].m_inheritName, "Gone");

    // Spots of an inherited state count in the inherited entity's array.
    EXPECT_EQ(child.GetSpotRange(work, Spot("Door")), (SpotRange{2001, 2003}));
    // Own spots use numbers below 2000, and slot n adds n * 2000. Aa has its work spots at 1 to 3,
    // so Child sees 2001 to 2003, with the range's end excluded. Spot 2002 is therefore spot 2 of
    // Aa.
    EXPECT_EQ(child.GetAllSpotsRange(work), (SpotRange{2001, 2004}));
    EXPECT_EQ(child.GetSpotPos(2002), BAS::Point(20, 0, 0));
    EXPECT_EQ(child.GetSpotRange(sleep, Spot("Bed")).m_nBegin, 4000 + Get("Ab").GetSpotRange(sleep, Spot("Bed")).m_nBegin);
    EXPECT_EQ(child.GetStepVector(work), BAS::Point(0, 25, 0));

    std::vector<int32_t> order;
    // Passing -1 asks for the first state and getting -1 means the end. Number 3 is passed over
    // because it belongs to Broken.
    for (int32_t s = child.GetNextState(-1); s != -1; s = child.GetNextState(s)) order.push_back(s);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 4}));
}

TEST_F(EntityLoadTest, AMissingFirstSlotGivesNoStatesFromTheSecond)
{
    const Entity& gap = Get("Gap");
    // The second slot is linked correctly, yet its states are not offered: an empty first slot
    // stops the search before it.
    EXPECT_EQ(gap.m_inherits[1].m_pEntity, &Get("Aa"));
    EXPECT_FALSE(gap.HasState(State("work")));
    EXPECT_EQ(gap.m_nValidStates, 2);
}

TEST_F(EntityLoadTest, ACycleIsCutAtItsClosingLink)
{
    const Entity& a = Get("CycleA");
    const Entity& b = Get("CycleB");
    // Only the link that would close the circle is dropped, so CycleA still inherits from CycleB.
    EXPECT_EQ(a.m_inherits[0].m_pEntity, &b);
    EXPECT_EQ(b.m_inherits[0].m_pEntity, nullptr);
    for (const Entity* pEntity : {&a, &b})
        for (int32_t s = -1; s < 12; ++s) {
            // The results don't matter, only that the calls return. The range goes beyond the
            // valid numbers 0 to 9 at both ends.
            pEntity->GetState(s, false);
            pEntity->GetSpotRange(s, kSpotTypeBase);
        }
}

TEST_F(EntityLoadTest, TwoLevelsOfInheritanceHaveNoSpotRanges)
{
    const Entity& deep = Get("Deep");
    const int32_t work = State("work");
    EXPECT_EQ(deep.GetState(work, false), Get("Aa").GetState(work, false));
    // The state itself is found through two levels, but a spot number has room for one slot offset
    // only. The answer is therefore the empty range {0, 0}.
    EXPECT_EQ(deep.GetSpotRange(work, Spot("Door")), (SpotRange{0, 0}));
    EXPECT_EQ(deep.GetAllSpotsRange(work), (SpotRange{0, 0}));
    // One level still counts: Child's own _roof state through slot 1.
    EXPECT_EQ(Get("Child").GetSpotRange(State("_roof"), Spot("Origin")), (SpotRange{2, 3}));
    // One level down it works: Child's range {2, 3} plus 2000 for slot 1.
    EXPECT_EQ(deep.GetSpotRange(State("_roof"), Spot("Origin")), (SpotRange{2002, 2003}));
}

TEST_F(EntityLoadTest, SingleStateEntitiesHaveNoStateMap)
{
    const Entity& stone = Get("Stone");
    // Without a map only state 0 is answered, directly from the first element of the state array.
    EXPECT_EQ(stone.m_pStateMap, nullptr);
    EXPECT_EQ(stone.GetState(GetIdleStateIndex(), false), &stone.m_pStates[0]);
    EXPECT_EQ(stone.GetState(State("lying"), false), nullptr);
    EXPECT_FALSE(stone.HasState(State("lying")));
    std::vector<int32_t> states;
    stone.EnumValidStates(states);
    EXPECT_EQ(states, (std::vector<int32_t>{0}));
    EXPECT_EQ(stone.GetNextState(-1), 0);
    EXPECT_EQ(stone.GetNextState(0), -1);
    // A single spot answers from two integers.
    EXPECT_EQ(stone.GetSpotRange(0, Spot("Origin")), (SpotRange{0, 1}));
    // An entity with a single spot answers {-1, -1} for another type, whereas one with spot tables
    // answers {0, 0} for a type its state lacks.
    EXPECT_EQ(stone.GetSpotRange(0, Spot("Door")), (SpotRange{-1, -1}));
    EXPECT_EQ(stone.GetSpotPos(0), BAS::Point(1, 1, 1));
    EXPECT_NE(Get("House").m_pStateMap, nullptr);
}

TEST_F(EntityLoadTest, SoundsOfOwnAndInheritedStates)
{
    const int32_t work = State("work"), sleep = State("sleep");
    EXPECT_EQ(std::string(Get("Aa").GetSoundName().c_str()), "Aa");
    EXPECT_TRUE(Get("Ab").GetSoundName().IsEmpty());
    EXPECT_EQ(std::string(Get("Aa").GetStateSoundKey(work).c_str()), "Aa_work");
    // The key is the sound name, an underscore and the state name. The inherited entity's sound
    // name goes first, as with Aa_work; Ab has none, so sleep falls back to Child's.
    EXPECT_EQ(std::string(Get("Child").GetStateSoundKey(sleep).c_str()), "Child_sleep");
    EXPECT_EQ(std::string(Get("Child").GetStateSoundKey(work).c_str()), "Aa_work");
    EXPECT_TRUE(Get("Ab").GetStateSoundKey(sleep).IsEmpty());
}

TEST_F(EntityLoadTest, SpotTablesAndDefaultsOfMissingThings)
{
    const Entity& aa = Get("Aa");
    const int32_t work = State("work");
    EXPECT_EQ(aa.GetSpotRange(work, Spot("Door")), (SpotRange{1, 3}));
    EXPECT_EQ(aa.GetSpotRange(work, Spot("Origin")), (SpotRange{3, 4}));
    EXPECT_EQ(aa.GetSpotRange(work, Spot("Bed")), (SpotRange{0, 0}));
    // A type number that was never registered gives {-1, -1}; a registered type without spots in
    // the state, or a missing state, gives {0, 0}.
    EXPECT_EQ(aa.GetSpotRange(work, kSpotTypeBase + 99), (SpotRange{-1, -1}));
    EXPECT_EQ(aa.GetSpotRange(State("gap"), Spot("Door")), (SpotRange{0, 0}));
    EXPECT_EQ(aa.GetStepVector(State("gap")), BAS::Point(-1, -1, -1));
    EXPECT_EQ(aa.GetStateName(State("gap")), nullptr);
    EXPECT_EQ(std::string(aa.GetStateName(-1)), "default");
    EXPECT_EQ(aa.GetStateMeshName(0, 1), nullptr);
    BAS::Box box({1, 2, 3}, {4, 5, 6});
    // A missing state leaves the box untouched, so the caller's values serve as the default.
    aa.GetStateSurfaceBox(State("gap"), box);
    EXPECT_EQ(box, BAS::Box({1, 2, 3}, {4, 5, 6}));
    SurfaceTriangle triangle;
    EXPECT_TRUE(aa.GetSurface(0, skCollision, 0, triangle));
    EXPECT_EQ(triangle.m_corners[1], BAS::Point(300, -100));
    EXPECT_FALSE(aa.GetSurface(0, skCollision, 1, triangle));
    EXPECT_EQ(triangle.m_corners[0], BAS::Point(0, 0));
    EXPECT_FALSE(aa.GetSurface(0, 20, 0, triangle));
    EXPECT_TRUE(aa.HasSurfaceBox());
}

TEST_F(EntityLoadTest, InvalidSpotsAreReportedOncePerEntity)
{
    const Entity& child = Get("Child");
    // -1 counts as "no spot" and is not reported, unlike the numbers below.
    EXPECT_EQ(child.GetSpot(-1), nullptr);
    EXPECT_TRUE(TakeLog().empty());
    // 1999 is still in Child's own range but past its spots: the scale falls back to 100 and the
    // one message is spent. The next two calls stay silent.
    EXPECT_EQ(child.GetSpotScale(1999), 100);
    EXPECT_EQ(child.GetSpot(9000), nullptr);
    EXPECT_EQ(child.GetSpot(6000), nullptr);  // slot 3 has no entity
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"[TOK_Entity] Invalid spot accessed for entity Child"}));
    float m[16];
    // The report is kept per entity, so Deep logs its own first miss. The matrix is filled even
    // then.
    Get("Deep").GetSpotMatrix(77, m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"[TOK_Entity] Invalid spot accessed for entity Deep"}));
}

TEST_F(EntityLoadTest, Maxima)
{
    EXPECT_EQ(GetMaxEntityRadius(), 110);
    EXPECT_EQ(GetMaxSurfacesBox().min, BAS::Point(-300, -100, 999999999));
    // Matches the distance of the corner (-300, -100) from the origin: the root of 90000 + 10000
    // is 316.2, cut to 316.
    EXPECT_EQ(GetMaxSurfacesRadius(), 316);
    EXPECT_EQ(g_EntitySurfaceExtent, GetMaxSurfacesBox()) << "re-stamping widens by it";
}

TEST_F(EntityLoadTest, ShutdownEmptiesTheTables)
{
    ShutdownEntityManager();
    EXPECT_EQ(FindEntityByKey(BAS::StringKey("Aa")), nullptr);
    EXPECT_EQ(GetErrorEntity(), nullptr);
    // Names found after the load are unknown again, so a following load can number its states from
    // 0.
    EXPECT_EQ(GetStateIndexByName("idle"), -1);
    EXPECT_EQ(GetSpotTypeByName(BAS::StringKey("Door")), -1);
}

} // namespace
