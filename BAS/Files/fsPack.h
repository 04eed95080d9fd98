#pragma once
// A pack: a tree of folders and files inside one block pool. Every folder
// and every file is one pool block; the root folder is the pool's root
// block. Names match without regard to the case of ASCII letters. Folders
// are read whole and kept in a cache of the most recently used ones; they
// reach the pool when the pack is flushed or a folder leaves the cache.
//
// A pack takes no lock: mounted packs are reached under the global
// file-system lock, private ones (save games, terrain, shader caches) are
// used by one thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BAS/Files/fs.h"
#include "BAS/Files/fsPool.h"

namespace BAS {

class CPackFS : public IFileSystem, public CRefCounted {
public:
    class CBlock;
    class CDir;
    class CEnum;

    explicit CPackFS(const RCPtr<IPool>& pPool);
    ~CPackFS() override;
    CPackFS(const CPackFS&) = delete;
    CPackFS& operator=(const CPackFS&) = delete;

    // The create bit alone opens an existing file; truncate needs write.
    // Opens of one file share its content; the sharing bits are honoured
    // across them.
    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override;
    // The entries as they are now; later changes are not seen.
    RCPtr<FS::IEnum> FindFirst(const char* szPath) override;
    // False also when a name on the way is a file.
    bool Exists(const char* szPath) override;
    uint32_t GetFileSize(const char* szPath) override;
    void Delete(const char* szPath) override;
    // Moves a file or folder, also into another folder.
    void Rename(const char* szOldPath, const char* szNewPath) override;
    uint32_t GetAttributes(const char* szPath) override;
    // The folder bit cannot change; a changed entry moves to the end of its
    // folder.
    void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) override;
    // Creates missing parents too.
    void CreateDir(const char* szPath) override;
    // Packs know no properties.
    RCPtr<IBlock> GetProperty(const char* szPath, const StringKey& key) override;
    void Flush() override;
    RCPtr<IFileSystem> GetWrappedFS() override { return nullptr; }

    // Keeps at most this many folders cached (512 to begin with); the ones
    // dropped are saved.
    virtual void SetDirCacheSize(uint32_t uSize);

private:
    friend class CBlock;
    friend class CEnum;

    enum class Walk { Find, Create, FindQuietly };

    RCPtr<CDir> GetDir(std::string_view path, Walk walk);
    RCPtr<CDir> GetParent(std::string_view path, std::string_view& name);
    void Cache(const RCPtr<CDir>& pDir);
    void Uncache(const CDir* pDir);
    bool IsCached(uint32_t uId) const;
    bool IsOpen(uint32_t uId) const;
    void RenamePaths(const std::string& oldPath, const std::string& newPath, const CDir& source,
                     const CDir& target);

    RCPtr<IPool> m_pPool;
    // Most recently used first.
    std::vector<RCPtr<CDir>> m_dirCache;
    uint32_t m_uDirCacheSize = 512;
    std::vector<CBlock*> m_openFiles;
    std::vector<CEnum*> m_openEnums;
};

RCPtr<IFileSystem> CreatePackFS(const RCPtr<IPool>& pPool);

} // namespace BAS
