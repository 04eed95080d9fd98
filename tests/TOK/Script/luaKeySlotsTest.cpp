// Key slots: one slot a text, found again by the key's address, and kept by
// text when the key table is freed and its addresses are handed out anew.
#include "TOK/Script/luaKeySlots.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(LuaKeySlot, OneSlotATextAboveTheMetatableSlots)
{
    const int iFirst = LuaKeySlot(BAS::StringKey("slots.first"));
    EXPECT_GT(iFirst, kLuaBoxMetatableSlot);
    EXPECT_GT(kLuaBoxMetatableSlot, kLuaPointMetatableSlot);
    EXPECT_GT(kLuaPointMetatableSlot, kLuaObjectMetatableSlot);
    EXPECT_EQ(LuaKeySlot(BAS::StringKey("slots.first")), iFirst);
    EXPECT_NE(LuaKeySlot(BAS::StringKey("slots.other")), iFirst);
}

// Freeing the key table invalidates every key of the process, so it runs in
// a child. Texts of one length make the freed addresses likely to return.
void FreeTableAndCheckSlots()
{
    const int iFirst = LuaKeySlot(BAS::StringKey("slots.freed.a"));
    BAS::StringKey::FreeTable();
    bool bOk = true;
    for (const char* szText : {"slots.freed.b", "slots.freed.c", "slots.freed.d"})
        bOk = bOk && LuaKeySlot(BAS::StringKey(szText)) != iFirst;
    bOk = bOk && LuaKeySlot(BAS::StringKey("slots.freed.a")) == iFirst;
    std::exit(bOk ? 0 : 1);
}

TEST(LuaKeySlot, FreedKeyAddressesNameNoOldSlot)
{
    EXPECT_EXIT(FreeTableAndCheckSlots(), ::testing::ExitedWithCode(0), "");
}

} // namespace
