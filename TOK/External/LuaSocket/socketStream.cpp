/*
 * Receives and sends bytes on a stream socket, under one deadline that all the reads or writes of
 * a call share. A receive chooses a loop by its pattern; the loop calls ReadMore to grow the
 * caller's pending text, then moves the answer from there to the output. The Line and Count loops
 * look at pending before they read and leave surplus bytes in it, so a caller has to pass the same
 * string for the same socket each time.
 */
#include "TOK/External/LuaSocket/socketStream.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <iterator>

#include "TOK/External/LuaSocket/socketError.h"

namespace {

constexpr size_t kReadChunk = 8192;

// Reads what the socket has into pending, waiting when it has nothing yet.
int ReadMore(int iFd, std::string& strPending, const SocketDeadline& deadline)
{
    char buffer[kReadChunk];
    int iError = 0;
    ssize_t iRead = CallWhenReady(
        iFd, POLLIN, deadline, [&] { return ::recv(iFd, buffer, sizeof buffer, 0); }, iError);
    if (iRead < 0)
        return iError;
    // The buffer has room, so a recv result of 0 means that the peer closed its side, not that
    // nothing has arrived yet.
    if (iRead == 0)
        return kSocketClosed;
    strPending.append(buffer, size_t(iRead));
    return 0;
}

// uCount must not exceed the pending size, and strOut must be another string than strPending,
// because it is cleared before the copy.
void TakeWithoutReturns(std::string& strPending, size_t uCount, std::string& strOut)
{
    strOut.clear();
    std::remove_copy(strPending.begin(), strPending.begin() + std::ptrdiff_t(uCount), std::back_inserter(strOut), '\r');
    strPending.erase(0, uCount);
}

int ReceiveLine(int iFd, std::string& strPending, const SocketDeadline& deadline, std::string& strOut)
{
    // Marks how much was already searched, so long lines are not rescanned. With "abc" pending it
    // becomes 3; if "d\ne" then arrives, the feed is found at 4, the answer is "abcd" and "e"
    // stays pending.
    size_t uScanned = 0;
    for (;;) {
        size_t uFeed = strPending.find('\n', uScanned);
        if (uFeed != std::string::npos) {
            TakeWithoutReturns(strPending, uFeed, strOut);
            strPending.erase(0, 1);
            return 0;
        }
        uScanned = strPending.size();
        if (int iError = ReadMore(iFd, strPending, deadline)) {
            TakeWithoutReturns(strPending, strPending.size(), strOut);
            return iError;
        }
    }
}

int ReceiveAll(int iFd, std::string& strPending, const SocketDeadline& deadline, std::string& strOut)
{
    int iError = 0;
    while (iError == 0)
        iError = ReadMore(iFd, strPending, deadline);
    strOut.swap(strPending);
    strPending.clear();
    return iError == kSocketClosed ? 0 : iError;
}

int ReceiveCount(int iFd, std::string& strPending, const SocketDeadline& deadline, size_t uCount,
                 std::string& strOut)
{
    // A count of 0 gives an empty answer without reading. A count of 4 with "abcdef" pending also
    // needs no read and leaves "ef".
    while (strPending.size() < uCount) {
        if (int iError = ReadMore(iFd, strPending, deadline)) {
            strOut.swap(strPending);
            strPending.clear();
            return iError;
        }
    }
    strOut.assign(strPending, 0, uCount);
    strPending.erase(0, uCount);
    return 0;
}

} // namespace

int ReceiveFromStream(int iFd, std::string& strPending, const SocketTimeout& timeout, ReceivePattern pattern,
                      size_t uCount, std::string& strOut)
{
    SocketDeadline deadline(timeout);
    switch (pattern) {
    case ReceivePattern::Line:
        return ReceiveLine(iFd, strPending, deadline, strOut);
    case ReceivePattern::All:
        return ReceiveAll(iFd, strPending, deadline, strOut);
    case ReceivePattern::Count:
        return ReceiveCount(iFd, strPending, deadline, uCount, strOut);
    }
    return 0;
}

int SendToStream(int iFd, const char* pData, size_t uSize, const SocketTimeout& timeout, size_t& uSent)
{
    SocketDeadline deadline(timeout);
    uSent = 0;
    while (uSent < uSize) {
        int iError = 0;
        // send may take only part of the data, so each round continues at uSent. MSG_NOSIGNAL
        // makes a closed peer an error result instead of a SIGPIPE that could end the process.
        ssize_t iWritten = CallWhenReady(
            iFd, POLLOUT, deadline, [&] { return ::send(iFd, pData + uSent, uSize - uSent, MSG_NOSIGNAL); },
            iError);
        if (iWritten < 0)
            return iError;
        uSent += size_t(iWritten);
    }
    return 0;
}
