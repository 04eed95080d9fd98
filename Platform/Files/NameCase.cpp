// The case-insensitive search walks the path one name at a time: a name
// that exists as spelled is taken as it is, any other is looked for in its
// folder's listing. Listing a folder costs far more than one lookup, so what
// the walk found is kept per spelling (folded to lower case) and checked with
// one lookup on use.
#include "Platform/Files/NameCase.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace Platform::NameCase {
namespace {

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    }
    return true;
}

std::string FoldCase(std::string_view text)
{
    std::string strFolded(text);
    for (char& c : strFolded)
        c = Fold(c);
    return strFolded;
}

bool ExistsOnDisk(const std::string& strPath)
{
    struct stat info;
    return ::stat(strPath.empty() ? "." : strPath.c_str(), &info) == 0;
}

// The stored spelling of a name in a folder ("" is the current folder).
bool FindInFolder(const std::string& strFolder, std::string_view name, std::string& strFound)
{
    DIR* pDir = ::opendir(strFolder.empty() ? "." : strFolder.c_str());
    if (!pDir)
        return false;
    bool bFound = false;
    while (dirent* pEntry = ::readdir(pDir)) {
        if (EqualNoCase(pEntry->d_name, name)) {
            strFound = pEntry->d_name;
            bFound = true;
            break;
        }
    }
    ::closedir(pDir);
    return bFound;
}

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> found;
};

Cache& TheCache()
{
    static Cache s_cache;
    return s_cache;
}

bool LookUp(const std::string& strKey, std::string& strReal)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.found.find(strKey);
    if (it == cache.found.end())
        return false;
    strReal = it->second;
    return true;
}

void Remember(std::string strKey, const std::string& strReal)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.found[std::move(strKey)] = strReal;
}

void Drop(const std::string& strKey)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.found.erase(strKey);
}

Found Walk(std::string_view path, std::string& strReal)
{
    strReal.clear();
    size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        strReal.push_back('/');
        i = 1;
    }
    while (i < path.size()) {
        size_t uEnd = path.find('/', i);
        if (uEnd == std::string_view::npos)
            uEnd = path.size();
        std::string_view name = path.substr(i, uEnd - i);
        i = uEnd + 1;
        if (name.empty())
            continue;
        bool bLast = path.find_first_not_of('/', uEnd) == std::string_view::npos;
        std::string strCandidate = strReal;
        strCandidate += name;
        std::string strStored;
        if (name == "." || name == ".." || ExistsOnDisk(strCandidate)) {
            strReal = std::move(strCandidate);
        } else if (FindInFolder(strReal, name, strStored)) {
            strReal += strStored;
        } else if (bLast) {
            strReal = std::move(strCandidate);
            if (uEnd < path.size())
                strReal += '/';
            return Found::NewName;
        } else {
            return Found::MissingFolder;
        }
        if (uEnd < path.size())
            strReal += '/';
    }
    return Found::OtherCase;
}

} // namespace

Found Resolve(const char* szPath, std::string& strReal)
{
    std::string_view path(szPath);
    strReal.clear();
    if (path.empty())
        return Found::NewName;
    if (ExistsOnDisk(std::string(path))) {
        strReal = path;
        return Found::Exact;
    }
    std::string strKey = FoldCase(path);
    if (LookUp(strKey, strReal)) {
        if (ExistsOnDisk(strReal))
            return Found::OtherCase;
        Drop(strKey);
    }
    Found found = Walk(path, strReal);
    if (found == Found::OtherCase)
        Remember(std::move(strKey), strReal);
    return found;
}

void Forget(const std::string& strReal)
{
    if (strReal.empty())
        return;
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    for (auto it = cache.found.begin(); it != cache.found.end();) {
        const std::string& strValue = it->second;
        bool bBelow = strValue.size() > strReal.size() && strValue.compare(0, strReal.size(), strReal) == 0 &&
                      (strValue[strReal.size()] == '/' || strReal.back() == '/');
        if (strValue == strReal || bBelow)
            it = cache.found.erase(it);
        else
            ++it;
    }
}

} // namespace Platform::NameCase
