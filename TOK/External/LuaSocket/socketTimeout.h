#pragma once
// Socket time-outs in whole seconds. The block time-out limits each wait of
// an operation, the total time-out the whole operation; either may be off.
#include <sys/types.h>

#include <cerrno>
#include <chrono>

#include "TOK/External/LuaSocket/socketError.h"

struct SocketTimeout {
    int m_iBlockSeconds = -1; // negative: no limit
    int m_iTotalSeconds = -1;
};

// The limits of one operation, counted from its start.
class SocketDeadline {
public:
    explicit SocketDeadline(const SocketTimeout& timeout);
    // Milliseconds the next wait may take: -1 without a limit, 0 when the
    // operation's time is up.
    int NextWaitMs() const;

private:
    SocketTimeout m_timeout;
    std::chrono::steady_clock::time_point m_start;
};

// Waits until the descriptor is ready for the poll events: 0, then, else
// kSocketTimeout or an error code.
int WaitForSocket(int iFd, short iEvents, const SocketDeadline& deadline);

// Runs a non-blocking call until it does not need to wait, waiting for the
// events between tries: its result (0 or more), or -1 with the failure.
template <typename Call>
ssize_t CallWhenReady(int iFd, short iEvents, const SocketDeadline& deadline, Call call, int& iError)
{
    for (;;) {
        ssize_t iResult = call();
        if (iResult >= 0)
            return iResult;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            iError = SocketErrorFromErrno(errno);
            return -1;
        }
        iError = WaitForSocket(iFd, iEvents, deadline);
        if (iError != 0)
            return -1;
    }
}
