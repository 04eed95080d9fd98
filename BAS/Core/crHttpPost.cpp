/*
 * Posts a form body, copied from a shared buffer at construction, through an HTTP job and reduces
 * the response to accepted or failed. Since each object owns its copy, the buffer can be refilled
 * for another sender.
 */
#include "BAS/Core/crHttpPost.h"

#include "Platform/Http/HttpTransfer.h"

namespace BAS {

std::string& HttpPostRequestBody()
{
    static std::string s_strBody;
    return s_strBody;
}

CHttpPost::CHttpPost(const std::string& strServer)
    : m_strUrl(strServer + kScoreSubmitPath), m_strBody(HttpPostRequestBody())
{
}

void CHttpPost::Start()
{
    // The job's own flags are the whole outcome, so there is nothing to prepare or settle.
    m_job.Start([] {}, [this](const std::atomic<bool>& bCancel) { return Send(bCancel); }, [](bool) {});
}

bool CHttpPost::Send(const std::atomic<bool>& bCancel) const
{
    Platform::HttpRequest request;
    request.strUrl = m_strUrl;
    request.strAgent = m_strAgent;
    request.bPost = !m_strBody.empty();
    // Points into the member, which stays unchanged during the send.
    request.pBody = m_strBody.data();
    request.uBodySize = m_strBody.size();
    request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    // The answer's body is never looked at.
    int32_t iStatus = Platform::HttpPerform(request, [](int32_t, const char*, size_t) { return true; }, bCancel);
    return iStatus == 200 || iStatus == 302;
}

} // namespace BAS
