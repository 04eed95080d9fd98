/*
 * Hands one skybox name from the starter to the loader through an atomic pending count, which
 * gates writing the name and tells when the load is done.
 */
#include "TOK/World/geSkyboxPrefetch.h"

#include <atomic>
#include <cstdint>

namespace TOK {

namespace {

std::string s_strName;
std::atomic<int32_t> s_iPending{0};

} // namespace

void StartSkyboxPrefetch(const std::string& strName)
{
    if (s_iPending.load(std::memory_order_acquire) != 0)
        return;
    s_strName = strName;
    // Raised after the name is written: a reader whose acquire load sees the count also sees the
    // finished name.
    s_iPending.fetch_add(1, std::memory_order_release);
}

bool IsSkyboxFetched()
{
    return s_iPending.load(std::memory_order_acquire) == 0;
}

const std::string& GetSkyboxPrefetchName()
{
    return s_strName;
}

void FinishSkyboxPrefetch()
{
    // Without the test, a finish with nothing pending would take the count to -1 and
    // IsSkyboxFetched would stay false.
    if (s_iPending.load(std::memory_order_acquire) > 0)
        s_iPending.fetch_sub(1, std::memory_order_acq_rel);
}

void ResetSkyboxPrefetch()
{
    s_iPending.store(0, std::memory_order_release);
}

} // namespace TOK
