/*
 * Helpers built on the global file system's locked calls, except where host paths or the disk
 * itself are needed. A helper makes several such calls in turn, and the lock is not held between
 * them, so other threads may change files in the middle. Failures surface as exceptions from the
 * calls beneath; the two whole-file helpers return nothing but true.
 */
#include "BAS/Files/fsFileUtil.h"

#include <vector>

#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"

namespace BAS {

bool ReadFileToString(const char* szPath, std::string& strText)
{
    RCPtr<IBlock> pBlock = FSOpen(szPath, FS::omRead | FS::omShareRead);
    // One byte more than the file keeps a zero at the end: a 10-byte file gets 11 bytes and reads
    // 10, an empty one yields "".
    std::vector<char> buffer(pBlock->GetSize() + size_t{1}, '\0');
    pBlock->Read(0, buffer.data(), static_cast<uint32_t>(buffer.size() - 1));
    strText = buffer.data();
    return true;
}

bool WriteStringToFile(const char* szPath, const std::string& strText)
{
    RCPtr<IBlock> pBlock = FSOpen(szPath, FS::omWrite | FS::omCreate | FS::omTruncate);
    pBlock->SetSize(static_cast<uint32_t>(strText.size()));
    pBlock->Write(0, strText.data(), static_cast<uint32_t>(strText.size()));
    return true;
}

void ReplaceFileByRename(const char* szOldPath, const char* szNewPath)
{
    std::string strOld, strNew;
    if (!GetOSPath(szOldPath, strOld) || !GetOSPath(szNewPath, strNew))
        BAS_THROW(FS::Exception);
    CWinFS::ReplaceFile(strOld.c_str(), strNew.c_str());
}

void DeleteFolderRecursive(const char* szFolder)
{
    // Paths are copied and the enumerator released before the first deletion, so the walk never
    // runs over a folder that is changing.
    std::vector<std::pair<std::string, bool>> entries;
    for (RCPtr<FS::IEnum> pEnum = FSFindFirst(szFolder); pEnum->IsValid(); pEnum->Next())
        entries.emplace_back(pEnum->GetPath(), (pEnum->GetAttributes() & FS::faFolder) != 0);
    for (const auto& [strPath, bFolder] : entries) {
        if (bFolder)
            DeleteFolderRecursive(strPath.c_str());
        else
            FSDelete(strPath.c_str());
    }
    FSDelete(szFolder);
}

void GetPathCreationTime(const char* szPath, DateTime& time)
{
    RCPtr<IBlock> pRecord = FSGetProperty(szPath, FS::KeyCreationTime());
    // Without a 16-byte record the caller's time stays untouched.
    if (!pRecord || pRecord->GetSize() != 16)
        return;
    uint8_t bytes[16];
    pRecord->Read(0, bytes, sizeof bytes);
    uint16_t* fields[8] = {&time.m_wYear, &time.m_wMonth,  &time.m_wDayOfWeek, &time.m_wDay,
                           &time.m_wHour, &time.m_wMinute, &time.m_wSecond,    &time.m_wMilliseconds};
    // Low byte first: bytes 0xE8, 0x07 give 0x07E8, the year 2024.
    for (int i = 0; i < 8; ++i)
        *fields[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

bool IsDiskFolder(const char* szPath)
{
    // A disk file system of its own bypasses the mounts.
    RCPtr<IFileSystem> pDisk = CreateWinFS();
    return pDisk->Exists(szPath) && (pDisk->GetAttributes(szPath) & FS::faFolder);
}

bool IsSubversionFolder(const char* szPath)
{
    if (!IsDiskFolder(szPath))
        return false;
    std::string strWorkingCopy = std::string(szPath) + "/.svn";
    return FSExists(strWorkingCopy.c_str()) && (FSGetAttributes(strWorkingCopy.c_str()) & FS::faFolder);
}

} // namespace BAS
