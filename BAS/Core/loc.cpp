// Translation, placeholders and tuples. A text id reaches the script as a
// quoted string literal, so no text (a player's name, a save's title) can
// change what the evaluated script does.
#include "BAS/Core/loc.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BAS/Core/crScriptHooks.h"

namespace BAS {

DebugCategory g_catLocCat("LocCat");

namespace {

// May stand after a '%', after the type letter or between digits without breaking up a
// placeholder; the parser steps over it.
constexpr unsigned char kHiddenByte = 0x7F;
// Placeholder numbers above this take no argument in the varargs forms.
constexpr uint32_t kMaxVarArgs = 32;
// Includes the terminator; snprintf cuts a longer error text.
constexpr size_t kMessageSize = 1024;

// Owns the table. It may be null, and lookups then give empty text.
std::unique_ptr<ITranslationTable> s_pTable;

// For Malformed, uEnd stays 0, so a caller must stop there instead of continuing from it.
struct Placeholder {
    enum Kind { Percent, Argument, Malformed } kind;
    char cType = 0;
    uint32_t uNumber = 0;
    size_t uEnd = 0;         // just past the placeholder
    size_t uAfterLetter = 0; // just past the type letter, for the error text
};

bool IsDigit(std::string_view text, size_t i)
{
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

bool IsHidden(std::string_view text, size_t i)
{
    return i < text.size() && static_cast<unsigned char>(text[i]) == kHiddenByte;
}

// The placeholder that starts with the '%' at uPos.
Placeholder ParsePlaceholder(std::string_view text, size_t uPos)
{
    Placeholder ph{Placeholder::Malformed};
    size_t i = uPos + 1;
    if (IsHidden(text, i))
        ++i;
    // Set before the checks so that every malformed return carries a position.
    ph.uAfterLetter = i + 1;
    if (i < text.size() && text[i] == '%') {
        ph.kind = Placeholder::Percent;
        ph.uEnd = i + 1;
        return ph;
    }
    // The test for '\0' is needed because strchr also finds the terminator and would accept a zero
    // byte as a type letter.
    if (i >= text.size() || text[i] == '\0' || !std::strchr("dDsSrR", text[i]))
        return ph;
    ph.cType = text[i++];
    // Skipped only when a digit follows; otherwise the byte belongs to the text after the
    // placeholder.
    if (IsHidden(text, i) && IsDigit(text, i + 1))
        ++i;
    uint64_t uNumber = 0;
    bool bDigits = false;
    while (IsDigit(text, i)) {
        bDigits = true;
        // Clamping at each step keeps an overlong number huge instead of letting it wrap round to
        // a small, valid one.
        uNumber = std::min<uint64_t>(uNumber * 10 + static_cast<uint64_t>(text[i] - '0'), 0xFFFFFFFFu);
        ++i;
        if (IsHidden(text, i) && IsDigit(text, i + 1))
            ++i;
    }
    // Arguments count from 1, so "%s" and "%s0" are malformed, while "%s12" asks for argument 12.
    if (!bDigits || uNumber == 0)
        return ph;
    ph.kind = Placeholder::Argument;
    ph.uNumber = static_cast<uint32_t>(uNumber);
    ph.uEnd = i;
    return ph;
}

bool IsIntegerType(char cType)
{
    return cType == 'd' || cType == 'D';
}

// Reads the arguments the untranslated format asks for.
std::vector<std::string> ReadVarArgs(std::string_view format, va_list args)
{
    // Variable arguments can only be read in order and with their right types, so the types are
    // collected by number first. "%s2 %d1" reads an int32_t, then a string. A number the format
    // leaves out is still read as a string: with "%d3" alone, the caller must pass two strings
    // before the integer.
    std::vector<bool> isInteger;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        Placeholder ph = ParsePlaceholder(format, i);
        if (ph.kind == Placeholder::Malformed)
            return {};
        if (ph.kind == Placeholder::Argument && ph.uNumber <= kMaxVarArgs) {
            if (isInteger.size() < ph.uNumber)
                isInteger.resize(ph.uNumber, false);
            isInteger[ph.uNumber - 1] = IsIntegerType(ph.cType);
        }
        i = ph.uEnd;
    }
    std::vector<std::string> texts;
    for (bool bInteger : isInteger) {
        if (bInteger) {
            texts.push_back(std::to_string(va_arg(args, int32_t)));
        } else {
            const char* szText = va_arg(args, const char*);
            texts.push_back(szText ? szText : "");
        }
    }
    return texts;
}

std::string WrongFormatting(const std::string& strTranslated, size_t uAfterLetter)
{
    char szMessage[kMessageSize];
    std::snprintf(szMessage, sizeof szMessage, "Wrong formatting of text '%s' at pos %u!!!", strTranslated.c_str(),
                  static_cast<unsigned>(uAfterLetter / 2));
    return szMessage;
}

// The common core of all formatting calls. The text id is translated first and the placeholders
// are then replaced in the translation, so a translation may reorder, repeat or omit arguments.
std::string FormatWith(ITranslationTable* pTable, const std::string& strFormat, const std::vector<std::string>& args)
{
    if (!IsTextId(strFormat)) {
        if (g_catLocCat.m_bEnabled)
            LogErrorAt(BAS_SOURCE_FILE, 721, g_catLocCat, "Given non-bracketed text for translation");
        return "[[NOT_IN_BRACKETS][" + strFormat + "][]]";
    }
    std::string strTranslated;
    if (pTable)
        pTable->Translate(strTranslated, strFormat);

    std::string strResult;
    // Walks the translation, not the result, so a '%' inside an inserted argument is never taken
    // for a placeholder.
    for (size_t i = 0; i < strTranslated.size();) {
        if (strTranslated[i] != '%') {
            strResult += strTranslated[i++];
            continue;
        }
        Placeholder ph = ParsePlaceholder(strTranslated, i);
        if (ph.kind == Placeholder::Malformed)
            return WrongFormatting(strTranslated, ph.uAfterLetter);
        if (ph.kind == Placeholder::Percent) {
            strResult += '%';
        } else {
            // Drops a hidden byte directly before the argument, so that it does not show up in the
            // result.
            if (!strResult.empty() && static_cast<unsigned char>(strResult.back()) == kHiddenByte)
                strResult.pop_back();
            // A placeholder without a matching argument adds nothing.
            if (ph.uNumber <= args.size()) {
                const std::string& strArg = args[ph.uNumber - 1];
                bool bTranslate = ph.cType == 's' || ph.cType == 'S';
                // The s types treat the argument as a text id of its own; d and r types insert it
                // as it is.
                strResult += bTranslate ? TranslateText(strArg) : strArg;
            }
        }
        i = ph.uEnd;
    }
    return strResult;
}

// A null format counts as empty, which IsTextId accepts.
std::string FormatWithVarArgs(ITranslationTable* pTable, const char* szFormat, va_list args)
{
    std::string strFormat = szFormat ? szFormat : "";
    return FormatWith(pTable, strFormat, ReadVarArgs(strFormat, args));
}

} // namespace

// Every lookup evaluates a script call; no result is kept here.
void CTranslationTable::Translate(std::string& strOut, const std::string& strTextId)
{
    strOut = ScriptEvalString("", "return TranslateText(" + ScriptStringLiteral(strTextId) + ")");
}

// Null and empty ids are answered here without running the script.
void CTranslationTable::Translate(std::string& strOut, const char* szTextId)
{
    if (!szTextId || !*szTextId) {
        strOut.clear();
        return;
    }
    Translate(strOut, std::string(szTextId));
}

void CTranslationTable::Format(std::string& strOut, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    // The format is looked up in this table, but arguments of the s types go through TranslateText
    // and so use the global one.
    strOut = FormatWithVarArgs(this, szFormat, args);
    va_end(args);
}

void CreateTranslationTable()
{
    // Destroys the old table before the new one is constructed, so the two never exist together.
    s_pTable.reset();
    s_pTable = std::make_unique<CTranslationTable>();
}

// Takes ownership, so the table must come from new and must not be the one already held, which
// reset would delete. Null leaves no table.
void SetTranslationTable(ITranslationTable* pTable)
{
    s_pTable.reset(pTable);
}

ITranslationTable* GetTranslationTable()
{
    return s_pTable.get();
}

namespace {

bool s_bAltLanguage = false;

} // namespace

// The flag is also kept outside the table, so it can be set and read while there is none.
void SetAltLanguage(bool bOn)
{
    s_bAltLanguage = bOn;
    if (s_pTable)
        s_pTable->SetFlag(bOn);
}

bool IsAltLanguage()
{
    return s_bAltLanguage;
}

// Accepts the shape "[[A][B][C]]", with other text allowed around it. At least two separators are
// required: in "[[A][B]]" the first and the last are the same one, and the test fails. An empty
// text passes as an id.
bool IsTextId(std::string_view text)
{
    if (text.empty())
        return true;
    size_t uOpen = text.find("[[");
    size_t uFirstSeparator = text.find("][");
    size_t uLastSeparator = text.rfind("][");
    size_t uClose = text.rfind("]]");
    if (uOpen == text.npos || uFirstSeparator == text.npos || uClose == text.npos)
        return false;
    return uOpen < uFirstSeparator && uFirstSeparator < uLastSeparator && uLastSeparator < uClose;
}

std::string TranslateText(const std::string& strTextId)
{
    std::string strOut;
    if (s_pTable)
        s_pTable->Translate(strOut, strTextId);
    return strOut;
}

std::string TranslateText(const char* szTextId)
{
    std::string strOut;
    if (s_pTable)
        s_pTable->Translate(strOut, szTextId);
    return strOut;
}

std::string FormatText(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string strResult = FormatWithVarArgs(s_pTable.get(), szFormat, args);
    va_end(args);
    return strResult;
}

std::string FormatTextArgs(const std::string& strFormat, const std::vector<std::string>& args)
{
    return FormatWith(s_pTable.get(), strFormat, args);
}

std::string TranslateTuple(const std::string& strTuple)
{
    std::vector<std::string> parts;
    for (size_t uStart = 0; uStart < strTuple.size();) {
        size_t uSeparator = strTuple.find("@@@", uStart);
        if (uSeparator == strTuple.npos)
            uSeparator = strTuple.size();
        parts.push_back(strTuple.substr(uStart, uSeparator - uStart));
        // For the last part this lands beyond the end and stops the loop. Landing exactly on the
        // end means the text closed with a separator, so "id@@@" yields the id and one empty
        // argument.
        uStart = uSeparator + 3;
        if (uStart == strTuple.size())
            parts.emplace_back();
    }
    if (parts.empty())
        return {};
    std::string& strFormat = parts[0];
    // Tuple arguments are already text, so "%d1" becomes "%r1", which inserts them unchanged. The
    // lookup then uses the rewritten id.
    for (size_t i = strFormat.find("%d"); i != strFormat.npos; i = strFormat.find("%d", i + 2))
        strFormat[i + 1] = 'r';
    // Without arguments the translation is returned as it stands, with its placeholders
    // unexpanded.
    if (parts.size() == 1)
        return TranslateText(strFormat);
    constexpr size_t kMaxTupleArgs = 6;
    // Parts beyond the format and six arguments are dropped.
    std::vector<std::string> args(parts.begin() + 1, parts.begin() + std::min(parts.size(), kMaxTupleArgs + 1));
    return FormatWith(s_pTable.get(), strFormat, args);
}

std::string Entangle(const std::string& strText)
{
    return strText;
}

std::string Disentangle(const std::string& strText)
{
    return strText;
}

namespace {

// Builds the three-part shape that IsTextId accepts, such as "[[BAS_1539][01][datetime_day]]" for
// the first day.
std::string DateTimeId(int iNumber, const std::string& strDefault, const char* szContext)
{
    return "[[BAS_" + std::to_string(iNumber) + "][" + strDefault + "][" + szContext + "]]";
}

std::string TwoDigits(int iValue)
{
    char sz[4];
    std::snprintf(sz, sizeof sz, "%02d", iValue % 100);
    return sz;
}

// The id ranges follow each other without gaps: days 1539 to 1569, months 1570 to 1581, years 1582
// to 1622, hours 1623 to 1646. Widening one range would run into the next.
DateTimeTexts MakeDateTimeTexts()
{
    static const char* const s_months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    DateTimeTexts texts;
    texts.strAm = DateTimeId(1537, "am", "datetime_am");
    texts.strPm = DateTimeId(1538, "pm", "datetime_pm");
    // The empty entry at index 0 lets days and months be indexed by their number from 1. Years
    // start at index 0 for 2000, and hours match their index.
    texts.days.emplace_back();
    for (int iDay = 1; iDay <= 31; ++iDay)
        texts.days.push_back(DateTimeId(1538 + iDay, TwoDigits(iDay), "datetime_day"));
    texts.months.emplace_back();
    for (int iMonth = 1; iMonth <= 12; ++iMonth)
        texts.months.push_back(DateTimeId(1569 + iMonth, s_months[iMonth - 1], "datetime_month"));
    for (int iYear = 2000; iYear <= 2040; ++iYear)
        texts.years.push_back(DateTimeId(1582 + (iYear - 2000), std::to_string(iYear), "datetime_year"));
    for (int iHour = 0; iHour <= 23; ++iHour)
        texts.hours.push_back(DateTimeId(1623 + iHour, TwoDigits(iHour), "datetime_hour"));
    return texts;
}

// Holds text ids, not translations, so it can be built before a table exists and stays valid when
// the table changes.
const DateTimeTexts s_dateTimeTexts = MakeDateTimeTexts();

} // namespace

// Call it only after static initialisation, as another file's initialiser could run before the
// texts are built.
const DateTimeTexts& GetDateTimeTexts()
{
    return s_dateTimeTexts;
}

} // namespace BAS
