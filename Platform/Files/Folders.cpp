// Folder listings in the host's order; the folder is found in any case.
#include <dirent.h>

#include <cerrno>
#include <string>

#include "Platform/Files/FileInfo.h"

namespace Platform {

struct FolderListing {
    DIR* pDir;
    std::string strFolder;
    // Points into memory owned by pDir, which the next readdir may overwrite and closedir
    // releases. Null before the first NextFolderEntry and after the last name, when GetEntryInfo
    // fails with ENOENT.
    dirent* pEntry = nullptr;
};

FolderListing* OpenFolder(const char* szPath)
{
    std::string strFolder(szPath);
    DIR* pDir = ::opendir(strFolder.empty() ? "." : strFolder.c_str());
    // Another case can cure just these two errors; one such as EACCES goes to the caller
    // unchanged.
    if (!pDir && (errno == ENOENT || errno == ENOTDIR)) {
        if (Detail::FindExisting(szPath, strFolder, true))
            pDir = ::opendir(strFolder.c_str());
    }
    if (!pDir) {
        // A missing folder is a missing path, as Windows reports it.
        if (errno == ENOENT)
            errno = ENOTDIR;
        return nullptr;
    }
    // GetEntryInfo joins folder and name directly, so "a" becomes "a/". An empty path stays empty,
    // as a '/' would turn the current folder into the root.
    if (!strFolder.empty() && strFolder.back() != '/')
        strFolder += '/';
    return new FolderListing{pDir, std::move(strFolder)};
}

const char* NextFolderEntry(FolderListing* pListing)
{
    pListing->pEntry = ::readdir(pListing->pDir);
    return pListing->pEntry ? pListing->pEntry->d_name : nullptr;
}

bool GetEntryInfo(FolderListing* pListing, FileInfo& info)
{
    if (!pListing->pEntry) {
        errno = ENOENT;
        return false;
    }
    return Detail::StatExact(pListing->strFolder + pListing->pEntry->d_name, info);
}

void CloseFolder(FolderListing* pListing)
{
    if (!pListing)
        return;
    ::closedir(pListing->pDir);
    delete pListing;
}

} // namespace Platform
