#pragma once
// What the base library needs of the script binding, which sits above it and
// installs these hooks once the main script state exists. Until then they do
// the least: evaluation gives the default, the line history is empty.
#include <string>

namespace BAS {

// Runs script text (for example "return options.autosave") protected on the
// main script state under the game lock. True, with the text, when its one
// result is a string; errors are the binding's to log. The text may be of
// any length.
using ScriptEvalHook = bool (*)(const std::string& strScript, std::string& strResult);

using ScriptLineCallback = void (*)(const char* szLine);
// Passes the readable text of the last iCount recorded script lines, oldest
// first, to the callback; nothing when no line was recorded.
using ScriptLineHook = void (*)(int iCount, ScriptLineCallback pfnCallback);

void SetScriptEvalHook(ScriptEvalHook pfnHook);
void SetScriptLineHook(ScriptLineHook pfnHook);

// The string result of the script text, or the default.
std::string ScriptEvalString(const std::string& strDefault, const std::string& strScript);
void ScriptSourceLineLookup(int iCount, ScriptLineCallback pfnCallback);

// The text as a script string literal in double quotes that reads back as
// exactly these bytes: quotes, backslashes and control bytes are escaped, so
// no text can end the literal early.
std::string ScriptStringLiteral(const std::string& strText);

} // namespace BAS
