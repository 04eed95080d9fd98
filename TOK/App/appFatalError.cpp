/*
 * Builds and shows the box for a critical exception. ShowFatalErrorBox logs the error and sets the
 * exit status first, then composes caption and text. Both pass through a translation that falls
 * back on the default text inside the id, so the box works without a usable script state, and
 * BAS::Disentangle is applied last.
 */
#include "TOK/App/appFatalError.h"

#include <algorithm>
#include <cstdio>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crHash.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Core/loc.h"
#include "TOK/App/appGlobals.h"

namespace {

constexpr size_t kFileNameCapacity = 1024;
constexpr const char* kGeneralText = "[[2282][Unspecified error occured (code %s1). Game will now close.][]]";
constexpr const char* kCaption = "[[2283][Critical Error][]]";

// The default text of a text id: what follows its first "][".
std::string DefaultText(const std::string& strTextId)
{
    // "[[2283][Critical Error][]]" gives "Critical Error": the text runs from the first "][" to
    // the next. A string without "][" comes back whole.
    size_t uStart = strTextId.find("][");
    if (uStart == std::string::npos)
        return strTextId;
    uStart += 2;
    size_t uEnd = strTextId.find("][", uStart);
    return strTextId.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
}

// Before the scripts can translate (the script state may be what failed),
// the box still says something: the default texts.
std::string Translated(const std::string& strTextId)
{
    std::string strText = BAS::TranslateText(strTextId);
    return strText.empty() ? DefaultText(strTextId) : strText;
}

std::string GeneralText(const std::string& strCode)
{
    std::string strText = BAS::FormatTextArgs(kGeneralText, {strCode});
    if (!strText.empty())
        return strText;
    strText = DefaultText(kGeneralText);
    size_t uPlaceholder = strText.find("%s1");
    // kGeneralText must keep its %s1, because replace throws std::out_of_range when find returns
    // npos.
    return strText.replace(uPlaceholder, 3, DefaultText(strCode));
}

} // namespace

std::string FatalErrorCode(const char* szFile, int32_t iLine)
{
    std::string strName(szFile ? szFile : "");
    strName.resize(std::min(strName.size(), kFileNameCapacity));
    for (char& c : strName) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    size_t uSeparator = strName.find_last_of("\\/");
    // The separator itself stays, so "C:\Src\Foo.cpp" is hashed as "\foo.cpp".
    if (uSeparator != std::string::npos)
        strName.erase(0, uSeparator);
    char szCode[32];
    std::snprintf(szCode, sizeof szCode, "[[2281][%08X:%04X][]]", BAS::HashString(strName.c_str()),
                  static_cast<unsigned>(iLine));
    return szCode;
}

std::string FatalErrorText(const BAS::ExCritical& error)
{
    const std::string& strMessage = error.GetMessage();
    if (!strMessage.empty() && BAS::IsTextId(strMessage))
        return BAS::Disentangle(Translated(strMessage));
    return BAS::Disentangle(GeneralText(FatalErrorCode(error.GetFile(), error.GetLine())));
}

std::string FatalErrorCaption()
{
    return BAS::Disentangle(Translated(kCaption));
}

void ShowFatalErrorBox(const BAS::ExCritical& error)
{
    // The box names no cause; the log and standard error do.
    BAS_LOG_ERROR(BAS::g_catDebug, "Fatal error: %s", BAS::DescribeException(error).c_str());
    g_iExitStatus = 1;
    // The text goes in as an argument, so a percent sign in a translation is not read as a format.
    BAS::ErrorBox(FatalErrorCaption().c_str(), "%s", FatalErrorText(error).c_str());
}
