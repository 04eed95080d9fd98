// The case-insensitive search walks the path one name at a time: a name
// that exists as spelled is taken as it is, any other is looked for in its
// folder's listing. Reading a folder costs far more than one lookup, so the
// listings read are kept, and so is what a walk found, per spelling folded
// to lower case; both are checked with one lookup on use. A name missing
// from a kept listing is missing for as long as its folder's modification
// time stays what it was, provided that time lay well before the listing was
// read: an entry made in the same clock tick as the reading would otherwise
// go unseen.
#include "Platform/Files/NameCase.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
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
struct Listing {
    std::unordered_map<std::string, std::string> names;
    timespec folderTime{};
    // The folder had not changed for a while when it was read, so an
    // unchanged time means unchanged names.
    bool bSettled = false;
};

// Far longer than the tick of the clock that stamps folders.
constexpr time_t kSettleSeconds = 1;

bool FolderTime(const std::string& strFolder, timespec& time)
{
    struct stat info;
    if (::stat(strFolder.empty() ? "." : strFolder.c_str(), &info) != 0)
        return false;
    time = info.st_mtim;
    return true;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A path that was not there: the folder whose settled listing lacked a
// name of it, and the answer given.
struct Missing {
    std::string strFolder;
    std::string strReal;
    Found found;
};

// Paths asked for and missing are kept up to this many; then the record
// starts afresh.
constexpr size_t kMaxMissing = 1 << 16;

struct Cache {
    std::mutex mutex;
    // Requested spelling, folded, to the stored path.
    std::unordered_map<std::string, std::string> found;
    // Requested spelling, folded, of a missing path.
    std::unordered_map<std::string, Missing> missing;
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
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (FolderTime(strFolder, listing.folderTime))
        listing.bSettled = listing.folderTime.tv_sec + kSettleSeconds < now.tv_sec;
    DIR* pDir = ::opendir(strFolder.empty() ? "." : strFolder.c_str());
    if (!pDir) {
        listing.bSettled = false;
        return listing;
    }
    while (dirent* pEntry = ::readdir(pDir))
        listing.names.emplace(FoldCase(pEntry->d_name), pEntry->d_name);
    ::closedir(pDir);
    return listing;
}

enum class Kept { None, Found, Missing, Unsure };

// What a kept listing says of the name; Unsure when it lacks the name but
// may be out of date.
Kept LookUpListing(const std::string& strFolder, const std::string& strFolded, std::string& strFound,
                   timespec& folderTime)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto itFolder = cache.listings.find(strFolder);
    if (itFolder == cache.listings.end())
        return Kept::None;
    const Listing& listing = itFolder->second;
    auto itName = listing.names.find(strFolded);
    if (itName != listing.names.end()) {
        strFound = itName->second;
        return Kept::Found;
    }
    folderTime = listing.folderTime;
    return listing.bSettled ? Kept::Missing : Kept::Unsure;
}

// The stored spelling of a name in a folder. A kept listing answers when
// its answer still exists, or when it lacks the name and the folder has not
// changed since; otherwise the folder is read again, which also finds names
// made since.
// bSettledMiss: the name is missing by a listing that stays true while the
// folder's time does.
bool FindInFolder(const std::string& strFolder, std::string_view name, std::string& strFound, bool& bSettledMiss)
{
    std::string strFolded = FoldCase(name);
    timespec keptTime{};
    bSettledMiss = false;
    switch (LookUpListing(strFolder, strFolded, strFound, keptTime)) {
    case Kept::Found:
        if (ExistsOnDisk(strFolder + strFound))
            return true;
        break;
    case Kept::Missing: {
        timespec current{};
        if (FolderTime(strFolder, current) && SameTime(current, keptTime)) {
            bSettledMiss = true;
            return false;
        }
        break;
    }
    case Kept::None:
    case Kept::Unsure: break;
    }
    Listing listing = ReadListing(strFolder);
    auto it = listing.names.find(strFolded);
    bool bFound = it != listing.names.end();
    bSettledMiss = !bFound && listing.bSettled;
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

bool LookUpMissing(const std::string& strKey, Missing& missing)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.missing.find(strKey);
    if (it == cache.missing.end())
        return false;
    missing = it->second;
    return true;
}

void RememberMissing(std::string strKey, Missing missing)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (cache.missing.size() >= kMaxMissing)
        cache.missing.clear();
    cache.missing[std::move(strKey)] = std::move(missing);
}

void DropMissing(const std::string& strKey)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.missing.erase(strKey);
}

// The folder's settled listing still stands: its time has not changed.
bool StillMissing(const std::string& strFolder)
{
    timespec keptTime{};
    {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        auto it = cache.listings.find(strFolder);
        if (it == cache.listings.end() || !it->second.bSettled)
            return false;
        keptTime = it->second.folderTime;
    }
    timespec current{};
    return FolderTime(strFolder, current) && SameTime(current, keptTime);
}

// Whether a stored path is the given one or lies below it.
bool IsAtOrBelow(const std::string& strPath, const std::string& strTop)
{
    if (strPath.compare(0, strTop.size(), strTop) != 0)
        return false;
    return strPath.size() == strTop.size() || strTop.back() == '/' || strPath[strTop.size()] == '/';
}

// strMissingIn: for a path not found, the folder whose settled listing
// lacks its name; empty when no listing vouches for the answer.
Found Walk(std::string_view path, std::string& strReal, std::string& strMissingIn)
{
    strReal.clear();
    strMissingIn.clear();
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
        bool bSettledMiss = false;
        // "." and ".." go to the disk too: after a file they name nothing.
        if (ExistsOnDisk(strCandidate)) {
            strReal = std::move(strCandidate);
        } else if (FindInFolder(strReal, name, strStored, bSettledMiss)) {
            strReal += strStored;
        } else {
            if (bSettledMiss)
                strMissingIn = strReal;
            // strReal ends with '/' here, so it exists only as a folder: a
            // file standing where the folder should be is a missing folder.
            if (!bLast || !(bSettledMiss || ExistsOnDisk(strReal)))
                return Found::MissingFolder;
            strReal = std::move(strCandidate);
            if (uEnd < path.size())
                strReal += '/';
            return Found::NewName;
        }
        if (uEnd < path.size())
            strReal += '/';
    }
    // A trailing '/' after a file names nothing.
    if (strReal.size() > 1 && strReal.back() == '/' && !ExistsOnDisk(strReal))
        return Found::MissingFolder;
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
    Missing missing;
    if (LookUpMissing(strKey, missing)) {
        if (StillMissing(missing.strFolder)) {
            strReal = missing.strReal;
            return missing.found;
        }
        DropMissing(strKey);
    }
    std::string strMissingIn;
    Found found = Walk(path, strReal, strMissingIn);
    if (found == Found::OtherCase)
        Remember(std::move(strKey), strReal);
    else if (!strMissingIn.empty())
        RememberMissing(std::move(strKey), {strMissingIn, strReal, found});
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
