#pragma once
// The folder-change watcher: notices files added, modified and removed below
// the host folders of the translated mounts while the game runs, folds the
// changes of one path within a period into one, and hands the settled list to
// its listeners once the quiet time has passed. Everything runs on the main
// thread; Poll never blocks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/FolderWatch/FolderWatch.h"

namespace BAS {

inline constexpr int32_t fckAdded = 0;
inline constexpr int32_t fckModified = 1;
inline constexpr int32_t fckRemoved = 2;

struct FsChange {
    std::string strPath; // the host's, absolute, with '/'
    int32_t iKind;
    bool operator==(const FsChange&) const = default;
};

class IChangeNotificationsMonitor {
public:
    virtual void OnFilesChanged(const std::vector<FsChange>& changes) = 0;

protected:
    ~IChangeNotificationsMonitor() = default;
};

// The quiet time between flushes in milliseconds, read on every poll (a
// negative one counts as 0). The script binding installs a reader of its
// engine variable "const.FSChangeNotifyTimeMs"; until then, or without the
// binding, the watcher reads g_iFSChangeNotifyTimeMs.
extern int32_t g_iFSChangeNotifyTimeMs;
using QuietTimeReader = int32_t (*)();
void SetFSChangeNotifyTimeReader(QuietTimeReader pfnRead);

class FsChangeMonitor {
public:
    using TickSource = uint32_t (*)();

    // Watches the host folders (the keys of the map). Ignore entries are
    // engine paths, taken in their host form where the global file system
    // knows one.
    FsChangeMonitor(const std::map<std::string, std::string>& folders, const std::vector<std::string>& ignore,
                    TickSource pfnTick);

    // The process's watcher over TranslatedFolders(), reached through Get.
    static FsChangeMonitor* Create(const std::vector<std::string>& ignore);
    static FsChangeMonitor* Get();
    static void Destroy();

    // A listener already registered keeps its number.
    int32_t AddMonitor(IChangeNotificationsMonitor* pListener);

    // Drains the notifications; once the quiet time has passed since the last
    // flush, hands the changes that can be opened (or are removals) to every
    // listener. A file still held open elsewhere waits for the next flush.
    void Poll();

    size_t WatchedFolderCount() const { return m_uWatchedFolders; }

private:
    void Collect(const std::string& strPath, size_t uRootLength, Platform::FolderChange change);
    bool IsIgnored(const std::string& strPath) const;
    void Flush();

    std::map<int32_t, IChangeNotificationsMonitor*> m_byNumber;
    std::map<IChangeNotificationsMonitor*, int32_t> m_byListener;
    std::map<std::string, int32_t> m_dedupe;
    std::vector<FsChange> m_pending;
    std::vector<std::string> m_ignore;
    Platform::FolderWatch m_watch;
    size_t m_uWatchedFolders = 0;
    TickSource m_pfnTick;
    uint32_t m_uLastFlush;
};

} // namespace BAS
