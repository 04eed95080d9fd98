// Translation through a TranslateText of the test's own that marks what it
// was given, so each result shows which texts were translated.
#include <gtest/gtest.h>

#include "BAS/Core/loc.h"
#include "BAS/Core/crReg.h"
#include "tests/TOK/Script/EngineGlobalsFixture.h"

namespace {

// Records the flags it is given, as the game's table would act on them.
class FlagTable : public BAS::CTranslationTable {
public:
    // The base class still receives the flag after it is recorded, so the table keeps its normal
    // behaviour.
    void SetFlag(bool bFlag) override
    {
        m_flags.push_back(bFlag);
        BAS::CTranslationTable::SetFlag(bFlag);
    }
    // One entry for each call, in call order, so a call that should not have reached the table
    // shows up as an extra entry.
    std::vector<bool> m_flags;
};

class LuaTranslateGlobalsTest : public EngineGlobalsFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because Run needs the Lua state it provides.
        EngineGlobalsFixture::SetUp();
        Run("function TranslateText(id) return '<' .. id .. '>' end");
        // The pointer is kept next to the registration so that a test can read m_flags after its
        // script calls.
        m_pTable = new FlagTable;
        BAS::SetTranslationTable(m_pTable);
    }
    void TearDown() override
    {
        // The table and the flag are set through free functions and would outlast this fixture, so
        // both are put back for the next test. The table is withdrawn before the flag is reset, so
        // the reset is not sent to it.
        BAS::SetTranslationTable(nullptr);
        BAS::SetAltLanguage(false);
        EngineGlobalsFixture::TearDown();
    }

    FlagTable* m_pTable = nullptr;
};

} // namespace

TEST_F(LuaTranslateGlobalsTest, TextsAndTuplesGoThroughTheScript)
{
    // An empty tuple text answers an empty text and not "<>", which is what the script function
    // would have made of it.
    EXPECT_CASES({"Translate('[[1][Hello][greeting]]')", "<[[1][Hello][greeting]]>"}, {"Translate('plain')", "<plain>"},
                 {"TranslateTuple('[[2][one][]]')", "<[[2][one][]]>"}, {"TranslateTuple('')", ""});
}

TEST_F(LuaTranslateGlobalsTest, FormatsTranslateOnlyTheirSPlaceholders)
{
    // The argument of %s1 is translated by itself and gets its own marks, while the argument of
    // %r2 goes in as the plain "b". The outer marks come from translating the format.
    EXPECT_CASES({"Translatef('[[3][%s1 and %r2][]]', '[[4][a][]]', 'b')", "<[[3][<[[4][a][]]> and b][]]>"});
    // The script answers the id itself, so placeholders survive translation.
    Run("function TranslateText(id) return id:match('^%[%[%d+%]%[(.*)%]%[.*%]%]$') or id end");
    // The pattern set above keeps just the middle field, so the first format becomes "%s1 and %r2,
    // %d3%%" and yields "a and b, 7%". A placeholder whose number has no argument yields nothing:
    // %r5 with one argument turns "x%r5y" into "xy". In the last case eight values are given, yet
    // %r7 stays empty.
    EXPECT_CASES({"Translatef('[[3][%s1 and %r2, %d3%%][]]', '[[4][a][]]', 'b', 7)", "a and b, 7%"},
                 {"Translatef('[[3][x%r5y][]]', 'a')", "xy"},
                 {"Translatef('[[3][%q1][]]', 'a')", "Wrong formatting of text '%q1' at pos 1!!!"},
                 {"Translatef('plain %s1', 'a')", "[[NOT_IN_BRACKETS][plain %s1][]]"},
                 // Numbers in tuples are texts already: %d becomes %r.
                 {"TranslateTuple('[[5][%d1 of %s2][]]@@@12@@@[[6][all][]]')", "12 of all"},
                 {"TranslateTuple('[[5][%r1%r2%r3%r4%r5%r6%r7][]]@@@1@@@2@@@3@@@4@@@5@@@6@@@7@@@8')", "123456"});
}

TEST_F(LuaTranslateGlobalsTest, TranslatefChecksItsOwnArguments)
{
    EXPECT_CASES({"Translatef()", ""}, {"Translatef(5)", ""}, {"Translatef('[[1][%s1][]]', {})", ""});
    // The reports are joined into one text, so the checks below depend neither on their order nor
    // on how many there are.
    const std::vector<std::string> lines = TakeLines();
    std::string strAll;
    for (const std::string& strLine : lines)
        strAll += strLine + "\n";
    EXPECT_NE(strAll.find("function 'Translatef' - iArgs > 0"), std::string::npos) << strAll;
    EXPECT_NE(strAll.find("function 'Translatef' - lua_type(L, 1) == LUA_TSTRING"), std::string::npos) << strAll;
    EXPECT_NE(strAll.find("function 'Translatef' - lua_isstring(L, i) || lua_isnumber(L, i)"), std::string::npos)
        << strAll;
}

TEST_F(LuaTranslateGlobalsTest, AltLanguageFlagReachesTheTable)
{
    EXPECT_EQ(Eval("IsAltLanguage()"), "false");
    EXPECT_EQ(Eval("UseAltLanguage(true)"), "");
    EXPECT_EQ(Eval("IsAltLanguage()"), "true");
    // A number is not accepted as a boolean: the call answers false and the flag stays true. That
    // is why the table has seen a single call when m_flags is compared below.
    EXPECT_EQ(Eval("UseAltLanguage(1)"), "false");
    EXPECT_EQ(Eval("IsAltLanguage()"), "true");
    EXPECT_EQ(m_pTable->m_flags, std::vector<bool>{true});
    EXPECT_NE(TakeLines().at(0).find("arg 1 - 'boolean' expected, got 'number'."), std::string::npos);
}

TEST_F(LuaTranslateGlobalsTest, EntanglingLeavesTextsAlone)
{
    // Any string counts as entangled here, even one that never went through Entangle. A number or
    // an absent argument gives false or an empty result.
    EXPECT_CASES({"Entangle('abc')", "abc"}, {"Disentangle('abc')", "abc"}, {"IsEntangled('abc')", "true"},
                 {"IsEntangled(42)", "false"}, {"Entangle(42)", ""}, {"Disentangle()", ""});
    EXPECT_FALSE(TakeLines().empty());
    EXPECT_EQ(Eval("GetLanguage()"), BAS::GetRegistryLanguage());
}
