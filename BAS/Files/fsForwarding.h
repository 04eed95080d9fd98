/*
 * Supplies a complete set of file-system operations over one counted reference, so a derived class
 * writes only those it changes. Wrappers can be stacked, each call passing inward until some layer
 * handles it itself.
 */
#pragma once
// The base of file systems that wrap another one: every operation goes to
// the wrapped file system unchanged until the derived class overrides it.
#include <utility>

#include "BAS/Files/fs.h"

namespace BAS {

// TInterface is IFileSystem or an interface derived from it; any methods it adds stay abstract
// here for the derived class to supply.
template <class TInterface>
class CForwardingFS : public TInterface, public CRefCounted {
public:
    // The inner file system must not be null, since the forwarding calls use it untested.
    explicit CForwardingFS(RCPtr<IFileSystem> pInner) : m_pInner(std::move(pInner)) {}

    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override { return m_pInner->Open(szPath, uMode); }
    RCPtr<FS::IEnum> FindFirst(const char* szPath) override { return m_pInner->FindFirst(szPath); }
    bool Exists(const char* szPath) override { return m_pInner->Exists(szPath); }
    uint32_t GetFileSize(const char* szPath) override { return m_pInner->GetFileSize(szPath); }
    void Delete(const char* szPath) override { m_pInner->Delete(szPath); }
    void Rename(const char* szOldPath, const char* szNewPath) override { m_pInner->Rename(szOldPath, szNewPath); }
    uint32_t GetAttributes(const char* szPath) override { return m_pInner->GetAttributes(szPath); }
    void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) override
    {
        m_pInner->SetAttributes(szPath, uSet, uClear);
    }
    void CreateDir(const char* szPath) override { m_pInner->CreateDir(szPath); }
    RCPtr<IBlock> GetProperty(const char* szPath, const StringKey& key) override
    {
        return m_pInner->GetProperty(szPath, key);
    }
    void Flush() override { m_pInner->Flush(); }
    // Lets a caller walk inward layer by layer; the mount table and the layered file system end
    // the walk with null.
    RCPtr<IFileSystem> GetWrappedFS() override { return m_pInner; }

protected:
    RCPtr<IFileSystem> m_pInner;
};

} // namespace BAS
