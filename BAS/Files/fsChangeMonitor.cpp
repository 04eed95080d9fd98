/*
 * Gathers file changes under the watched folders, folds repeats into one entry per path and hands
 * them to listeners in batches. Poll drives it: it drains the host's notifications into Collect,
 * which filters and merges them into m_pending, and calls Flush once the quiet time has run out.
 * Flush test-opens the changed files and keeps those still in use for a later round. m_dedupe maps
 * the paths in m_pending to their kinds, so the two must change together.
 */
#include "BAS/Files/fsChangeMonitor.h"

#include <strings.h>

#include <algorithm>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crTicks.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsTranslated.h"

namespace BAS {
namespace {

DebugCategory g_catFsChange("FsChange");

// A changed name below its watched folder, with its terminator, must fit the
// name buffer the listeners' side has always had.
constexpr size_t kNameCapacity = 1024;

std::unique_ptr<FsChangeMonitor>& Instance()
{
    static std::unique_ptr<FsChangeMonitor> s_pMonitor;
    return s_pMonitor;
}

int32_t KindOf(Platform::FolderChange change)
{
    switch (change) {
    case Platform::FolderChange::Added: return fckAdded;
    case Platform::FolderChange::Modified: return fckModified;
    case Platform::FolderChange::Removed: break;
    }
    return fckRemoved;
}

QuietTimeReader g_pfnReadQuietTime = nullptr;

uint32_t QuietTimeMs()
{
    // A negative setting becomes 0 before the cast, which would turn -1 into about 49 days.
    const int32_t iMs = g_pfnReadQuietTime ? g_pfnReadQuietTime() : g_iFSChangeNotifyTimeMs;
    return static_cast<uint32_t>(std::max(iMs, 0));
}

} // namespace

int32_t g_iFSChangeNotifyTimeMs = 2000;

void SetFSChangeNotifyTimeReader(QuietTimeReader pfnRead) { g_pfnReadQuietTime = pfnRead; }

FsChangeMonitor::FsChangeMonitor(const std::map<std::string, std::string>& folders,
                                 const std::vector<std::string>& ignore, TickSource pfnTick)
    : m_pfnTick(pfnTick), m_uLastFlush(pfnTick())
{
    for (const auto& [strFolder, strMountPoint] : folders) {
        std::string strRoot = strFolder;
        if (strRoot.empty() || strRoot.back() != '/')
            strRoot += '/';
        if (m_watch.AddTree(strRoot))
            ++m_uWatchedFolders;
        else
            BAS_LOG_ERROR(g_catFsChange, "Cannot watch %s", strRoot.c_str());
    }
    for (const std::string& strEntry : ignore) {
        std::string strOSPath;
        m_ignore.push_back(GetOSPath(strEntry.c_str(), strOSPath) ? strOSPath : strEntry);
    }
}

FsChangeMonitor* FsChangeMonitor::Create(const std::vector<std::string>& ignore)
{
    // The new monitor is complete before the assignment destroys the old one; earlier pointers
    // then dangle, and listeners must register again.
    Instance() = std::make_unique<FsChangeMonitor>(TranslatedFolders(), ignore, TickCount);
    return Instance().get();
}

FsChangeMonitor* FsChangeMonitor::Get()
{
    return Instance().get();
}

void FsChangeMonitor::Destroy()
{
    Instance().reset();
}

int32_t FsChangeMonitor::AddMonitor(IChangeNotificationsMonitor* pListener)
{
    auto it = m_byListener.find(pListener);
    if (it != m_byListener.end())
        return it->second;
    // The count before insertion, 0 for the first listener, is unique only while no entry is
    // removed.
    int32_t iNumber = static_cast<int32_t>(m_byListener.size());
    m_byListener.emplace(pListener, iNumber);
    m_byNumber.emplace(iNumber, pListener);
    return iNumber;
}

void FsChangeMonitor::Poll()
{
    Platform::FolderWatch::DrainResult result = m_watch.Drain(
        [this](const std::string& strPath, size_t uRootLength, Platform::FolderChange change) {
            Collect(strPath, uRootLength, change);
        });
    if (result.uDamaged)
        BAS_LOG_ERROR(g_catFsChange, "Skipped %u change entries that did not fit their buffer", result.uDamaged);
    if (result.bOverflow)
        BAS_LOG_ERROR(g_catFsChange, "The host dropped change notifications");
    uint32_t uNow = m_pfnTick();
    // Time runs from the last expiry, not the last change, so steady changes cannot postpone
    // delivery. At the default 2000, a difference of 2000 still waits and 2001 goes on.
    if (uNow - m_uLastFlush <= QuietTimeMs())
        return;
    m_uLastFlush = uNow;
    if (!m_pending.empty())
        Flush();
}

void FsChangeMonitor::Collect(const std::string& strPath, size_t uRootLength, Platform::FolderChange change)
{
    // A name of 1023 bytes just fits with its terminator; 1024 is skipped.
    if (strPath.size() - uRootLength + 1 > kNameCapacity) {
        BAS_LOG_ERROR(g_catFsChange, "Skipped a change whose name is too long: %s", strPath.c_str());
        return;
    }
    if (IsIgnored(strPath))
        return;
    int32_t iKind = KindOf(change);
    auto [it, bNew] = m_dedupe.try_emplace(strPath, iKind);
    if (bNew) {
        m_pending.push_back({strPath, iKind});
        return;
    }
    // A modification gives way to the addition or removal that follows it.
    if (it->second != fckModified || iKind == fckModified)
        return;
    // Modified then Removed ends as Removed, while Added then Modified stays Added. The list needs
    // the new kind too, since Flush delivers from it.
    it->second = iKind;
    for (FsChange& pending : m_pending) {
        if (pending.strPath == strPath)
            pending.iKind = iKind;
    }
}

bool FsChangeMonitor::IsIgnored(const std::string& strPath) const
{
    for (const std::string& strEntry : m_ignore) {
        // This is a prefix match ignoring case, so a folder entry covers everything below it.
        if (strPath.size() >= strEntry.size() && ::strncasecmp(strPath.c_str(), strEntry.c_str(), strEntry.size()) == 0)
            return true;
    }
    return false;
}

void FsChangeMonitor::Flush()
{
    std::vector<FsChange> ready, retry;
    for (FsChange& change : m_pending) {
        if (change.iKind == fckRemoved) {
            ready.push_back(std::move(change));
            continue;
        }
        try {
            // Only success matters, so the opened block is dropped at once. A sharing violation
            // keeps the change for a later flush; another file-system failure discards it without
            // a log entry.
            FSOpen(change.strPath.c_str(), FS::omRead);
            ready.push_back(std::move(change));
        } catch (const FS::ExSharingViolation&) {
            retry.push_back(std::move(change));
        } catch (const FS::Exception&) {
        } catch (const Exception& error) {
            // A damaged file (a cut save, random bytes) is passed over.
            BAS_LOG_ERROR(g_catFsChange, "Cannot open changed file %s: %s", change.strPath.c_str(),
                          DescribeException(error).c_str());
        }
    }
    // Retried changes stay known: the writer closing the file notifies
    // again, and that folds into them instead of listing the path twice.
    m_pending = std::move(retry);
    // Delivered paths must leave the map, or their next change would pass for a repeat and never
    // be listed.
    m_dedupe.clear();
    for (const FsChange& change : m_pending)
        m_dedupe.emplace(change.strPath, change.iKind);
    // Listeners are called even when ready is empty, as when each pending file was still in use.
    for (const auto& [iNumber, pListener] : m_byNumber)
        pListener->OnFilesChanged(ready);
}

} // namespace BAS
