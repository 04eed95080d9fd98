// The global file system and its lock. The lock pointer is published through
// the shared hook that CFSRefCounted reads, so reference changes of blocks
// and enumerators serialise with every locked call here.
#include "BAS/Files/fsGlobal.h"

#include <memory>
#include <utility>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {
namespace {

// A static destructor drops what start-up left installed.
RCPtr<IFileSystem>& GlobalFS()
{
    static RCPtr<IFileSystem> s_pFS;
    return s_pFS;
}

// Runs one operation on the global file system under the lock, read once.
template <class Operation>
auto Locked(Operation&& operation)
{
    ScopedLock lock(GetGlobalFSLock());
    return operation(*GlobalFS());
}

} // namespace

void SetGlobalFS(const RCPtr<IFileSystem>& pFS)
{
    GlobalFS() = pFS;
    // A second installation keeps the lock it already has.
    if (!GetGlobalFSLock())
        SetGlobalFSLock(new CriticalSection);
}

void ShutdownGlobalFS()
{
    std::unique_ptr<CriticalSection> pLock(GetGlobalFSLock());
    SetGlobalFSLock(nullptr);
    pLock.reset();
    GlobalFS().Reset();
}

RCPtr<IFileSystem> GetGlobalFS()
{
    return GlobalFS();
}

RCPtr<IBlock> FSOpen(const char* szPath, uint32_t uMode)
{
    return Locked([&](IFileSystem& fs) { return fs.Open(szPath, uMode); });
}

RCPtr<FS::IEnum> FSFindFirst(const char* szPath)
{
    return Locked([&](IFileSystem& fs) { return fs.FindFirst(szPath); });
}

bool FSExists(const char* szPath)
{
    ScopedLock lock(GetGlobalFSLock());
    if (!GlobalFS() || !szPath || !*szPath)
        return false;
    return GlobalFS()->Exists(szPath);
}

void FSDelete(const char* szPath)
{
    Locked([&](IFileSystem& fs) { fs.Delete(szPath); });
}

void FSRename(const char* szOldPath, const char* szNewPath)
{
    Locked([&](IFileSystem& fs) { fs.Rename(szOldPath, szNewPath); });
}

uint32_t FSGetAttributes(const char* szPath)
{
    return Locked([&](IFileSystem& fs) { return fs.GetAttributes(szPath); });
}

void FSCreateDir(const char* szPath)
{
    Locked([&](IFileSystem& fs) { fs.CreateDir(szPath); });
}

void FSFlush()
{
    Locked([](IFileSystem& fs) { fs.Flush(); });
}

RCPtr<IBlock> FSGetProperty(const char* szPath, const StringKey& key)
{
    if (!GlobalFS())
        return nullptr;
    return GlobalFS()->GetProperty(szPath, key);
}

bool GetOSPath(const char* szPath, std::string& strOSPath)
{
    if (!GlobalFS()) {
        strOSPath = szPath;
        return true;
    }
    RCPtr<IBlock> pValue = FSGetProperty(szPath, FS::KeyOSPath());
    if (!pValue)
        return false;
    std::string strValue(pValue->GetSize(), '\0');
    pValue->Read(0, strValue.data(), static_cast<uint32_t>(strValue.size()));
    strOSPath = std::move(strValue);
    return true;
}

} // namespace BAS
