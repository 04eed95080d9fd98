// Object queries on a small realm with both maps: the query table's forms
// and messages, every area kind, the two run routes and their shared tests,
// the five functions' results, and filters that destroy objects mid-query.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/TOK/World/SurfaceFixture.h"
#include "tests/TOK/TestEditor.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geObjectQuery.h"
#include "TOK/World/geObjectQueryLib.h"
#include "TOK/World/geObjectScript.h"
#include "lauxlib.h"

namespace {

using namespace TOK;
using BAS::Point;

// Each test gets a fresh realm of eight tagged objects, and queries run as Lua text whose answers
// come back as strings of tags through Lua globals. Tags 1 to 7 are placed and tag 8 is not. Tags
// 6 (a template) and 7 (a cursor object) stay out of plain queries, so an unrestricted one finds
// "1 2 3 4 5". New objects or moved positions change the expected strings of many tests.
class ObjectQueryTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        // Pebble is the small_obj class here, so tag 5 is what the small map holds. Results list
        // the main map first and the small map after it, which is why 5 comes last.
        Run("DefineClass('Pebble', { 'CObject' }, { small_obj = true, __enumflags = 0x8 })\n"
            "game.ReloadStaticClasses()");
        m_pClasses.reset(NewStaticClassManager());
        SetClassManager(m_pClasses.get());
        RegisterObjectScriptFunctions(L);
        RegisterObjectQueryFunctions(L);
        // Tags in the order the main map's slots hold them.
        Add("Building", 1, Point(1000, 1000));
        Add("Building", 2, Point(1200, 1000));
        Add("Unit", 3, Point(1100, 1000));
        Add("Tree", 4, Point(3000, 3000));
        Add("Pebble", 5, Point(1000, 1100));
        Add("Building", 6, Point(1000, 1050)).SetEnumFlags(efTemplate);
        Add("Building", 7, Point(1050, 1000)).m_gofFlags |= gofEditorCursorObj;
        // Created but never placed, so this Unit turns up only where the area takes in detached
        // objects, and then ahead of the placed ones.
        m_objects.emplace_back(CreateGameObject("Unit"));
        Tag(*m_objects.back(), 8);
        // Empties the log, so that a test counts only the messages of its own queries.
        m_log.Take("");
    }

    void TearDown() override
    {
        // SetUp handed over a raw pointer, so it is withdrawn before the unique_ptr frees the
        // manager behind it.
        SetClassManager(nullptr);
        m_pClasses.reset();
        SurfaceFixture::TearDown();
    }

    // In SetUp the objects are added in tag order, so tag n sits at m_objects[n - 1]; tests that
    // index m_objects rely on this. The list owns the object, and the returned reference ends with
    // that entry.
    GameObject& Add(const char* szClass, int32_t iTag, const Point& pt)
    {
        m_objects.emplace_back(CreateGameObject(szClass));
        GameObject& o = *m_objects.back();
        Tag(o, iTag);
        o.PlaceAt(pt);
        return o;
    }

    // The tag is a member of the object's script instance, which lets the Lua snippets read it as
    // o.tag.
    static void Tag(GameObject& o, int32_t iTag) { o.m_pClassInstance->SetIntMember(BAS::StringKey("tag"), iTag); }

    // The tags of an object list, in order.
    std::string Tags(const std::string& strList)
    {
        // The expression must yield a table, as # is taken of it: an expected "" therefore means
        // an empty list, not nil. Tags are joined by single blanks in list order, so a changed
        // order fails a test too.
        Run("local l = " + strList +
            "\n"
            "local t = {}\n"
            "for i = 1, #l do t[#t + 1] = tostring(l[i].tag) end\n"
            "tags = table.concat(t, ' ')");
        return Global("tags");
    }

    std::string Results(const std::string& strCall)
    {
        // table.maxn keeps a nil between two results visible where # could stop short. Trailing
        // nils are lost, so "" means no result or nil. An object prints as 'o' and its tag:
        // "o5,5,5" is object 5, then the values 5 and 5.
        Run("local r = { " + strCall +
            " }\n"
            "local t = {}\n"
            "for i = 1, table.maxn(r) do t[#t + 1] = type(r[i]) == 'table' and 'o' .. r[i].tag or tostring(r[i]) end\n"
            "results = table.concat(t, ',')");
        return Global("results");
    }

    // Taking lines also removes them, so asking twice for the same text counts only what was
    // logged in between.
    size_t Reports(const std::string& strMessage) { return m_log.Take(strMessage).size(); }

    std::unique_ptr<IClassManager> m_pClasses;
};

TEST_F(ObjectQueryTest, ClassFormsAndTheirMessages)
{
    // The answer follows the order of the maps, not that of the names.
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Building, Tree' }"), "1 2 4");
    EXPECT_EQ(Tags("game.GetObjects{ classes = { 'Building', 'Tree' } }"), "1 2 4");
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Building Tree' }"), "1 2 4") << "a blank cuts too";
    EXPECT_EQ(Reports("query"), 0u);

    EXPECT_EQ(Tags("game.GetObjects{ classes = { 'Building', {} } }"), "1 2");
    EXPECT_EQ(Reports("non string class given to query at index 2"), 1u);
    // Unknown names are dropped and reported together in one message, while the valid ones still
    // restrict the query.
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Building, Nope, Gone' }"), "1 2");
    EXPECT_EQ(Reports("invalid class names given to query : Nope, Gone"), 1u);
    EXPECT_EQ(Tags("game.GetObjects{ classes = { 5, 'Unit' } }"), "3");
    EXPECT_EQ(Reports("invalid class names given to query : 5"), 1u) << "a number entry is a name";
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'CObject' }"), "1 2 3 4 5") << "descendants count";
    EXPECT_EQ(Tags("game.GetObjects{ classes = true }"), "1 2 3 4 5") << "any other value: every class";
}

// More classes among the candidates (Building, Unit and seven kinds) than a
// run keeps answers for: those past the kept ones are asked each time, and
// the run without a filter finds what the run with one finds.
TEST_F(ObjectQueryTest, ManyClassesAmongTheCandidates)
{
    SetClassManager(nullptr); // the reload would replace the fixture's own
    Run("DefineClass('Even', { 'CObject' }, {})\n"
        "for i = 1, 7 do DefineClass('Kind' .. i, { i % 2 == 0 and 'Even' or 'CObject' }, {}) end\n"
        "game.ReloadStaticClasses()");
    m_pClasses.reset(NewStaticClassManager());
    SetClassManager(m_pClasses.get());
    // The kinds stand from (1010, 1010) to (1070, 1070), inside the radius of 500 used below,
    // which leaves out the tree at (3000, 3000).
    for (int i = 1; i <= 7; ++i)
        Add(("Kind" + std::to_string(i)).c_str(), 100 + i, Point(1000 + 10 * i, 1000 + 10 * i));
    for (const char* szClasses : {"'Even'", "'Kind7, Even'", "'Kind6'", "'Kind1, Building'", "'CObject'"}) {
        SCOPED_TRACE(szClasses);
        const std::string strQuery = std::string("classes = ") + szClasses + ", area = point(1050, 1050), arearadius = 500";
        const std::string strFound = Tags("game.GetObjects{ " + strQuery + " }");
        // A filter that accepts everything changes the route and must not change the result.
        EXPECT_EQ(Tags("game.GetObjects{ " + strQuery + ", filter = function() return true end }"), strFound);
        // Tags are counted by their blanks: "102 104 106" has two, so three objects. An empty
        // string has none either and needs its own case.
        EXPECT_EQ(Results("game.CountObjects{ " + strQuery + " }"),
                  std::to_string(strFound.empty() ? 0 : std::count(strFound.begin(), strFound.end(), ' ') + 1));
    }
    // The comparisons above would hold if both routes were wrong alike, so one answer is fixed:
    // kinds 2, 4 and 6 derive from Even.
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Even', area = point(1050, 1050), arearadius = 500 }"),
              "102 104 106");
}

// Fields are read as a script reads them: through the table's metatable
// where the table itself lacks them, its own first.
TEST_F(ObjectQueryTest, QueryTablesWithAMetatable)
{
    Run("defaults = setmetatable({}, { __index = { classes = 'Building', area = point(1000, 1000), arearadius = 150 } })\n"
        "own = setmetatable({ classes = 'Unit' }, { __index = { classes = 'Building' } })");
    // Within 150 of (1000, 1000) stand buildings 1, 6 and 7, of which only 1 is visible to a plain
    // query; building 2 is 200 away.
    EXPECT_EQ(Tags("game.GetObjects(defaults)"), "1");
    EXPECT_EQ(Tags("game.GetObjects(own)"), "3");
    EXPECT_EQ(Results("game.CountObjects(setmetatable({}, { __index = function(t, k) "
                      "if k == 'classes' then return 'Tree' end end }))"),
              "1");
}

// Reading the fields leaves the caller the stack the script core promises
// a C function, less the filter and evaluation functions the run keeps.
TEST_F(ObjectQueryTest, ReadingAQueryLeavesTheCallerItsStack)
{
    Run("q = { classes = 'Building', area = point(1000, 1000), arearadius = 150 }");
    lua_settop(L, 0);
    lua_getglobal(L, "q");
    CLuaQuery query;
    ASSERT_TRUE(BuildLuaQuery(query, L));
    // lua_pushnil does not make room by itself, so these slots must already be free. The two
    // subtracted are for the functions named above.
    for (int i = 0; i < LUA_MINSTACK - 2; ++i) lua_pushnil(L);
    lua_settop(L, 0);
}

// Two wrong fields are reported in the order they are read, whether the
// table is read all at once or, with a metatable, field by field.
TEST_F(ObjectQueryTest, TwoWrongFieldsAreReportedInReadingOrder)
{
    for (const char* szTable : {"{ classes = 'Building, Nope', area = point(1000, 1000), arearadius = 'wide' }",
                                "setmetatable({ classes = 'Building, Nope', area = point(1000, 1000) }, "
                                "{ __index = { arearadius = 'wide' } })"}) {
        SCOPED_TRACE(szTable);
        // Neither wrong field spoils the query: Nope is dropped, and the radius falls back to a
        // default that reaches tag 1 but not tag 2, 200 away.
        EXPECT_EQ(Tags(std::string("game.GetObjects(") + szTable + ")"), "1");
        const std::vector<std::string> lines = m_log.Take("function 'GetObjects' - ");
        // ASSERT, because the two lines are indexed next.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("invalid class names given to query : Nope"), std::string::npos);
        EXPECT_NE(lines[1].find("expected number in 'arearadius' field"), std::string::npos);
    }
}

// A classes table whose missing entry runs a script that changes the query:
// the fields read after it see the change.
TEST_F(ObjectQueryTest, AClassesTableChangingTheQuery)
{
    // Reading entry 2 calls __index, which names Unit and sets the area around the tree. Building,
    // Unit and Tree are then all asked for, but only tag 4 lies within 10 of (3000, 3000); an area
    // read before classes would give "1 2 3 4".
    Run("q = { classes = setmetatable({ 'Building', nil, 'Tree' }, { __index = function()\n"
        "  q.area = point(3000, 3000) q.arearadius = 10 return 'Unit'\n"
        "end }) }");
    EXPECT_EQ(Tags("game.GetObjects(q)"), "4");
}

TEST_F(ObjectQueryTest, FlagsFoldIntoTheMasks)
{
    // Several classes keep only the bits they share: Building alone gives 0x108, with Unit 0x8 is
    // left. The flags field is then or-ed in: 0x8 | 0x1000 = 0x1008, and '16' is read as decimal,
    // 0x108 | 0x10 = 0x118. Values that are not numbers leave the defaults.
    struct Case {
        const char* szTable;
        uint32_t uAny, uAll;
    } cases[] = {
        {"{}", kAnyEnumFlags, 0},
        {"{ classes = 'Building' }", 0x108, 0},
        {"{ classes = 'Building, Unit', flags = 0x1000 }", 0x1008, 0},
        {"{ classes = 'Building', flags = '16', allflags = 0x100 }", 0x118, 0x100},
        {"{ flags = 'x', allflags = {} }", kAnyEnumFlags, 0},
    };
    for (const Case& c : cases) {
        Run(std::string("q = ") + c.szTable);
        lua_getglobal(L, "q");
        CLuaQuery query;
        ASSERT_TRUE(BuildLuaQuery(query, L)) << c.szTable;
        EXPECT_EQ(query.m_anyFlags, c.uAny) << c.szTable;
        EXPECT_EQ(query.m_allFlags, c.uAll) << c.szTable;
        lua_settop(L, 0);
    }
    EXPECT_EQ(Tags("game.GetObjects{ allflags = 0x200 }"), "3") << "the unit's own flag";
}

TEST_F(ObjectQueryTest, AreaKinds)
{
    // Two fallbacks differ: an unknown string, a number or a line without both points searches as
    // 'realm' does, with detached tag 8, while an unusable table falls back to the default area
    // without it. A null szReport means that no message about a field may appear.
    struct Case {
        const char* szQuery;
        const char* szTags;
        const char* szReport;
    } cases[] = {
        {"{ area = point(1000, 1000), arearadius = 120 }", "1 3 5", nullptr},
        {"{ area = point(1000, 1000) }", "1 3 5", "expected number in 'arearadius' field"},
        {"{ area = box(1150, 900, 1250, 1100) }", "2", nullptr},
        {"{ area = 'detached' }", "8", nullptr},
        {"{ area = 'realm' }", "8 1 2 3 4 5", nullptr},
        {"{ area = 'line', areapoint1 = point(900, 1000), areapoint2 = point(1300, 1000), arearadius = 10 }", "1 2 3",
         nullptr},
        {"{ area = 'line', areapoint1 = point(900, 1000) }", "8 1 2 3 4 5",
         "expected points in 'areapoint1' and 'areapoint2' fields"},
        {"{ area = 'somewhere' }", "8 1 2 3 4 5", "invalid string in 'area' field"},
        {"{ area = 12 }", "8 1 2 3 4 5", "invalid string in 'area' field"},
        {"{ area = {} }", "1 2 3 4 5", "invalid area given to query; using default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tags(std::string("game.GetObjects") + c.szQuery), c.szTags) << c.szQuery;
        EXPECT_EQ(Reports(c.szReport ? c.szReport : "field"), c.szReport ? 1u : 0u) << c.szQuery;
    }
}

TEST_F(ObjectQueryTest, CursorObjectsAndTemplates)
{
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Building' }"), "1 2");
    // Any true value will do, here 1. It brings in template 6 but not cursor object 7.
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Building', includetemplates = 1 }"), "1 2 6");
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Building', filter = function() return true end }"), "1 2")
        << "the same tests on the filter route";
    EXPECT_EQ(Results("game.CountObjects{ includetemplates = true }"), "6");
}

// The template test reads the flags the object's own map holds: a small
// object stays filed in the small map while the editor is on and has not
// moved it, so its flags are found there.
TEST_F(ObjectQueryTest, TemplatesOfTheSmallMap)
{
    Add("Pebble", 9, Point(1000, 1200)).SetEnumFlags(efTemplate);
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Pebble' }"), "5");
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Pebble', includetemplates = true }"), "5 9");
    // The editor is on from here to the end of the test. Tag 9 has not been moved, so the answers
    // must stay as they were.
    TestEditor editor;
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Pebble' }"), "5");
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Pebble', filter = function() return true end }"), "5");
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Pebble', includetemplates = true }"), "5 9");
}

TEST_F(ObjectQueryTest, ScriptObjectsOnly)
{
    // The flag belongs to the class, not the object: set through tag 1, it drops building 2 as
    // well. The check below is an EXPECT, so the flag is put back even if it fails.
    m_objects[0]->GetStaticClassInfo()->no_luaobject = true;
    EXPECT_EQ(Tags("game.GetObjects{ classes = 'Building, Unit', luaobjectsonly = true }"), "3");
    m_objects[0]->GetStaticClassInfo()->no_luaobject = false;
}

TEST_F(ObjectQueryTest, FilterAnswers)
{
    EXPECT_EQ(Tags("game.GetObjects{ filter = function(o) return o.tag % 2 == 1 end }"), "1 3 5");
    EXPECT_EQ(Tags("game.GetObjects{ filter = function(o) if o.tag == 4 then return nil end return 1 end }"),
              "1 2 3 5");
    EXPECT_EQ(Reports("unrecognized return type in filter function during query"), 1u) << "once per run";
    // A filter that fails accepts its object. For tags 1 to 5 the text alternates between 'bad 1'
    // and 'bad 0', giving five reports, since a text is compared only with the one before it.
    EXPECT_EQ(Tags("game.GetObjects{ filter = function(o) error('bad ' .. (o.tag % 2)) end }"), "1 2 3 4 5");
    EXPECT_EQ(Reports("error in filter function during query : "), 5u) << "each time the text changes";
    EXPECT_EQ(Tags("game.GetObjects{ filter = function(o) error('bad') end }"), "1 2 3 4 5");
    EXPECT_EQ(Reports("error in filter function during query : "), 1u) << "the same text once";

    // A break ends the main map's pass on its third object; the small map follows.
    Run("seen = 0");
    // The object answered with 'break' is itself accepted: tag 3 stays, tag 4 is never asked, and
    // tag 5 comes from the small map. That makes four calls.
    EXPECT_EQ(Tags("game.GetObjects{ filter = function(o) seen = seen + 1 if seen == 3 then return 'break' end "
                   "return true end }"),
              "1 2 3 5");
    EXPECT_EQ(Global("seen"), "4");
    EXPECT_EQ(Results("game.CountObjects{ filter = function(o) return 'break' end }"), "2") << "one a map";
}

TEST_F(ObjectQueryTest, RankingAndItsMessages)
{
    // The results are the object, its rank and the number of objects accepted. Ranks run from 9
    // down to 5, so tag 5 wins.
    EXPECT_EQ(Results("game.FindMinObject{ eval = function(o) return 10 - o.tag end }"), "o5,5,5");
    EXPECT_EQ(Results("game.FindMinObject{ eval = function(o) return 7 end }"), "o1,7,5") << "the first of a tie";
    // A rank this high does not beat the starting value, so no object is found and the count is 0
    // as well.
    EXPECT_EQ(Results("game.FindMinObject{ eval = function(o) return 1000000000 end }"), "false,0,0");
    EXPECT_EQ(Results("game.FindMinObject{ eval = function(o) return '3' end, classes = 'Unit' }"), "o3,3,1");
    // An unusable result, like an error below, ranks as 0; with every object at 0 the first one
    // wins.
    EXPECT_EQ(Results("game.FindMinObject{ eval = function(o) return {} end }"), "o1,0,5");
    EXPECT_EQ(Reports("unrecognized return type in evaluation function during query"), 1u);
    EXPECT_EQ(Results("game.FindMinObject{ eval = function(o) error('no rank') end }"), "o1,0,5");
    EXPECT_EQ(Reports("error in evaluation function during query: "), 1u);
    EXPECT_EQ(Results("game.FindMinObject{}"), "false,0,0") << "nothing ranked";
}

TEST_F(ObjectQueryTest, FindNearest)
{
    EXPECT_EQ(Results("game.FindNearest({}, point(1190, 1000))"), "o2,10,5");
    EXPECT_EQ(Results("game.FindNearest({ classes = 'Tree' }, point(3000, 3003))"), "o4,3,1");
    // Tag 1 is 1414.2 from the origin, cut to a whole 1414.
    EXPECT_EQ(Results("game.FindNearest({ filter = function(o) return o.tag < 4 end }, point(0, 0))"), "o1,1414,3")
        << "the accepted count with a filter too";
    // With no valid name left there is no class restriction, hence a count of 5 and not 0.
    EXPECT_EQ(Results("game.FindNearest({ classes = 'Nope' }, point(0, 0))"), "o1,1414,5");
    EXPECT_EQ(Reports("invalid class names"), 1u);
    EXPECT_EQ(Results("game.FindNearest({}, 5)"), "false,0,0");
    EXPECT_EQ(Reports("'point' expected"), 1u);
}

TEST_F(ObjectQueryTest, NotATable)
{
    EXPECT_EQ(Tags("game.GetObjects(5)"), "");
    EXPECT_EQ(Reports("arg 1 - 'table' expected, got 'number'."), 1u);
    EXPECT_EQ(Results("game.CountObjects('x')"), "");
    EXPECT_EQ(Results("game.FindMinObject()"), "false,0,0");
    EXPECT_EQ(Results("game.FindNearest(nil, point(0, 0))"), "false,0,0");
    // When the query is not a table, the very list passed in comes back: == on plain tables
    // compares identity, not contents.
    Run("given = game.GetObjects{ classes = 'Unit' }\n"
        "same = game.FilterObjects(1, given) == given");
    EXPECT_EQ(Global("same"), "true");
    EXPECT_EQ(Results("game.FilterObjects({}, 5)"), "");
    EXPECT_EQ(Reports("'objlist' expected"), 1u);
}

TEST_F(ObjectQueryTest, WithoutARealmNothingIsFound)
{
    // Only EXPECTs follow, so a failure still reaches the line that restores the realm for
    // TearDown.
    m_session.m_bRealm = false;
    EXPECT_EQ(Results("game.CountObjects{}"), "0");
    EXPECT_EQ(Results("game.FindNearest({}, point(0, 0))"), "false,0,0");
    m_session.m_bRealm = true;
}

TEST_F(ObjectQueryTest, FilterObjectsTestsAreaAndPassesStaleHandlesOver)
{
    Run("all = game.GetObjects{ area = 'realm', includetemplates = true }");
    // The script list still holds a handle to this object, which the calls below must skip.
    m_objects[1].reset(); // tag 2
    // Tag 1 is at the centre and template 6 is 50 away, so 6 appears only once templates are
    // included; unit 3, 100 away, is outside.
    EXPECT_EQ(Tags("game.FilterObjects({ area = point(1000, 1000), arearadius = 60 }, all)"), "1");
    EXPECT_EQ(Tags("game.FilterObjects({ area = point(1000, 1000), arearadius = 60, includetemplates = 1 }, all)"),
              "1 6");
    EXPECT_EQ(Tags("game.FilterObjects({ area = box(0, 0, 1150, 1150), classes = 'Unit' }, all)"), "3");
    EXPECT_EQ(Tags("game.FilterObjects({ area = 'detached' }, all)"), "8 1 3 4 5") << "tests no position";
    // Without an area no position is tested either, so detached tag 8 passes, which GetObjects
    // would not return by default.
    EXPECT_EQ(Tags("game.FilterObjects({ filter = function(o) return o.tag > 3 end }, all)"), "8 4 5");
}

TEST_F(ObjectQueryTest, AFilterDestroyingObjectsMidQuery)
{
    // The first call, for tag 1, destroys 2 and 3, which were candidates too. They must be neither
    // filtered nor counted, as the filter would accept them. Testing first keeps the destruction
    // to one round.
    Run("victims = game.GetObjects{ classes = 'Building, Unit' }\n"
        "first = nil\n"
        "function destroy_others(o)\n"
        "  if not first then\n"
        "    first = o\n"
        "    for i = 1, #victims do if victims[i] ~= o then game.__DestroyObject(victims[i]) end end\n"
        "  end\n"
        "  return true\n"
        "end");
    EXPECT_EQ(Results("game.CountObjects{ classes = 'Building, Unit', filter = destroy_others }"), "1");
    EXPECT_EQ(Results("game.CountObjects{ classes = 'Building, Unit' }"), "1");
    // Tag 1 and detached tag 8, which was never among the victims.
    EXPECT_EQ(Results("game.CountObjects{ area = 'realm', classes = 'Building, Unit' }"), "2")
        << "the doomed objects have left the map";
}

TEST_F(ObjectQueryTest, ARankingDestroyingObjectsMidQuery)
{
    // Here the objects go during evaluation, without a filter. Ranking tag 1 destroys 2 to 5,
    // including the small map's pebble, so the count must be 1 and not the 5 found at the start.
    Run("victims = game.GetObjects{}\n"
        "function rank(o)\n"
        "  if o == victims[1] then for i = 2, #victims do game.__DestroyObject(victims[i]) end end\n"
        "  return o.tag\n"
        "end");
    EXPECT_EQ(Results("game.FindMinObject{ eval = rank }"), "o1,1,1");
}

} // namespace
