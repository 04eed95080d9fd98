/*
 * Turns inotify events on whole folder trees into calls of a sink with the path, the root's length
 * and the kind of change. inotify watches single folders, so AddTree sets a watch on each folder
 * below the root, and m_folders maps each watch number back to its path. Drain reads what is
 * queued without waiting, and keeps that map in step as folders appear, move away or vanish.
 */
#include "Platform/FolderWatch/FolderWatch.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

constexpr uint32_t kWatchMask =
    IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_EXCL_UNLINK;

struct Entry {
    std::string strName;
    bool bFolder;
};

// The names in a folder, without "." and "..".
std::vector<Entry> ListFolder(const std::string& strPath)
{
    std::vector<Entry> entries;
    DIR* pDir = ::opendir(strPath.c_str());
    if (!pDir)
        return entries;
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (std::strcmp(pEntry->d_name, ".") == 0 || std::strcmp(pEntry->d_name, "..") == 0)
            continue;
        bool bFolder = pEntry->d_type == DT_DIR;
        // Some file systems do not give the type in the listing; an entry that opens as a folder
        // is one.
        if (pEntry->d_type == DT_UNKNOWN) {
            DIR* pSub = ::opendir((strPath + pEntry->d_name).c_str());
            bFolder = pSub != nullptr;
            if (pSub)
                ::closedir(pSub);
        }
        entries.push_back({pEntry->d_name, bFolder});
    }
    ::closedir(pDir);
    return entries;
}

} // namespace

FolderWatch::FolderWatch() : m_iNotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch()
{
    if (m_iNotify >= 0)
        ::close(m_iNotify);
}

// The root must end with '/', since names are appended directly. Its length travels with each
// report: for root "a/b/" it is 4, and "a/b/c/d.txt" from offset 4 is "c/d.txt".
bool FolderWatch::AddTree(const std::string& strRoot)
{
    return m_iNotify >= 0 && AddFolder(strRoot, strRoot.size(), nullptr);
}

// Watches first, then lists: whatever appears in between is seen twice at
// worst, never missed.
bool FolderWatch::AddFolder(const std::string& strPath, size_t uRootLength, const Sink* pReportFiles)
{
    int iWatch = ::inotify_add_watch(m_iNotify, strPath.c_str(), kWatchMask);
    if (iWatch < 0)
        return false;
    // A folder below two watched roots keeps the first.
    m_folders.try_emplace(iWatch, Folder{strPath, uRootLength});
    for (const Entry& entry : ListFolder(strPath)) {
        if (entry.bFolder)
            AddFolder(strPath + entry.strName + '/', uRootLength, pReportFiles);
        else if (pReportFiles)
            (*pReportFiles)(strPath + entry.strName, uRootLength, FolderChange::Added);
    }
    return true;
}

// The path must end with '/', so that forgetting "a/b/" leaves "a/bc/" watched.
void FolderWatch::ForgetTree(const std::string& strPath)
{
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (it->second.strPath.compare(0, strPath.size(), strPath) == 0) {
            ::inotify_rm_watch(m_iNotify, it->first);
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

FolderWatch::DrainResult FolderWatch::Drain(const Sink& sink)
{
    DrainResult result;
    if (m_iNotify < 0)
        return result;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t iRead = ::read(m_iNotify, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue makes read fail, and this ends the
        // loop.
        if (iRead <= 0)
            break;
        size_t uEnd = static_cast<size_t>(iRead);
        for (size_t uPos = 0; uPos < uEnd;) {
            if (uEnd - uPos < sizeof(inotify_event)) {
                ++result.uDamaged;
                break;
            }
            inotify_event event;
            std::memcpy(&event, buffer + uPos, sizeof event);
            size_t uNameAt = uPos + sizeof(inotify_event);
            // Compared with the space left rather than by adding to uNameAt, so a huge length
            // cannot wrap round and pass.
            if (event.len > uEnd - uNameAt) {
                ++result.uDamaged;
                break;
            }
            // Moves on before the event is examined, so each continue below goes to the next one.
            uPos = uNameAt + event.len;
            if (event.mask & IN_Q_OVERFLOW)
                result.bOverflow = true;
            // The kernel sends this once a watch is gone, whether removed by ForgetTree or because
            // its folder was deleted.
            if (event.mask & IN_IGNORED) {
                m_folders.erase(event.wd);
                continue;
            }
            auto it = m_folders.find(event.wd);
            if (it == m_folders.end() || event.len == 0)
                continue;
            // A copy, because AddFolder and ForgetTree change m_folders while this event is being
            // handled.
            const Folder folder = it->second;
            std::string strPath = folder.strPath;
            // The kernel pads names with null bytes and counts them in len; strnlen leaves the
            // padding out of the path.
            strPath.append(buffer + uNameAt, ::strnlen(buffer + uNameAt, event.len));
            // Files may land in a new folder before its watch is set, so those found there are
            // reported as added; a folder moved in is watched without reporting its files.
            // Forgetting a folder that moves away lets its new place get a fresh watch, as
            // try_emplace would otherwise keep the old path.
            if (event.mask & IN_ISDIR) {
                if (event.mask & IN_CREATE)
                    AddFolder(strPath + '/', folder.uRootLength, &sink);
                else if (event.mask & IN_MOVED_TO)
                    AddFolder(strPath + '/', folder.uRootLength, nullptr);
                else if (event.mask & IN_MOVED_FROM)
                    ForgetTree(strPath + '/');
                continue;
            }
            if (event.mask & IN_CREATE)
                sink(strPath, folder.uRootLength, FolderChange::Added);
            else if (event.mask & (IN_MODIFY | IN_CLOSE_WRITE))
                sink(strPath, folder.uRootLength, FolderChange::Modified);
            else if (event.mask & IN_DELETE)
                sink(strPath, folder.uRootLength, FolderChange::Removed);
        }
    }
    return result;
}

} // namespace Platform
