// The per-value readers over a table of values, with the argument readers
// that combine them and the texts that locate an engine function's error.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaErrorText.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaValueReaders.h"

namespace TOK {
// A forward declaration is enough, because these tests pass game objects around as addresses and
// never look inside one.
class GameObject;
}

namespace {

// A reader applied to one stack index, with its out value as text.
using ReadAs = std::string (*)(lua_State* L, int iIndex, std::string& strOut);

// Accepts a range of anything that std::string can be built from. Empty elements keep their comma,
// so "a", "7" and "" give "a,7,", and the case table can tell an empty element from an absent one.
std::string Join(const auto& values)
{
    std::string strText;
    bool bFirst = true;
    for (const auto& value : values) {
        strText += (bFirst ? "" : ",") + std::string(value);
        bFirst = false;
    }
    return strText;
}

// The out value starts at -1 so that the "0" expected after an error proves that the reader reset
// it. The other wrappers with a visible start value work the same way. This reader refuses the
// string '12' although Lua could convert it.
const ReadAs kNumber = [](lua_State* L, int i, std::string& strOut) {
    int iValue = -1;
    std::string strError = ReadLuaNumber(L, i, iValue);
    strOut = std::to_string(iValue);
    return strError;
};
const ReadAs kBool = [](lua_State* L, int i, std::string& strOut) {
    bool bValue = true;
    std::string strError = ReadLuaBool(L, i, bValue);
    strOut = bValue ? "true" : "false";
    return strError;
};
const ReadAs kString = [](lua_State* L, int i, std::string& strOut) {
    const char* szValue = "x";
    std::string strError = ReadLuaString(L, i, szValue);
    strOut = szValue ? szValue : "null";
    return strError;
};
// The key starts non-empty, so "empty" after an error means that the reader cleared it.
const ReadAs kStrId = [](lua_State* L, int i, std::string& strOut) {
    BAS::StringKey key("x");
    std::string strError = ReadLuaStrId(L, i, key);
    strOut = key.IsEmpty() ? "empty" : key.c_str();
    return strError;
};
const ReadAs kPoint = [](lua_State* L, int i, std::string& strOut) {
    BAS::Point* pPoint = nullptr;
    std::string strError = ReadLuaPoint(L, i, pPoint);
    strOut = pPoint ? std::to_string(pPoint->x) + "," + std::to_string(pPoint->y) : "null";
    return strError;
};
const ReadAs kBox = [](lua_State* L, int i, std::string& strOut) {
    BAS::Box* pBox = nullptr;
    std::string strError = ReadLuaBox(L, i, pBox);
    strOut = pBox ? "box" : "null";
    return strError;
};
// The object must be held by the table itself: a table that merely inherits "__cobject" through
// __index is refused with the same error as a dead object.
const ReadAs kGameObject = [](lua_State* L, int i, std::string& strOut) {
    TOK::GameObject* pObject = nullptr;
    std::string strError = ReadLuaGameObject(L, i, pObject);
    strOut = pObject ? "object" : "null";
    return strError;
};
// The initial 9 must be gone in every result, which shows that the vector is emptied even when the
// argument is refused. Elements are converted more loosely than a single number: '2' becomes 2 and
// 'x' becomes 0. Elements offered by an __index function are not seen, so that case gives an empty
// list without an error.
const ReadAs kNumbers = [](lua_State* L, int i, std::string& strOut) {
    std::vector<int> values{9};
    std::string strError = ReadLuaNumberVector(L, i, values);
    std::vector<std::string> texts;
    for (int iValue : values)
        texts.push_back(std::to_string(iValue));
    strOut = Join(texts);
    return strError;
};
// Numbers are turned into text, while booleans and tables become empty strings, so {'a', 7, true}
// gives "a,7,". An unusable element does not make the whole read fail.
const ReadAs kStrings = [](lua_State* L, int i, std::string& strOut) {
    std::vector<std::string> values{"z"};
    std::string strError = ReadLuaStringVector(L, i, values);
    strOut = Join(values);
    return strError;
};
// An element that is no point keeps its place as a point without z, shown as "noz". Points made by
// pt() have a z of 0, so HasZ tells the two apart.
const ReadAs kPoints = [](lua_State* L, int i, std::string& strOut) {
    std::vector<BAS::Point> values(1);
    std::string strError = ReadLuaPointVector(L, i, values);
    std::vector<std::string> texts;
    for (const BAS::Point& point : values)
        texts.push_back(point.HasZ() ? std::to_string(point.x) : "noz");
    strOut = Join(texts);
    return strError;
};
// Keys and values may be numeric strings, so ['2'] = '20' is read as 2>20. Unlike in the vectors,
// one bad pair makes the read fail, but pairs stored before it stay in the map, as the expected
// "1>10" shows.
const ReadAs kIntMap = [](lua_State* L, int i, std::string& strOut) {
    std::map<int, int> values{{5, 5}};
    std::string strError = ReadLuaIntMap(L, i, values);
    std::vector<std::string> texts;
    for (auto [iKey, iValue] : values)
        texts.push_back(std::to_string(iKey) + ">" + std::to_string(iValue));
    strOut = Join(texts);
    return strError;
};
// Entries that are not live objects keep their place as null, so positions still match the
// script's list. The type mark may come through __index, unlike the object inside a game object
// table, and any mark other than 'objlist' is refused.
const ReadAs kObjList = [](lua_State* L, int i, std::string& strOut) {
    std::vector<TOK::GameObject*> values{nullptr};
    std::string strError = ReadLuaObjListArg(L, i, values);
    std::vector<std::string> texts;
    for (TOK::GameObject* pObject : values)
        texts.push_back(pObject ? "object" : "null");
    strOut = Join(texts);
    return strError;
};

// Both texts are compared in each case, because a reader also has a defined out value when it
// reports an error.
struct ReaderCase {
    const char* szValue; // a script expression, or null for no value at all
    ReadAs read;
    const char* szOut;
    const char* szError; // empty on success
};

// obj(): a live game object's table; dead(): one whose object is gone;
// pt(x, y) a point and bx() a box userdata, made by the set-up below.
const ReaderCase kReaderCases[] = {
    {"12", kNumber, "12", ""},
    {"-7", kNumber, "-7", ""},
    {"'12'", kNumber, "0", "\narg 1 - 'number' expected, got 'string'."},
    {nullptr, kNumber, "0", "\narg 1 - 'number' expected, got 'no value'."},
    {"true", kBool, "true", ""},
    {"false", kBool, "false", ""},
    {"nil", kBool, "false", "\narg 1 - 'boolean' expected, got 'nil'."},
    {"'abc'", kString, "abc", ""},
    {"5", kString, "null", "\narg 1 - 'string' expected, got 'number'."},
    {"'idSound'", kStrId, "idSound", ""},
    {"5", kStrId, "empty", "\narg 1 - 'string (strid)' expected, got 'number'."},
    {"pt(3, 4)", kPoint, "3,4", ""},
    {"bx()", kPoint, "null", "\narg 1 - 'point' expected, got 'userdata'."},
    {"{}", kPoint, "null", "\narg 1 - 'point' expected, got 'table'."},
    {"bx()", kBox, "box", ""},
    {"pt(1, 1)", kBox, "null", "\narg 1 - 'box' expected, got 'userdata'."},
    {"obj()", kGameObject, "object", ""},
    {"dead()", kGameObject, "null", "\narg 1 - 'luaGameObject' expected, got 'table'."},
    {"setmetatable({}, {__index = obj()})", kGameObject, "null",
     "\narg 1 - 'luaGameObject' expected, got 'table'."},
    {"{1, '2', 'x', 4}", kNumbers, "1,2,0,4", ""},
    {"setmetatable({}, {__index = function(t, i) return i * 10 end})", kNumbers, "", ""},
    {"'1'", kNumbers, "", "\narg 1 - 'vector<number>' expected, got 'string'."},
    {"{'a', 7, true}", kStrings, "a,7,", ""},
    {"{{}, 'b'}", kStrings, ",b", ""},
    {"7", kStrings, "", "\narg 1 - 'vector<string>' expected, got 'number'."},
    {"{pt(1, 2), 5, pt(3, 4)}", kPoints, "1,noz,3", ""},
    {"pt(1, 2)", kPoints, "", "\narg 1 - 'vector<BAS::Point>' expected, got 'userdata'."},
    {"{[1] = 10, ['2'] = '20'}", kIntMap, "1>10,2>20", ""},
    {"{[1] = 10, [2] = 'x'}", kIntMap, "1>10", "\narg 1 - 'map<int, int>' expected, got 'table'."},
    {"{a = 1}", kIntMap, "", "\narg 1 - 'map<int, int>' expected, got 'table'."},
    {"nil", kIntMap, "", "\narg 1 - 'map<int, int>' expected, got 'nil'."},
    {"list(obj(), 5, dead(), obj())", kObjList, "object,null,null,object", ""},
    {"setmetatable({obj()}, {__index = {userdatatype__ = 'objlist'}})", kObjList, "object", ""},
    {"{obj(), userdatatype__ = 'other'}", kObjList, "", "\narg 1 - 'objlist' expected, got 'table'."},
    {"{userdatatype__ = 1}", kObjList, "", "\narg 1 - 'objlist' expected, got 'table'."},
};

// Sets up just enough for the readers to recognise each type: a metatable for points, boxes and
// game objects, and script functions that make such values.
class LuaValueReaders : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        RegisterMetatable(kLuaPointTag);
        RegisterMetatable(kLuaBoxTag);
        // Game objects are recognised by a named metatable, points and boxes by an integer tag in
        // the registry. The new metatable is left on the stack by this call, hence the pop.
        luaL_newmetatable(L, kLuaGameObjectMetatable);
        lua_pop(L, 1);
        lua_register(L, "pt", NewPoint);
        lua_register(L, "bx", NewBox);
        // The address of an int is enough here, since the readers hand the pointer on and the test
        // just checks whether it is null. The lambda can capture nothing, because Lua takes a
        // plain function pointer, so the int has to be static.
        lua_register(L, "obj", [](lua_State* L) { return NewObjectTable(L, reinterpret_cast<TOK::GameObject*>(&s_object)); });
        lua_register(L, "dead", [](lua_State* L) { return NewObjectTable(L, nullptr); });
        // The string field userdatatype__ is what marks a plain table as an object list.
        Run("function list(...) local t = {...} t.userdatatype__ = 'objlist' return t end");
    }

    void RegisterMetatable(int32_t iTag)
    {
        lua_pushinteger(L, iTag);
        lua_newtable(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }

    // Expects the userdata on top of the stack and leaves it there: the metatable is pushed above
    // it, which moves the userdata to -2, and lua_setmetatable pops the metatable again.
    static void SetRegistryMetatable(lua_State* L, int32_t iTag)
    {
        lua_pushinteger(L, iTag);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_setmetatable(L, -2);
    }

    static int NewPoint(lua_State* L)
    {
        // The new userdata is pushed above the arguments, so indices 1 and 2 still refer to x and
        // y afterwards.
        auto* pPoint = static_cast<BAS::Point*>(lua_newuserdata(L, sizeof(BAS::Point)));
        *pPoint = BAS::Point(static_cast<int32_t>(lua_tointeger(L, 1)), static_cast<int32_t>(lua_tointeger(L, 2)), 0);
        SetRegistryMetatable(L, kLuaPointTag);
        return 1;
    }

    static int NewBox(lua_State* L)
    {
        // lua_newuserdata returns raw memory, so the box has to be constructed in place.
        new (lua_newuserdata(L, sizeof(BAS::Box))) BAS::Box();
        SetRegistryMetatable(L, kLuaBoxTag);
        return 1;
    }

    // Builds a table whose "__cobject" is a userdata holding the pointer and not the object. With
    // a null pointer the table and metatable look the same as for a live object, which is the
    // state that dead() needs.
    static int NewObjectTable(lua_State* L, TOK::GameObject* pObject)
    {
        lua_newtable(L);
        *static_cast<TOK::GameObject**>(lua_newuserdata(L, sizeof pObject)) = pObject;
        luaL_getmetatable(L, kLuaGameObjectMetatable);
        lua_setmetatable(L, -2);
        lua_setfield(L, -2, "__cobject");
        return 1;
    }

    // Leaves the value of the expression (or nothing) as the only stack entry.
    void PushValue(const char* szValue)
    {
        // Clearing the stack first puts the value at index 1. With a null expression the stack
        // stays empty, and reading index 1 then yields Lua's 'no value' type.
        lua_settop(L, 0);
        if (!szValue)
            return;
        // The prefix turns the expression into a chunk that returns it. The call below asks for
        // exactly one result, so a single entry is left whatever the expression gives.
        ASSERT_EQ(luaL_loadstring(L, (std::string("return ") + szValue).c_str()), 0);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    }

    static inline int s_object = 0;
};

TEST_F(LuaValueReaders, ReadEachValueAsTheirTableSays)
{
    for (const ReaderCase& c : kReaderCases) {
        SCOPED_TRACE(c.szValue ? c.szValue : "no value");
        PushValue(c.szValue);
        // Taken after the push, so it is 1 for a value and 0 for no value. The reader has to
        // return to this height on success and on error.
        int iTop = lua_gettop(L);
        std::string strOut;
        EXPECT_EQ(c.read(L, 1, strOut), c.szError);
        EXPECT_EQ(strOut, c.szOut);
        EXPECT_EQ(lua_gettop(L), iTop) << "the stack is left as found";
    }
}

TEST_F(LuaValueReaders, PointReaderPointsIntoTheScriptValue)
{
    PushValue("pt(1, 2)");
    BAS::Point* pPoint = nullptr;
    ASSERT_EQ(ReadLuaPoint(L, -1, pPoint), "");
    // Writing through the pointer must change the script's own point. The value is then stored in
    // a global, which empties the stack, and is read again at index 1: finding 40 there shows that
    // the reader hands out the userdata's memory and not a copy. The global also keeps the
    // userdata from being collected in between.
    pPoint->x = 40;
    lua_setglobal(L, "p");
    BAS::Point* pAgain = nullptr;
    lua_getglobal(L, "p");
    ASSERT_EQ(ReadLuaPoint(L, 1, pAgain), "");
    EXPECT_EQ(pAgain->x, 40);
}

TEST_F(LuaValueReaders, NoneReaderWantsAnEmptyStack)
{
    lua_settop(L, 0);
    EXPECT_EQ(ReadLuaNone(L), "");
    // An explicit nil is still an argument, so it is reported although it carries no value.
    lua_pushnil(L);
    EXPECT_EQ(ReadLuaNone(L), "\narg -1 - 'none' expected, got 'nil'.");
}

// An engine function reading (number, string, boolean) exactly, and one
// reading a leading number; each keeps its last error text.
std::string g_strError;
// The types of the variables select the reader for each argument and their number sets the
// expected count. The values are not used afterwards, just the error text.
int ReadExact(lua_State* L)
{
    int iValue;
    const char* szText;
    bool bFlag;
    g_strError = LuaArgumentReader(L, iValue, szText, bFlag).error;
    return 0;
}
int ReadLeading(lua_State* L)
{
    int iFirst, iSecond;
    g_strError = LuaLeadingArgumentReader(L, iFirst, iSecond).error;
    return 0;
}

TEST_F(LuaValueReaders, ArgumentReadersCollectEveryErrorInOrder)
{
    lua_register(L, "exact", ReadExact);
    lua_register(L, "leading", ReadLeading);
    // The exact reader checks the count first: exact('1', 2) has a wrong type as well, but only
    // the count is reported. With the right count the type errors are strung together in argument
    // order. The leading reader ignores extra arguments and reports absent ones as 'no value'.
    struct {
        const char* szCall;
        const char* szError;
    } const kCalls[] = {
        {"exact(1, 'a', true)", ""},
        {"exact('1', 2, true)",
         "\narg 1 - 'number' expected, got 'string'.\narg 2 - 'string' expected, got 'number'."},
        {"exact('1', 2)", "Invalid number of arguments - 3 expected, got 2"},
        {"exact(1, 'a', true, 4)", "Invalid number of arguments - 3 expected, got 4"},
        {"leading(1, 2, 'extra')", ""},
        {"leading(1)", "\narg 2 - 'number' expected, got 'no value'."},
        {"leading()", "\narg 1 - 'number' expected, got 'no value'.\narg 2 - 'number' expected, got 'no value'."},
    };
    for (const auto& call : kCalls) {
        // An empty text means success, so a different start value is needed to notice a call that
        // never reached its reader.
        g_strError = "unset";
        Run(call.szCall);
        EXPECT_EQ(g_strError, call.szError) << call.szCall;
    }
}

std::string g_strLocated;
int Locate(lua_State* L)
{
    g_strLocated = FormatLuaError(L, "msg");
    return 0;
}

TEST_F(LuaValueReaders, FormatLuaErrorLocatesTheCallWhereItCan)
{
    lua_register(L, "locate", Locate);
    struct {
        const char* szScript;
        const char* szLocated;
    } const kCases[] = {
        {"\n\nlocate()", "[string \"...\"]:3: function 'locate' - msg"},
        {"local t = {m = locate}\nt:m()", "[string \"...\"]:2: function 'm' - msg"},
        // No name: called through pcall. No line: called by pcall, an engine function.
        {"pcall(locate)", "function '?' - msg"},
    };
    for (const auto& c : kCases) {
        // Without this, a script that never reached Locate would be compared with the text of the
        // previous case.
        g_strLocated.clear();
        ASSERT_EQ(luaL_loadbuffer(L, c.szScript, std::strlen(c.szScript), "..."), 0);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
        EXPECT_EQ(g_strLocated, c.szLocated) << c.szScript;
    }
    // No function is running at this point, so there is neither a name nor a line and the message
    // comes back unchanged.
    EXPECT_EQ(FormatLuaError(L, "outside any call"), "outside any call");
}

TEST_F(LuaValueReaders, SetLuaConstCreatesTheTableAndKeepsTheLastValue)
{
    // Removes any table of that name first, so that the first SetLuaConst has to create it. The
    // later calls must add to that table and not start a new one, or A would be lost when B is
    // set.
    Run("const = nil");
    SetLuaConst(L, "A", 1);
    SetLuaConst(L, "A", 2);
    SetLuaConst(L, "B", 3);
    Run("a, b = const.A, const.B");
    EXPECT_EQ(Global("a"), "2");
    EXPECT_EQ(Global("b"), "3");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaValueReaders, SetLuaConstReplacesAConstThatIsNoTable)
{
    Run("const = 5");
    // A global const holding a number cannot take fields, so it has to be replaced by a table
    // before A is stored.
    SetLuaConst(L, "A", 1);
    Run("a = const.A");
    EXPECT_EQ(Global("a"), "1");
    EXPECT_EQ(lua_gettop(L), 0);
}

// Readers keep the object metatable per state once it exists: a state
// whose metatable comes later still finds its objects, and another
// userdata under "__cobject" is never taken for one.
class LuaObjectReadCache : public LuaStateFixture {};

// Runs on a fixture that does not create the game object metatable, because the first read has to
// happen while none exists.
TEST_F(LuaObjectReadCache, TheMetatableMayComeAfterTheFirstRead)
{
    int iObject = 0;
    auto* pObject = reinterpret_cast<TOK::GameObject*>(&iObject);
    // Expects the metatable to try on top of the stack and leaves the stack as it was. With the
    // table and userdata pushed above it, that metatable sits at -3. The error text is ignored, as
    // a null result is enough to show a refusal.
    const auto read = [&] {
        lua_newtable(L);
        *static_cast<TOK::GameObject**>(lua_newuserdata(L, sizeof pObject)) = pObject;
        lua_pushvalue(L, -3);
        lua_setmetatable(L, -2);
        lua_setfield(L, -2, "__cobject");
        TOK::GameObject* pRead = nullptr;
        ReadLuaGameObject(L, -1, pRead);
        lua_pop(L, 1);
        return pRead;
    };
    lua_newtable(L);
    // This failed read must not be remembered as "there is no object type", or the next read would
    // fail as well.
    EXPECT_EQ(read(), nullptr) << "no object type yet";
    lua_pop(L, 1);
    luaL_newmetatable(L, kLuaGameObjectMetatable);
    EXPECT_EQ(read(), pObject);
    lua_pop(L, 1);
    lua_newtable(L);
    // The userdata holds the same pointer as before and differs only in its metatable, so a reader
    // that went by the field name alone would wrongly return the object.
    EXPECT_EQ(read(), nullptr) << "a userdata of another type";
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaValueReaders, PushersAnswerOneResult)
{
    lua_settop(L, 0);
    // The pushers return the number of values pushed, so an engine function can return their
    // result directly to Lua. The four values stay on the stack in call order, at indices 1 to 4.
    EXPECT_EQ(PushLuaInt(L, -5), 1);
    EXPECT_EQ(PushLuaBool(L, true), 1);
    // A null text is pushed as nil and still counts as one result.
    EXPECT_EQ(PushLuaString(L, nullptr), 1);
    EXPECT_EQ(PushLuaIntArray(L, {4, 5, 6}), 1);
    ASSERT_EQ(lua_gettop(L), 4);
    EXPECT_EQ(lua_tointeger(L, 1), -5);
    EXPECT_TRUE(lua_toboolean(L, 2));
    EXPECT_TRUE(lua_isnil(L, 3));
    EXPECT_EQ(lua_objlen(L, 4), 3u);
    // Lua arrays start at 1, so the last of 4, 5, 6 is found at index 3.
    lua_rawgeti(L, 4, 3);
    EXPECT_EQ(lua_tointeger(L, -1), 6);
}

} // namespace
