#pragma once
// The interface every file system and wrapper implements. Paths are UTF-8
// with '/' between names and no leading '/', relative to the file system's
// own root; the empty path is the root. Contents are handed out as blocks.
// Failures throw the BAS::FS exception family (fsException.h).
#include <cstdint>

#include "BAS/Files/blk.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"

namespace BAS {

namespace FS {

// Open-mode bits.
inline constexpr uint32_t omRead = 0x01;
inline constexpr uint32_t omWrite = 0x02;
inline constexpr uint32_t omCreate = 0x04;     // a missing file is created
inline constexpr uint32_t omTruncate = 0x08;   // the opened file is cut to 0
inline constexpr uint32_t omShareRead = 0x10;  // others may open for reading
inline constexpr uint32_t omShareWrite = 0x20; // others may open for writing
inline constexpr uint32_t omRaw = 0x40;        // stored bytes, not decompressed

// Attribute bits.
inline constexpr uint32_t faFolder = 0x01;
inline constexpr uint32_t faReadOnly = 0x02;
inline constexpr uint32_t faHidden = 0x04;

// Property keys for IFileSystem::GetProperty. "OSPath" answers the host path
// text without a terminator; the two times answer a 16-byte DateTime record.
const StringKey& KeyOSPath();
const StringKey& KeyCreationTime();
const StringKey& KeyModificationTime();

// Walks the entries of one folder. The texts stay valid until the next Next
// or the enumerator's release. Next, GetName and GetPath need a valid
// enumerator.
class IEnum : public virtual IRefCounted {
public:
    virtual bool IsValid() = 0;
    virtual void Next() = 0;
    // The entry's name without its folder.
    virtual const char* GetName() = 0;
    // The folder's path, "/" (not doubled, none for the root), the name.
    virtual const char* GetPath() = 0;
    virtual uint32_t GetAttributes() = 0;
};

} // namespace FS

class IFileSystem : public virtual IRefCounted {
public:
    // Never answers null.
    virtual RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) = 0;
    // Enumerates the folder named by the path (no wildcards); the result is
    // not valid when the folder is empty.
    virtual RCPtr<FS::IEnum> FindFirst(const char* szPath) = 0;
    // Never throws for a missing path.
    virtual bool Exists(const char* szPath) = 0;
    virtual uint32_t GetFileSize(const char* szPath) = 0;
    // A file or an empty folder.
    virtual void Delete(const char* szPath) = 0;
    virtual void Rename(const char* szOldPath, const char* szNewPath) = 0;
    virtual uint32_t GetAttributes(const char* szPath) = 0;
    // Sets, then clears: a bit named in both ends cleared.
    virtual void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) = 0;
    virtual void CreateDir(const char* szPath) = 0;
    // Null when the file system does not know the property.
    virtual RCPtr<IBlock> GetProperty(const char* szPath, const StringKey& key) = 0;
    // Writes back whatever is held unwritten; wrappers pass it on.
    virtual void Flush() = 0;
    // The file system this one wraps, or null.
    virtual RCPtr<IFileSystem> GetWrappedFS() = 0;
};

} // namespace BAS
