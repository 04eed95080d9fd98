/*
 * Checks the key name table in both directions, name to code and code to a comma-separated list of
 * names, and that lookups work again after Terminal::Done.
 */
#include <gtest/gtest.h>

#include <set>

#include "BAS/Core/crTerminal.h"

using BAS::Terminal;

TEST(KeyNames, TableHoldsEveryNameOnceAndEachMapsBack)
{
    const auto& table = Terminal::GetKeyNameTable();
    EXPECT_EQ(table.size(), 183u);
    for (const auto& [strName, iCode] : table) {
        EXPECT_EQ(Terminal::KeyNameToCode(strName.c_str()), iCode) << strName;
        const std::string strNames = Terminal::KeyCodeToName(iCode);
        // The added commas make the search match whole names. They work for the comma key too:
        // "COMMA,<,," becomes ",COMMA,<,,,", which contains ",,,".
        EXPECT_NE(("," + strNames + ",").find("," + strName + ","), std::string::npos) << strName;
    }
}

TEST(KeyNames, Lookups)
{
    // Code 0 is the expected answer for a name without a key, an empty name and null; "enter" and
    // "Esc" show that case is ignored.
    const struct {
        const char* szName;
        int32_t iCode;
    } cases[] = {
        {"NUMPADENTER", 0x6C}, {"enter", 0x0D}, {"Esc", 0x1B}, {"'", 0xDE}, {"\"", 0xDE}, {"ctrl", 0},
        {"`", 0}, {"a", 0x41}, {"A", 0x41}, {"1", 0x31}, {"f24", 0x87}, {"numpad7", 0x67}, {" ", 0x20},
        {"\\", 0xDC}, {"", 0}, {nullptr, 0}, {"rcontrol", 0xA3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Terminal::KeyNameToCode(c.szName), c.iCode) << (c.szName ? c.szName : "(null)");
}

TEST(KeyNames, CodeToNames)
{
    EXPECT_EQ(Terminal::KeyCodeToName(0x0D), "RETURN,ENTER");
    EXPECT_EQ(Terminal::KeyCodeToName(0x41), "a,A");
    EXPECT_EQ(Terminal::KeyCodeToName(0xBC), "COMMA,<,,");
    EXPECT_EQ(Terminal::KeyCodeToName(0x2A), "");
    EXPECT_EQ(Terminal::KeyCodeToName(0xC0).find('\''), std::string::npos);
}

TEST(KeyNames, AfterTheTerminalEndsTheTableIsBuiltAgainWhenAskedFor)
{
    Terminal::Done();
    EXPECT_EQ(Terminal::KeyNameToCode("esc"), 0x1B);
    EXPECT_EQ(Terminal::GetKeyNameTable().size(), 183u);
}
