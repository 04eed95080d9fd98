// The case-insensitive search walks the path one name at a time: a name
// that exists as spelled is taken as it is, any other is looked for in its
// folder's listing. Reading a folder costs far more than one lookup, so the
// listings read are kept, and so is what a walk found, per spelling folded
// to lower case; both are checked with one lookup on use.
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

// Per folder, its names folded to lower case with their stored spelling.
using Listing = std::unordered_map<std::string, std::string>;

struct Cache {
    std::mutex mutex;
    // Requested spelling, folded, to the stored path.
    std::unordered_map<std::string, std::string> found;
    // Host folder (with its '/', "" for the current folder) to its names.
    std::unordered_map<std::string, Listing> listings;
};

Cache& TheCache()
{
    static Cache s_cache;
    return s_cache;
}

Listing ReadListing(const std::string& strFolder)
{
    Listing listing;
    DIR* pDir = ::opendir(strFolder.empty() ? "." : strFolder.c_str());
    if (!pDir)
        return listing;
    while (dirent* pEntry = ::readdir(pDir))
        listing.emplace(FoldCase(pEntry->d_name), pEntry->d_name);
    ::closedir(pDir);
    return listing;
}

bool LookUpListing(const std::string& strFolder, const std::string& strFolded, std::string& strFound)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto itFolder = cache.listings.find(strFolder);
    if (itFolder == cache.listings.end())
        return false;
    auto itName = itFolder->second.find(strFolded);
    if (itName == itFolder->second.end())
        return false;
    strFound = itName->second;
    return true;
}

// The stored spelling of a name in a folder. A kept listing answers when
// its answer still exists; otherwise the folder is read again, which also
// finds names made since.
bool FindInFolder(const std::string& strFolder, std::string_view name, std::string& strFound)
{
    std::string strFolded = FoldCase(name);
    if (LookUpListing(strFolder, strFolded, strFound) && ExistsOnDisk(strFolder + strFound))
        return true;
    Listing listing = ReadListing(strFolder);
    auto it = listing.find(strFolded);
    bool bFound = it != listing.end();
    if (bFound)
        strFound = it->second;
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.listings[strFolder] = std::move(listing);
    return bFound;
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

// Whether a stored path is the given one or lies below it.
bool IsAtOrBelow(const std::string& strPath, const std::string& strTop)
{
    if (strPath.compare(0, strTop.size(), strTop) != 0)
        return false;
    return strPath.size() == strTop.size() || strTop.back() == '/' || strPath[strTop.size()] == '/';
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
        // "." and ".." go to the disk too: after a file they name nothing.
        if (ExistsOnDisk(strCandidate)) {
            strReal = std::move(strCandidate);
        } else if (FindInFolder(strReal, name, strStored)) {
            strReal += strStored;
        } else if (bLast && ExistsOnDisk(strReal)) {
            // strReal ends with '/' here, so it exists only as a folder: a
            // file standing where the folder should be is a missing folder.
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

Found Resolve(const char* szPath, std::string& strReal, bool bExactTried)
{
    std::string_view path(szPath);
    strReal.clear();
    if (path.empty())
        return Found::NewName;
    if (!bExactTried && ExistsOnDisk(std::string(path))) {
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
    size_t uSlash = strReal.find_last_of('/', strReal.size() - 2);
    std::string strParent = uSlash == std::string::npos ? "" : strReal.substr(0, uSlash + 1);
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    std::erase_if(cache.found, [&](const auto& entry) { return IsAtOrBelow(entry.second, strReal); });
    std::erase_if(cache.listings, [&](const auto& entry) {
        return entry.first == strParent || IsAtOrBelow(entry.first, strReal);
    });
}

} // namespace Platform::NameCase
