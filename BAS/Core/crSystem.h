#pragma once
// The engine's thin layer over the operating system outside files and
// windows: the process entry and its command line, error boxes, the system
// version, the executable's own path and the user's folders and name. Texts
// are UTF-8 and paths use '/'.
#include <cstdint>
#include <string>
#include <vector>

namespace BAS {

// The game's main function, called once by the process entry.
using GameMainFunction = int (*)();

// Splits the command line at runs of blanks (' ' only: tabs and quotes stay
// inside words, and nothing is quoted), keeps the words for GetArg, calls
// the game's main function and answers its result.
int ProcessEntry(const char* szCommandLine, GameMainFunction pfnGameMain);
// The same from the host's arguments: the words after the program's name,
// joined by blanks, are the command line.
int ProcessEntry(int iArgCount, char** ppArgs, GameMainFunction pfnGameMain);

std::vector<std::string> SplitCommandLine(const char* szCommandLine);
int GetArgCount();
// Word 0 is the first after the program's name; null outside the words.
const char* GetArg(int iIndex);

// Shows the message where a presenter is installed, and writes
// "caption: message" to the debugger output. Messages are cut at 4 KB.
void ErrorBox(const char* szCaption, const char* szFormat, ...);
using MessagePresenter = void (*)(const char* szCaption, const char* szText);
void SetMessagePresenter(MessagePresenter pfnPresenter);

// Windows version codes, 0 unknown to 10 Vista, from the figures GetVersionEx
// reports.
struct OSVersionInfo {
    bool bNT;
    uint32_t uMajor;
    uint32_t uMinor;
    uint32_t uBuild;
};
int OSVersionCode(const OSVersionInfo& version);
// There is no Windows here: the code is 0.
int GetOSVersion();
bool IsWin9x();

// The executable's name without its folder, and its folder with a trailing
// '/'. Computed once.
const char* GetExecFilename();
const char* GetExecDirectory();

// Every single backslash becomes '/'; a pair stays.
void ToForwardSlashes(std::string& strPath);

// The shell folder numbers the engine asks for.
inline constexpr int kCsidlPersonal = 0x05;
inline constexpr int kCsidlAppData = 0x1A;
inline constexpr int kCsidlMyPictures = 0x27;
// The user's folder of that number (not created), empty when unknown.
std::string GetSpecialFolder(int iCsidl);
std::string GetAppDataFolder();
std::string GetMyDocumentsFolder();
std::string GetMyPicturesFolder();
// The folder of the game's own files for the player ("MyDocuments": screenshots
// and the like): the game's folder in the pictures folder, else in the
// documents folder; ends with "/".
std::string GetGameDocumentsFolder();
// "UNKNOWN" when it cannot be read.
std::string GetUserName();
// The host's texts are UTF-8 already.
std::string AnsiToUtf8(const std::string& strText);

} // namespace BAS
