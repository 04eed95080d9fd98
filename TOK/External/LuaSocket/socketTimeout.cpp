/*
 * Turns the block and total time-outs into the length of each poll, measured on a steady clock so
 * that changes of the system time do not matter.
 */
#include "TOK/External/LuaSocket/socketTimeout.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "TOK/External/LuaSocket/socketError.h"

SocketDeadline::SocketDeadline(const SocketTimeout& timeout)
    : m_timeout(timeout), m_start(std::chrono::steady_clock::now())
{
}

int SocketDeadline::NextWaitMs() const
{
    // The shorter limit wins. With block 5, total 8 and 6.5 seconds gone, 5000 is cut to 1500;
    // after 9 seconds the negative rest is clamped to 0.
    int iWait = m_timeout.m_iBlockSeconds < 0 ? -1 : m_timeout.m_iBlockSeconds * 1000;
    if (m_timeout.m_iTotalSeconds >= 0) {
        auto elapsed = std::chrono::steady_clock::now() - m_start;
        long long iLeft =
            m_timeout.m_iTotalSeconds * 1000LL - std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
        int iTotalLeft = int(std::clamp(iLeft, 0LL, (long long)m_timeout.m_iTotalSeconds * 1000LL));
        iWait = iWait < 0 ? iTotalLeft : std::min(iWait, iTotalLeft);
    }
    return iWait;
}

int WaitForSocket(int iFd, short iEvents, const SocketDeadline& deadline)
{
    for (;;) {
        int iWait = deadline.NextWaitMs();
        // A wait of 0 fails without polling, so a zero time-out lets CallWhenReady try its call
        // just once, unless a signal interrupts it.
        if (iWait == 0)
            return kSocketTimeout;
        pollfd entry{iFd, iEvents, 0};
        int iReady = ::poll(&entry, 1, iWait);
        if (iReady > 0)
            return 0;
        if (iReady == 0)
            return kSocketTimeout;
        // After a signal the wait is computed anew: the total limit keeps running, while the block
        // limit starts again.
        if (errno != EINTR)
            return SocketErrorFromErrno(errno);
    }
}
