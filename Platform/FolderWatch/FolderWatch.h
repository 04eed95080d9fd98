#pragma once
// Change notification for folder trees on inotify: one watch per folder,
// added as folders appear, read without ever blocking. Paths are the host's,
// absolute, with '/'.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace Platform {

enum class FolderChange { Added, Modified, Removed };

class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches the folder (an absolute path ending in '/') and every folder
    // below it; false when the folder itself cannot be watched.
    bool AddTree(const std::string& strRoot);

    // A changed file: its path and the length of the watched root it lies
    // below (the path's first characters).
    using Sink = std::function<void(const std::string& strPath, size_t uRootLength, FolderChange change)>;

    struct DrainResult {
        // Entries that did not fit what was read; never looked into.
        uint32_t uDamaged = 0;
        // The host dropped notifications because its queue was full.
        bool bOverflow = false;
    };

    // Hands over every change queued so far. Folders are not reported, nor
    // either half of a rename; files found in a new folder are reported as
    // added, since they may have been made before the folder was watched.
    DrainResult Drain(const Sink& sink);

private:
    struct Folder {
        std::string strPath; // ends in '/'
        size_t uRootLength;
    };

    bool AddFolder(const std::string& strPath, size_t uRootLength, const Sink* pReportFiles);
    void ForgetTree(const std::string& strPath);

    int m_iNotify = -1;
    std::unordered_map<int, Folder> m_folders;
};

} // namespace Platform
