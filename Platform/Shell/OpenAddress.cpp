/*
 * Checks that an address is a web address, then passes it as a single argument to xdg-open or to
 * an installed launcher.
 */
#include "Platform/Shell/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <atomic>
#include <thread>

extern char** environ;

namespace Platform::Shell {
namespace {

bool SpawnAndReap(const char* const* argv)
{
    pid_t pid = 0;
    // Success means only that the program started; its exit status is not reported.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    // The opener may wait for the browser; nobody waits for it here.
    std::thread([pid] {
        int iStatus = 0;
        // A signal can interrupt the wait, so it is repeated; without a completed wait the ended
        // child would remain as a zombie.
        while (::waitpid(pid, &iStatus, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// Atomic, so it can be replaced while another thread opens an address.
std::atomic<AddressLauncher> s_pfnLauncher{nullptr};

} // namespace

bool IsWebAddress(const std::string& strAddress)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (strAddress.size() > scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), strAddress.begin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            return true;
    }
    return false;
}

bool OpenAddress(const std::string& strAddress)
{
    if (!IsWebAddress(strAddress))
        return false;
    const char* const argv[] = {"xdg-open", strAddress.c_str(), nullptr};
    AddressLauncher pfnLauncher = s_pfnLauncher.load();
    return pfnLauncher ? pfnLauncher(argv) : SpawnAndReap(argv);
}

void SetAddressLauncher(AddressLauncher pfnLauncher)
{
    s_pfnLauncher.store(pfnLauncher);
}

} // namespace Platform::Shell
