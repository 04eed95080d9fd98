// Paths from data, scripts and saves are looked up without regard to case,
// resolved to full paths and routed through the mount table. A folder made
// once per process holds names in mixed case; the input names paths in it.
// What the lookup finds must exist and differ from the request only in
// ASCII case; nothing here writes to the disk.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsTrans.h"
#include "BAS/Files/fsWin.h"
#include "Platform/Files/Files.h"
#include "Platform/Files/NameCase.h"

namespace {

std::string MakeFolder()
{
    char szTemplate[] = "/tmp/fuzz_nameCase.XXXXXX";
    std::string strRoot = mkdtemp(szTemplate);
    for (const char* szFolder : {"/Data", "/Data/Sub", "/Data/Sub/Deep", "/data2", "/MiXeD"})
        mkdir((strRoot + szFolder).c_str(), 0755);
    for (const char* szFile : {"/Data/A.txt", "/Data/Sub/b.TXT", "/data2/Readme", "/MiXeD/x.Lua"})
        fclose(fopen((strRoot + szFile).c_str(), "w"));
    return strRoot;
}

const std::string& Root()
{
    static const std::string s_strRoot = MakeFolder();
    return s_strRoot;
}

BAS::IDispatchFS& MountTable()
{
    static BAS::RCPtr<BAS::IDispatchFS> s_pTable = [] {
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        BAS::RCPtr<BAS::IFileSystem> pDisk = BAS::CreateWinFS();
        pTable->Mount(BAS::CreateTransFS(Root() + "/Data/", pDisk), "data");
        pTable->Mount(BAS::CreateTransFS(Root() + "/Data/Sub/", pDisk), "Data/Sub");
        pTable->Mount(BAS::CreateTransFS(Root() + "/", pDisk), "");
        return pTable;
    }();
    return *s_pTable;
}

// Names only: no empty, "." or ".." component, which the lookup may fold away.
bool IsPlainPath(const std::string& strName)
{
    size_t uStart = 0;
    while (true) {
        const size_t uSlash = strName.find('/', uStart);
        const std::string strPart = strName.substr(uStart, uSlash == std::string::npos ? std::string::npos : uSlash - uStart);
        if (strPart.empty() || strPart == "." || strPart == "..")
            return false;
        if (uSlash == std::string::npos)
            return true;
        uStart = uSlash + 1;
    }
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 512)
        return 0;
    const std::string strName = std::string(reinterpret_cast<const char*>(pData), uSize).c_str();
    const std::string strPath = Root() + "/" + strName;

    std::string strReal;
    using Platform::NameCase::Found;
    switch (Platform::NameCase::Resolve(strPath.c_str(), strReal)) {
    case Found::Exact:
    case Found::OtherCase: {
        struct stat info{};
        if (stat(strReal.c_str(), &info) != 0)
            __builtin_trap();
        if (IsPlainPath(strName) && !SameIgnoringCase(strReal, strPath))
            __builtin_trap();
        break;
    }
    case Found::NewName:
    case Found::MissingFolder:
        break;
    }
    Platform::GetFullPath(strName.c_str());

    BAS::IDispatchFS& table = MountTable();
    try {
        table.Exists(strName.c_str());
        table.GetAttributes(strName.c_str());
        for (BAS::RCPtr<BAS::FS::IEnum> pEnum = table.FindFirst(strName.c_str()); pEnum && pEnum->IsValid(); pEnum->Next())
            pEnum->GetPath();
    } catch (const BAS::FS::Exception&) {
    }
    return 0;
}
