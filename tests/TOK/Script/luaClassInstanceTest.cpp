// Class peers: the script object's life through PlaceObject, CopyObj and
// DoneObject, typed members, type codes and the failure reports.
#include <string>
#include <vector>

#include "tests/TOK/ObjectFixture.h"
#include "tests/TOK/PersistBytes.h"
#include "TOK/World/geObjList.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"

namespace {

using namespace TOK;

// Exercises the C++ peer that ties a game object to its Lua table. A peer holds an integer handle,
// and the table sits in game.g_LuaObjRefs under that number, so a test can plant, replace or
// remove a table there and watch what the peer makes of it. PlaceObject, CopyObj and DoneObject
// run in script when an object is created, copied and destroyed, and their failures end in the log
// read through m_log. A stack top of 0 at the end of a test shows that the calls left nothing
// behind.
class ClassInstanceTest : public ObjectFixture {
protected:
    std::unique_ptr<GameObject> Create(const char* szClass = "CObject")
    {
        return std::unique_ptr<GameObject>(CreateGameObject(szClass));
    }
    // The cast is to a reference, so a peer of another type throws std::bad_cast instead of giving
    // null.
    static CLuaClassInstance& Peer(GameObject& o) { return dynamic_cast<CLuaClassInstance&>(*o.m_pClassInstance); }

    // Runs the text with the object's script object as the global "o".
    void WithObject(GameObject& o, const std::string& strScript)
    {
        PushLuaGameObject(L, &o);
        lua_setglobal(L, "o");
        Run(strScript);
    }
};

TEST_F(ClassInstanceTest, TypedMembers)
{
    std::unique_ptr<GameObject> p = Create();
    WithObject(*p, "o.n = 5; o.s = 'text'; o.five = '5'; o.t = true; o.f = false; o.pt = point(1, 2, 3) "
                   "getmetatable(o).inherited = 9");
    CLuaClassInstance& peer = Peer(*p);
    EXPECT_EQ(peer.GetIntMember("n"), 5);
    EXPECT_EQ(peer.GetIntMember("t"), 1);
    EXPECT_EQ(peer.GetIntMember("f"), 0);
    // Text is not converted to a number: '5' reads as missing. The missing value is -2147483647,
    // one above the lowest int32_t.
    EXPECT_EQ(peer.GetIntMember("five"), kMissingIntMember);
    EXPECT_EQ(peer.GetIntMember("missing"), -2147483647);
    // The field was set on the metatable and not on the object, so this read has to follow the
    // metatable.
    EXPECT_EQ(peer.GetIntMember("inherited"), 9);
    EXPECT_STREQ(peer.GetStringMember("s"), "text");
    EXPECT_EQ(peer.GetStringMember("n"), nullptr);
    EXPECT_TRUE(peer.GetBoolMember("t"));
    EXPECT_FALSE(peer.GetBoolMember("n"));
    EXPECT_EQ(peer.GetPointMember("pt"), BAS::Point(1, 2, 3));
    EXPECT_EQ(peer.GetPointMember("s"), BAS::Point(int32_t(0x80000000u), int32_t(0x80000000u)));

    peer.SetIntMember("n", 7);
    // A null string clears the member, which the script then sees as nil.
    peer.SetStringMember("s", nullptr);
    peer.SetBoolMember("b", true);
    peer.SetPointMember("q", BAS::Point(4, 5));
    peer.SetObjectMember("self", p.get());
    Run("assert(o.n == 7 and o.s == nil and o.b == true and o.q:x() == 4 and o.self == o)");
    EXPECT_EQ(peer.GetObjectMember("self"), p.get());
    EXPECT_EQ(peer.GetObjectMember("n"), nullptr);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ClassInstanceTest, MemberWalkAndTypeCodes)
{
    std::unique_ptr<GameObject> p = Create();
    std::unique_ptr<GameObject> other = Create();
    PushLuaGameObject(L, other.get());
    lua_setglobal(L, "other");
    // A fresh script object of its own, so the walk sees only these.
    Run("local o = {} game.g_LuaObjRefs[1000] = o "
        "o[1] = 1 o.s = 's' o.pt = point(0, 0) o.b = box(0, 0, 1, 1) o.obj = other "
        "o.list = game.objlist:new{ class = 'x' } o.flag = true o.tbl = {}");
    CLuaClassInstance probe("CObject", 1000);
    std::map<std::string, int32_t> types;
    const int32_t n = probe.GetMemberCount();
    // Keyed by name because the order of a Lua table walk is unspecified; the integer key 1 comes
    // back as the name "1".
    for (int32_t i = 0; i < n; ++i) types[probe.GetMemberName(i).c_str()] = probe.GetMemberType(i);
    EXPECT_EQ(types, (std::map<std::string, int32_t>{{"1", lmtNumber},
                                                      {"s", lmtString},
                                                      {"pt", lmtPoint},
                                                      {"b", lmtBox},
                                                      {"obj", lmtObject},
                                                      {"list", lmtObjList},
                                                      {"flag", lmtOther},
                                                      {"tbl", lmtOther}}));
    // n is one past the last member. Indices outside 0 to n - 1 give lmtOther or an empty name and
    // do not fail.
    EXPECT_EQ(probe.GetMemberType(n), lmtOther);
    EXPECT_TRUE(probe.GetMemberName(n).IsEmpty());
    EXPECT_TRUE(probe.GetMemberName(-1).IsEmpty());
    Run("game.g_LuaObjRefs[1000] = nil");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ClassInstanceTest, MissingScriptObjectsAreReportedAndReplaced)
{
    std::unique_ptr<GameObject> p = Create();
    CLuaClassInstance& peer = Peer(*p);
    Run("game.g_LuaObjRefs[" + std::to_string(peer.GetHandle()) + "] = nil");
    peer.SetIntMember("n", 1);
    EXPECT_EQ(peer.GetIntMember("n"), kMissingIntMember);
    // One report for the write and one for the read. The 1 just written is not kept, since the
    // read gives the missing value.
    EXPECT_EQ(m_log.Take("reported missing").size(), 2u);
    EXPECT_EQ(lua_gettop(L), 0);

    // Handle -1 stands for having no script object: the write is dropped and the read gives the
    // missing value.
    CLuaClassInstance none("CObject", -1);
    none.SetIntMember("n", 1);
    EXPECT_EQ(none.GetIntMember("n"), kMissingIntMember);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ClassInstanceTest, CopyFromCallsCopyObj)
{
    std::unique_ptr<GameObject> a = Create();
    std::unique_ptr<GameObject> b = Create();
    Peer(*b).SetIntMember("hp", 40);
    Peer(*a).CopyFrom(Peer(*b));
    EXPECT_EQ(Peer(*a).GetIntMember("hp"), 40);
    EXPECT_EQ(Peer(*a).GetObjectMember("__cobject"), nullptr);
    Run("copied = 0; function game.CopyObj() copied = copied + 1 end");
    CLuaClassInstance none("CObject", -1);
    // A target without a script object must not reach CopyObj at all, so the counter stays at 0.
    none.CopyFrom(Peer(*b));
    EXPECT_EQ(Global("copied"), "0");
}

TEST_F(ClassInstanceTest, ScriptFailuresAreLoggedVerbatim)
{
    // Level 0 keeps Lua from putting a position before the message, so the log lines can be
    // compared whole.
    Run("function game.PlaceObject() error('no place', 0) end");
    std::unique_ptr<GameObject> p = Create();
    EXPECT_EQ(Peer(*p).GetHandle(), -1);
    PushLuaObjectPeer(Peer(*p), L);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    Run("function game.DoneObject() error('no done', 0) end function game.CopyObj() error('no copy', 0) end "
        "function game.objlist.new() error('no list', 0) end");
    CLuaClassInstance withObject("CObject", 1);
    Run("game.g_LuaObjRefs[1] = {}");
    withObject.CopyFrom(withObject);
    // A failed call still pushes one value, nil, so the caller pops one in either case.
    NewLuaObjList(L, {});
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    // The handle is -1, so DoneObject is not called and 'no done' is not among the expected lines.
    p.reset();
    const std::vector<std::string> expected = {
        "[Debug Error] Error creating game object - couldn't call 'PlaceObject' Lua function: no place",
        "[Debug Error] Error creating game object - couldn't call 'PlaceObject' Lua function: no place",
        "[Debug Error] Error while copying objects - couldn't call 'CopyObj()' Lua function: no copy",
        "[Debug Error] Error creating objlist - couldn't call 'objlist:new' Lua function: no list",
    };
    EXPECT_EQ(m_log.Take("Error "), expected);
    EXPECT_EQ(lua_gettop(L), 0);
    Run("game.g_LuaObjRefs[1] = {}");
}

TEST_F(ClassInstanceTest, DoneObjectFailureIsLogged)
{
    CLuaClassInstance* pPeer = NewLuaClassInstance("CObject", 3);
    Run("game.g_LuaObjRefs[3] = {} function game.DoneObject() error('no done', 0) end");
    // Deleting a peer that has a script object runs DoneObject from its destructor, so the
    // script's error has to end in the log and not leave as an exception.
    delete pPeer;
    EXPECT_EQ(m_log.Take("Error "),
              std::vector<std::string>{
                  "[Debug Error] Error destructing game object - couldn't call 'DoneObject' Lua function: no done"});
}

TEST_F(ClassInstanceTest, PointListsStopAtTheFirstNonPoint)
{
    std::unique_ptr<GameObject> p = Create();
    WithObject(*p, "o.pts = { point(1, 1), point(2, 2), 'x', point(3, 3) } o.good = { point(5, 5) }");
    CLuaClassInstance& peer = Peer(*p);
    EXPECT_EQ(peer.GetPointListMember("good"), std::vector<BAS::Point>{BAS::Point(5, 5)});
    EXPECT_TRUE(peer.GetPointListMember("missing").empty());
    // No script call is running: reported, and the points before it.
    EXPECT_EQ(peer.GetPointListMember("pts"), (std::vector<BAS::Point>{BAS::Point(1, 1), BAS::Point(2, 2)}));
    // Inside a call it is that call's error.
    static CLuaClassInstance* s_pPeer = &peer;
    // A lambda converts to lua_CFunction if it captures nothing, so the peer is reached through a
    // static. The argument error raised in here unwinds to the pcall below.
    lua_pushcfunction(L, [](lua_State*) {
        s_pPeer->GetPointListMember("pts");
        return 0;
    });
    lua_setglobal(L, "read_points");
    Run("local ok, err = pcall(read_points) assert(not ok and err:find(\"'point' expected\"), err)");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ClassInstanceTest, ObjectListMembers)
{
    std::unique_ptr<GameObject> a = Create();
    std::unique_ptr<GameObject> b = Create();
    std::unique_ptr<GameObject> holder = Create();
    CLuaClassInstance& peer = Peer(*holder);
    ObjList list;
    list.Append(a->m_handle);
    // A handle that leads to no object is skipped and not stored as a gap, so three handles make a
    // list of two.
    list.Append(Handle::Make(-9, 3));
    list.Append(b->m_handle);
    WithObject(*holder, "o.list = game.objlist:new{ 1, 2, 3 }");
    peer.SetObjListMember("list", list);
    // Entries that are not game objects, here a number and a plain table, are passed over on
    // reading, so the size is 2 again.
    Run("assert(#o.list == 2 and o.list.userdatatype__ == 'objlist') o.list[3] = 5 o.list[4] = {}");
    // The caller owns the returned list; a missing member gives null and not an empty list.
    std::unique_ptr<ObjList> pRead(peer.GetObjListMember("list"));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->Size(), 2u);
    EXPECT_EQ((*pRead)[0], a->m_handle);
    EXPECT_EQ((*pRead)[1], b->m_handle);
    EXPECT_EQ(peer.GetObjListMember("missing"), nullptr);
    ObjList empty;
    peer.SetObjListMember("list", empty);
    Run("assert(#o.list == 0)");

    // Unlike SetObjListMember, this keeps positions: the null pointer leaves nil at 2, and a stays
    // at 3.
    NewLuaObjList(L, {b.get(), nullptr, a.get()});
    lua_setglobal(L, "made");
    Run("assert(made.userdatatype__ == 'objlist' and made[1].__cobject and made[2] == nil and made[3])");
}

TEST_F(ClassInstanceTest, PersistKeepsHandleClassAndOwner)
{
    Run("game.ReloadStaticClasses()");
    CLuaClassInstance saved("House", 12);
    const std::string bytes = SaveBytes([&](BAS::IPersistStream& s) { saved.Persist(s); });
    // The bytes start with the handle, then the length of the class name, then its letters: 4 + 4
    // + 5 = 13.
    EXPECT_EQ(bytes.substr(0, 13), U32Bytes(12) + U32Bytes(5) + "House");
    CLuaClassInstance loaded("CObject", -1);
    LoadBytes(bytes, [&](BAS::IPersistStream& s) { loaded.Persist(s); });
    EXPECT_EQ(loaded.GetHandle(), 12);
    EXPECT_EQ(loaded.GetClass(), BAS::StringKey("House"));
    EXPECT_EQ(loaded.GetStaticClassInfo(), LookupStaticClassInfo("House"));
    EXPECT_EQ(loaded.GetEntity(), nullptr);

    // A class that lost its record.
    CLuaClassInstance gone("Gone", 3);
    CLuaClassInstance reread("CObject", -1);
    LoadBytes(SaveBytes([&](BAS::IPersistStream& s) { gone.Persist(s); }),
              [&](BAS::IPersistStream& s) { reread.Persist(s); });
    // The class is stored by name, so a name without a record still loads and leaves the pointer
    // null.
    EXPECT_EQ(reread.GetStaticClassInfo(), nullptr);
    EXPECT_EQ(reread.GetEntity(), nullptr);
    Run("game.g_LuaObjRefs[12] = nil game.g_LuaObjRefs[3] = nil");
}

} // namespace
