// Start-up builds these over the mount table itself and mounts them in it
// ("AppData", "Data/TOK", "Shaders/GFX" with the target "GFX/Shaders/"), so
// a target may lie below any mount. That makes a reference cycle, which the
// application breaks by unmounting these names before the global file
// system is shut down.
#include "BAS/Files/fsTrans.h"

#include <string>

#include "BAS/Files/fsRefCounted.h"

namespace BAS {
namespace {

// Reports paths relative to the translating file system again.
class CTransEnum : public FS::IEnum, public CFSRefCounted {
public:
    CTransEnum(uint32_t uSkip, RCPtr<FS::IEnum> pInner) : m_uSkip(uSkip), m_pInner(std::move(pInner)) {}

    bool IsValid() override { return m_pInner->IsValid(); }
    void Next() override { m_pInner->Next(); }
    const char* GetName() override { return m_pInner->GetName(); }
    const char* GetPath() override { return m_pInner->GetPath() + m_uSkip; }
    uint32_t GetAttributes() override { return m_pInner->GetAttributes(); }

private:
    uint32_t m_uSkip;
    RCPtr<FS::IEnum> m_pInner;
};

class CTransFS : public ITransFS, public CRefCounted {
public:
    CTransFS(std::string_view target, RCPtr<IFileSystem> pInner) : m_strTarget(target), m_pInner(std::move(pInner)) {}

    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override { return m_pInner->Open(Inner(szPath).c_str(), uMode); }

    RCPtr<FS::IEnum> FindFirst(const char* szPath) override
    {
        return new CTransEnum(static_cast<uint32_t>(m_strTarget.size()), m_pInner->FindFirst(Inner(szPath).c_str()));
    }

    bool Exists(const char* szPath) override { return m_pInner->Exists(Inner(szPath).c_str()); }
    uint32_t GetFileSize(const char* szPath) override { return m_pInner->GetFileSize(Inner(szPath).c_str()); }
    void Delete(const char* szPath) override { m_pInner->Delete(Inner(szPath).c_str()); }

    void Rename(const char* szOldPath, const char* szNewPath) override
    {
        m_pInner->Rename(Inner(szOldPath).c_str(), Inner(szNewPath).c_str());
    }

    uint32_t GetAttributes(const char* szPath) override { return m_pInner->GetAttributes(Inner(szPath).c_str()); }

    void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) override
    {
        m_pInner->SetAttributes(Inner(szPath).c_str(), uSet, uClear);
    }

    void CreateDir(const char* szPath) override { m_pInner->CreateDir(Inner(szPath).c_str()); }

    RCPtr<IBlock> GetProperty(const char* szPath, const StringKey& key) override
    {
        return m_pInner->GetProperty(Inner(szPath).c_str(), key);
    }

    void Flush() override { m_pInner->Flush(); }
    RCPtr<IFileSystem> GetWrappedFS() override { return m_pInner; }

private:
    // A fresh text per call: GetProperty arrives without the global lock.
    std::string Inner(const char* szPath) const { return m_strTarget + szPath; }

    std::string m_strTarget;
    RCPtr<IFileSystem> m_pInner;
};

} // namespace

RCPtr<ITransFS> CreateTransFS(std::string_view target, RCPtr<IFileSystem> pInner)
{
    return new CTransFS(target, std::move(pInner));
}

} // namespace BAS
