// Receives arbitrary bytes through a stream socket pair with every receive
// pattern: the first bytes choose the patterns, the rest is what the peer
// sent before closing. What each receive answers must be the next bytes of
// the input (a line without its feed and carriage returns), and nothing may
// be lost or answered twice.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TOK/External/LuaSocket/socketError.h"
#include "TOK/External/LuaSocket/socketStream.h"

namespace {

std::string WithoutReturns(const std::string& strText)
{
    std::string strOut;
    for (char c : strText)
        if (c != '\r')
            strOut += c;
    return strOut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kControl = 8;
    if (size < kControl || size > 0x8000)
        return 0;
    std::string strSent(reinterpret_cast<const char*>(data) + kControl, size - kControl);
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0)
        std::abort();
    if (::write(fds[1], strSent.data(), strSent.size()) != ssize_t(strSent.size()))
        std::abort();
    ::shutdown(fds[1], SHUT_WR);

    SocketTimeout timeout;
    timeout.m_iBlockSeconds = 0;
    std::string strPending;
    size_t uNext = 0;
    // Counts of 0 take nothing, so the rounds are bounded.
    for (size_t i = 0; i < 2 * size; ++i) {
        uint8_t uChoice = data[i % kControl];
        ReceivePattern pattern = uChoice % 3 == 0 ? ReceivePattern::Line
                                 : uChoice % 3 == 1 ? ReceivePattern::Count
                                                    : ReceivePattern::All;
        size_t uCount = uChoice / 3;
        std::string strOut;
        int iError = ReceiveFromStream(fds[0], strPending, timeout, pattern, uCount, strOut);
        std::string strRest = strSent.substr(uNext);
        if (iError != 0) {
            // Only the close ends it, handing over everything left.
            if (iError != kSocketClosed || pattern == ReceivePattern::All)
                std::abort();
            if (strOut != (pattern == ReceivePattern::Line ? WithoutReturns(strRest) : strRest))
                std::abort();
            break;
        }
        size_t uTaken = 0;
        if (pattern == ReceivePattern::Line) {
            size_t uFeed = strRest.find('\n');
            if (uFeed == std::string::npos || strOut != WithoutReturns(strRest.substr(0, uFeed)))
                std::abort();
            uTaken = uFeed + 1;
        } else {
            uTaken = pattern == ReceivePattern::Count ? uCount : strRest.size();
            if (strOut != strRest.substr(0, uTaken) || strOut.size() != uTaken)
                std::abort();
        }
        uNext += uTaken;
        if (pattern == ReceivePattern::All)
            break;
    }
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
}
