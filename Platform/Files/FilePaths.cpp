// Operations by path. Each finds the entry in any case first; deleting and
// renaming refuse files that a handle of this process holds open, and a
// rename never replaces another file, as on Windows.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Platform/Files/FileInfo.h"
#include "Platform/Files/NameCase.h"
#include "Platform/Files/ShareModes.h"

namespace Platform {
namespace {

// Windows' hidden attribute, for names that do not begin with '.'.
constexpr const char* kHiddenMark = "user.hidden";

// The last name of a path, pointing into strPath and so valid only as long as that string.
// Trailing slashes are skipped in the search but stay in the result: "/a/b/" gives "b/". An empty
// path, or one of slashes only, gives "".
const char* BaseName(const std::string& strPath)
{
    size_t uEnd = strPath.find_last_not_of('/');
    if (uEnd == std::string::npos)
        return "";
    size_t uSlash = strPath.rfind('/', uEnd);
    return strPath.c_str() + (uSlash == std::string::npos ? 0 : uSlash + 1);
}

// Compares by device and inode, not by name. A failed stat counts as not open, leaving the error
// to the operation that follows.
bool IsOpenByThisProcess(const std::string& strPath)
{
    struct stat info;
    return ::stat(strPath.c_str(), &info) == 0 && ShareModes::IsOpen({info.st_dev, info.st_ino});
}

// A file that may be deleted or replaced: no folder, writable, not held
// open by this process.
bool MayRemoveFile(const std::string& strReal)
{
    struct stat info;
    if (::stat(strReal.c_str(), &info) != 0)
        return false;
    // On Linux the folder's permissions decide about deleting, so unlink would take a read-only
    // file. The owner's write bit is tested here to refuse it.
    if (S_ISDIR(info.st_mode) || !(info.st_mode & S_IWUSR)) {
        errno = EACCES;
        return false;
    }
    if (ShareModes::IsOpen({info.st_dev, info.st_ino})) {
        errno = EBUSY;
        return false;
    }
    return true;
}

// Tells two spellings of one file from two files, which the text of the paths cannot. False when
// either is missing.
bool SameFile(const std::string& strA, const std::string& strB)
{
    struct stat a, b;
    return ::stat(strA.c_str(), &a) == 0 && ::stat(strB.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The folder part of a host path, with its '/'.
std::string FolderOf(const std::string& strPath)
{
    size_t uSlash = strPath.rfind('/');
    return uSlash == std::string::npos ? std::string() : strPath.substr(0, uSlash + 1);
}

bool RenameNoReplace(const std::string& strOld, const std::string& strNew)
{
    // With this flag the kernel tests for the new name and renames in one step.
    if (::renameat2(AT_FDCWD, strOld.c_str(), AT_FDCWD, strNew.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: test, then rename.
    struct stat info;
    // lstat looks at a link itself, so a link whose target is gone still counts as a taken name.
    if (::lstat(strNew.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(strOld.c_str(), strNew.c_str()) == 0;
}

// Adds the names of strPath to the list, dropping empty ones and ".". A ".." removes the name
// before it, even one from an earlier call, and does nothing on an empty list. With home and user
// in the list, "../x//y/." leaves home, x and y. This works on text alone and follows no links.
void AppendNormalised(std::vector<std::string>& names, const std::string& strPath)
{
    size_t i = 0;
    // The position may equal the length: the name is then empty and dropped, and the next step
    // ends the loop.
    while (i <= strPath.size()) {
        size_t uEnd = strPath.find('/', i);
        if (uEnd == std::string::npos)
            uEnd = strPath.size();
        std::string name = strPath.substr(i, uEnd - i);
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(std::move(name));
        }
        i = uEnd + 1;
    }
}

} // namespace

namespace Detail {

bool StatExact(const std::string& strPath, FileInfo& info)
{
    struct statx facts;
    const char* szPath = strPath.c_str();
    if (::statx(AT_FDCWD, szPath, 0, STATX_BASIC_STATS | STATX_BTIME, &facts) != 0)
        return false;
    info.bFolder = S_ISDIR(facts.stx_mode);
    info.bReadOnly = !(facts.stx_mode & S_IWUSR);
    const char* szName = BaseName(strPath);
    bool bDotName = szName[0] == '.' && std::strcmp(szName, ".") != 0 && std::strcmp(szName, "..") != 0;
    // Size 0 asks only whether the mark is there, not for its value. Any failure, also on a file
    // system without such attributes, means not hidden.
    info.bHidden = bDotName || ::getxattr(szPath, kHiddenMark, nullptr, 0) >= 0;
    info.uSize = facts.stx_size;
    info.modificationTime = {static_cast<time_t>(facts.stx_mtime.tv_sec), facts.stx_mtime.tv_nsec};
    // Without a birth time the last change stands in for it.
    const statx_timestamp& born = (facts.stx_mask & STATX_BTIME) ? facts.stx_btime : facts.stx_ctime;
    info.creationTime = {static_cast<time_t>(born.tv_sec), born.tv_nsec};
    return true;
}

// Translates the outcome of the search into errno. Callers pass bExactTried as true when the path
// as spelled has just failed.
bool FindExisting(const char* szPath, std::string& strReal, bool bExactTried)
{
    switch (NameCase::Resolve(szPath, strReal, bExactTried)) {
    case NameCase::Found::Exact:
    case NameCase::Found::OtherCase: return true;
    case NameCase::Found::NewName: errno = ENOENT; return false;
    case NameCase::Found::MissingFolder: break;
    }
    errno = ENOTDIR;
    return false;
}

} // namespace Detail

bool GetFileInfo(const char* szPath, FileInfo& info)
{
    std::string strPath(szPath);
    if (Detail::StatExact(strPath, info))
        return true;
    // The path as spelled is tried first. Only a missing name or folder is worth the search; for
    // other errors errno stays as the first call left it.
    if (errno != ENOENT && errno != ENOTDIR)
        return false;
    std::string strReal;
    return Detail::FindExisting(szPath, strReal, true) && Detail::StatExact(strReal, info);
}

bool PathExists(const char* szPath)
{
    struct stat info;
    if (::stat(szPath, &info) == 0)
        return true;
    if (errno != ENOENT && errno != ENOTDIR)
        return false;
    std::string strReal;
    return Detail::FindExisting(szPath, strReal, true);
}

bool SetFileAttributes(const char* szPath, bool bReadOnly, bool bHidden)
{
    std::string strReal;
    struct stat info;
    if (!Detail::FindExisting(szPath, strReal) || ::stat(strReal.c_str(), &info) != 0)
        return false;
    // Read-only clears all three write bits, but lifting it gives back only the owner's: 0664
    // becomes 0444, then 0644.
    mode_t mode = info.st_mode & 07777;
    mode = bReadOnly ? (mode & ~0222) : (mode | S_IWUSR);
    // chmod is skipped when the bits already fit, so changing only the hidden mark does not need
    // it to succeed.
    if (mode != (info.st_mode & 07777) && ::chmod(strReal.c_str(), mode) != 0)
        return false;
    if (bHidden)
        return ::setxattr(strReal.c_str(), kHiddenMark, "1", 1, 0) == 0;
    // ENODATA means there was no mark, which is the state asked for.
    return ::removexattr(strReal.c_str(), kHiddenMark) == 0 || errno == ENODATA;
}

bool DeleteFile(const char* szPath)
{
    std::string strReal;
    if (!Detail::FindExisting(szPath, strReal) || !MayRemoveFile(strReal))
        return false;
    if (::unlink(strReal.c_str()) != 0)
        return false;
    // Told only once the file is gone, and with the stored spelling, so a failed unlink leaves
    // NameCase as it was.
    NameCase::Forget(strReal);
    return true;
}

// rmdir takes only an empty folder, so contents are never deleted along with it.
bool RemoveFolder(const char* szPath)
{
    std::string strReal;
    if (!Detail::FindExisting(szPath, strReal) || ::rmdir(strReal.c_str()) != 0)
        return false;
    NameCase::Forget(strReal);
    return true;
}

// A name that exists in another case counts as taken: with "Save" on disk, "save" fails with
// EEXIST. Only the last folder of the path is made; a missing one before it gives ENOTDIR.
bool CreateFolder(const char* szPath)
{
    std::string strReal;
    switch (NameCase::Resolve(szPath, strReal)) {
    case NameCase::Found::Exact:
    case NameCase::Found::OtherCase: errno = EEXIST; return false;
    case NameCase::Found::NewName: return ::mkdir(strReal.c_str(), 0777) == 0;
    case NameCase::Found::MissingFolder: break;
    }
    errno = ENOTDIR;
    return false;
}

namespace {

// The stored path of a file that may move: it exists and this process
// does not hold it open.
bool FindMovableFile(const char* szPath, std::string& strReal)
{
    if (!Detail::FindExisting(szPath, strReal))
        return false;
    if (IsOpenByThisProcess(strReal)) {
        errno = EBUSY;
        return false;
    }
    return true;
}

} // namespace

bool MoveFile(const char* szOldPath, const char* szNewPath)
{
    std::string strOld, strNew;
    if (!FindMovableFile(szOldPath, strOld))
        return false;
    bool bMoved = false;
    switch (NameCase::Resolve(szNewPath, strNew)) {
    case NameCase::Found::Exact:
    case NameCase::Found::OtherCase: {
        // An existing target is refused unless it is the source itself, as when "Save.dat" is
        // renamed to "save.dat".
        if (!SameFile(strOld, strNew)) {
            errno = EEXIST;
            return false;
        }
        // The same file in another spelling: only the case changes.
        std::string strRespelled = FolderOf(strNew) + BaseName(szNewPath);
        // The folder part keeps its stored spelling and only the last name comes from the caller.
        // RenameNoReplace would not do here, since on a file system that ignores case the new name
        // already exists.
        bMoved = ::rename(strOld.c_str(), strRespelled.c_str()) == 0;
        break;
    }
    case NameCase::Found::NewName: bMoved = RenameNoReplace(strOld, strNew); break;
    case NameCase::Found::MissingFolder: errno = ENOTDIR; return false;
    }
    if (bMoved)
        NameCase::Forget(strOld);
    return bMoved;
}

// Unlike MoveFile, lets an existing target go if MayRemoveFile agrees. The rename puts the new
// file in its place in one step, so the name is never missing in between. The target keeps its
// stored spelling: replacing "Config.ini" through "config.ini" leaves "Config.ini".
bool ReplaceFile(const char* szOldPath, const char* szNewPath)
{
    std::string strOld, strNew;
    if (!FindMovableFile(szOldPath, strOld))
        return false;
    switch (NameCase::Resolve(szNewPath, strNew)) {
    case NameCase::Found::Exact:
    case NameCase::Found::OtherCase:
        if (!MayRemoveFile(strNew))
            return false;
        break;
    case NameCase::Found::NewName: break;
    case NameCase::Found::MissingFolder: errno = ENOTDIR; return false;
    }
    if (::rename(strOld.c_str(), strNew.c_str()) != 0)
        return false;
    NameCase::Forget(strOld);
    return true;
}

std::string GetFullPath(const char* szPath)
{
    std::string strPath(szPath);
    std::string strReal;
    // Unless a folder is missing, the spelling found by the search replaces the caller's;
    // otherwise the path is used as written.
    if (NameCase::Resolve(szPath, strReal) != NameCase::Found::MissingFolder)
        strPath = strReal;
    std::vector<std::string> names;
    // The current folder's names go in first, so that a leading ".." can remove them.
    if (strPath.empty() || strPath[0] != '/') {
        char szCurrent[4096];
        if (::getcwd(szCurrent, sizeof szCurrent))
            AppendNormalised(names, szCurrent);
    }
    AppendNormalised(names, strPath);
    std::string strFull;
    for (const std::string& name : names) {
        strFull += '/';
        strFull += name;
    }
    // No names left means the root. Otherwise a slash at the end is kept: "/a/b/../c/" gives
    // "/a/c/".
    if (strFull.empty())
        strFull.push_back('/');
    else if (strPath.size() > 1 && strPath.back() == '/')
        strFull += '/';
    return strFull;
}

} // namespace Platform
