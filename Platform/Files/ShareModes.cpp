/*
 * Keeps one process-wide table from a file's device and inode to the handles registered for it, so
 * two spellings or links of one file share an entry. Register tests a new open against each handle
 * listed and adds it when none conflicts; Unregister must be given the same id and handle pointer
 * to take it out again. One mutex covers each operation whole, so two opens cannot both pass the
 * test before either is listed.
 */
#include "Platform/Files/ShareModes.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Platform/Files/Files.h"

namespace Platform::ShareModes {
namespace {

struct FileIdHash {
    size_t operator()(const FileId& id) const noexcept
    {
        return std::hash<uint64_t>()(static_cast<uint64_t>(id.inode) * 31u + static_cast<uint64_t>(id.device));
    }
};

struct OpenHandle {
    const void* pHandle;
    uint32_t uAccess;
    uint32_t uShare;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<FileId, std::vector<OpenHandle>, FileIdHash> open;
};

Table& TheTable()
{
    static Table s_table;
    return s_table;
}

// The test runs both ways: each side's access must be shared by the other. A handle reading with
// kShareRead alone refuses a new writer through the second term, whatever that writer shares.
bool Conflicts(const OpenHandle& existing, uint32_t uAccess, uint32_t uShare)
{
    if (existing.uAccess == 0 || uAccess == 0)
        return false;
    return ((uAccess & kAccessRead) && !(existing.uShare & kShareRead)) ||
           ((uAccess & kAccessWrite) && !(existing.uShare & kShareWrite)) ||
           ((existing.uAccess & kAccessRead) && !(uShare & kShareRead)) ||
           ((existing.uAccess & kAccessWrite) && !(uShare & kShareWrite));
}

} // namespace

bool Register(const FileId& id, const void* pHandle, uint32_t uAccess, uint32_t uShare)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // A file not yet listed gets an empty vector here; with nothing to conflict, the handle is
    // then added, so a refusal leaves no empty entry behind.
    std::vector<OpenHandle>& handles = table.open[id];
    for (const OpenHandle& existing : handles) {
        if (Conflicts(existing, uAccess, uShare))
            return false;
    }
    handles.push_back({pHandle, uAccess, uShare});
    return true;
}

void Unregister(const FileId& id, const void* pHandle)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.open.find(id);
    if (it == table.open.end())
        return;
    std::erase_if(it->second, [&](const OpenHandle& handle) { return handle.pHandle == pHandle; });
    if (it->second.empty())
        table.open.erase(it);
}

bool IsOpen(const FileId& id)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.open.find(id);
    if (it == table.open.end())
        return false;
    for (const OpenHandle& handle : it->second) {
        if (handle.uAccess != 0)
            return true;
    }
    return false;
}

} // namespace Platform::ShareModes
