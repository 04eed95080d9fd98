#pragma once
// Text translation. Every text shown to the player is a bracketed text id,
// "[[" id "][" default text "][" context "]]"; the engine keeps no
// translations itself but hands each id to the game's script function
// TranslateText. On top of that one lookup: numbered placeholders whose
// arguments may be text ids themselves, and "@@@" tuples that carry a format
// and its arguments in one text.
//
// Placeholders: '%', an optional byte 0x7F, a type letter and a 1-based
// argument number. d and D insert the argument as it is (an integer in the
// varargs forms), s and S translate it first, r and R insert the text as it
// is; "%%" is one '%'.
#include <string>
#include <string_view>
#include <vector>

#include "BAS/Core/crDebug.h"

namespace BAS {

extern DebugCategory g_catLocCat;

class ITranslationTable {
public:
    virtual void Translate(std::string& strOut, const std::string& strTextId) = 0;
    // An empty text translates to the empty text without running a script.
    virtual void Translate(std::string& strOut, const char* szTextId) = 0;
    virtual void Format(std::string& strOut, const char* szFormat, ...) = 0;
    virtual void SetFlag(bool bFlag) = 0;
    virtual ~ITranslationTable() = default;
};

// Translates through the script function TranslateText; the result is empty
// when the script fails or answers anything but a string.
class CTranslationTable : public ITranslationTable {
public:
    void Translate(std::string& strOut, const std::string& strTextId) override;
    void Translate(std::string& strOut, const char* szTextId) override;
    void Format(std::string& strOut, const char* szFormat, ...) override;
    void SetFlag(bool bFlag) override { m_bFlag = bFlag; }

private:
    bool m_bFlag = false;
};

// Replaces the global table with a new CTranslationTable.
void CreateTranslationTable();
// Installs a table of the caller's (null removes it); the global table owns it.
void SetTranslationTable(ITranslationTable* pTable);
// Null until a table is created; without one every text translates empty.
ITranslationTable* GetTranslationTable();

// The process-wide alternative-language flag, false at start. Setting it
// also hands it to the translation table's SetFlag when a table exists.
void SetAltLanguage(bool bOn);
bool IsAltLanguage();

// "[[", then "][", then a later "][", then "]]"; also the empty text.
bool IsTextId(std::string_view text);

std::string TranslateText(const std::string& strTextId);
std::string TranslateText(const char* szTextId);

// The format's placeholders say how many arguments follow and which are
// integers (d, D) and which zero-terminated texts.
std::string FormatText(const char* szFormat, ...);
std::string FormatTextArgs(const std::string& strFormat, const std::vector<std::string>& args);
// A format and its arguments joined by "@@@"; "%d" in the format takes its
// argument as text.
std::string TranslateTuple(const std::string& strTuple);

// Both hand back the text unchanged.
std::string Entangle(const std::string& strText);
std::string Disentangle(const std::string& strText);

// Text ids of date and time words, built at start-up. Index 0 of days and
// months is empty; years run from 2000 to 2040.
struct DateTimeTexts {
    std::string strAm;
    std::string strPm;
    std::vector<std::string> days;
    std::vector<std::string> months;
    std::vector<std::string> years;
    std::vector<std::string> hours;
};
const DateTimeTexts& GetDateTimeTexts();

} // namespace BAS
