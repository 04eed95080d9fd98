// The object script type and the lifecycle functions, run from script over
// the bundled base classes in a small flat realm with a real map.
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/World/ObjectScriptFixture.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geObjectDump.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "tests/TOK/World/TinyTerrain.h"

namespace {

using namespace TOK;
using BAS::Point;
using Lines = std::vector<std::string>;

// Results come back as script globals read as text, so the expectations compare strings such as
// "true" or "(0, 0)". Objects that a test makes are deleted by the test itself unless the map's
// PostFrame has already done it.
class ObjectScriptTest : public ObjectScriptFixture {
protected:
    void SetUp() override
    {
        ObjectScriptFixture::SetUp();
        // Object creation works from the loaded static classes, so a DefineClass counts only after
        // the reload. Without it, placing a 'Rock' would end in the invalid class report that the
        // LateHut test provokes.
        Run("DefineClass('Rock', {'CObject'}, {no_luaobject = true})\n"
            "DefineClass('Stone', {'CObject'}, {no_luaobject = true})\n"
            "game.ReloadStaticClasses()");
    }

    // A new object as the script global of that name.
    GameObject* MakeGlobal(const char* szName, const char* szClass = "CObject", const Point& pt = Point(100, 100, 0))
    {
        GameObject* p = CreateGameObject(szClass);
        p->PlaceAt(pt);
        // Pushes one value, which lua_setglobal takes off again, so the Lua stack is level on
        // return.
        PushLuaGameObject(L, p);
        lua_setglobal(L, szName);
        return p;
    }

    // The order of the result is whatever CollectAll gives. Tests with two objects therefore sort
    // the list or compare pointers before they index it.
    MapObjectList Placed()
    {
        MapObjectList objects;
        m_pMain->CollectAll(objects, 0, 0xFFFFFFFF);
        return objects;
    }
};

TEST_F(ObjectScriptTest, Registration)
{
    // Both sides of the comparison must be the same table, not just equal ones. The loop counts
    // every entry of g_CObjectFuncs, so adding or removing a method there changes the number
    // expected below.
    Run("meta = game.__GetCObjectMeta() == debug.getregistry()['TOK.object']\n"
        "n = 0 for _ in pairs(g_CObjectFuncs) do n = n + 1 end\n"
        "owned = const.gofOwned; arc = const.asBridgeArc; fcr = const.efVisibleAfterFCR\n"
        "all = game.__PlaceObject and game.__DestroyObject and game.IsValid and game.FindPlace and\n"
        "  game.PlaceAndInit and game.PlaceAndInit2 and game.__DumpObjPropsForSave and\n"
        "  game.GetDefaultPathExecStates and g_CObjectFuncs.ClearHierarchyEnumFlags and true");
    EXPECT_EQ(Global("meta"), "true");
    EXPECT_EQ(Global("n"), "129");
    // This is 0x80000000 read as a signed 32-bit integer. The flag sits in the top bit, so script
    // sees it as a negative number.
    EXPECT_EQ(Global("owned"), "-2147483648");
    EXPECT_EQ(Global("arc"), "2");
    EXPECT_EQ(Global("fcr"), "2");
    // The chain of 'and' ends in true, so one absent function is enough to leave something other
    // than true here.
    EXPECT_EQ(Global("all"), "true");
}

TEST_F(ObjectScriptTest, PlaceObjectGivesTheScriptObjectItsEngineObject)
{
    // An unknown class and a wrong argument type fail in different ways. The class name gives a
    // userdata without an object and lets the script go on, while the number 5 in place of the
    // table raises, which pcall turns into false.
    Run("o = {}\n"
        "u = game.__PlaceObject('CObject', o, 7)\n"
        "ok = getmetatable(u) == game.__GetCObjectMeta()\n"
        "bad = game.__PlaceObject('NoSuchClass', {}, 8)\n"
        "raised = not pcall(game.__PlaceObject, 'CObject', 5, 8)");
    EXPECT_EQ(Global("ok"), "true");
    EXPECT_EQ(Global("raised"), "true");
    lua_getglobal(L, "u");
    // The userdata holds a pointer to the object, not the object itself, hence the extra level of
    // indirection.
    GameObject* p = *static_cast<GameObject**>(lua_touserdata(L, -1));
    lua_getglobal(L, "bad");
    EXPECT_EQ(*static_cast<GameObject**>(lua_touserdata(L, -1)), nullptr);
    // Takes off both 'u' and 'bad', which were left on the stack until here.
    lua_pop(L, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetClass().c_str(), "CObject");
    delete p;
}

TEST_F(ObjectScriptTest, DestroyedObjectsLeaveAtPostFrame)
{
    GameObject* p = MakeGlobal("obj");
    // The pointer dangles once the object is gone, so the handle is kept to ask whether it still
    // exists.
    const Handle h = p->m_handle;
    GameObject* owned = MakeGlobal("owned");
    owned->m_gofFlags |= gofOwned;
    // IsValid answers false from the moment of the destroy call, although the object lives on
    // until PostFrame. A number is never valid, but a plain table passes even with no engine
    // object behind it.
    Run("game.__DestroyObject(obj); game.__DestroyObject(owned)\n"
        "valid = game.IsValid(obj); ownedValid = game.IsValid(owned)\n"
        "number = game.IsValid(3); bare = game.IsValid({})");
    EXPECT_EQ(Global("valid"), "false");
    EXPECT_EQ(Global("ownedValid"), "false");
    EXPECT_EQ(Global("number"), "false");
    EXPECT_EQ(Global("bare"), "true");
    EXPECT_EQ(Handle(h).GetObject(), p) << "destroyed only after the frame";
    // This deletes 'obj' but not the object flagged gofOwned, which is why only 'owned' is deleted
    // at the end.
    m_pMain->PostFrame();
    EXPECT_EQ(Handle(h).GetObject(), nullptr);
    EXPECT_EQ(Placed(), MapObjectList{owned}) << "an owned object stays in its map";
    delete owned;
}

TEST_F(ObjectScriptTest, FlagMethodsAndTheirArgumentErrors)
{
    GameObject* p = MakeGlobal("obj");
    // Discards what was logged so far, so that lines[0] below is the first report of this script.
    TakeLines();
    // The getters return the flags masked by their second argument. 0x108 is 256 + 8: asking for
    // 0x100 gives 256, and once 0x100 is cleared the same 0x108 mask gives 8.
    Run("g_CObjectFuncs.SetFlags(obj, const.gofPermanent + const.gofOnGround)\n"
        "masked = g_CObjectFuncs.GetFlags(obj, const.gofPermanent)\n"
        "g_CObjectFuncs.SetEnumFlags(obj, 0x108)\n"
        "enum = g_CObjectFuncs.GetEnumFlags(obj, 0x100)\n"
        "g_CObjectFuncs.ClearEnumFlags(obj, 0x100)\n"
        "left = g_CObjectFuncs.GetEnumFlags(obj, 0x108)\n"
        "bad = g_CObjectFuncs.GetFlags(obj, 'x')\n"
        "none = g_CObjectFuncs.GetFlags(5)");
    EXPECT_EQ(Global("masked"), "4");
    EXPECT_EQ(Global("enum"), "256");
    EXPECT_EQ(Global("left"), "8");
    // Wrong arguments don't raise. The call reports them and returns 0, so the script runs on to
    // its next statement.
    EXPECT_EQ(Global("bad"), "0");
    EXPECT_EQ(Global("none"), "0");
    EXPECT_EQ(p->m_gofFlags & gofAllChanged, gofAllChanged) << "gofOnGround marks the transform changed";
    const Lines lines = TakeLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("arg 2 - 'number' expected, got 'string'."), std::string::npos) << lines[0];
    bool bSecond = false;
    // The second report need not be the second line, so all lines are searched for it.
    for (const std::string& line : lines) bSecond |= line.find("arg 1 - 'luaGameObject' expected") != std::string::npos;
    EXPECT_TRUE(bSecond);
    delete p;
}

TEST_F(ObjectScriptTest, PlaceAndInitMakesPermanentObjects)
{
    // The angle is passed in degrees and stored in sixtieths of one, so 90 becomes 5400. The last
    // argument of PlaceAndInit may be nil but not left out: nil gives the axis (0, 0, 4096), while
    // the call with four arguments raises. PlaceAndInit2 takes the coordinates one by one, with
    // nil for no height.
    Run("game.PlaceAndInit('Rock', point(200, 300, 10), 90, 150, nil)\n"
        "game.PlaceAndInit2('Stone', 400, 500, nil, 0, 100, 4096, 0, 0)\n"
        "noAxis = not pcall(game.PlaceAndInit, 'Rock', point(1, 1, 1), 0, 100)\n"
        "noPoint = select(2, pcall(game.PlaceAndInit, 'Rock', 5))\n"
        "game.PlaceAndInit('Nope', point(1, 1, 1), 0, 100, nil)");
    EXPECT_EQ(Global("noAxis"), "true");
    // The second result of pcall is the error message.
    EXPECT_NE(Global("noPoint").find("'point' expected"), std::string::npos) << Global("noPoint");
    Lines lines = TakeLines();
    bool bReported = false;
    for (const std::string& line : lines) bReported |= line.find("Object of invalid class 'Nope' present on map") != std::string::npos;
    EXPECT_TRUE(bReported);
    MapObjectList objects = Placed();
    // Only the two valid calls left an object. The failed calls and the unknown class put nothing
    // on the map.
    ASSERT_EQ(objects.size(), 2u);
    // Sorted by x, since the order of collection is not part of what is tested.
    std::sort(objects.begin(), objects.end(), [](GameObject* a, GameObject* b) { return a->m_ptPos.x < b->m_ptPos.x; });
    EXPECT_EQ(objects[0]->m_ptPos, Point(200, 300, 10));
    EXPECT_EQ(objects[0]->GetAngle(), 5400);
    EXPECT_EQ(objects[0]->m_nScale, 150);
    EXPECT_EQ(objects[0]->GetAxis(), Point(0, 0, 4096));
    EXPECT_EQ(objects[0]->m_gofFlags & gofPermanent, gofPermanent);
    // The nil height makes a point without z, which differs from one at height 0.
    EXPECT_EQ(objects[1]->m_ptPos, Point(400, 500));
    // An axis passed as 4096 along x is stored as 4089, and the dump below writes the stored
    // number. Only the axis taken by default keeps its 4096.
    EXPECT_EQ(objects[1]->GetAxis(), Point(4089, 0, 0));
    Run("dump = game.__DumpObjPropsForSave()");
    // Each class name is assigned to c once, ahead of its placement line. Angles are back in
    // degrees, and a missing height is written as nil so that the arguments after it keep their
    // places.
    EXPECT_EQ(Global("dump"), "c=\"Rock\"\nl(c,200,300,10,90,150,0,0,4096)\nc=\"Stone\"\nl(c,400,500,nil,0,100,4089,0,0)\n");
    for (GameObject* p : objects) delete p;
}

TEST_F(ObjectScriptTest, AClassDefinedAfterTheSnapshotMakesObjectsOnlyAfterTheReload)
{
    SetClassManager(NewStaticClassManager()); // as start-up takes it
    // The manager was built before this definition, so the class exists in script but not in the
    // set that object creation consults.
    Run("DefineClass('LateHut', {'CObject'}, {no_luaobject = true})\n"
        "game.PlaceAndInit('LateHut', point(200, 300, 10), 0, 100, nil)");
    Lines lines = TakeLines();
    bool bReported = false;
    for (const std::string& line : lines) bReported |= line.find("Object of invalid class 'LateHut' present on map") != std::string::npos;
    EXPECT_TRUE(bReported);
    EXPECT_TRUE(Placed().empty());

    Run("game.ReloadStaticClasses()\n"
        "game.PlaceAndInit('LateHut', point(200, 300, 10), 0, 100, nil)");
    MapObjectList objects = Placed();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_STREQ(objects[0]->GetClass().c_str(), "LateHut");
    // The reload also brings the new class into the ancestry that IsKindOf answers from.
    EXPECT_TRUE(IsKindOf(BAS::StringKey("LateHut"), BAS::StringKey("CObject")));
    delete objects[0];
}

TEST_F(ObjectScriptTest, NoRealmMakesNothing)
{
    m_session.m_bRealm = false;
    TakeLines();
    Run("game.PlaceAndInit('Rock', point(200, 300, 10), 0, 100, nil)\n"
        "dump = game.__DumpObjPropsForSave()");
    EXPECT_EQ(Global("dump"), "");
    // Placing without a realm is reported and does not pass in silence.
    EXPECT_FALSE(TakeLines().empty());
    // The realm is back before the map is asked, so an empty answer means that nothing was placed.
    m_session.m_bRealm = true;
    EXPECT_TRUE(Placed().empty());
}

TEST_F(ObjectScriptTest, FindPlaceOnASmallFlatRealm)
{
    // Three answers to tell apart: a found place has a height, a radius of 0 gives the origin
    // without one, and a bad argument gives the origin at height 0.
    Run("first = game.FindPlace(point(800, 800), 100)\n"
        "zero = game.FindPlace(point(800, 800), 0)\n"
        "bad = game.FindPlace(5)");
    // 60 degrees round the centre at distance 100 is (800 + 50, 800 + 86.6), and the fraction is
    // cut off.
    EXPECT_EQ(Global("first"), "(850, 886, 0)") << "the first candidate at 2 pi / 6";
    EXPECT_EQ(Global("zero"), "(0, 0)");
    EXPECT_EQ(Global("bad"), "(0, 0, 0)");
    GameObject* house = CreateGameObject("Building");
    // The building stands exactly on the first candidate, so the search has to go on to another.
    house->PlaceAt(Point(850, 886, 0));
    Run("second = game.FindPlace(point(800, 800), 100)");
    EXPECT_NE(Global("second"), "(850, 886, 0)");
    delete house;
}

TEST_F(ObjectScriptTest, CloneCopiesPlacementAndState)
{
    GameObject* p = MakeGlobal("obj", "CObject", Point(300, 400, 5));
    // 61 is one degree and one sixtieth. The clone is expected at 60, since it receives the angle
    // in whole degrees.
    p->SetAngle(61, 0, 0);
    p->m_nScale = 80;
    Run("copy = g_CObjectFuncs.Clone(obj)\n"
        "same = copy ~= obj and game.IsValid(copy)\n"
        "bad = g_CObjectFuncs.Clone(obj, 1, 2)");
    EXPECT_EQ(Global("same"), "true");
    EXPECT_EQ(Global("bad"), "0");
    MapObjectList objects = Placed();
    ASSERT_EQ(objects.size(), 2u);
    GameObject* copy = objects[0] == p ? objects[1] : objects[0];
    EXPECT_EQ(copy->m_ptPos, Point(300, 400, 5));
    EXPECT_EQ(copy->GetAngle(), 60);
    EXPECT_EQ(copy->m_nScale, 80);
    delete copy;
    delete p;
}

// One placement and the exact line it must be written as. The angle is in sixtieths of a degree
// here and in degrees in the line.
struct LineCase {
    Point pos;
    int32_t iAngle, iScale;
    Point axis;
    int32_t iState;
    const char* szLine;
};

TEST_F(ObjectScriptTest, PlacementLines)
{
    const int32_t idle = GetIdleStateIndex();
    // A state index that differs from the idle one whichever value that has, so the state must be
    // written out. Neither choice has a name, hence "--invalid state--".
    const int32_t other = idle == -1 ? 0 : -1;
    // Values at the end of a line are left out while they are the defaults: angle 0, scale 100,
    // axis (0, 0, 4089), idle state. A later value that differs forces the ones before it to be
    // written, as scale 0 forces angle 0. An axis of 4096 is not the default. The angle -5430 is
    // -90.5 degrees and is cut toward zero to -90.
    const LineCase cases[] = {
        {{1000, 2000}, 5400, 100, {0, 0, 4096}, idle, "l(c,1000,2000,nil,90,100,0,0,4096)\n"},
        {{1, 2, 3}, 0, 100, {0, 0, 4089}, idle, "l(c,1,2,3)\n"},
        {{1, 2, 3}, 0, 0, {0, 0, 4089}, idle, "l(c,1,2,3,0,0)\n"},
        {{-1, -2, -3}, -5430, 100, {0, 0, 4089}, idle, "l(c,-1,-2,-3,-90)\n"},
        {{1, 2, 3}, 0, 100, {0, 0, 4089}, other, "l(c,1,2,3,0,100,0,0,4089,\"--invalid state--\")\n"},
    };
    GameObject* p = CreateGameObject("CObject");
    for (const LineCase& c : cases) {
        p->m_ptPos = c.pos;
        // Set field by field, so the formatter gets the negative angle and the exact axis of the
        // case with no setter in between.
        p->m_Orientation = {int16_t(c.axis.x), int16_t(c.axis.y), int16_t(c.axis.z), int16_t(c.iAngle)};
        p->m_nScale = uint16_t(c.iScale);
        p->m_nState = int16_t(c.iState);
        std::string strLine;
        FormatObjectPlacementLine(*p, strLine);
        EXPECT_EQ(strLine, c.szLine);
    }
    // The object never went on a map. Its position goes back to the invalid point, the mark of an
    // unplaced object, before it is deleted.
    p->m_ptPos = kInvalidPos;
    delete p;
}

} // namespace

namespace {

TEST_F(ObjectScriptTest, TerrainEditsDropTheGroundCache)
{
    GameObject* p = MakeGlobal("obj", "CObject", Point(100, 100));
    p->SetEnumFlags(_efReserved);
    // The object has no height of its own, so it is drawn at the terrain's height. This first call
    // also fills the cache that the next ones read.
    EXPECT_EQ(p->GetVisualPosNow(), Point(100, 100, 0));
    // Writes the heights behind the engine's back, so nothing but the explicit calls below can
    // drop the cached value.
    m_terrain.m_pHeight.assign(m_terrain.m_pHeight.size(), 50);
    EXPECT_EQ(p->GetVisualPosNow().z, 0) << "cached";
    DropGroundHeightCaches(BAS::Box(Point(1000, 1000), Point(1200, 1200)));
    EXPECT_EQ(p->GetVisualPosNow().z, 0) << "outside the edit";
    // This box contains (100, 100), so the next call reads the terrain anew.
    DropGroundHeightCaches(BAS::Box(Point(0, 0), Point(200, 200)));
    EXPECT_EQ(p->GetVisualPosNow().z, 50);
    delete p;
}

} // namespace

namespace {

TEST_F(ObjectScriptTest, GroundOverABridgeFollowsTheScriptsProfile)
{
    // The class has to ask for bridges with place_on_bridge. The profile rises from 0 to 100 over
    // x 0 to 400, stays level to 800 and falls again to 1200.
    Run("DefineClass('Walker', {'CObject'}, {place_on_bridge = true})\n"
        "game.ReloadStaticClasses()\n"
        "profile = {point(0, 100, 0), point(400, 100, 100), point(800, 100, 100), point(1200, 100, 0)}\n"
        "function game.GetBridgePoints(obj) return profile end");
    // Marks one row of cells as bridge. It covers y = 100, where the profile runs, but not y =
    // 400.
    for (int32_t i = 0; i < 24; ++i) m_terrain.SetPassBits(i, 2, kPassBridge);
    GameObject* p = CreateGameObject("Walker");
    EXPECT_EQ(p->GetGroundZ(Point(415, 100)), 100);
    // A quarter of the way in height per unit: 201 * 100 / 400 is 50.25, cut to 50.
    EXPECT_EQ(p->GetGroundZ(Point(201, 100)), 50);
    EXPECT_EQ(p->GetGroundZ(Point(415, 400)), 0) << "off the bridge cells";
    // The question off the bridge dropped the points kept from the earlier ones, so the next query
    // on it calls the script again.
    EXPECT_EQ(p->GetEx().m_pBridgePoints, nullptr);

    // A value that is no point is skipped and reported.
    TakeLines();
    Run("profile = {point(0, 100, 0), 5, point(400, 100, 100), point(800, 100, 100), point(1200, 100, 0)}");
    // With the 5 skipped, four good points remain, and the height is the same as before.
    EXPECT_EQ(p->GetGroundZ(Point(415, 100)), 100);
    bool bReported = false;
    for (const std::string& line : TakeLines()) bReported |= line.find("'point' expected") != std::string::npos;
    EXPECT_TRUE(bReported);

    // Too short a profile is dropped.
    p->GetGroundZ(Point(415, 400));
    Run("profile = {point(0, 100, 0), point(400, 100, 100), point(800, 100, 100)}");
    // Three points are too few where four were enough, so the height is the terrain's, as if there
    // were no bridge.
    EXPECT_EQ(p->GetGroundZ(Point(415, 100)), 0);
    EXPECT_EQ(p->GetEx().m_pBridgePoints, nullptr);
    delete p;
}

} // namespace
