// Entities and classes from scripts over the bundled base classes and
// entities made by hand: class lists with filters that answer true, 1 or
// raise, entity states and boxes, state names, animation durations as played
// and remaps that later stamps see.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/TOK/ObjectFixture.h"
#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "tests/TOK/RecordingRenderEngine.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geSurfacesTerrainRemap.h"
#include "TOK/Script/luaGameLib.h"
#include "TOK/Script/luaStaticClassManager.h"

namespace {

using TOK::g_entityTables;

// Builds a small set of entities by hand on top of the object classes and queries it through the
// "game" functions. The four entities cover the levels of data a lookup can meet: House has states
// of its own, Jetty and Worker have only a default record, and Bare has neither. The entity
// tables, remaps and render engine pointer are globals that the "game" functions work on.
class EntityFunctions : public EngineGlobalsFixtureOn<ObjectFixture> {
protected:
    void SetUp() override
    {
        EngineGlobalsFixtureOn<ObjectFixture>::SetUp();
        // The "game" table has to exist before the script at the end of this method calls
        // game.ReloadStaticClasses.
        RegisterGameLib(L);
        // Plain tables as their array parts.
        Run("function __results(...)\n"
            "  local texts = {}\n"
            "  for i = 1, select('#', ...) do\n"
            "    local v = select(i, ...)\n"
            "    texts[i] = type(v) == 'table' and not getmetatable(v) and '{' .. table.concat(v, ' ') .. '}' or "
            "tostring(v)\n"
            "  end\n"
            "  return table.concat(texts, ', ')\n"
            "end\n");
        // The position in this list is the state number used by the scripts: idle is 0, walk is 1
        // and work is 2.
        g_entityTables.m_stateNames = {"idle", "walk", "work"};
        g_entityTables.m_nStates = 3;
        g_entityTables.m_nIdleState = 0;
        // House: its own idle and work states, and its default record.
        TOK::Entity& house = AddEntity("House", true);
        house.m_pDefaultState = std::make_unique<TOK::EntityState>();
        house.m_nStates = 2;
        house.m_pStates = std::make_unique<TOK::EntityState[]>(2);
        house.m_pStates[0].m_name = "idle";
        house.m_pStates[0].m_ptBoxMin = {-10, -20, 0};
        house.m_pStates[0].m_ptBoxMax = {10, 20, 30};
        house.m_pStates[0].m_tAnimDuration = 1000;
        house.m_pStates[0].m_nAnimSpeedModifier = 200;
        house.m_pStates[1].m_name = "work";
        house.m_pStates[1].m_tAnimDuration = 900;
        // The map is indexed by state number and holds the position in m_pStates plus one, with 0
        // for a state the entity lacks. State 0 maps to 1, so to m_pStates[0]; state 2 maps to 2,
        // so to m_pStates[1].
        house.m_nStateMapSize = 3;
        // make_unique fills the array with zeros, so the entry for walk, which is not assigned
        // below, reads as missing.
        house.m_pStateMap = std::make_unique<int32_t[]>(3);
        house.m_pStateMap[0] = 1;
        house.m_pStateMap[2] = 2;
        // Jetty: its default record only.
        AddEntity("Jetty", false).m_pDefaultState = std::make_unique<TOK::EntityState>();
        AddEntity("Worker", false).m_pDefaultState = std::make_unique<TOK::EntityState>();
        AddEntity("Bare", false);
        g_entityTables.m_entityNames = {"House", "Jetty", "Worker", "Bare"};
        Run("game.ReloadStaticClasses()");
        TOK::SetClassManager(TOK::NewStaticClassManager());
    }

    void TearDown() override
    {
        // The remaps are kept outside the Lua state, so closing the state would not clear them for
        // the next test.
        TOK::ResetSurfacesTerrainRemaps();
        // The remap test points this at a local object of its own, so it is cleared for the tests
        // that follow.
        g_pRenderEngine = nullptr;
        EngineGlobalsFixtureOn<ObjectFixture>::TearDown();
    }
};

// A list holds the named classes and their descendants, sorted by name and without repeats.
TEST_F(EntityFunctions, ClassListsHoldTheClassesAndTheirDescendantsByName)
{
    // Names may be separated by a space or a comma, and Building given twice is listed once. A
    // filter keeps a class only when it returns true itself; 1 is not enough. When the filter
    // raises at Jetty, Building and House are already kept, and Ruin after it is lost.
    EXPECT_CASES(
             {"game.GetClassList('Building')", "{Building House Jetty Ruin}"},
             {"game.GetClassList('Unit Building,Building')", "{Building House Jetty Ruin Shapeshifter Unit Walker Werewolf Worker}"},
             {"game.GetClassList('House')", "{House}"},
             // A leaf class without an entity counts for nothing.
             {"game.GetClassList('Sack'), game.GetClassList('Nothing')", "{}, {}"},
             {"game.GetClassList('Unit', function(c) return true end)", "{Shapeshifter Unit Walker Werewolf Worker}"},
             {"game.GetClassList('Unit', function(c) return 1 end)", "{}"},
             {"game.GetClassList('Building', function(c) return c ~= 'House' end)", "{Building Jetty Ruin}"},
             // The filter's error ends the filtering, keeping what it kept.
             {"game.GetClassList('Building', function(c) if c == 'Jetty' then error('no') end return true end)",
                  "{Building House}"},
             {"game.GetClassList(12)", "{}"},
             {"game.GetClassList('Unit', 'x', 3)", ""},
             {"game.GetClassList({}), game.GetClassList('Unit', 5)", ", "},
        );
    // Before start-up has made the class manager no class is known.
    TOK::ClearStaticClassTable();
    EXPECT_EQ(Eval("game.GetClassList('Building')"), "{}");
}

// Lookups by entity, state number and state name give an empty list, a zero box, a marker text or
// -1 for something unknown, and do not raise.
TEST_F(EntityFunctions, EntitiesTheirStatesAndBoxes)
{
    // Box and radius are stored separately, and the two functions hand back just what is set here.
    g_entityTables.m_maxSurfacesBox = BAS::Box(BAS::Point(-5, -6, 0), BAS::Point(7, 8, 9));
    g_entityTables.m_nMaxSurfacesRadius = 10;
    // Bare is listed although it has no states, since only a missing entity such as Oak gives nil.
    EXPECT_EQ(Eval("game.GetAllEntities().House, game.GetAllEntities().Bare, game.GetAllEntities().Oak"),
              "true, true, nil");
    // The format name is "es" with the state's first letter raised, so walk becomes esWalk. State
    // numbers run from 0 to 2 here, which makes 3 and -1 invalid. Box 1 of House is zero because
    // its state map has no entry for walk.
    EXPECT_CASES(
             {"game.GetEntityStates('House')", "{idle work}"},
             {"game.GetEntityStates('Jetty')", "{default}"},
             {"game.GetEntityStates('Bare'), game.GetEntityStates(''), game.GetEntityStates('Oak')", "{}, {}, {}"},
             {"game.GetEntityBoundingBox('House')", "(-10, -20, 0)-(10, 20, 30)"},
             {"game.GetEntityBoundingBox('House', 0)", "(-10, -20, 0)-(10, 20, 30)"},
             {"game.GetEntityBoundingBox('House', 1), game.GetEntityBoundingBox('Oak')",
                  "(0, 0, 0)-(0, 0, 0), (0, 0, 0)-(0, 0, 0)"},
             {"game.GetEntityBoundingBox(1)", "(0, 0, 0)-(0, 0, 0)"},
             {"game.GetStateName(2), game.GetStateName(3), game.GetStateName(-1)",
                  "work, --invalid state--, --invalid state--"},
             {"game.GetStateNameFormat(1), game.GetStateNameFormat(9)", "esWalk, es--invalid state--"},
             {"game.GetStateIdx('work'), game.GetStateIdx('fly'), game.GetStateIdx(4)", "2, -1, -1"},
             {"game.GetEntityMaxSurfacesBox(), game.GetEntityMaxSurfacesRadius()",
                  "(-5, -6, 0)-(7, 8, 9), 10"},
        );
}

// The modifier is a percentage of normal speed, and the duration handed out is the stored one
// times 100 divided by it. For House's idle state that is 1000 * 100 / 200 = 500.
TEST_F(EntityFunctions, DurationsArePlayedAtTheSpeedModifierSetForEveryObject)
{
    EXPECT_EQ(Eval("game.GetStateAnimDuration('House', 0), game.GetStateAnimSpeedModifier('House', 0)"), "500, 200");
    Run("game.SetStateAnimSpeedModifier('House', 2, 300)");
    // Work is stored with a duration of 900, so at 300 percent it plays for 900 * 100 / 300 = 300.
    EXPECT_EQ(Eval("game.GetStateAnimDuration('House', 2), game.GetStateAnimSpeedModifier('House', 2)"), "300, 300");
    // Refused below 1; missing states, records and entities read 0.
    Run("game.SetStateAnimSpeedModifier('House', 2, 0) game.SetStateAnimSpeedModifier('House', 1, 50)");
    // The 0 was refused, leaving 300 in force. State 1 is walk, which House lacks, so there was no
    // record to take the 50.
    EXPECT_EQ(Eval("game.GetStateAnimSpeedModifier('House', 2), game.GetStateAnimDuration('House', 1)"), "300, 0");
    EXPECT_EQ(Eval("game.GetStateAnimDuration('Unit', 0), game.GetStateAnimDuration('NoClass', 0)"), "0, 0");
    EXPECT_EQ(Eval("game.GetStateAnimSpeedModifier('Sack', 0)"), "0");
    // A stored modifier below 1 plays the duration unscaled.
    TOK::FindEntityByKey("House")->m_pStates[1].m_nAnimSpeedModifier = 0;
    EXPECT_EQ(Eval("game.GetStateAnimDuration('House', 2)"), "900");
}

// Adding a remap only stores it under its name, and setting it makes it the one in force. The
// recording engine shows when the terrain types are refreshed.
TEST_F(EntityFunctions, RemapsReachLaterStampsAndRefreshTheTerrainTypes)
{
    RecordingRenderEngine engine;
    g_pRenderEngine = &engine;
    Run("game.AddSurfacesTerrainRemap('winter', {[1] = 5, [2] = 300})");
    // The table is known but not set yet, so a type still maps to itself.
    EXPECT_EQ(TOK::RemapSurfaceTerrainType(1), 1);
    Run("game.SetSurfacesTerrainRemap('winter')");
    EXPECT_EQ(TOK::RemapSurfaceTerrainType(1), 5);
    // Types are held in one byte, so 300 becomes 300 - 256 = 44.
    EXPECT_EQ(TOK::RemapSurfaceTerrainType(2), 44);
    EXPECT_EQ(TOK::RemapSurfaceTerrainType(3), 3);
    // The entry in force takes its new table.
    Run("game.AddSurfacesTerrainRemap('winter', {[3] = 7})");
    // The new table replaces the old one as a whole. Type 1, which only the old one listed, maps
    // to itself again.
    EXPECT_EQ(TOK::RemapSurfaceTerrainType(1), 1);
    EXPECT_EQ(TOK::RemapSurfaceTerrainType(3), 7);
    // No remap has this name, and setting it leaves none in force.
    Run("game.SetSurfacesTerrainRemap('summer')");
    EXPECT_EQ(TOK::RemapSurfaceTerrainType(3), 3);
    // Both kinds of call refresh the types: two adds and two sets make four, including the first
    // add, made while nothing was in force.
    EXPECT_EQ(std::count(engine.m_calls.begin(), engine.m_calls.end(), "TypesChanged"), 4);
    // A table argument that is a number and a missing name are both refused before the engine is
    // told, so the count stays at four.
    Run("game.AddSurfacesTerrainRemap('x', 1) game.SetSurfacesTerrainRemap()");
    EXPECT_EQ(engine.m_calls.size(), 4u);
}

} // namespace
