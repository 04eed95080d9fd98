// The pack file system: paths walked through cached folders, opens shared
// per file under the sharing bits, enumeration over a private copy of a
// folder, and renames that carry cached and enumerated paths along.
#include "BAS/Files/fsPack.h"

#include <algorithm>

#include "BAS/Core/crException.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsPackDir.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {

namespace {

// The parent is everything before the last '/' that is not the final
// character; without one the parent is the root.
void SplitPath(std::string_view path, std::string_view& parent, std::string_view& name)
{
    // The search starts at the second to last character, so "a/b" splits into "a" and "b", while
    // "a/b/" gives "a" and "b/". The size test comes first because size() - 2 would wrap around
    // for a shorter path.
    const size_t uSlash = path.size() >= 2 ? path.rfind('/', path.size() - 2) : std::string_view::npos;
    if (uSlash == std::string_view::npos) {
        parent = {};
        name = path;
    } else {
        parent = path.substr(0, uSlash);
        name = path.substr(uSlash + 1);
    }
}

std::string JoinPath(std::string_view parent, std::string_view name)
{
    // The root has the empty path, so a name directly in it gets no leading '/'.
    return parent.empty() ? std::string(name) : std::string(parent) + "/" + std::string(name);
}

// Whether the path is the folder or lies below it.
bool IsAtOrBelow(std::string_view path, std::string_view folder)
{
    // The character after the matching part must be '/', otherwise "ab" would count as lying below
    // "a". An empty folder matches only an empty path or one starting with '/', which is why
    // GetDir tests for the root separately.
    return path.size() >= folder.size() && PackNamesEqual(path.substr(0, folder.size()), folder) &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

// ---- open file

class CPackFS::CBlock : public IBlock, public CFSRefCounted {
public:
    // The counted pointer keeps the pack alive for as long as a file is open, even when the caller
    // has let go of the file system.
    CBlock(CPackFS& pack, uint32_t uMode) : m_pPack(&pack), m_uMode(uMode) {}
    // The pack's list holds plain pointers, so a file must take itself out before it goes. A file
    // that Open refused was never listed, and then nothing is erased.
    ~CBlock() override
    {
        auto& files = m_pPack->m_openFiles;
        files.erase(std::remove(files.begin(), files.end(), this), files.end());
    }

    // Reads and writes go straight to the pool block, which all opens of one file share, so each
    // open sees what another has written. The mode is kept for the sharing test in Open.
    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override { m_pBlock->Read(uOffset, pBuffer, uCount); }
    void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) override
    {
        m_pBlock->Write(uOffset, pBuffer, uCount);
    }
    uint32_t GetSize() override { return m_pBlock->GetSize(); }
    void SetSize(uint32_t uSize) override { m_pBlock->SetSize(uSize); }
    void Flush() override { m_pBlock->Flush(); }
    void Move(uint32_t uDest, uint32_t uSource, uint32_t uCount) override { m_pBlock->Move(uDest, uSource, uCount); }

    RCPtr<CPackFS> m_pPack;
    uint32_t m_uMode;
    uint32_t m_uId = 0;
    RCPtr<IBlock> m_pBlock;
};

// ---- enumerator

class CPackFS::CEnum : public FS::IEnum, public CFSRefCounted {
public:
    // The entry bytes are copied, so adding or removing entries in the folder cannot shift the
    // positions this enumeration walks over.
    CEnum(CPackFS& pack, const CDir& dir) : m_path(dir.GetPath()), m_pPack(&pack), m_entries(dir.GetEntries())
    {
        Settle();
    }
    ~CEnum() override
    {
        auto& enums = m_pPack->m_openEnums;
        enums.erase(std::remove(enums.begin(), enums.end(), this), enums.end());
    }

    bool IsValid() override { return m_bValid; }
    void Next() override
    {
        // An entry of 10 header bytes and a 5 byte name moves the position on by 15. Current
        // throws once the end is reached, so Next must not be called on an invalid enumeration.
        m_uPosition += Current().Size();
        Settle();
    }
    const char* GetName() override
    {
        // The entry's name is a view into the bytes without a terminating zero, so it is copied.
        // The pointer returned holds until the next GetName.
        m_name = Current().name;
        return m_name.c_str();
    }
    const char* GetPath() override
    {
        m_fullPath = JoinPath(m_path, Current().name);
        return m_fullPath.c_str();
    }
    uint32_t GetAttributes() override { return Current().uAttributes; }

    // Renaming a folder renames the enumerations under it.
    std::string m_path;

private:
    // The bytes were checked when the folder was loaded, so stepping by entry size lands on the
    // start of an entry or exactly on the end. An empty folder is invalid from the start.
    void Settle() { m_bValid = m_uPosition < m_entries.size(); }
    CDir::Entry Current() const
    {
        if (!m_bValid)
            BAS_THROW(FS::Exception);
        return CDir::EntryAt(m_entries, m_uPosition);
    }

    RCPtr<CPackFS> m_pPack;
    std::vector<uint8_t> m_entries;
    uint32_t m_uPosition = 0;
    bool m_bValid = false;
    // Separate texts, so a name stays valid while the path is asked for.
    std::string m_name;
    std::string m_fullPath;
};

// ---- pack

CPackFS::CPackFS(const RCPtr<IPool>& pPool) : m_pPool(pPool) {}

// Shrinking the cache to zero saves the folders one by one. If a save throws, the folders still
// cached are released by the clear, and their own destructors try again.
CPackFS::~CPackFS()
{
    try {
        SetDirCacheSize(0);
    } catch (...) {
    }
    m_dirCache.clear();
}

void CPackFS::SetDirCacheSize(uint32_t uSize)
{
    m_uDirCacheSize = uSize;
    // Folders leave from the back, the least recently used end. Saving comes before removing, so a
    // folder whose save throws is still cached with its changes.
    while (m_dirCache.size() > uSize) {
        m_dirCache.back()->Save();
        m_dirCache.pop_back();
    }
}

void CPackFS::Cache(const RCPtr<CDir>& pDir)
{
    // With a cache size of 0 the caller holds the folder alone, and its changes are saved when the
    // last reference goes.
    if (m_uDirCacheSize == 0)
        return;
    // Room is made before the insert, so the count stays within the limit.
    if (m_dirCache.size() >= m_uDirCacheSize) {
        m_dirCache.back()->Save();
        m_dirCache.pop_back();
    }
    m_dirCache.insert(m_dirCache.begin(), pDir);
}

void CPackFS::Uncache(const CDir* pDir)
{
    m_dirCache.erase(std::remove(m_dirCache.begin(), m_dirCache.end(), pDir), m_dirCache.end());
}

// Starts at the deepest cached folder on the path and loads the rest one name at a time. Answers
// null for a missing folder unless the walk creates, and for a file on the way only when the walk
// is quiet.
RCPtr<CPackFS::CDir> CPackFS::GetDir(std::string_view path, Walk walk)
{
    // The longest cached folder that the path lies in.
    auto itBest = m_dirCache.end();
    for (auto it = m_dirCache.begin(); it != m_dirCache.end(); ++it) {
        const std::string& cached = (*it)->GetPath();
        // With "a" and "a/b" cached, the path "a/b/c" starts from "a/b". A match of equal length
        // is the folder itself, so the search can stop there.
        if ((itBest == m_dirCache.end() || cached.size() > (*itBest)->GetPath().size()) &&
            (cached.empty() || IsAtOrBelow(path, cached))) {
            itBest = it;
            if (cached.size() == path.size())
                break;
        }
    }
    RCPtr<CDir> pDir;
    if (itBest != m_dirCache.end()) {
        pDir = *itBest;
        if (pDir->GetPath().size() == path.size()) {
            // Moves the hit to the front and shifts those before it back by one, which keeps the
            // order of use that eviction relies on.
            std::rotate(m_dirCache.begin(), itBest, itBest + 1);
            return pDir;
        }
    } else {
        // A root id of 0 means the pool has no root folder yet. A new block has no bytes, and that
        // reads as an empty folder.
        uint32_t uRoot = m_pPool->GetRootId();
        if (uRoot == 0) {
            uRoot = m_pPool->AllocateBlock();
            m_pPool->SetRootId(uRoot);
        }
        pDir = new CDir(m_pPool, uRoot, std::string(), {});
        Cache(pDir);
        if (path.empty())
            return pDir;
    }

    // Skips the cached path and its '/': with "a/b" cached, the walk through "a/b/c" goes on at 4.
    size_t uAt = pDir->GetPath().empty() ? 0 : pDir->GetPath().size() + 1;
    for (;;) {
        const size_t uSlash = path.find('/', uAt);
        const size_t uEnd = uSlash == std::string_view::npos ? path.size() : uSlash;
        // A trailing '/' leaves an empty name here. No stored entry has one, so a finding walk
        // ends with null, and a creating walk throws in AddEntry.
        const std::string_view name = path.substr(uAt, uEnd - uAt);
        uint32_t uChild;
        if (const auto entry = pDir->Find(name)) {
            if (!(entry->uAttributes & FS::faFolder)) {
                if (walk == Walk::FindQuietly)
                    return nullptr;
                BAS_THROW(FS::ExAccessDenied);
            }
            uChild = entry->uId;
        } else if (walk == Walk::Create) {
            // The id 0 makes AddEntry allocate a block for the new folder. Folders created earlier
            // on the path stay when a later name is refused.
            uChild = pDir->AddEntry(name, FS::faFolder, 0);
        } else {
            return nullptr;
        }
        // The child gets the ids of all folders above it, so its constructor can refuse a folder
        // that contains itself.
        pDir = new CDir(m_pPool, uChild, std::string(path.substr(0, uEnd)), pDir->ChildAncestors());
        // Each folder on the way is cached in turn, so the deepest one ends up in front.
        Cache(pDir);
        if (uSlash == std::string_view::npos)
            return pDir;
        uAt = uSlash + 1;
    }
}

// The name is a view into the caller's path and must not outlive it. For the empty path both parts
// are empty, so the root is never found as an entry and cannot be deleted or renamed.
RCPtr<CPackFS::CDir> CPackFS::GetParent(std::string_view path, std::string_view& name)
{
    std::string_view parent;
    SplitPath(path, parent, name);
    RCPtr<CDir> pDir = GetDir(parent, Walk::Find);
    if (!pDir)
        BAS_THROW(FS::ExPathNotFound);
    return pDir;
}

namespace {

// The name in the returned entry points into the folder's bytes and is stale after the next
// AddEntry or RemoveEntry on it.
CPackFS::CDir::Entry RequireEntry(const CPackFS::CDir& dir, std::string_view name)
{
    const auto entry = dir.Find(name);
    if (!entry)
        BAS_THROW(FS::ExFileNotFound);
    return *entry;
}

} // namespace

// Files are matched by block id, not by path, so a rename does not hide an open file.
bool CPackFS::IsOpen(uint32_t uId) const
{
    return std::any_of(m_openFiles.begin(), m_openFiles.end(), [uId](const CBlock* p) { return p->m_uId == uId; });
}

RCPtr<IBlock> CPackFS::Open(const char* szPath, uint32_t uMode)
{
    if ((uMode & FS::omTruncate) && !(uMode & FS::omWrite))
        BAS_THROW(FS::ExAccessDenied);
    std::string_view name;
    RCPtr<CDir> pDir = GetParent(szPath, name);
    // Made before the checks, but listed only at the end. Until then an exception just releases
    // it.
    RCPtr<CBlock> pFile(new CBlock(*this, uMode));

    if (const auto entry = pDir->Find(name)) {
        if (entry->uAttributes & FS::faFolder)
            BAS_THROW(FS::ExAccessDenied);
        pFile->m_uId = entry->uId;
        uint32_t uUnion = 0;
        // Starts with both sharing bits, so a file that nobody has open passes the test below.
        // Every other open can only take bits away, while uUnion gathers what the others do.
        uint32_t uShared = FS::omShareRead | FS::omShareWrite;
        RCPtr<CBlock> pSame;
        for (CBlock* pOther : m_openFiles) {
            if (pOther->m_uId != entry->uId)
                continue;
            uUnion |= pOther->m_uMode;
            uShared &= pOther->m_uMode;
            pFile->m_pBlock = pOther->m_pBlock;
            if (pOther->m_uMode == uMode)
                pSame = pOther;
        }
        // The test runs both ways: the others must allow what this open does, and this open must
        // allow what they do. If one open reads and shares only reading, a second that wants to
        // write is refused.
        if (((uMode & FS::omWrite) && !(uShared & FS::omShareWrite)) ||
            ((uMode & FS::omRead) && !(uShared & FS::omShareRead)) ||
            ((uUnion & FS::omWrite) && !(uMode & FS::omShareWrite)) ||
            ((uUnion & FS::omRead) && !(uMode & FS::omShareRead)))
            BAS_THROW(FS::ExSharingViolation);
        // An open with exactly the same mode gets the existing object back, and the new one is
        // dropped.
        if (pSame)
            pFile = pSame;
    } else {
        if (!(uMode & FS::omCreate))
            BAS_THROW(FS::ExFileNotFound);
        pFile->m_uId = pDir->AddEntry(name, 0, 0);
    }

    // Only the first open of a file gets its block from the pool; later ones took it over in the
    // loop above.
    if (!pFile->m_pBlock)
        pFile->m_pBlock = m_pPool->OpenBlock(pFile->m_uId);
    // Truncation waits until the sharing test has passed, so a refused open leaves the content as
    // it was.
    if (uMode & FS::omTruncate)
        pFile->m_pBlock->SetSize(0);
    // A reused object is listed already and must not be entered twice.
    if (std::find(m_openFiles.begin(), m_openFiles.end(), pFile.Get()) == m_openFiles.end())
        m_openFiles.insert(m_openFiles.begin(), pFile.Get());
    return pFile;
}

RCPtr<FS::IEnum> CPackFS::FindFirst(const char* szPath)
{
    RCPtr<CDir> pDir = GetDir(szPath, Walk::Find);
    if (!pDir)
        BAS_THROW(FS::ExPathNotFound);
    RCPtr<CEnum> pEnum(new CEnum(*this, *pDir));
    // Listed so that RenamePaths can correct its path if the folder, or one above it, is renamed
    // during the enumeration.
    m_openEnums.insert(m_openEnums.begin(), pEnum.Get());
    return pEnum;
}

bool CPackFS::Exists(const char* szPath)
{
    std::string_view parent, name;
    SplitPath(szPath, parent, name);
    // Only the parent has to be a folder; the last name may be either a file or a folder.
    RCPtr<CDir> pDir = GetDir(parent, Walk::FindQuietly);
    return pDir && pDir->Find(name);
}

uint32_t CPackFS::GetFileSize(const char* szPath)
{
    std::string_view name;
    RCPtr<CDir> pDir = GetParent(szPath, name);
    const CDir::Entry entry = RequireEntry(*pDir, name);
    if (entry.uAttributes & FS::faFolder)
        return 0;
    return m_pPool->OpenBlock(entry.uId)->GetSize();
}

uint32_t CPackFS::GetAttributes(const char* szPath)
{
    std::string_view name;
    RCPtr<CDir> pDir = GetParent(szPath, name);
    return RequireEntry(*pDir, name).uAttributes;
}

void CPackFS::SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear)
{
    std::string_view name;
    RCPtr<CDir> pDir = GetParent(szPath, name);
    const CDir::Entry entry = RequireEntry(*pDir, name);
    // Clearing wins when a bit is in both masks. With attributes 1, uSet 2 and uClear 1 the result
    // is 2.
    const uint32_t uNew = (entry.uAttributes | uSet) & ~uClear;
    if (uNew == entry.uAttributes)
        return;
    if ((uNew ^ entry.uAttributes) & FS::faFolder)
        BAS_THROW(FS::ExAccessDenied);
    // entry.name points into the bytes that RemoveEntry is about to erase, so the name is copied
    // first.
    const std::string storedName(entry.name);
    // Loading does not refuse stored names with '/', but AddEntry does. Checking here throws while
    // the old entry is still in place.
    CDir::CheckName(storedName);
    // The block is kept and goes into the new entry under the same id, so the content stays and
    // open files still match.
    pDir->RemoveEntry(entry, false);
    pDir->AddEntry(storedName, uNew, entry.uId);
}

void CPackFS::CreateDir(const char* szPath)
{
    std::string_view parent, name;
    SplitPath(szPath, parent, name);
    RCPtr<CDir> pDir = GetDir(parent, Walk::Create);
    // A folder that exists already counts as success; a file of that name is refused.
    if (const auto entry = pDir->Find(name)) {
        if (!(entry->uAttributes & FS::faFolder))
            BAS_THROW(FS::ExAccessDenied);
        return;
    }
    pDir->AddEntry(name, FS::faFolder, 0);
}

void CPackFS::Rename(const char* szOldPath, const char* szNewPath)
{
    std::string_view oldParent, oldName, newParent, newName;
    SplitPath(szOldPath, oldParent, oldName);
    SplitPath(szNewPath, newParent, newName);
    RCPtr<CDir> pSource = GetDir(oldParent, Walk::Find);
    if (!pSource)
        BAS_THROW(FS::ExPathNotFound);
    const CDir::Entry entry = RequireEntry(*pSource, oldName);
    RCPtr<CDir> pTarget = pSource;
    // Within one folder both steps must work on the same object. With the cache off, a second
    // GetDir would load a separate copy, and the two would save over each other.
    if (!PackNamesEqual(oldParent, newParent)) {
        pTarget = GetDir(newParent, Walk::Find);
        if (!pTarget)
            BAS_THROW(FS::ExPathNotFound);
    }
    // Matching ignores case, so a new name that differs from the old one only in letter case is
    // refused as taken.
    if (pTarget->Find(newName))
        BAS_THROW(FS::ExAccessDenied);
    // Checked before the old entry goes, so a bad name loses nothing.
    CDir::CheckName(newName);
    const bool bFolder = entry.uAttributes & FS::faFolder;
    const std::string oldPath = JoinPath(oldParent, oldName);
    const std::string newPath = JoinPath(newParent, newName);
    // A folder moved into itself would be cut off from the tree.
    if (bFolder && IsAtOrBelow(newPath, oldPath))
        BAS_THROW(FS::ExAccessDenied);

    const uint32_t uId = entry.uId;
    const uint32_t uAttributes = entry.uAttributes;
    pSource->RemoveEntry(entry, false);
    pTarget->AddEntry(newName, uAttributes, uId);
    // Entries below a folder refer to blocks by id, so nothing stored under it changes. Only the
    // paths and ancestor ids held in memory need correcting.
    if (bFolder)
        RenamePaths(oldPath, newPath, *pSource, *pTarget);
}

void CPackFS::RenamePaths(const std::string& oldPath, const std::string& newPath, const CDir& source,
                          const CDir& target)
{
    // Moving "a/b" to "c" turns the chain {root, a} into {root}. For the cached folder "a/b/x" the
    // path becomes "c/x", and its ancestors {root, a, b} lose the first two and become {root, b}.
    const std::vector<uint32_t> chain = target.ChildAncestors();
    const size_t uOldChain = source.ChildAncestors().size();
    for (CEnum* pEnum : m_openEnums)
        if (IsAtOrBelow(pEnum->m_path, oldPath))
            pEnum->m_path.replace(0, oldPath.size(), newPath);
    // A cached folder left under its old path would still be found there by GetDir, and not under
    // the new one.
    for (const RCPtr<CDir>& pDir : m_dirCache)
        if (IsAtOrBelow(pDir->GetPath(), oldPath))
            pDir->Relocate(newPath, oldPath.size(), chain, uOldChain);
}

void CPackFS::Delete(const char* szPath)
{
    std::string_view name;
    RCPtr<CDir> pDir = GetParent(szPath, name);
    const CDir::Entry entry = RequireEntry(*pDir, name);
    if (entry.uAttributes & FS::faFolder) {
        // A cached folder can hold entries that its block does not have yet, so the cached copy
        // decides whether it is empty. The block is asked only when there is none.
        const auto itCached = std::find_if(m_dirCache.begin(), m_dirCache.end(),
                                           [&](const RCPtr<CDir>& p) { return p->GetId() == entry.uId; });
        if (itCached != m_dirCache.end()) {
            if (!(*itCached)->IsEmpty())
                BAS_THROW(FS::ExAccessDenied);
            // This has to come before the block is freed: releasing a changed folder saves it, and
            // that needs a live block which is no longer open afterwards.
            Uncache(itCached->Get());
        } else if (m_pPool->OpenBlock(entry.uId)->GetSize() != 0) {
            BAS_THROW(FS::ExAccessDenied);
        }
    } else if (IsOpen(entry.uId)) {
        BAS_THROW(FS::ExAccessDenied);
    }
    pDir->RemoveEntry(entry, true);
}

RCPtr<IBlock> CPackFS::GetProperty(const char*, const StringKey&)
{
    return nullptr;
}

void CPackFS::Flush()
{
    // Folders and files come before the pool, because writing them can change block sizes, which
    // the pool then records in its table and header.
    for (const RCPtr<CDir>& pDir : m_dirCache)
        pDir->Save();
    for (CBlock* pFile : m_openFiles)
        pFile->m_pBlock->Flush();
    m_pPool->Flush();
}

RCPtr<IFileSystem> CreatePackFS(const RCPtr<IPool>& pPool)
{
    return RCPtr<IFileSystem>(new CPackFS(pPool));
}

} // namespace BAS
