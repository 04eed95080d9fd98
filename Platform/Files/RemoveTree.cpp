#include "Platform/Files/RemoveTree.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {
namespace {

int RemoveEntry(const char* szPath, const struct stat*, int iType, struct FTW*)
{
    return (iType == FTW_DP ? ::rmdir(szPath) : ::unlink(szPath)) == 0 ? 0 : -1;
}

} // namespace

bool RemoveTree(const char* szHostPath)
{
    struct stat info;
    if (::lstat(szHostPath, &info) != 0)
        return errno == ENOENT;
    // FTW_PHYS lists a link as a link; FTW_DEPTH visits a folder after its content.
    return ::nftw(szHostPath, RemoveEntry, 16, FTW_PHYS | FTW_DEPTH) == 0;
}

} // namespace Platform
