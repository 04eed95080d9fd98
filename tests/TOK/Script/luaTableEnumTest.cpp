// Walking script tables named by dotted paths on the main state's stack.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/Script/luaTableEnum.h"
#include "TOK/Script/luaTablePath.h"

using namespace TOK;

namespace {

// Drives the enumerators that walk a Lua table found by a dotted path, and the parser that splits
// such a path. The fixture fills a few globals and leaves one marker string on the stack; tests
// then compare the entries visited and the stack height with what they expect. A live enumerator
// keeps its key at index -2 and its value at -1 of the shared state, and GetLuaEnumKey reads from
// there without being told which enumerator is meant. Nested enumerators therefore have to be
// released inner first.
class LuaTableEnumTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        Run("mixed = {1, 'two', {}, true, sub = {x = 1}, n = 7, f = print}\n"
            "pp_effect = {[3] = {registers = {10, 20}}, ['3'] = {}}\n"
            "empty = {}\n"
            "notable = 5\n");
        // With this marker the resting height is 1, so a release that pops one slot too many or
        // too few shows in lua_gettop.
        lua_pushliteral(L, "below");
    }

    // "key=value" of every entry the enumerator visits, sorted.
    template <class Enum>
    std::multiset<std::string> Visit(Enum& e)
    {
        // Lua gives no order for the hash part of a table, so entries are compared as a sorted
        // set; a multiset still shows an entry visited twice.
        std::multiset<std::string> seen;
        for (; e.IsValid(); e.Next()) seen.insert(GetLuaEnumKey() + "=" + luaL_typename(L, -1));
        return seen;
    }
};

} // namespace

TEST(LuaTablePath, ComponentsAndNumberKeys)
{
    // The leading "3" stays a name because the first component is a global, while later ones that
    // start with a number become number keys: "-2" gives -2 and "12abc" gives 12. Two dots in a
    // row make an empty component instead of being merged.
    const std::vector<LuaTablePathKey> keys = ParseLuaTablePath("3.pp_effect.3.-2..12abc.x");
    ASSERT_EQ(keys.size(), 7u);
    const struct {
        bool number;
        int32_t value;
        const char* text;
    } expected[] = {{false, 0, "3"}, {false, 0, "pp_effect"}, {true, 3, "3"}, {true, -2, "-2"},
                    {false, 0, ""},  {true, 12, "12abc"},     {false, 0, "x"}};
    for (size_t i = 0; i < keys.size(); i++) {
        EXPECT_EQ(keys[i].bNumber, expected[i].number) << i;
        if (keys[i].bNumber) {
            EXPECT_EQ(keys[i].iNumber, expected[i].value) << i;
        }
        EXPECT_EQ(keys[i].strText, expected[i].text) << i;
    }
    EXPECT_EQ(ParseLuaTablePath("").size(), 1u);
    EXPECT_EQ(ParseLuaTablePath(std::string(1000, 'a') + "." + std::string(300, 'b'))[1].strText,
              std::string(300, 'b'));
}

TEST_F(LuaTableEnumTest, EmptyTableIsNotValidAndReleaseRestoresTheStack)
{
    {
        BAS::RCPtr<CValueEnum> e = NewLuaValueEnum("empty");
        EXPECT_FALSE(e->IsValid());
        EXPECT_GT(lua_gettop(L), 1);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "below");
}

TEST_F(LuaTableEnumTest, EachKindVisitsItsValuesOnly)
{
    {
        BAS::RCPtr<CTableEnum> tables = NewLuaTableEnum("mixed");
        // The value true at key 4 and the function f belong to neither kind, so neither walk shows
        // them.
        EXPECT_EQ(Visit(*tables), (std::multiset<std::string>{"3=table", "sub=table"}));
    }
    {
        BAS::RCPtr<CValueEnum> values = NewLuaValueEnum("mixed");
        EXPECT_EQ(Visit(*values), (std::multiset<std::string>{"1=number", "2=string", "n=number"}));
    }
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(LuaTableEnumTest, KeysAndValuesAsText)
{
    // The path must reach key 3, not key '3': the table under '3' is empty and has no registers.
    BAS::RCPtr<CValueEnum> e = NewLuaValueEnum("pp_effect.%d.registers", 3);
    std::vector<std::string> seen;
    for (; e->IsValid(); e->Next()) {
        seen.push_back(GetLuaEnumKey() + ":" + GetLuaTopString());
        // lua_tolstring turns a number into a string in place, and lua_next cannot go on from a
        // key changed that way.
        EXPECT_EQ(lua_type(L, -2), LUA_TNUMBER);  // the key is left a number
        EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1:10", "2:20"}));
}

TEST_F(LuaTableEnumTest, NestedEnumeratorsReleasedInnerFirst)
{
    BAS::RCPtr<CTableEnum> outer = NewLuaTableEnum("mixed");
    const int iOuterTop = lua_gettop(L);
    ASSERT_TRUE(outer->IsValid());
    std::multiset<std::string> inner;
    for (; outer->IsValid(); outer->Next()) {
        const std::string strKey = GetLuaEnumKey();
        if (strKey != "sub") continue;
        BAS::RCPtr<CValueEnum> e = NewLuaValueEnum("mixed.sub");
        inner = Visit(*e);
        e = nullptr;
        // The inner enumerator is released before the loop steps on, since outer->Next() needs its
        // own key and value back on top.
        EXPECT_EQ(lua_gettop(L), iOuterTop);
        EXPECT_EQ(GetLuaEnumKey(), "sub");
    }
    EXPECT_EQ(inner, (std::multiset<std::string>{"x=number"}));
    outer = nullptr;
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(LuaTableEnumTest, BadPathsThrowWithTheStackAsFound)
{
    // Covers a missing global, values that are no table at the end of a path, a missing field, an
    // empty path, a trailing dot and a function.
    const char* paths[] = {"nothing", "notable", "mixed.n", "mixed.nothing", "pp_effect.3.registers.1", "",
                           "mixed.", "print"};
    for (const char* szPath : paths) {
        EXPECT_THROW(NewLuaTableEnum("%s", szPath), CLuaTableReaderException) << szPath;
        EXPECT_THROW(NewLuaValueEnum("%s", szPath), CLuaTableReaderException) << szPath;
        EXPECT_EQ(lua_gettop(L), 1) << szPath;
    }
}

TEST_F(LuaTableEnumTest, PathsOfAnyLength)
{
    // Deeper than the stack would allow if every step stayed on it.
    Run("deep = {} local t = deep for i = 1, 3000 do t.a = {} t = t.a end t.v = 1");
    std::string strPath = "deep";
    for (int i = 0; i < 3000; i++) strPath += ".a";
    BAS::RCPtr<CValueEnum> e = NewLuaValueEnum("%s", strPath.c_str());
    ASSERT_TRUE(e->IsValid());
    EXPECT_EQ(GetLuaEnumKey(), "v");
    // A long name is looked up whole, not cut at 255 characters.
    const std::string strLongName(600, 'n');
    Run("_G['" + strLongName + "'] = {5}");
    EXPECT_TRUE(NewLuaValueEnum("%s", strLongName.c_str())->IsValid());
    EXPECT_THROW(NewLuaValueEnum("%s", strLongName.substr(0, 255).c_str()), CLuaTableReaderException);
}
