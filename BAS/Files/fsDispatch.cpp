// The mount table. Start-up mounts the layered data file system under the
// empty name, the disk under "write" and translating file systems under
// "AppData", "Data/TOK" and the like; at run time "AppData/Save" and
// "AppData/CurrentUser" go inside "AppData" and win for the paths below them.
// A mount point itself is a folder for GetAttributes but does not exist for
// Exists; enumerations never list mount names.
#include "BAS/Files/fsDispatch.h"

#include <string>
#include <vector>

#include "BAS/Files/fsRefCounted.h"

namespace BAS {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

struct MountRecord {
    std::string strName;
    RCPtr<IFileSystem> pFS;
};

// Where a path goes: the mount, the length of the name as the caller spelled
// it, and the rest after the name and its '/' (null for the mount point).
struct Resolved {
    IFileSystem* pFS = nullptr;
    size_t uNameLength = 0;
    const char* szRest = nullptr;
};

// Paths it reports are paths of the table again: the caller's spelling of
// the mount name, '/', then the inner path.
class CEnum : public FS::IEnum, public CFSRefCounted {
public:
    CEnum(std::string strPrefix, RCPtr<FS::IEnum> pInner)
        : m_strPath(std::move(strPrefix)), m_uPrefixLength(static_cast<uint32_t>(m_strPath.size())),
          m_pInner(std::move(pInner))
    {
    }

    bool IsValid() override { return m_pInner->IsValid(); }
    void Next() override { m_pInner->Next(); }
    const char* GetName() override { return m_pInner->GetName(); }
    const char* GetPath() override
    {
        const char* szInner = m_pInner->GetPath();
        m_strPath.resize(m_uPrefixLength);
        m_strPath += szInner;
        return m_strPath.c_str();
    }
    uint32_t GetAttributes() override { return m_pInner->GetAttributes(); }

private:
    std::string m_strPath;
    uint32_t m_uPrefixLength;
    RCPtr<FS::IEnum> m_pInner;
};

class CDispatchFS : public IDispatchFS, public CRefCounted {
public:
    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override
    {
        Resolved where = Serve(szPath);
        return where.pFS->Open(where.szRest, uMode);
    }

    RCPtr<FS::IEnum> FindFirst(const char* szPath) override
    {
        Resolved where = Resolve(szPath);
        if (!where.pFS)
            BAS_THROW(FS::ExPathNotFound);
        RCPtr<FS::IEnum> pInner = where.pFS->FindFirst(where.szRest ? where.szRest : "");
        std::string strPrefix(szPath, where.uNameLength);
        if (!strPrefix.empty())
            strPrefix += '/';
        return new CEnum(std::move(strPrefix), std::move(pInner));
    }

    bool Exists(const char* szPath) override
    {
        Resolved where = Resolve(szPath);
        return where.pFS && where.szRest && where.pFS->Exists(where.szRest);
    }

    uint32_t GetFileSize(const char* szPath) override
    {
        Resolved where = Serve(szPath);
        return where.pFS->GetFileSize(where.szRest);
    }

    void Delete(const char* szPath) override
    {
        Resolved where = Serve(szPath);
        where.pFS->Delete(where.szRest);
    }

    void Rename(const char* szOldPath, const char* szNewPath) override
    {
        Resolved from = Resolve(szOldPath);
        Resolved to = Resolve(szNewPath);
        if (!from.pFS || !to.pFS)
            BAS_THROW(FS::ExPathNotFound);
        if (from.pFS != to.pFS)
            BAS_THROW(ExRenameCrossFSs);
        if (!from.szRest || !to.szRest)
            BAS_THROW(FS::ExPathNotFound);
        from.pFS->Rename(from.szRest, to.szRest);
    }

    uint32_t GetAttributes(const char* szPath) override
    {
        Resolved where = Resolve(szPath);
        if (!where.pFS)
            BAS_THROW(FS::ExPathNotFound);
        if (!where.szRest)
            return FS::faFolder;
        return where.pFS->GetAttributes(where.szRest);
    }

    void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) override
    {
        Resolved where = Serve(szPath, Use::Change);
        where.pFS->SetAttributes(where.szRest, uSet, uClear);
    }

    void CreateDir(const char* szPath) override
    {
        Resolved where = Serve(szPath, Use::Change);
        where.pFS->CreateDir(where.szRest);
    }

    RCPtr<IBlock> GetProperty(const char* szPath, const StringKey& key) override
    {
        Resolved where = Serve(szPath);
        return where.pFS->GetProperty(where.szRest, key);
    }

    // A translating file system in the table wraps this one, so its Flush
    // comes back here; the flag ends that cycle.
    void Flush() override
    {
        if (m_bFlushing)
            return;
        m_bFlushing = true;
        try {
            for (MountRecord& record : m_mounts)
                record.pFS->Flush();
        } catch (...) {
            m_bFlushing = false;
            throw;
        }
        m_bFlushing = false;
    }

    RCPtr<IFileSystem> GetWrappedFS() override { return nullptr; }

    void Mount(RCPtr<IFileSystem> pFS, std::string_view name) override
    {
        m_mounts.push_back({std::string(name), std::move(pFS)});
    }

    void Unmount(std::string_view name) override
    {
        for (auto it = m_mounts.begin(); it != m_mounts.end(); ++it) {
            if (EqualNoCase(it->strName, name)) {
                // The record goes before the file system is released, which
                // may call back into the table.
                RCPtr<IFileSystem> pFS = std::move(it->pFS);
                m_mounts.erase(it);
                return;
            }
        }
        BAS_THROW(FS::ExPathNotFound);
    }

private:
    Resolved Resolve(const char* szPath) const
    {
        std::string_view path(szPath);
        const MountRecord* pChosen = nullptr;
        size_t uBest = 0;
        for (const MountRecord& record : m_mounts) {
            size_t uLength = record.strName.size();
            if (pChosen && uLength <= uBest)
                continue;
            bool bWholeName = uLength == path.size() || (uLength < path.size() && path[uLength] == '/');
            if (uLength == 0 || (bWholeName && EqualNoCase(path.substr(0, uLength), record.strName))) {
                pChosen = &record;
                uBest = uLength;
            }
        }
        Resolved where;
        if (!pChosen)
            return where;
        where.pFS = pChosen->pFS.Get();
        where.uNameLength = uBest;
        if (uBest == 0 && !path.empty())
            where.szRest = szPath;
        else if (uBest > 0 && uBest < path.size())
            where.szRest = szPath + uBest + 1;
        return where;
    }

    // The file system below a mount point. The mount point itself is no
    // file, and cannot be changed.
    enum class Use { Read, Change };
    Resolved Serve(const char* szPath, Use use = Use::Read) const
    {
        Resolved where = Resolve(szPath);
        if (!where.pFS)
            BAS_THROW(FS::ExPathNotFound);
        if (!where.szRest && use == Use::Change)
            BAS_THROW(FS::ExAccessDenied);
        if (!where.szRest)
            BAS_THROW(FS::ExFileNotFound);
        return where;
    }

    std::vector<MountRecord> m_mounts;
    bool m_bFlushing = false;
};

} // namespace

RCPtr<IDispatchFS> CreateDispatchFS()
{
    return new CDispatchFS;
}

} // namespace BAS
