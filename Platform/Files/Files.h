#pragma once
// Stands in for the Win32 file API on POSIX, with the Windows behaviour the
// engine relies on: names are found without regard to case, share modes are
// honoured between the handles of this process, a rename never replaces an
// existing file, and the read-only attribute refuses writing and deleting.
// Paths are host paths with '/'. Failures answer false (or null) and leave
// the reason in errno; EBUSY stands for a sharing violation and ENOTDIR for
// a missing folder on the way, as Windows tells those apart.
#include <cstdint>
#include <ctime>
#include <string>

namespace Platform {

inline constexpr uint32_t kAccessRead = 0x1;
inline constexpr uint32_t kAccessWrite = 0x2;
inline constexpr uint32_t kShareRead = 0x1;
inline constexpr uint32_t kShareWrite = 0x2;

enum class Disposition { CreateNew, CreateAlways, OpenExisting, TruncateExisting };

struct FileHandle;

// A missing file takes the case it is given; an existing one is found in
// any case. CreateNew of an existing file fails with EEXIST; TruncateExisting
// needs write access (EINVAL otherwise).
FileHandle* OpenFile(const char* szPath, uint32_t uAccess, uint32_t uShare, Disposition disposition);
void CloseFile(FileHandle* pFile);
// Positioned transfers; they need read or write access (EACCES otherwise).
bool ReadFileAt(FileHandle* pFile, uint64_t uOffset, void* pBuffer, uint32_t uCount, uint32_t& uDone);
bool WriteFileAt(FileHandle* pFile, uint64_t uOffset, const void* pBuffer, uint32_t uCount, uint32_t& uDone);
// A handle that neither writes nor shares writing keeps its file's size:
// no handle that could change it may open meanwhile.
bool GetFileSize(FileHandle* pFile, uint64_t& uSize);
bool SetFileSize(FileHandle* pFile, uint64_t uSize);
bool FlushFile(FileHandle* pFile);

struct FileInfo {
    bool bFolder = false;
    bool bReadOnly = false;
    // A name beginning with '.', or the hidden mark set by SetFileAttributes.
    bool bHidden = false;
    uint64_t uSize = 0;
    timespec creationTime{};
    timespec modificationTime{};
};

bool GetFileInfo(const char* szPath, FileInfo& info);
// Whether the entry exists, in any case; cheaper than GetFileInfo.
bool PathExists(const char* szPath);
bool SetFileAttributes(const char* szPath, bool bReadOnly, bool bHidden);
bool DeleteFile(const char* szPath);
// The folder must be empty.
bool RemoveFolder(const char* szPath);
// The parent must exist; an existing name fails with EEXIST.
bool CreateFolder(const char* szPath);
// Fails with EEXIST when the new name exists, unless it is the same file
// spelled in another case.
bool MoveFile(const char* szOldPath, const char* szNewPath);
// Moves a file over an existing one in one host rename, so the new name
// always holds either file whole. The target keeps its spelling; a folder,
// a read-only file or a file this process holds open is not replaced.
bool ReplaceFile(const char* szOldPath, const char* szNewPath);
// The absolute path, with "." and ".." taken out and names in their stored
// case where they exist. Touches nothing on disk.
std::string GetFullPath(const char* szPath);

// The entries of one folder in the host's order, "." and ".." included.
struct FolderListing;
FolderListing* OpenFolder(const char* szPath);
// The next name, or null at the end.
const char* NextFolderEntry(FolderListing* pListing);
bool GetEntryInfo(FolderListing* pListing, FileInfo& info);
void CloseFolder(FolderListing* pListing);

} // namespace Platform
