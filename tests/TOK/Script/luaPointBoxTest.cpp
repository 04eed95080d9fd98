// The point and box types as engine code sees them: payloads, registry tags,
// pushers and the per-value readers that recognise them.
#include <gtest/gtest.h>

#include <vector>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaPointLib.h"

using BAS::Box;
using BAS::Point;

namespace {

class LuaPointBoxTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        OpenPointLib(L);
        OpenBoxLib(L);
    }

    // Pushing the tostring function moves a relative index by one, so -1 becomes -2, while a
    // positive index stays valid. Pseudo-indices are negative too and must not be passed. The text
    // is copied before the pop because Lua owns the characters only as long as the value is
    // reachable.
    std::string Text(int iIndex)
    {
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, iIndex < 0 ? iIndex - 1 : iIndex);
        lua_call(L, 1, 1);
        std::string strText = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strText;
    }
};

} // namespace

TEST_F(LuaPointBoxTest, MetatablesSitUnderTheirTagsWithIndexThemselves)
{
    // Each round leaves the metatable and its __index on the stack, so two values are popped.
    for (int32_t iTag : {kLuaPointTag, kLuaBoxTag}) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, iTag);
        ASSERT_TRUE(lua_istable(L, -1));
        lua_getfield(L, -1, "__index");
        EXPECT_TRUE(lua_rawequal(L, -1, -2));
        lua_pop(L, 2);
    }
    // Negative tags stay clear of the positive keys that luaL_ref hands out in the same registry.
    EXPECT_LT(kLuaPointTag, 0);
    EXPECT_EQ(static_cast<uint32_t>(kLuaBoxTag), 0xB8000002u);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaPointBoxTest, PushersMakeValuesTheReadersRecognise)
{
    // The pushers return 1, the number of values pushed, so that a C function can return their
    // result directly.
    EXPECT_EQ(PushLuaPoint(L, Point(1, 2)), 1);
    PushLuaPoint(L, 4, 5, 6);
    EXPECT_EQ(PushLuaBox(L, Box({0, 0}, {10, 20})), 1);
    PushLuaBox(L, 1, 2, 3, 4, 5, 6);
    ASSERT_EQ(lua_gettop(L), 4);
    EXPECT_EQ(lua_objlen(L, 1), sizeof(Point));
    EXPECT_EQ(lua_objlen(L, 3), sizeof(Box));
    EXPECT_EQ(Text(1), "(1, 2)");
    EXPECT_EQ(Text(2), "(4, 5, 6)");
    EXPECT_EQ(Text(3), "(0, 0)-(10, 20)");
    EXPECT_EQ(Text(4), "(1, 2, 3)-(4, 5, 6)");

    BAS::Point* p = nullptr;
    BAS::Box* b = nullptr;
    // The readers answer an error text that is empty on success; the To functions answer null for
    // the wrong type.
    EXPECT_EQ(ReadLuaPoint(L, 2, p), "");
    EXPECT_EQ(*p, Point(4, 5, 6));
    EXPECT_NE(ReadLuaPoint(L, 3, p), "");
    EXPECT_EQ(ReadLuaBox(L, 4, b), "");
    EXPECT_EQ(*b, Box({1, 2, 3}, {4, 5, 6}));
    EXPECT_EQ(ToLuaBox(L, 1), nullptr);
    EXPECT_EQ(ToLuaPoint(L, 3), nullptr);

    // The payload is the script value: a write through it shows in scripts.
    ToLuaPoint(L, 1)->x = 9;
    EXPECT_EQ(Text(1), "(9, 2)");
}

TEST_F(LuaPointBoxTest, PointArrayHoldsNewPointsInOrder)
{
    // Mixed points with two and three coordinates show that each element keeps its own kind.
    const std::vector<Point> points = {{1, 2}, {3, 4, 5}, {-6, 7}};
    EXPECT_EQ(PushLuaPointArray(L, points), 1);
    ASSERT_EQ(lua_objlen(L, -1), points.size());
    for (int i = 1; i <= static_cast<int>(points.size()); i++) {
        lua_rawgeti(L, -1, i);
        ASSERT_NE(ToLuaPoint(L, -1), nullptr) << i;
        EXPECT_EQ(*ToLuaPoint(L, -1), points[size_t(i - 1)]) << i;
        lua_pop(L, 1);
    }
    // An empty list still pushes a table, which makes two with the first array.
    PushLuaPointArray(L, {});
    EXPECT_EQ(lua_objlen(L, -1), 0u);
    EXPECT_EQ(lua_gettop(L), 2);
}

TEST_F(LuaPointBoxTest, LibrariesLeaveTheStackAndSetInvalidZ)
{
    // SetUp has opened both libraries and nothing else has run, so any value they left behind
    // would be counted here.
    EXPECT_EQ(lua_gettop(L), 0);
    Run("ok = const.InvalidZ == 2147483647 and IsPoint(point(0, 0)) and IsBox(box(0, 0, 1, 1))");
    EXPECT_EQ(Global("ok"), "true");
}
