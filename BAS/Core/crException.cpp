#include "BAS/Core/crException.h"

namespace BAS {

namespace {

struct ThrowSite {
    const char* szFile = "";
    int32_t iLine = 0;
};

thread_local ThrowSite t_throwSite;

} // namespace

void SetThrowSite(const char* szFile, int32_t iLine) noexcept
{
    t_throwSite.szFile = szFile;
    t_throwSite.iLine = iLine;
}

const char* GetThrowSiteFile() noexcept
{
    return t_throwSite.szFile;
}

int32_t GetThrowSiteLine() noexcept
{
    return t_throwSite.iLine;
}

Exception::Exception() noexcept : m_szFile(t_throwSite.szFile), m_iLine(t_throwSite.iLine) {}

} // namespace BAS
