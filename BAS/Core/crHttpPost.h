#pragma once
// Sends one prepared form to the score server on a worker thread and records
// only whether the server accepted it. The body is copied at construction
// from the request body buffer, which the high-score submission fills just
// before.
#include <string>

#include "BAS/Core/crHttpJob.h"

namespace BAS {

// The path on the score server, whose address is a setting.
inline constexpr const char* kScoreSubmitPath = "/vellora2/submit.php";

// The form bytes of the next sender, as the caller prepared them.
std::string& HttpPostRequestBody();

class CHttpPost {
public:
    // The server as "scheme://host[:port]"; the path follows it.
    explicit CHttpPost(const std::string& strServer);
    ~CHttpPost() { m_job.Stop(); }
    CHttpPost(const CHttpPost&) = delete;
    CHttpPost& operator=(const CHttpPost&) = delete;

    // Stops a running send and sends the same body again. An empty body is
    // sent as a GET of the same address.
    void Start();
    void Stop() { m_job.Stop(); }
    bool IsRunning() { return m_job.IsRunning(); }
    // Accepted means the status 200, or a redirect (302), which is not followed.
    bool HasFailed() { return m_job.HasFailed(); }

private:
    bool Send(const std::atomic<bool>& bCancel) const;

    std::string m_strUrl;
    std::string m_strAgent = "HighScoreSend";
    std::string m_strBody;
    HttpJob m_job;
};

} // namespace BAS
