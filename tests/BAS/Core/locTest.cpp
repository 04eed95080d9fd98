// Translation against a stub TranslateText that answers the default text of
// the id it receives, so the tables read as plain text.
#include <gtest/gtest.h>

#include <vector>

#include "BAS/Core/crConsoleHook.h"
#include "BAS/Core/crScriptHooks.h"
#include "BAS/Core/loc.h"

using namespace BAS;

namespace {

// Ids as they read after decoding, in order of arrival.
std::vector<std::string> s_receivedIds;
// Counts every call to the stub, failed ones included, so 0 proves that the script was never
// asked.
int s_iEvaluations = 0;

// Reads a double-quoted literal as the script lexer does; false when it is
// not one single well-formed literal.
bool DecodeLiteral(const std::string& strLiteral, std::string& strText)
{
    // The length test keeps a lone quote from passing as both the opening and the closing one.
    if (strLiteral.size() < 2 || strLiteral.front() != '"' || strLiteral.back() != '"')
        return false;
    strText.clear();
    for (size_t i = 1; i + 1 < strLiteral.size(); ++i) {
        auto c = static_cast<unsigned char>(strLiteral[i]);
        // These bytes must arrive escaped, so a raw one means the literal was built wrongly. c is
        // unsigned, so UTF-8 bytes from 0x80 up are not taken for control bytes.
        if (c == '"' || c < 0x20 || c == 0x7F)
            return false;
        if (c != '\\') {
            strText += static_cast<char>(c);
            continue;
        }
        ++i;
        if (strLiteral[i] == '"' || strLiteral[i] == '\\') {
            strText += strLiteral[i];
        } else if (i + 3 < strLiteral.size() && isdigit(strLiteral[i]) && isdigit(strLiteral[i + 1]) &&
                   isdigit(strLiteral[i + 2])) {
            // Exactly three decimal digits name a byte, so \0101 is byte 10 followed by the
            // character 1. i stands on the first digit; 2 here and the step of the loop pass all
            // three.
            strText += static_cast<char>(std::stoi(strLiteral.substr(i, 3)));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// The default text of a text id, or nothing for an id marked as missing.
bool StubEval(const std::string& strScript, std::string& strResult)
{
    ++s_iEvaluations;
    const std::string strPrefix = "return TranslateText(";
    std::string strId;
    // The order matters: a matching prefix ends in '(', so a closing ')' is one more character and
    // the length passed to substr cannot wrap below zero.
    if (strScript.rfind(strPrefix, 0) != 0 || strScript.back() != ')' ||
        !DecodeLiteral(strScript.substr(strPrefix.size(), strScript.size() - strPrefix.size() - 1), strId))
        return false;
    // Recorded before the checks below, so an id that fails to translate is still seen by the
    // tests.
    s_receivedIds.push_back(strId);
    // The text lies between the first and the last "][". In "[[1][two][]]" these are at 3 and 8,
    // so three characters are taken from 5. Both at the same place means there is only one
    // separator.
    size_t uStart = strId.find("][");
    size_t uEnd = strId.rfind("][");
    if (strId.find("missing") != strId.npos || uStart == strId.npos || uStart == uEnd)
        return false;
    strResult = strId.substr(uStart + 2, uEnd - uStart - 2);
    return true;
}

class Translation : public ::testing::Test {
protected:
    // The lists above outlive a single test, so they are emptied first.
    void SetUp() override
    {
        s_receivedIds.clear();
        s_iEvaluations = 0;
        SetScriptEvalHook(StubEval);
        CreateTranslationTable();
    }
    // Hook and table are shared by the whole process; left in place they would serve later tests
    // too.
    void TearDown() override
    {
        SetScriptEvalHook(nullptr);
        SetTranslationTable(nullptr);
    }
};

TEST(TextId, RecognisesBracketedIds)
{
    // The empty text counts as an id, and an id may stand inside longer text. One "][" is not
    // enough, and a "]]" that comes before the separators does not close the id.
    struct Case {
        const char* szText;
        bool bId;
    } cases[] = {
        {"[[2283][Critical Error][]]", true},
        {"", true},
        {"[[1][only one]]", false},
        {"[[1]]x][y][", false},
        {"plain text", false},
        {"before [[1][a][b]] after", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTextId(c.szText), c.bId) << c.szText;
}

TEST_F(Translation, PlaceholdersAreFilledFromTheTranslatedText)
{
    // Twelve arguments allow a two-digit number: "%d1", byte 0x7F and "2" must read as 12 and give
    // "l". Stopping at the byte would give "a".
    const std::vector<std::string> twelve = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    struct Case {
        // Numbers start at 1. %s translates its argument and %r inserts it as it stands; a number
        // beyond the last argument inserts nothing. Byte 0x7F is dropped next to or within a
        // placeholder but kept in plain text.
        std::string strFormat;
        std::vector<std::string> args;
        // A bad placeholder replaces the whole result by the message. Its position counts from 0
        // and names the percent sign, which is at 2 in "a %x1".
        std::string strExpected;
    } cases[] = {
        {"[[1][%d2 before %d1][]]", {"5", "7"}, "7 before 5"},
        {"[[1][100%% sure][]]", {}, "100% sure"},
        {"[[1][%\x7F%][]]", {}, "%"},
        {"[[1][%s1 and %r1][]]", {"[[2][two][]]"}, "two and [[2][two][]]"},
        {"[[1][%S1][]]", {"[[2][missing][]]"}, ""},
        {"[[1][<%d3>][]]", {"5", "7"}, "<>"},
        {"[[1][x\x7F%d1][]]", {"5"}, "x5"},
        {"[[1][x\x7Fy][]]", {}, "x\x7Fy"},
        {"[[1][%\x7F" "d1][]]", {"5"}, "5"},
        {"[[1][%d1\x7F" "2][]]", twelve, "l"},
        {"[[1][%D\x7F" "1][]]", {"5"}, "5"},
        {"[[1][a %x1][]]", {"5"}, "Wrong formatting of text 'a %x1' at pos 2!!!"},
        {"[[1][a %d][]]", {"5"}, "Wrong formatting of text 'a %d' at pos 2!!!"},
        {"[[1][a %d0][]]", {"5"}, "Wrong formatting of text 'a %d0' at pos 2!!!"},
        {"[[1][50%][]]", {}, "Wrong formatting of text '50%' at pos 2!!!"},
        {std::string("[[1][a %\0" "1][]]", 14), {"5"}, "Wrong formatting of text 'a %' at pos 2!!!"},
        {"[[missing][%d1][]]", {"5"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTextArgs(c.strFormat, c.args), c.strExpected) << c.strFormat;
}

TEST_F(Translation, AFormatWithoutBracketsIsReportedAndNotTranslated)
{
    g_catLocCat.m_uFlags |= dcfConsole;
    // Empties the queue first, so that the single line expected below can only come from this
    // call.
    TakeQueuedConsoleLines();
    EXPECT_EQ(FormatTextArgs("plain %d1", {"5"}), "[[NOT_IN_BRACKETS][plain %d1][]]");
    g_catLocCat.m_uFlags &= ~dcfConsole;
    std::vector<QueuedConsoleLine> lines = TakeQueuedConsoleLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].strText, "[LocCat Error] Given non-bracketed text for translation\n");
    // The text is wrapped and returned with %d1 unfilled, without asking the script.
    EXPECT_EQ(s_iEvaluations, 0);
}

TEST_F(Translation, VarArgsFollowThePlaceholderTypes)
{
    // The placeholder's letter decides how the argument is read: an int for %d, a C string for %s
    // and %r. A caller passing another type would have undefined behaviour.
    EXPECT_EQ(FormatText("[[1][%d1 has %s2 and %r3][]]", 42, "[[2][two][]]", "raw"), "42 has two and raw");
    // Arguments are taken by number and not by place in the text: -3 belongs to %d1 although %r2
    // stands first, and both uses of %d1 share it.
    EXPECT_EQ(FormatText("[[1][%r2 %d1 %d1][]]", -3, "x"), "x -3 -3");
    std::string strOut;
    GetTranslationTable()->Format(strOut, "[[1][%d1%%][]]", 99);
    EXPECT_EQ(strOut, "99%");
}

TEST_F(Translation, TuplesCarryTheirArguments)
{
    // Each "@@@" starts another argument, and an empty one counts. Without arguments %d1 comes
    // back as %r1. Only the first six are filled in, so %d7 and %d8 leave nothing behind.
    struct Case {
        std::string strTuple;
        std::string strExpected;
    } cases[] = {
        {"[[1][%d1+%d2][]]@@@3@@@4", "3+4"},
        {"[[1][only %d1][]]", "only %r1"},
        {"[[1][%d1%d2%d3%d4%d5%d6%d7%d8][]]@@@1@@@2@@@3@@@4@@@5@@@6@@@7@@@8", "123456"},
        {"[[1][%s1][]]@@@[[2][inner][]]", "inner"},
        {"[[1][<%r1>][]]@@@", "<>"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateTuple(c.strTuple), c.strExpected) << c.strTuple;
}

TEST_F(Translation, TextIdsReachTheScriptUnchangedWhateverTheyHold)
{
    // The first id holds a quote and a bracket that, pasted in unescaped, would end the literal
    // and run the rest as script.
    const std::string ids[] = {
        "[[1][Bob\"); os.exit(1); --][]]",
        "[[1][back\\slash \\\"][]]",
        "[[1][line\nbreak\r\ttab][]]",
        std::string("[[1][nul\0byte \x7F del \x01" "2][]]", 25),
        "[[1][]]..)][x]]",
        "[[1][caf\xC3\xA9][]]",
    };
    for (const std::string& strId : ids) {
        s_receivedIds.clear();
        // The result is ignored; only the id that reached the stub counts here.
        TranslateText(strId);
        ASSERT_EQ(s_receivedIds.size(), 1u) << strId;
        EXPECT_EQ(s_receivedIds[0], strId);
    }
}

TEST_F(Translation, EmptyOrFailingTranslationsGiveTheEmptyText)
{
    EXPECT_EQ(TranslateText(""), "");
    EXPECT_EQ(TranslateText(static_cast<const char*>(nullptr)), "");
    // Empty and null texts are answered before the script is asked.
    EXPECT_EQ(s_iEvaluations, 0);
    EXPECT_EQ(TranslateText("[[3][missing][]]"), "");
    // From here the table remains but has no script to ask; after that the table goes as well.
    SetScriptEvalHook(nullptr);
    EXPECT_EQ(TranslateText("[[3][three][]]"), "");
    SetTranslationTable(nullptr);
    EXPECT_EQ(TranslateText("[[3][three][]]"), "");
}

TEST(ScriptLiteral, EscapesQuotesBackslashesAndControlBytes)
{
    EXPECT_EQ(ScriptStringLiteral("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // The escape is padded to three digits because a digit follows: "\10" and then "1" would read
    // as byte 101, the letter e.
    EXPECT_EQ(ScriptStringLiteral("\n1\x7F"), "\"\\0101\\127\"");
    EXPECT_EQ(ScriptStringLiteral(""), "\"\"");
}

TEST(DateTimeWords, IdsFollowTheirNumbering)
{
    // The ids run on without gaps: 1537 and 1538, then 31 days, 12 months, 41 years and 24 hours.
    // Day d has 1538 + d, so day 31 has 1569, and month m has 1569 + m.
    const DateTimeTexts& texts = GetDateTimeTexts();
    EXPECT_EQ(texts.strAm, "[[BAS_1537][am][datetime_am]]");
    EXPECT_EQ(texts.strPm, "[[BAS_1538][pm][datetime_pm]]");
    // Days are indexed by their number, so entry 0 stays empty.
    EXPECT_EQ(texts.days[0], "");
    EXPECT_EQ(texts.days[1], "[[BAS_1539][01][datetime_day]]");
    EXPECT_EQ(texts.days[31], "[[BAS_1569][31][datetime_day]]");
    EXPECT_EQ(texts.months[1], "[[BAS_1570][Jan][datetime_month]]");
    EXPECT_EQ(texts.months[12], "[[BAS_1581][Dec][datetime_month]]");
    EXPECT_EQ(texts.years.front(), "[[BAS_1582][2000][datetime_year]]");
    EXPECT_EQ(texts.years.back(), "[[BAS_1622][2040][datetime_year]]");
    EXPECT_EQ(texts.hours.front(), "[[BAS_1623][00][datetime_hour]]");
    EXPECT_EQ(texts.hours.back(), "[[BAS_1646][23][datetime_hour]]");
}

} // namespace
