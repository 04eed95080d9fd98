// Placeholders and tuples over arbitrary text: the translated text comes
// from the game's data, and tuples from saves and peers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crScriptHooks.h"
#include "BAS/Core/loc.h"

namespace {

// Answers the escaped literal itself, so the formatter sees escapes too.
bool EchoEval(const std::string& strScript, std::string& strResult)
{
    strResult = strScript;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = [] {
        BAS::SetScriptEvalHook(EchoEval);
        BAS::CreateTranslationTable();
        BAS::g_catLocCat.m_bEnabled = false;
        return true;
    }();
    (void)s_bReady;
    std::string strInput(reinterpret_cast<const char*>(pData), uSize);
    // The text up to the first NUL is the format, the rest its arguments.
    std::vector<std::string> parts;
    for (size_t uStart = 0, uEnd; uStart <= strInput.size(); uStart = uEnd + 1) {
        uEnd = strInput.find('\0', uStart);
        if (uEnd == std::string::npos)
            uEnd = strInput.size();
        parts.push_back(strInput.substr(uStart, uEnd - uStart));
    }
    std::vector<std::string> args(parts.begin() + 1, parts.end());
    BAS::FormatTextArgs(parts[0], args);
    BAS::TranslateTuple(strInput);
    BAS::IsTextId(strInput);
    return 0;
}
