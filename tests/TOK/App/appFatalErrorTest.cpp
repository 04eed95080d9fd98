/*
 * Checks the text and the code that the fatal error box shows for a critical exception. CriticalAt
 * makes an error with a chosen file and line, a presenter function catches the caption and text in
 * s_box instead of opening a box, and CodeOf works out the expected code on its own. A translation
 * table that puts marks around its text shows which parts went through translation.
 */
#include "TOK/App/appFatalError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BAS/Core/crHash.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Core/loc.h"

namespace {

BAS::ExCritical CriticalAt(const char* szFile, int32_t iLine, const char* szMessage)
{
    // The site is set before the exception is built, so that the error carries this file and line.
    BAS::SetThrowSite(szFile, iLine);
    return BAS::ExCritical(szMessage);
}

std::string CodeOf(const char* szHashed, int32_t iLine)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%08X:%04X", BAS::HashString(szHashed), static_cast<unsigned>(iLine));
    return sz;
}

// Translates by marking the text, as a game with its own language would.
class MarkingTable : public BAS::ITranslationTable {
public:
    void Translate(std::string& strOut, const std::string& strTextId) override
    {
        // Takes what lies between the first and second "][": "[[77][The disk is full.][]]" gives
        // "<The disk is full.>".
        size_t uStart = strTextId.find("][") + 2;
        strOut = "<" + strTextId.substr(uStart, strTextId.find("][", uStart) - uStart) + ">";
    }
    void Translate(std::string& strOut, const char* szTextId) override { Translate(strOut, std::string(szTextId)); }
    void Format(std::string&, const char*, ...) override {}
    void SetFlag(bool) override {}
};

struct Box {
    std::string strCaption;
    std::string strText;
};
Box s_box;

class FatalErrorBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_box = {};
        BAS::SetMessagePresenter([](const char* szCaption, const char* szText) { s_box = {szCaption, szText}; });
    }
    void TearDown() override
    {
        // Presenter and table are process-wide and would reach into the next test.
        BAS::SetMessagePresenter(nullptr);
        BAS::SetTranslationTable(nullptr);
    }
};

TEST_F(FatalErrorBox, TheCodeHashesTheLowerCasedNameFromItsLastSeparator)
{
    struct Case {
        const char* szFile;
        int32_t iLine;
        const char* szHashed;
    };
    // Either slash counts, the last one wins and stays in the hashed text. A name without a folder
    // is hashed whole.
    for (const Case& c : {Case{"TOK/App/appStartup", 42, "/appstartup"}, Case{"C:\\Src\\Game.CPP", 7, "\\game.cpp"},
                          Case{"a\\b/MixED", 0x1234, "/mixed"}, Case{"NoFolder", 1, "nofolder"}}) {
        EXPECT_EQ(FatalErrorCode(c.szFile, c.iLine), "[[2281][" + CodeOf(c.szHashed, c.iLine) + "][]]") << c.szFile;
    }
    EXPECT_TRUE(FatalErrorCode("x", 42).ends_with(":002A][]]"));
}

TEST_F(FatalErrorBox, APlainMessageShowsTheGeneralTextWithTheCode)
{
    ShowFatalErrorBox(CriticalAt("TOK/Script/luaState", 42, "[Engine] LuaMemory must be from 1 to 1024 (MB), not 0"));
    EXPECT_EQ(s_box.strCaption, "Critical Error");
    EXPECT_EQ(s_box.strText,
              "Unspecified error occured (code " + CodeOf("/luastate", 42) + "). Game will now close.");
}

TEST_F(FatalErrorBox, ATextIdMessageIsShownTranslated)
{
    ShowFatalErrorBox(CriticalAt("TOK/x", 1, "[[77][The disk is full.][]]"));
    EXPECT_EQ(s_box.strText, "The disk is full.");

    BAS::SetTranslationTable(new MarkingTable);
    ShowFatalErrorBox(CriticalAt("TOK/x", 1, "[[77][The disk is full.][]]"));
    EXPECT_EQ(s_box.strCaption, "<Critical Error>");
    EXPECT_EQ(s_box.strText, "<The disk is full.>");
    ShowFatalErrorBox(CriticalAt("TOK/x", 3, "plain"));
    // The inner marks show that the code is translated by itself before it goes into the general
    // text.
    EXPECT_EQ(s_box.strText, "<Unspecified error occured (code <" + CodeOf("/x", 3) + ">). Game will now close.>");
}

} // namespace
