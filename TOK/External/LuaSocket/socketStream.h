#pragma once
// Sending and receiving on a connected, non-blocking stream socket. Bytes
// read beyond what a receive answers wait in the caller's pending text for
// the next receive.
#include <cstddef>
#include <string>

#include "TOK/External/LuaSocket/socketTimeout.h"

enum class ReceivePattern {
    Line,  // up to a line feed, which is dropped with every carriage return
    All,   // until the peer closes; the close is no failure
    Count, // exactly that many bytes
};

// 0 with the answer in strOut, or the failure with what was read so far,
// which then leaves pending.
int ReceiveFromStream(int iFd, std::string& strPending, const SocketTimeout& timeout, ReceivePattern pattern,
                      size_t uCount, std::string& strOut);

// Sends the bytes; uSent tells how many went, also on failure.
int SendToStream(int iFd, const char* pData, size_t uSize, const SocketTimeout& timeout, size_t& uSent);
