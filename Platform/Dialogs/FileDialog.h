#pragma once
// The desktop's open and save file dialogs: zenity's file selection, started
// directly with its arguments (no command shell), where a display and zenity
// are there; elsewhere no dialog opens and the user is taken to have
// cancelled. The dialog is modal: the call returns when it closes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Dialogs {

struct FileDialogRequest {
    bool bSave = false;
    // Host paths; either may be empty.
    std::string strFolder;
    std::string strFileName;
    // Pairs of description and patterns, the patterns separated by ';'.
    std::vector<std::pair<std::string, std::string>> filters;
    // The open dialog takes only existing files and folders. zenity's open
    // selection always does.
    bool bMustExist = true;
};

// The chosen host path; none when the user cancels or no dialog can open.
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

// The argument vector of the zenity call for the request.
std::vector<std::string> ZenityArguments(const FileDialogRequest& request);

// Tests answer in place of the desktop; null restores it.
using FileDialogProvider = std::optional<std::string> (*)(const FileDialogRequest& request);
void SetFileDialogProvider(FileDialogProvider pfnProvider);

} // namespace Platform::Dialogs
