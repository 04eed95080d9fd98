/*
 * Runs one blocking libcurl transfer. HttpPerform sets up a handle and passes a Transfer on its
 * own stack to two callbacks: OnBody hands body pieces to the sink, and OnProgress watches the
 * cancel flag. Either can end the transfer, which then yields 0.
 */
#include "Platform/Http/HttpTransfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace Platform {
namespace {

// Borrows the caller's sink and flag, so it is valid only during HttpPerform.
struct Transfer {
    CURL* pCurl;
    const HttpSink& sink;
    const std::atomic<bool>& bCancel;
};

size_t OnBody(char* pData, size_t uSize, size_t uCount, void* pContext)
{
    auto* pTransfer = static_cast<Transfer*>(pContext);
    long iStatus = 0;
    curl_easy_getinfo(pTransfer->pCurl, CURLINFO_RESPONSE_CODE, &iStatus);
    size_t uBytes = uSize * uCount;
    // A count short of the one given makes the library end the transfer.
    return pTransfer->sink(static_cast<int32_t>(iStatus), pData, uBytes) ? uBytes : 0;
}

// libcurl calls this even while no data arrives, so a stalled transfer can be cancelled too; a
// nonzero answer aborts it.
int OnProgress(void* pContext, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(pContext)->bCancel.load(std::memory_order_acquire) ? 1 : 0;
}

// Makes concurrent first requests wait until the library's global set-up is finished.
void InitOnce()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

int32_t HttpPerform(const HttpRequest& request, const HttpSink& sink, const std::atomic<bool>& bCancel)
{
    InitOnce();
    std::unique_ptr<CURL, void (*)(CURL*)> pCurl(curl_easy_init(), curl_easy_cleanup);
    if (!pCurl)
        return 0;
    curl_slist* pHeaders = nullptr;
    for (const std::string& strHeader : request.headers)
        pHeaders = curl_slist_append(pHeaders, strHeader.c_str());
    // The desktop library's no-cache flags send the same pragma.
    pHeaders = curl_slist_append(pHeaders, "Pragma: no-cache");
    pHeaders = curl_slist_append(pHeaders, "Cache-Control: no-cache");
    // No "Expect: 100-continue" before a large body: the desktop library
    // sends the body at once, and a server need not answer the wait.
    if (request.bPost)
        pHeaders = curl_slist_append(pHeaders, "Expect:");
    // libcurl keeps only the pointer, so the list must live until the transfer is over.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> pHeaderList(pHeaders, curl_slist_free_all);

    Transfer transfer{pCurl.get(), sink, bCancel};
    CURL* c = pCurl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.strUrl.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.strAgent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, pHeaderList.get());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this OnProgress would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    if (request.bPost) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // The body is not copied and must stay valid during the transfer; the explicit size lets
        // it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.pBody);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.uBodySize));
    }
    // An HTTP error such as 404 still counts as a completed transfer, so its status is returned.
    if (curl_easy_perform(c) != CURLE_OK)
        return 0;
    long iStatus = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &iStatus);
    return static_cast<int32_t>(iStatus);
}

} // namespace Platform
