#pragma once
// Stands in for a named mutex created initially owned: an exclusive lock on
// a file of that name in $XDG_RUNTIME_DIR, else in a per-user folder of the
// temporary folder. The kernel drops the lock with the process, so a run
// that was killed never keeps the next one out.
#include <string>

namespace Platform {

class NamedMutex {
public:
    explicit NamedMutex(const std::string& strName);
    ~NamedMutex() { Close(); }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // False when another process holds the name: the mutex "already existed".
    bool IsOwned() const { return m_iFile >= 0; }
    // Releases the name; later calls do nothing.
    void Close();

    // The folder the lock files live in.
    static std::string LockFolder();

private:
    int m_iFile = -1;
};

} // namespace Platform
