// The layered data file system: base packs, language packs, patches, packs
// named on the command line, and the disk last, so a loose file hides the
// same path in any pack and a patch hides the base packs. A miss costs one
// Exists per layer.
#include "BAS/Files/fsMulti.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "BAS/Files/fsException.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {
namespace {

using Layers = std::vector<RCPtr<IFileSystem>>;

// Merges one folder over the layers, top first: every name once, from the
// layer that would serve it. Names are compared exactly, so names that
// differ in case are reported once for each spelling. The enumeration keeps
// its own copy of the layers.
class CMultiEnum : public FS::IEnum, public CFSRefCounted {
public:
    CMultiEnum(Layers layers, const char* szFolder)
        : m_layers(std::move(layers)), m_uPosition(m_layers.size()), m_strFolder(szFolder)
    {
        while (m_uPosition > 0) {
            --m_uPosition;
            IFileSystem& layer = *m_layers[m_uPosition];
            if (!layer.Exists(m_strFolder.c_str()))
                continue;
            m_pInner = layer.FindFirst(m_strFolder.c_str());
            if (m_pInner->IsValid()) {
                m_seen[m_pInner->GetName()] = 1;
                return;
            }
            m_pInner.Reset();
        }
    }

    bool IsValid() override { return m_pInner != nullptr; }

    void Next() override
    {
        for (;;) {
            m_pInner->Next();
            while (!m_pInner->IsValid()) {
                if (m_uPosition == 0) {
                    m_pInner.Reset();
                    return;
                }
                --m_uPosition;
                IFileSystem& layer = *m_layers[m_uPosition];
                if (layer.Exists(m_strFolder.c_str()))
                    m_pInner = layer.FindFirst(m_strFolder.c_str());
            }
            if (m_seen[m_pInner->GetName()]++ == 0)
                return;
        }
    }

    const char* GetName() override { return m_pInner->GetName(); }
    const char* GetPath() override { return m_pInner->GetPath(); }
    uint32_t GetAttributes() override { return m_pInner->GetAttributes(); }

private:
    Layers m_layers;
    size_t m_uPosition;
    RCPtr<FS::IEnum> m_pInner;
    std::string m_strFolder;
    std::unordered_map<std::string, uint32_t> m_seen;
};

class CMultiFS : public IMultiFS, public CRefCounted {
public:
    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override
    {
        if (uMode & FS::omCreate)
            BAS_THROW(FS::ExAccessDenied);
        return Serving(szPath).Open(szPath, uMode);
    }

    RCPtr<FS::IEnum> FindFirst(const char* szPath) override { return new CMultiEnum(m_layers, szPath); }
    bool Exists(const char* szPath) override { return FindLayer(szPath) != nullptr; }
    uint32_t GetFileSize(const char* szPath) override { return Serving(szPath).GetFileSize(szPath); }
    void Delete(const char*) override { BAS_THROW(FS::ExAccessDenied); }
    void Rename(const char*, const char*) override { BAS_THROW(FS::ExAccessDenied); }
    uint32_t GetAttributes(const char* szPath) override { return Serving(szPath).GetAttributes(szPath); }

    // Changes the copy in the layer that serves the path.
    void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) override
    {
        Serving(szPath).SetAttributes(szPath, uSet, uClear);
    }

    void CreateDir(const char*) override { BAS_THROW(FS::ExAccessDenied); }

    RCPtr<IBlock> GetProperty(const char* szPath, const StringKey& key) override
    {
        return Serving(szPath).GetProperty(szPath, key);
    }

    void Flush() override
    {
        for (size_t i = m_layers.size(); i-- > 0;)
            m_layers[i]->Flush();
    }

    RCPtr<IFileSystem> GetWrappedFS() override { return nullptr; }

    void Add(RCPtr<IFileSystem> pFS) override { m_layers.push_back(std::move(pFS)); }

    void Remove(RCPtr<IFileSystem> pFS) override
    {
        for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
            if (*it == pFS) {
                m_layers.erase(it);
                return;
            }
        }
        BAS_THROW(FS::ExPathNotFound);
    }

private:
    IFileSystem* FindLayer(const char* szPath) const
    {
        for (size_t i = m_layers.size(); i-- > 0;) {
            if (m_layers[i]->Exists(szPath))
                return m_layers[i].Get();
        }
        return nullptr;
    }

    IFileSystem& Serving(const char* szPath) const
    {
        IFileSystem* pLayer = FindLayer(szPath);
        if (!pLayer)
            BAS_THROW(FS::ExPathNotFound);
        return *pLayer;
    }

    Layers m_layers;
};

} // namespace

RCPtr<IMultiFS> CreateMultiFS()
{
    return new CMultiFS;
}

} // namespace BAS
