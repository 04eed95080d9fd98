#pragma once
// Windows share modes between the handles of this process. An open is
// refused when it asks for access that an open handle does not share, or
// when it does not share access that an open handle has. Handles without
// read or write access take no part, as on Windows.
#include <sys/types.h>

#include <cstdint>

namespace Platform::ShareModes {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

// Registers the handle's access unless it conflicts; false means a sharing
// violation.
bool Register(const FileId& id, const void* pHandle, uint32_t uAccess, uint32_t uShare);
void Unregister(const FileId& id, const void* pHandle);
// Whether any handle of the file is open; Windows refuses to delete or
// rename such a file.
bool IsOpen(const FileId& id);

} // namespace Platform::ShareModes
