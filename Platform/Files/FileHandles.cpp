// File handles: opened through the case-insensitive search, registered with
// the share modes before anything is changed (so a refused open truncates
// nothing), read and written at explicit offsets. The positioned calls carry
// their offset, so one handle serves several threads without a lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Platform/Files/Files.h"
#include "Platform/Files/NameCase.h"
#include "Platform/Files/ShareModes.h"

namespace Platform {

// An open descriptor and the rights it was opened with. The id is the device and inode pair, so
// every spelling of a path leads to the same file in ShareModes. uSize is the size seen at opening
// and is used only while bSizeFixed is set.
struct FileHandle {
    int iFile;
    uint32_t uAccess;
    ShareModes::FileId id;
    bool bSizeFixed;
    uint64_t uSize;
};

namespace {

// Creating and truncating are left out on purpose: OpenOrCreate adds O_CREAT itself, and OpenFile
// truncates after registering. Access without either right opens for reading, yet ReadFileAt still
// refuses it.
int OpenFlags(uint32_t uAccess)
{
    int iFlags = O_CLOEXEC;
    if (uAccess & kAccessWrite)
        iFlags |= (uAccess & kAccessRead) ? O_RDWR : O_WRONLY;
    else
        iFlags |= O_RDONLY;
    return iFlags;
}

bool Creates(Disposition disposition)
{
    return disposition == Disposition::CreateNew || disposition == Disposition::CreateAlways;
}

// Opens an existing file in any case, or creates it as spelled; -1 and
// errno otherwise. bCreated tells which.
int OpenOrCreate(const char* szPath, int iFlags, Disposition disposition, bool& bCreated)
{
    bCreated = false;
    int iFile = ::open(szPath, iFlags);
    // Only a missing name or folder can be cured by another spelling; any other error is final.
    if (iFile >= 0 || (errno != ENOENT && errno != ENOTDIR))
        return iFile;
    std::string strReal;
    switch (NameCase::Resolve(szPath, strReal, true)) {
    case NameCase::Found::Exact:
    case NameCase::Found::OtherCase:
        return ::open(strReal.c_str(), iFlags);
    case NameCase::Found::NewName:
        if (!Creates(disposition)) {
            errno = ENOENT;
            return -1;
        }
        // O_EXCL lets the kernel decide who created the file. If another process gets there first,
        // CreateAlways opens that file with bCreated still false, and CreateNew reports EEXIST.
        iFile = ::open(strReal.c_str(), iFlags | O_CREAT | O_EXCL, 0666);
        if (iFile >= 0)
            bCreated = true;
        else if (errno == EEXIST && disposition == Disposition::CreateAlways)
            iFile = ::open(strReal.c_str(), iFlags);
        return iFile;
    case NameCase::Found::MissingFolder:
        break;
    }
    errno = ENOTDIR;
    return -1;
}

// Closes the descriptor and answers null with errno set to the reason.
FileHandle* Refuse(int iFile, int iError)
{
    ::close(iFile);
    // Set after the close, which may change errno itself.
    errno = iError;
    return nullptr;
}

} // namespace

FileHandle* OpenFile(const char* szPath, uint32_t uAccess, uint32_t uShare, Disposition disposition)
{
    bool bTruncates = disposition == Disposition::CreateAlways || disposition == Disposition::TruncateExisting;
    if (disposition == Disposition::TruncateExisting && !(uAccess & kAccessWrite)) {
        errno = EINVAL;
        return nullptr;
    }
    bool bCreated;
    int iFile = OpenOrCreate(szPath, OpenFlags(uAccess), disposition, bCreated);
    if (iFile < 0)
        return nullptr;
    struct stat info;
    if (::fstat(iFile, &info) != 0)
        return Refuse(iFile, errno);
    if (S_ISDIR(info.st_mode))
        return Refuse(iFile, EISDIR);
    // OpenOrCreate opens an existing file for CreateNew as well, so the refusal falls here.
    if (!bCreated && disposition == Disposition::CreateNew)
        return Refuse(iFile, EEXIST);
    // Read-only holds for every user, as on Windows.
    if (!bCreated && (uAccess & kAccessWrite) && !(info.st_mode & S_IWUSR))
        return Refuse(iFile, EACCES);
    // The size is remembered only for a handle that neither writes, nor shares writing, nor
    // truncates. For the others GetFileSize asks the system each time.
    bool bSizeFixed = !(uAccess & kAccessWrite) && !(uShare & kShareWrite) && !bTruncates;
    auto* pHandle =
        new FileHandle{iFile, uAccess, {info.st_dev, info.st_ino}, bSizeFixed, static_cast<uint64_t>(info.st_size)};
    if (!ShareModes::Register(pHandle->id, pHandle, uAccess, uShare)) {
        // Not registered, so the handle is deleted directly; CloseFile would unregister it.
        delete pHandle;
        return Refuse(iFile, EBUSY);
    }
    if (!bCreated && bTruncates && ::ftruncate(iFile, 0) != 0) {
        // CloseFile may change errno, so the reason is carried across it.
        int iError = errno;
        CloseFile(pHandle);
        errno = iError;
        return nullptr;
    }
    return pHandle;
}

void CloseFile(FileHandle* pFile)
{
    if (!pFile)
        return;
    // While the descriptor is open the inode number cannot pass to a new file, so the entry goes
    // before the close.
    ShareModes::Unregister(pFile->id, pFile);
    ::close(pFile->iFile);
    delete pFile;
}

bool ReadFileAt(FileHandle* pFile, uint64_t uOffset, void* pBuffer, uint32_t uCount, uint32_t& uDone)
{
    uDone = 0;
    if (!(pFile->uAccess & kAccessRead)) {
        errno = EACCES;
        return false;
    }
    auto* pBytes = static_cast<char*>(pBuffer);
    while (uDone < uCount) {
        // One pread may give less than asked. If 1000 of 4096 bytes arrive, the next call asks for
        // 3096 at uOffset + 1000.
        ssize_t iRead = ::pread(pFile->iFile, pBytes + uDone, uCount - uDone, static_cast<off_t>(uOffset + uDone));
        if (iRead < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // The end of the file is no error: the answer is true and uDone is smaller than uCount,
        // possibly 0.
        if (iRead == 0)
            break;
        uDone += static_cast<uint32_t>(iRead);
    }
    return true;
}

// On failure uDone tells how many bytes were written before it. An offset past the end is allowed;
// the gap then reads as zeros.
bool WriteFileAt(FileHandle* pFile, uint64_t uOffset, const void* pBuffer, uint32_t uCount, uint32_t& uDone)
{
    uDone = 0;
    if (!(pFile->uAccess & kAccessWrite)) {
        errno = EACCES;
        return false;
    }
    auto* pBytes = static_cast<const char*>(pBuffer);
    while (uDone < uCount) {
        ssize_t iWritten =
            ::pwrite(pFile->iFile, pBytes + uDone, uCount - uDone, static_cast<off_t>(uOffset + uDone));
        if (iWritten < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        uDone += static_cast<uint32_t>(iWritten);
    }
    return true;
}

bool GetFileSize(FileHandle* pFile, uint64_t& uSize)
{
    if (pFile->bSizeFixed) {
        uSize = pFile->uSize;
        return true;
    }
    struct stat info;
    if (::fstat(pFile->iFile, &info) != 0)
        return false;
    uSize = static_cast<uint64_t>(info.st_size);
    return true;
}

// Works both ways: a smaller size cuts the file, a larger one extends it with zeros.
bool SetFileSize(FileHandle* pFile, uint64_t uSize)
{
    if (!(pFile->uAccess & kAccessWrite)) {
        errno = EACCES;
        return false;
    }
    return ::ftruncate(pFile->iFile, static_cast<off_t>(uSize)) == 0;
}

bool FlushFile(FileHandle* pFile)
{
    // Waits for the data and for what is needed to read it back, such as a new size, but not for
    // the time stamps.
    return ::fdatasync(pFile->iFile) == 0;
}

} // namespace Platform
