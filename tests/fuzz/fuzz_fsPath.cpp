// Engine paths come from data, scripts and the command line: the name rules
// and the path text functions must take any bytes without reading or writing
// outside their texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BAS/Files/fsPathUtil.h"
#include "BAS/Files/fsWin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 4096)
        return 0;
    std::string strPath(reinterpret_cast<const char*>(pData), uSize);
    std::string strTerminated = strPath.c_str();
    try {
        std::string strHost = BAS::CWinFS::ToWinPath(strTerminated.c_str());
        if (strHost.size() != strTerminated.size())
            __builtin_trap();
    } catch (const BAS::CWinFS::InvalidFileName& ex) {
        if (ex.GetPath() != strTerminated)
            __builtin_trap();
    }
    std::string strCollapsed = strTerminated;
    BAS::CollapsePath(strCollapsed);
    if (strCollapsed.size() > strTerminated.size())
        __builtin_trap();
    std::string strFolder, strName;
    BAS::SplitPath(strPath, strFolder, strName);
    std::string strCut = strPath;
    BAS::RemoveLastPathComponent(strCut);
    BAS::OSPathToFSPath(strTerminated.c_str());
    return 0;
}
