#include "Platform/Network/ConnectedState.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Platform {

namespace {

bool AnyNonLoopbackInterfaceUp()
{
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0)
        return false;
    bool bConnected = false;
    for (const ifaddrs* p = pList; p && !bConnected; p = p->ifa_next) {
        const unsigned uFlags = p->ifa_flags;
        const bool bUp = (uFlags & IFF_UP) && (uFlags & IFF_RUNNING) && !(uFlags & IFF_LOOPBACK);
        const bool bAddress = p->ifa_addr && (p->ifa_addr->sa_family == AF_INET || p->ifa_addr->sa_family == AF_INET6);
        bConnected = bUp && bAddress;
    }
    freeifaddrs(pList);
    return bConnected;
}

std::atomic<ConnectedStateProbe> s_pfnProbe{nullptr};

} // namespace

bool InternetGetConnectedState()
{
    const ConnectedStateProbe pfnProbe = s_pfnProbe.load(std::memory_order_relaxed);
    return pfnProbe ? pfnProbe() : AnyNonLoopbackInterfaceUp();
}

void SetConnectedStateProbe(ConnectedStateProbe pfnProbe) { s_pfnProbe.store(pfnProbe, std::memory_order_relaxed); }

} // namespace Platform
