#pragma once
// The resource cache: one shared object per name, loaded on the first
// request, handed out as further references later, dropped when the last
// outside holder gives it back (in caches that count references), and
// reported at Clear while someone else still holds it. Names match byte for
// byte behind the cache's prefix, and may be of any length. The concrete
// cache creates, releases and counts; no lock, one thread at a time.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crRefCount.h"

namespace GFX {

template <class T>
class ResCache {
public:
    ResCache() = default;
    ResCache(const ResCache&) = delete;
    ResCache& operator=(const ResCache&) = delete;
    // A concrete cache runs Clear in its own destructor, while its
    // operations still answer; what is left here is dropped unreported.
    virtual ~ResCache() = default;

    // Creates the object of the file and loads it into out.
    virtual bool LoadObject(const char* szPath, BAS::RCPtr<T>& out, uint32_t uFlags) = 0;
    // Drops the reference in the pointer and nulls it.
    virtual void ReleaseObject(BAS::RCPtr<T>& p) = 0;
    virtual bool Load(const std::string& strName, const std::string& strPath, uint32_t uFlags)
    {
        BAS::RCPtr<T> loaded;
        const bool bLoaded = LoadObject(strPath.c_str(), loaded, uFlags);
        if (bLoaded && !m_byName.count(strName)) {
            m_entries.push_back({strName, loaded});
            m_byName.emplace(strName, std::prev(m_entries.end()));
            ++m_uInsertCounter;
        }
        if (loaded) ReleaseObject(loaded);
        return bLoaded;
    }
    // 0 here: such a cache never drops an entry in Release.
    virtual uint32_t GetRefCount(const BAS::RCPtr<T>&) { return 0; }

    bool Preload(const std::string& strName) { return Entry(m_strPrefix + strName) != nullptr; }

    // On failure out is left as it was.
    bool Find(const std::string& strName, BAS::RCPtr<T>& out)
    {
        const BAS::RCPtr<T>* pObject = Entry(m_strPrefix + strName);
        if (!pObject) return false;
        out = *pObject;
        return true;
    }

    BAS::RCPtr<T> Get(const std::string& strName)
    {
        BAS::RCPtr<T> p;
        Find(strName, p);
        return p;
    }

    // Gives a reference back; a pointer to an object the cache does not hold is left alone.
    void Release(BAS::RCPtr<T>& p)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->pObject.Get() != p.Get()) continue;
            ReleaseObject(p);
            if (GetRefCount(it->pObject) == 1) {
                ReleaseObject(it->pObject);
                m_byName.erase(it->strName);
                m_entries.erase(it);
            }
            return;
        }
    }

    void Clear()
    {
        for (Item& entry : m_entries) {
            if (GetRefCount(entry.pObject) >= 2)
                BAS_LOG(BAS::g_catDebug, "ResCache: object with ref count > 1 - '%s'", entry.strName.c_str());
            ReleaseObject(entry.pObject);
        }
        m_entries.clear();
        m_byName.clear();
    }

    void SetNamePrefix(std::string strPrefix) { m_strPrefix = std::move(strPrefix); }
    const std::string& GetNamePrefix() const { return m_strPrefix; }
    uint32_t GetInsertCounter() const { return m_uInsertCounter; }
    size_t GetEntryCount() const { return m_entries.size(); }

protected:
    // The cached object of a full key, null when none.
    BAS::RCPtr<T> Lookup(const std::string& strKey) const
    {
        auto it = m_byName.find(strKey);
        return it == m_byName.end() ? nullptr : it->second->pObject;
    }

private:
    struct Item {
        std::string strName;
        BAS::RCPtr<T> pObject;
    };

    // The cached object of the key, loaded first when missing; null when it cannot be.
    const BAS::RCPtr<T>* Entry(const std::string& strKey)
    {
        auto it = m_byName.find(strKey);
        if (it == m_byName.end()) {
            if (!Load(strKey, strKey, 0)) return nullptr;
            it = m_byName.find(strKey);
            if (it == m_byName.end()) return nullptr;
        }
        return &it->second->pObject;
    }

    // Insertion order for the scans, a map for the look-ups.
    std::list<Item> m_entries;
    std::unordered_map<std::string, typename std::list<Item>::iterator> m_byName;
    std::string m_strPrefix;
    uint32_t m_uInsertCounter = 0;
};

} // namespace GFX
