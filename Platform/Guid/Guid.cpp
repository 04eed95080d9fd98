/*
 * Fills four 32-bit words from getrandom, keeping a byte count so that a short read resumes where
 * it stopped and one interrupted by a signal is repeated.
 */
#include "Platform/Guid/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace Platform {

std::array<uint32_t, 4> NewGuid()
{
    std::array<uint32_t, 4> words{};
    auto* pBytes = reinterpret_cast<unsigned char*>(words.data());
    size_t uDone = 0;
    while (uDone < sizeof words) {
        const ssize_t iRead = ::getrandom(pBytes + uDone, sizeof words - uDone, 0);
        if (iRead > 0)
            uDone += size_t(iRead);
        else if (errno != EINTR)
            break;
    }
    return words;
}

} // namespace Platform
