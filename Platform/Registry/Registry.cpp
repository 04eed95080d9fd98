// The store is read on first use and written whole after each change; the
// registry is written a few times per run, at start.
#include "Platform/Registry/Registry.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "Platform/Shell/Shell.h"

namespace Platform::Registry {
namespace {

struct Key {
    std::string strPath;
    std::vector<std::pair<std::string, std::string>> values;
};

struct Store {
    std::mutex mutex;
    std::string strFile;
    bool bLoaded = false;
    std::vector<Key> keys;
};

Store& TheStore()
{
    static Store s_store;
    return s_store;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string DefaultFile()
{
    std::string strConfig = Shell::GetConfigFolder();
    return strConfig.empty() ? "" : strConfig + "/Corvane Games/registry.ini";
}

void Load(Store& store)
{
    if (store.bLoaded)
        return;
    store.bLoaded = true;
    if (store.strFile.empty())
        store.strFile = DefaultFile();
    std::ifstream in(store.strFile);
    std::string strLine;
    while (std::getline(in, strLine)) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (strLine.size() >= 2 && strLine.front() == '[' && strLine.back() == ']') {
            store.keys.push_back({strLine.substr(1, strLine.size() - 2), {}});
            continue;
        }
        size_t uEquals = strLine.find('=');
        if (uEquals != std::string::npos && !store.keys.empty())
            store.keys.back().values.emplace_back(strLine.substr(0, uEquals), strLine.substr(uEquals + 1));
    }
}

Key* FindKey(Store& store, const std::string& strKeyPath)
{
    for (Key& key : store.keys) {
        if (EqualNoCase(key.strPath, strKeyPath))
            return &key;
    }
    return nullptr;
}

Key& MakeKey(Store& store, const std::string& strKeyPath)
{
    if (Key* pKey = FindKey(store, strKeyPath))
        return *pKey;
    store.keys.push_back({strKeyPath, {}});
    return store.keys.back();
}

void MakeFolders(const std::string& strFile)
{
    for (size_t i = 1; i < strFile.size(); ++i) {
        if (strFile[i] == '/')
            ::mkdir(strFile.substr(0, i).c_str(), 0777);
    }
}

bool Save(const Store& store)
{
    if (store.strFile.empty())
        return false;
    MakeFolders(store.strFile);
    std::string strTemporary = store.strFile + ".new";
    {
        std::ofstream out(strTemporary, std::ios::trunc);
        for (const Key& key : store.keys) {
            out << '[' << key.strPath << "]\n";
            for (const auto& [strName, strData] : key.values)
                out << strName << '=' << strData << '\n';
        }
        if (!out.flush())
            return false;
    }
    return std::rename(strTemporary.c_str(), store.strFile.c_str()) == 0;
}

} // namespace

void SetStoreFile(const std::string& strPath)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.strFile = strPath;
    store.bLoaded = false;
    store.keys.clear();
}

std::string GetStoreFile()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Load(store);
    return store.strFile;
}

void CreateKey(const std::string& strKeyPath)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Load(store);
    MakeKey(store, strKeyPath);
}

std::vector<std::pair<std::string, std::string>> GetValues(const std::string& strKeyPath)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Load(store);
    Key* pKey = FindKey(store, strKeyPath);
    return pKey ? pKey->values : std::vector<std::pair<std::string, std::string>>{};
}

bool SetValue(const std::string& strKeyPath, const std::string& strName, const std::string& strData)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Load(store);
    Key& key = MakeKey(store, strKeyPath);
    bool bFound = false;
    for (auto& [strValueName, strValueData] : key.values) {
        if (strValueName == strName) {
            strValueData = strData;
            bFound = true;
            break;
        }
    }
    if (!bFound)
        key.values.emplace_back(strName, strData);
    return Save(store);
}

} // namespace Platform::Registry
