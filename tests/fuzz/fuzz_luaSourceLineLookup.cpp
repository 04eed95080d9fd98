// Prints the line history over an arbitrary script file: the first bytes
// choose the recorded lines, the whole input is the file. Every printed text
// must be the file's line as a plain split gives it, or one of the fixed
// failure texts, and no longer than its buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "TOK/Script/luaLineHistory.h"

namespace {

std::vector<std::string> g_printed;
std::string g_strFolder;

void Collect(const char* szLine)
{
    g_printed.push_back(szLine);
}

void MountTemporaryFolder()
{
    static bool s_bMounted = false;
    if (s_bMounted)
        return;
    g_strFolder = (std::filesystem::temp_directory_path() / "vl_fuzz_lines_XXXXXX").string();
    if (!::mkdtemp(g_strFolder.data()) || ::chdir(g_strFolder.c_str()) != 0)
        std::abort();
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(g_strFolder, error);
    });
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
    s_bMounted = true;
}

// The text of each line: split at line feeds, each ending at a NUL byte.
std::vector<std::string> SplitLines(const std::string& strFile)
{
    std::vector<std::string> lines;
    size_t uStart = 0;
    while (uStart < strFile.size()) {
        size_t uFeed = strFile.find('\n', uStart);
        std::string strLine = strFile.substr(uStart, uFeed == std::string::npos ? std::string::npos : uFeed - uStart);
        lines.push_back(strLine.substr(0, strLine.find('\0')));
        if (uFeed == std::string::npos)
            break;
        uStart = uFeed + 1;
    }
    return lines;
}

std::string Cut(std::string strText)
{
    if (strText.size() > 2047)
        strText.resize(2047);
    return strText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 0x20000)
        return 0;
    MountTemporaryFolder();
    std::string strFile(reinterpret_cast<const char*>(data), size);
    std::ofstream("f.lua", std::ios::binary | std::ios::trunc) << strFile;
    std::vector<std::string> lines = SplitLines(strFile);

    ClearLuaLineHistory();
    std::vector<std::string> expected;
    size_t uRecords = data[0] % 8 + 1;
    for (size_t i = 0; i < uRecords && 1 + i < size; ++i) {
        int iLine = int(data[1 + i]) - 8;
        if (data[1 + i] % 7 == 0) {
            RecordLuaLine("@missing.lua", iLine);
            expected.push_back(Cut("missing.lua (" + std::to_string(iLine) + "): [File read error]"));
            continue;
        }
        RecordLuaLine("@f.lua", iLine);
        std::string strPrefix = "f.lua (" + std::to_string(iLine) + "): ";
        if (iLine >= 1 && size_t(iLine) <= lines.size())
            expected.push_back(Cut(strPrefix + lines[size_t(iLine) - 1]));
        else
            expected.push_back(Cut(strPrefix + "[Line number outside of file range]"));
    }
    g_printed.clear();
    LuaSourceLineLookup(int(expected.size()), Collect);
    if (g_printed != expected)
        std::abort();
    return 0;
}
