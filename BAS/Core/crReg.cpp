/*
 * Names registry keys by path text and serves two per-application values from a cache. A key
 * object holds nothing but its full path, so each GetValue or SetValue goes to the platform store
 * again. SetAppKeyName has to come first, because the cached reads build their path from that
 * name; the two getters then lock the cache, let CachedValue fill the text and hand back a copy.
 */
#include "BAS/Core/crReg.h"

#include <mutex>

#include "Platform/Registry/Registry.h"

namespace BAS {
namespace {

constexpr size_t kValueBufferSize = 1024;

struct RegistryCache {
    std::mutex mutex;
    std::string strAppKeyName;
    std::string strAppName;
    std::string strLanguage;
};

RegistryCache& Cache()
{
    static RegistryCache s_cache;
    return s_cache;
}

// Reads a value of the application's key into the cache when it is empty;
// a key that cannot be had leaves it empty.
const std::string& CachedValue(std::string& strCache, const char* szName)
{
    // Empty doubles as "not read yet", so a missing or empty value is looked up again on the next
    // call.
    if (strCache.empty()) {
        try {
            RegKey software(RegKey(), "Software");
            RegKey vendor(software, "Corvane Games");
            RegKey application(vendor, Cache().strAppKeyName.c_str());
            strCache = application.GetValue(szName);
        } catch (const RegKey::Exception&) {
        }
    }
    return strCache;
}

} // namespace

RegKey::RegKey() : m_strPath("HKEY_LOCAL_MACHINE") {}

RegKey::RegKey(const RegKey& parent, const char* szName) : m_strPath(parent.m_strPath + "\\" + szName)
{
    Platform::Registry::CreateKey(m_strPath);
}

std::string RegKey::GetValue(const char* szName) const
{
    for (const auto& [strName, strData] : Platform::Registry::GetValues(m_strPath)) {
        // 1023 bytes pass; 1024 end the whole search, even when the entry is not the one asked
        // for.
        if (strName.size() >= kValueBufferSize || strData.size() >= kValueBufferSize)
            return "";
        if (strName == szName)
            return strData;
    }
    return "";
}

void RegKey::SetValue(const char* szName, const std::string& strData) const
{
    if (!Platform::Registry::SetValue(m_strPath, szName, strData))
        BAS_THROW(Exception);
}

void SetAppKeyName(const char* szName)
{
    RegistryCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.strAppKeyName = szName;
    cache.strAppName.clear();
    cache.strLanguage.clear();
}

const std::string& GetAppKeyName()
{
    return Cache().strAppKeyName;
}

std::string GetRegistryAppName(bool bWithoutDefault)
{
    RegistryCache& cache = Cache();
    // Held until the result is copied, since CachedValue returns a reference into the cache.
    std::lock_guard lock(cache.mutex);
    const std::string& strValue = CachedValue(cache.strAppName, "AppName");
    if (strValue.empty() && !bWithoutDefault)
        return cache.strAppKeyName;
    return strValue;
}

std::string GetRegistryLanguage()
{
    RegistryCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const std::string& strValue = CachedValue(cache.strLanguage, "Language");
    return strValue.empty() ? "English" : strValue;
}

} // namespace BAS
