#pragma once
// The clipboard as the scripts' copy and paste functions see it: UTF-8 text.
#include <cstdint>

namespace BAS {

// True on success; the empty text leaves the clipboard empty.
bool CopyToClipboard(const char* szText);
// The clipboard's text, or null when it holds none. The text stays valid
// until the next call.
const char* GetFromClipboard();
// The code page of typed text. Keyboard input here always arrives as
// Unicode, so this is UTF-8's (65001).
int32_t GetKeyboardCodePage();

} // namespace BAS
