// The disk file system over the host's files. Start-up mounts one under the
// empty name (the working folder) and under "write"; the folder tests make a
// private one to look at the disk directly. The file system keeps no state,
// so any thread may call it.
#include "BAS/Files/fsWin.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDateTime.h"
#include "BAS/Files/fsRefCounted.h"
#include "Platform/Files/Files.h"

namespace BAS {
namespace {

uint32_t AttributeBits(const Platform::FileInfo& info)
{
    return (info.bFolder ? FS::faFolder : 0) | (info.bReadOnly ? FS::faReadOnly : 0) |
           (info.bHidden ? FS::faHidden : 0);
}

// Create alone asks for a new file, create with truncate replaces whatever is there, and without
// create the file has to exist already, with truncate deciding whether its content is kept.
Platform::Disposition DispositionOf(uint32_t uMode)
{
    bool bCreate = uMode & FS::omCreate;
    bool bTruncate = uMode & FS::omTruncate;
    if (bCreate)
        return bTruncate ? Platform::Disposition::CreateAlways : Platform::Disposition::CreateNew;
    return bTruncate ? Platform::Disposition::TruncateExisting : Platform::Disposition::OpenExisting;
}

// Offsets and counts must lie inside the block; a zero count at its end is
// allowed.
void CheckRange(uint32_t uOffset, uint32_t uCount, uint32_t uSize)
{
    // The count is compared with the size before the subtraction, so uSize - uCount can't wrap.
    // With size 100, offset 90 and count 10 pass and count 11 throws. Testing uOffset + uCount
    // instead would let offset 0xFFFFFFFF with count 2 wrap round to 1 and pass.
    if (uOffset > uSize || uCount > uSize || uOffset > uSize - uCount)
        BAS_THROW(FS::Exception);
}

// Owns the host handle from construction to destruction. Copying is disabled because two blocks
// would close the same handle.
class CWinBlock : public IBlock, public CFSRefCounted {
public:
    CWinBlock(Platform::FileHandle* pFile, uint32_t uMode) : m_pFile(pFile), m_uMode(uMode) {}
    ~CWinBlock() override { Platform::CloseFile(m_pFile); }
    CWinBlock(const CWinBlock&) = delete;
    CWinBlock& operator=(const CWinBlock&) = delete;

    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override
    {
        // A file that shrank since its size was last asked ends the read
        // short, which fails as well; only a range past that size needs the
        // size asked again.
        if (!FitsLastSize(uOffset, uCount))
            CheckRange(uOffset, uCount, GetSize());
        if (uCount == 0)
            return;
        // Small reads near the start of an unchanging file come from the kept head: offset 4092
        // with count 4 ends exactly at 4096 and qualifies, offset 4093 with count 4 goes to the
        // file.
        if (!IsWritable() && uOffset + uCount <= kHeadSize) {
            // Threads that arrive during the first head read wait for it. If ReadHead throws, the
            // flag stays unset and the next such read tries again.
            std::call_once(m_headOnce, [this] { ReadHead(); });
            std::memcpy(pBuffer, m_pHead.get() + uOffset, uCount);
            return;
        }
        ReadAt(uOffset, pBuffer, uCount);
    }

    void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) override
    {
        // The range is tested against the current size, so a write can't lengthen the file;
        // SetSize has to do that first. This test comes before the write-protect one, so a bad
        // range on a read-only block gives the plain FS::Exception.
        CheckRange(uOffset, uCount, GetSize());
        if (!IsWritable())
            BAS_THROW(FS::ExWriteProtect);
        if (uCount == 0)
            return;
        uint32_t uDone;
        if (!Platform::WriteFileAt(m_pFile, uOffset, pBuffer, uCount, uDone))
            CWinFS::ThrowLastError();
        if (uDone != uCount)
            BAS_THROW(FS::Exception);
    }

    uint32_t GetSize() override
    {
        uint64_t uSize;
        if (!Platform::GetFileSize(m_pFile, uSize))
            CWinFS::ThrowLastError();
        // Remembered for FitsLastSize, which saves later reads from asking the host. Relaxed order
        // is enough, as no other data is published through this value.
        m_uLastSize.store(static_cast<uint32_t>(uSize), std::memory_order_relaxed);
        return static_cast<uint32_t>(uSize);
    }

    void SetSize(uint32_t uSize) override
    {
        if (!IsWritable())
            BAS_THROW(FS::ExWriteProtect);
        if (!Platform::SetFileSize(m_pFile, uSize))
            CWinFS::ThrowLastError();
    }

    void Flush() override
    {
        // Flushing a block that isn't writable does nothing and is no error, unlike Write and
        // SetSize, which throw.
        if (IsWritable() && !Platform::FlushFile(m_pFile))
            CWinFS::ThrowLastError();
    }

private:
    // A block nobody may change keeps its first bytes once read, so a small
    // file costs one read whoever asks: the codec test of the decompressing
    // file system looks at the first four bytes before the content is read.
    static constexpr uint32_t kHeadSize = 4096;

    // Sharing the file for writing counts too: others may then change the bytes, so such a block
    // must not serve reads from a kept head.
    bool IsWritable() const { return m_uMode & (FS::omWrite | FS::omShareWrite); }

    // Since the remembered size starts at 0, the first read of a byte or more fails this test and
    // makes Read ask the host. The subtraction runs only when the offset is within the size, so it
    // can't wrap.
    bool FitsLastSize(uint32_t uOffset, uint32_t uCount) const
    {
        uint32_t uSize = m_uLastSize.load(std::memory_order_relaxed);
        return uOffset <= uSize && uCount <= uSize - uOffset;
    }

    // The host call takes the offset itself, and a read that ends short is an error, so callers
    // get the full count or an exception.
    void ReadAt(uint32_t uOffset, void* pBuffer, uint32_t uCount)
    {
        uint32_t uDone;
        if (!Platform::ReadFileAt(m_pFile, uOffset, pBuffer, uCount, uDone))
            CWinFS::ThrowLastError();
        if (uDone != uCount)
            BAS_THROW(FS::Exception);
    }

    // Runs inside call_once. A 1000-byte file gives a head of 1000 bytes, a larger one stops at
    // 4096. The buffer becomes m_pHead only after the read has succeeded, so a failed attempt
    // leaves nothing half filled.
    void ReadHead()
    {
        uint32_t uSize = std::min(GetSize(), kHeadSize);
        auto pHead = std::make_unique<uint8_t[]>(uSize);
        ReadAt(0, pHead.get(), uSize);
        m_pHead = std::move(pHead);
    }

    Platform::FileHandle* m_pFile;
    uint32_t m_uMode;
    // The size the file had when last asked; none is known at first.
    std::atomic<uint32_t> m_uLastSize{0};
    // Readers on several threads share the one head.
    std::once_flag m_headOnce;
    std::unique_ptr<uint8_t[]> m_pHead;
};

// Entries whose names begin with '.' are never shown.
class CWinEnum : public FS::IEnum, public CFSRefCounted {
public:
    explicit CWinEnum(const char* szFolder) : m_strPath(szFolder)
    {
        // The separator is added before the prefix length is taken, so "Data" gives the prefix
        // "Data/" of 5 characters and an entry path like "Data/a.txt". An empty folder path stays
        // empty, which keeps a leading '/' out of the entry paths.
        if (!m_strPath.empty() && m_strPath.back() != '/')
            m_strPath += '/';
        m_uPrefixLength = m_strPath.size();
        m_pListing = Platform::OpenFolder(CWinFS::ToWinPath(m_strPath.c_str()).c_str());
        // Throwing here skips the destructor, which is right because there is no listing to close.
        if (!m_pListing)
            CWinFS::ThrowLastError();
        m_bValid = true;
        Step();
    }
    ~CWinEnum() override { Platform::CloseFolder(m_pListing); }
    CWinEnum(const CWinEnum&) = delete;
    CWinEnum& operator=(const CWinEnum&) = delete;

    bool IsValid() override { return m_bValid; }

    void Next() override
    {
        CheckValid();
        Step();
    }

    const char* GetName() override
    {
        CheckValid();
        return m_szName;
    }

    const char* GetPath() override
    {
        CheckValid();
        // The name is appended on the first call for an entry; a length still equal to the prefix
        // means that hasn't happened. The returned text lives in m_strPath, which Step cuts back,
        // so callers must copy it if they need it after Next.
        if (m_strPath.size() == m_uPrefixLength)
            m_strPath += m_szName;
        return m_strPath.c_str();
    }

    uint32_t GetAttributes() override
    {
        // Past the end this returns 0, where GetName and GetPath throw.
        if (!m_bValid)
            return 0;
        if (!m_bAttributesKnown) {
            Platform::FileInfo info;
            // Asked of the host only on demand and once per entry. A failed query is kept as 0 and
            // not repeated.
            m_uAttributes = Platform::GetEntryInfo(m_pListing, info) ? AttributeBits(info) : 0;
            m_bAttributesKnown = true;
        }
        return m_uAttributes;
    }

private:
    void CheckValid() const
    {
        if (!m_bValid)
            BAS_THROW(FS::Exception);
    }

    // Moves to the next visible entry, or to the end when the listing returns null. The path and
    // the attribute flag belong to the previous entry, so both are reset here. Skipping names with
    // a leading '.' also drops "." and "..".
    void Step()
    {
        do {
            m_szName = Platform::NextFolderEntry(m_pListing);
        } while (m_szName && m_szName[0] == '.');
        m_bValid = m_szName != nullptr;
        m_strPath.resize(m_uPrefixLength);
        m_bAttributesKnown = false;
    }

    Platform::FolderListing* m_pListing = nullptr;
    bool m_bValid = false;
    const char* m_szName = nullptr;
    uint32_t m_uAttributes = 0;
    bool m_bAttributesKnown = false;
    size_t m_uPrefixLength = 0;
    std::string m_strPath;
};

Platform::FileInfo InfoOf(const std::string& strHostPath)
{
    Platform::FileInfo info;
    if (!Platform::GetFileInfo(strHostPath.c_str(), info))
        CWinFS::ThrowLastError();
    return info;
}

// The eight little-endian u16 of a local date-time record.
RCPtr<IBlock> TimeRecord(const timespec& time)
{
    // Nanoseconds are cut down to whole milliseconds: 987654321 becomes 987.
    DateTime local = LocalDateTimeOf(time.tv_sec, static_cast<uint32_t>(time.tv_nsec / 1000000));
    const uint16_t fields[8] = {local.m_wYear, local.m_wMonth,  local.m_wDayOfWeek, local.m_wDay,
                                local.m_wHour, local.m_wMinute, local.m_wSecond,    local.m_wMilliseconds};
    uint8_t bytes[16];
    for (int i = 0; i < 8; ++i) {
        // The bytes are split by hand so the record is little-endian on any host: the year 2024,
        // 0x07E8, is stored as E8 07.
        bytes[2 * i] = static_cast<uint8_t>(fields[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(fields[i] >> 8);
    }
    RCPtr<IBlock> pRecord = CreateMemBlock(16);
    pRecord->SetSize(sizeof bytes);
    pRecord->Write(0, bytes, sizeof bytes);
    return pRecord;
}

} // namespace

RCPtr<IBlock> CWinFS::Open(const char* szPath, uint32_t uMode)
{
    std::string strHost = ToWinPath(szPath);
    uint32_t uAccess = ((uMode & FS::omRead) ? Platform::kAccessRead : 0) |
                       ((uMode & FS::omWrite) ? Platform::kAccessWrite : 0);
    uint32_t uShare = ((uMode & FS::omShareRead) ? Platform::kShareRead : 0) |
                      ((uMode & FS::omShareWrite) ? Platform::kShareWrite : 0);
    // The name is converted before this call, so a path that breaks a name rule throws without a
    // file being created or truncated.
    Platform::FileHandle* pFile = Platform::OpenFile(strHost.c_str(), uAccess, uShare, DispositionOf(uMode));
    if (!pFile)
        ThrowLastError();
    return new CWinBlock(pFile, uMode);
}

RCPtr<FS::IEnum> CWinFS::FindFirst(const char* szPath)
{
    return new CWinEnum(szPath);
}

bool CWinFS::Exists(const char* szPath)
{
    std::string strHost;
    try {
        strHost = ToWinPath(szPath);
    } catch (const BAS::Exception&) {
        // A path that breaks a name rule can't exist, so the answer is false and not an exception.
        return false;
    }
    return !strHost.empty() && Platform::PathExists(strHost.c_str());
}

uint32_t CWinFS::GetFileSize(const char* szPath)
{
    return static_cast<uint32_t>(GetFileSize64(szPath));
}

uint64_t CWinFS::GetFileSize64(const char* szPath)
{
    Platform::FileInfo info;
    // A failed query gives the plain FS::Exception, whatever the host error was; InfoOf, used by
    // GetAttributes, passes the host error on.
    if (!Platform::GetFileInfo(ToWinPath(szPath).c_str(), info))
        BAS_THROW(FS::Exception);
    return info.bFolder ? 0 : info.uSize;
}

void CWinFS::Delete(const char* szPath)
{
    // Folders and files need different host calls, so the kind is looked up first. A missing path
    // therefore already throws from GetAttributes.
    bool bFolder = GetAttributes(szPath) & FS::faFolder;
    std::string strHost = ToWinPath(szPath);
    if (!(bFolder ? Platform::RemoveFolder(strHost.c_str()) : Platform::DeleteFile(strHost.c_str())))
        ThrowLastError();
}

void CWinFS::Rename(const char* szOldPath, const char* szNewPath)
{
    std::string strNew = ToWinPath(szNewPath);
    std::string strOld = ToWinPath(szOldPath);
    if (!Platform::MoveFile(strOld.c_str(), strNew.c_str()))
        ThrowLastError();
}

void CWinFS::ReplaceFile(const char* szOldPath, const char* szNewPath)
{
    std::string strNew = ToWinPath(szNewPath);
    std::string strOld = ToWinPath(szOldPath);
    if (!Platform::ReplaceFile(strOld.c_str(), strNew.c_str()))
        ThrowLastError();
}

uint32_t CWinFS::GetAttributes(const char* szPath)
{
    return AttributeBits(InfoOf(ToWinPath(szPath)));
}

void CWinFS::SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear)
{
    // Any other bit, the folder bit included, is refused before the file is touched.
    constexpr uint32_t kChangeable = FS::faReadOnly | FS::faHidden;
    if ((uSet | uClear) & ~kChangeable)
        BAS_THROW(FS::Exception);
    std::string strHost = ToWinPath(szPath);
    Platform::FileInfo info = InfoOf(strHost);
    // Bits named in neither mask keep their present state, which is why the current attributes are
    // read first. Clear wins over set: faHidden in both masks leaves the file visible.
    bool bReadOnly = ((info.bReadOnly || (uSet & FS::faReadOnly)) && !(uClear & FS::faReadOnly));
    bool bHidden = ((info.bHidden || (uSet & FS::faHidden)) && !(uClear & FS::faHidden));
    if (!Platform::SetFileAttributes(strHost.c_str(), bReadOnly, bHidden))
        ThrowLastError();
}

void CWinFS::CreateDir(const char* szPath)
{
    std::string strHost = ToWinPath(szPath);
    // A name that already exists counts as success, so creating the same folder twice is no error.
    auto created = [&] { return Platform::CreateFolder(strHost.c_str()) || errno == EEXIST; };
    if (created())
        return;
    // ENOTDIR is taken as the sign of a missing parent; other errors end the call. The test must
    // directly follow the failed attempt, as later calls may overwrite errno.
    if (errno != ENOTDIR)
        ThrowLastError();
    // Create the missing parents first, by the same rule.
    std::string strPath(szPath);
    size_t uSlash = strPath.rfind('/');
    // For "a/b/c" with nothing there, this calls itself for "a/b" and then "a", and each level
    // retries its own folder on the way back. The test against 0 stops "/x" from recursing into an
    // empty path.
    if (uSlash != std::string::npos && uSlash > 0)
        CreateDir(strPath.substr(0, uSlash).c_str());
    if (!created())
        ThrowLastError();
}

RCPtr<IBlock> CWinFS::GetProperty(const char* szPath, const StringKey& key)
{
    if (key == FS::KeyOSPath()) {
        std::string strFull = Platform::GetFullPath(ToWinPath(szPath).c_str());
        RCPtr<IBlock> pValue = CreateMemBlock(256);
        // The value is the bare text without a terminating zero, so its length is the block's
        // size; MountTranslated reads it that way.
        pValue->SetSize(static_cast<uint32_t>(strFull.size()));
        pValue->Write(0, strFull.data(), static_cast<uint32_t>(strFull.size()));
        return pValue;
    }
    if (key == FS::KeyCreationTime())
        return TimeRecord(InfoOf(ToWinPath(szPath)).creationTime);
    if (key == FS::KeyModificationTime())
        return TimeRecord(InfoOf(ToWinPath(szPath)).modificationTime);
    // An unknown key gives null, not an exception. The two time keys do throw when the host can't
    // report on the path.
    return nullptr;
}

RCPtr<IFileSystem> CreateWinFS()
{
    return new CWinFS;
}

} // namespace BAS
