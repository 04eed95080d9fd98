// The mouse cursor's layers and hiding, the desktop's file dialogs, the
// clipboard and a few facts of the process. Dialogs with any other count
// than two or three arguments open with empty texts.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "BAS/Core/crSystem.h"
#include "BAS/Core/crTerminal.h"
#include "BAS/Data/dtClipboard.h"
#include "BAS/Files/fsWin.h"
#include "Platform/Dialogs/FileDialog.h"
#include "Platform/Shell/OpenAddress.h"
#include "TOK/App/appMouseCursors.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaViewLib.h"

namespace {

// The dialog's file-name buffer holds 2048 characters with its terminator.
constexpr size_t kDialogNameLength = 2047;

int SetWaitMouseCursor(lua_State* L)
{
    bool bOn = false;
    // A bad argument leaves the cursor as it is.
    if (ReadLuaArgumentsOrReport(L, bOn))
        TOK::SetWaitMouseCursor(bOn);
    return 0;
}

int SetUIMouseCursor(lua_State* L)
{
    // No argument and nil both pass an empty name and count as valid, so they are sorted out
    // before the reader can report them.
    if (lua_gettop(L) == 0 || lua_isnil(L, 1)) {
        TOK::SetUIMouseCursor(std::string());
        return 0;
    }
    const char* szName = nullptr;
    if (ReadLuaArgumentsOrReport(L, szName))
        TOK::SetUIMouseCursor(szName);
    return 0;
}

int SetAppMouseCursor(lua_State* L)
{
    const char* szName = nullptr;
    if (ReadLuaArgumentsOrReport(L, szName))
        TOK::SetAppMouseCursor(szName);
    return 0;
}

int GetMouseCursor(lua_State* L)
{
    return PushLuaString(L, TOK::GetShownMouseCursor().c_str());
}

int HideMouseCursor(lua_State*)
{
    BAS::Terminal::HideCursor();
    return 0;
}

int ShowMouseCursor(lua_State*)
{
    BAS::Terminal::ShowCursor();
    return 0;
}

// Hidden also while the window is inactive.
int IsMouseCursorHidden(lua_State* L)
{
    return PushLuaBool(L, BAS::Terminal::IsCursorHidden());
}

// Pairs of description and pattern, each ended by a zero character, the
// list by an empty description.
std::vector<std::pair<std::string, std::string>> ParseFilterList(std::string_view list)
{
    // The text "Maps\0*.map\0\0" gives the one pair Maps and *.map: the second zero in a row reads
    // as an empty description and ends the loop.
    std::vector<std::pair<std::string, std::string>> filters;
    while (!list.empty()) {
        // Without a zero, find answers npos, and min takes the rest of the text. A text that ends
        // early is thus still read: "Maps" alone gives a pair with an empty pattern.
        const size_t uDescriptionEnd = std::min(list.find('\0'), list.size());
        std::string_view description = list.substr(0, uDescriptionEnd);
        if (description.empty())
            break;
        // Steps over the zero too, but never past the end, which remove_prefix does not allow.
        list.remove_prefix(std::min(uDescriptionEnd + 1, list.size()));
        const size_t uPatternEnd = std::min(list.find('\0'), list.size());
        filters.emplace_back(description, list.substr(0, uPatternEnd));
        list.remove_prefix(std::min(uPatternEnd + 1, list.size()));
    }
    return filters;
}

// A folder the engine's name rules refuse opens the dialog where it likes.
std::string HostFolder(const char* szFolder)
{
    // An empty folder is no error and skips the conversion.
    if (!*szFolder)
        return std::string();
    try {
        return BAS::CWinFS::ToWinPath(szFolder);
    } catch (const BAS::Exception&) {
        return std::string();
    }
}

int ShowDialog(lua_State* L, Platform::Dialogs::FileDialogRequest& request, const char* szFolder,
               std::string_view filter, std::string_view name)
{
    request.strFolder = HostFolder(szFolder);
    request.filters = ParseFilterList(filter);
    // Ends the name at its first zero or at 2047 bytes, whichever comes first; this is what lets
    // OpenBrowseDialog pass its whole filter list as the name.
    request.strFileName = std::string(name.substr(0, std::min(name.find('\0'), kDialogNameLength)));
    const std::optional<std::string> path = Platform::Dialogs::ShowFileDialog(request);
    // Without a chosen path the script gets no value at all, not an empty text.
    if (!path)
        return 0;
    // The dialog answers a host path; scripts work with the engine's form.
    return PushLuaString(L, BAS::OSPathToFSPath(path->c_str()).c_str());
}

// Takes the argument with its full length, since filter lists hold zeros inside that a plain C
// string would stop at. The view points into memory Lua owns, so the argument must stay on the
// stack while it is used, and it must have been read as a string before.
std::string_view ArgumentBytes(lua_State* L, int iIndex)
{
    size_t uLength = 0;
    const char* sz = lua_tolstring(L, iIndex, &uLength);
    return std::string_view(sz, uLength);
}

// The open dialog's file name starts as the filter's first description.
int OpenBrowseDialog(lua_State* L)
{
    Platform::Dialogs::FileDialogRequest request;
    const int iCount = lua_gettop(L);
    // Any other count skips the reading, so wrong arguments are not reported then.
    if (iCount != 2 && iCount != 3)
        return ShowDialog(L, request, "", {}, {});
    const char *szFolder = nullptr, *szFilter = nullptr;
    // Only the third argument sets bMustExist; with two it keeps the request's default.
    bool bOk = iCount == 2 ? ReadLuaArgumentsOrReport(L, szFolder, szFilter)
                           : ReadLuaArgumentsOrReport(L, szFolder, szFilter, request.bMustExist);
    if (!bOk)
        return 0;
    return ShowDialog(L, request, szFolder, ArgumentBytes(L, 2), ArgumentBytes(L, 2));
}

int SaveBrowseDialog(lua_State* L)
{
    Platform::Dialogs::FileDialogRequest request;
    request.bSave = true;
    const int iCount = lua_gettop(L);
    if (iCount != 2 && iCount != 3)
        return ShowDialog(L, request, "", {}, {});
    // szName only lets the reader check the third argument; the name itself is taken with its
    // length below.
    const char *szFolder = nullptr, *szFilter = nullptr, *szName = "";
    bool bOk = iCount == 2 ? ReadLuaArgumentsOrReport(L, szFolder, szFilter)
                           : ReadLuaArgumentsOrReport(L, szFolder, szFilter, szName);
    if (!bOk)
        return 0;
    return ShowDialog(L, request, szFolder, ArgumentBytes(L, 2), iCount == 3 ? ArgumentBytes(L, 3) : "");
}

int CopyToClipboard(lua_State* L)
{
    const char* szText = nullptr;
    if (ReadLuaArgumentsOrReport(L, szText))
        BAS::CopyToClipboard(szText);
    return 0;
}

int GetFromClipboard(lua_State* L)
{
    const char* szText = BAS::GetFromClipboard();
    // A null answer becomes no result instead of a string.
    return szText ? PushLuaString(L, szText) : 0;
}

int GetExecDirectory(lua_State* L)
{
    return PushLuaString(L, BAS::GetExecDirectory());
}

int GetUsername(lua_State* L)
{
    return PushLuaString(L, BAS::GetUserName().c_str());
}

// A save or a mod may call it: only web pages are opened.
int OpenAddress(lua_State* L)
{
    const char* szAddress = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szAddress))
        return 0;
    // The scheme is checked before the platform call, so a refused address is reported and never
    // opened; a failed opening gets its own message.
    if (!Platform::Shell::IsWebAddress(szAddress))
        ReportLuaError(L, std::string("OpenAddress opens only http:// and https:// addresses, not ") + szAddress);
    else if (!Platform::Shell::OpenAddress(szAddress))
        ReportLuaError(L, std::string("Could not open ") + szAddress);
    return 0;
}

} // namespace

const luaL_Reg g_LuaDesktopGlobals[] = {
    {"SetUIMouseCursor", SetUIMouseCursor},
    {"SetWaitMouseCursor", SetWaitMouseCursor},
    {"SetAppMouseCursor", SetAppMouseCursor},
    {"GetMouseCursor", GetMouseCursor},
    {"HideMouseCursor", HideMouseCursor},
    {"ShowMouseCursor", ShowMouseCursor},
    {"IsMouseCursorHidden", IsMouseCursorHidden},
    {"OpenBrowseDialog", OpenBrowseDialog},
    {"SaveBrowseDialog", SaveBrowseDialog},
    {"GetExecDirectory", GetExecDirectory},
    {"CopyToClipboard", CopyToClipboard},
    {"GetFromClipboard", GetFromClipboard},
    {"OpenAddress", OpenAddress},
    {"GetUsername", GetUsername},
    {nullptr, nullptr},
};
