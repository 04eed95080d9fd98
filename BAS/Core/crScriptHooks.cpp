/*
 * Forwards script requests through two replaceable function pointers and quotes text for use
 * inside script source. Callers can put ScriptStringLiteral's result into the text they give to
 * ScriptEvalString, which falls back to the default when no hook is set or the hook reports false.
 */
#include "BAS/Core/crScriptHooks.h"

#include <atomic>
#include <cstdio>

namespace BAS {
namespace {

std::atomic<ScriptEvalHook> s_pfnEval{nullptr};
std::atomic<ScriptLineHook> s_pfnLines{nullptr};

} // namespace

void SetScriptEvalHook(ScriptEvalHook pfnHook)
{
    s_pfnEval = pfnHook;
}

void SetScriptLineHook(ScriptLineHook pfnHook)
{
    s_pfnLines = pfnHook;
}

std::string ScriptEvalString(const std::string& strDefault, const std::string& strScript)
{
    // One load into a local, so the test and the call use the same pointer even if the hook is
    // replaced in between.
    ScriptEvalHook pfnEval = s_pfnEval;
    std::string strResult;
    if (pfnEval && pfnEval(strScript, strResult))
        return strResult;
    return strDefault;
}

void ScriptSourceLineLookup(int iCount, ScriptLineCallback pfnCallback)
{
    if (ScriptLineHook pfnLines = s_pfnLines)
        pfnLines(iCount, pfnCallback);
}

std::string ScriptStringLiteral(const std::string& strText)
{
    std::string strLiteral;
    strLiteral.reserve(strText.size() + 2);
    strLiteral += '"';
    for (char c : strText) {
        auto uByte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            strLiteral += '\\';
            strLiteral += c;
        } else if (uByte < 0x20 || uByte == 0x7F) {
            // Always three digits, so a digit that follows is not taken in.
            char szEscape[8];
            // A newline followed by 5 becomes \0105: three digits for byte 10, then the 5 itself.
            std::snprintf(szEscape, sizeof szEscape, "\\%03u", uByte);
            strLiteral += szEscape;
        } else {
            strLiteral += c;
        }
    }
    strLiteral += '"';
    return strLiteral;
}

} // namespace BAS
