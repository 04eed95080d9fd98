#pragma once
// One HTTP request on the calling thread, in place of the desktop's internet
// library: no redirects followed, no cookies, nothing cached. A cancel flag,
// watched while the transfer runs, ends it early.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

struct HttpRequest {
    std::string strUrl;
    std::string strAgent;
    // "GET" unless a body is to be sent, then "POST".
    bool bPost = false;
    const void* pBody = nullptr;
    size_t uBodySize = 0;
    std::vector<std::string> headers;
};

// Receives the response body in pieces with the response's status; answers
// false to end the transfer.
using HttpSink = std::function<bool(int32_t iStatus, const char* pData, size_t uSize)>;

// The response's status, or 0 when no response came or the transfer ended
// early (cancelled, or refused by the sink).
int32_t HttpPerform(const HttpRequest& request, const HttpSink& sink, const std::atomic<bool>& bCancel);

} // namespace Platform
