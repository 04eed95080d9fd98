#include "BAS/Data/dtClipboard.h"

#include <string>

#include "Platform/Window/WindowSystem.h"

namespace BAS {
namespace {

// The last successful paste; shared by every caller, as the pointer handed
// out must outlive the call.
std::string& PasteResult()
{
    static std::string s_strResult;
    return s_strResult;
}

} // namespace

bool CopyToClipboard(const char* szText)
{
    return Platform::GetWindowSystem().SetClipboardText(szText ? szText : "");
}

const char* GetFromClipboard()
{
    const std::optional<std::string> text = Platform::GetWindowSystem().GetClipboardText();
    if (!text)
        return nullptr;
    PasteResult() = *text;
    return PasteResult().c_str();
}

int32_t GetKeyboardCodePage()
{
    return 65001;
}

} // namespace BAS
