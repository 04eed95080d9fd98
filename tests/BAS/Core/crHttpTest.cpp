/*
 * Runs downloads and form posts against a small HTTP server on the local machine and checks both
 * what the client reports and what the server received. A transfer is started, polled until it
 * stops running, and only then asked for its result. Downloads fill a buffer of fixed capacity,
 * while posts take their body from one shared string that must be filled before the post object is
 * built.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "BAS/Core/crDownloader.h"
#include "BAS/Core/crHttpPost.h"
#include "tests/BAS/Core/LoopbackHttpServer.h"

namespace {

// Needs only IsRunning, so it serves downloads and posts alike. It has no time limit and returns
// once the transfer has ended.
template <class Transfer>
void WaitWhileRunning(Transfer& transfer)
{
    while (transfer.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::string Received(BAS::IDownloader& downloader)
{
    uint32_t uCount = 0;
    const uint8_t* pData = downloader.GetData(uCount);
    // Keeps no data apart from an empty body: a null pointer becomes a marker text, a valid
    // pointer with count zero an empty string.
    return pData ? std::string(reinterpret_cast<const char*>(pData), uCount) : std::string("<null>");
}

// A shorter pattern is a prefix of a longer one, so a cut body can be compared with Pattern of the
// kept length. Shifted or missing bytes break the sequence.
std::string Pattern(size_t uLength)
{
    std::string strText(uLength, '\0');
    for (size_t i = 0; i < uLength; ++i)
        strText[i] = static_cast<char>('a' + i % 26);
    return strText;
}

TEST(Downloader, FetchesTheBodyWithItsAgentAndNoCache)
{
    LoopbackHttpServer server({200, "hello there"});
    BAS::RCPtr<BAS::IDownloader> pDownloader = BAS::CreateDownloader(server.Url("/file.txt").c_str(), 100, "CG_LUA_Download");
    // Before the first start the data is empty but not null; null is what a running or failed
    // download gives.
    EXPECT_EQ(Received(*pDownloader), "");
    pDownloader->Start();
    WaitWhileRunning(*pDownloader);
    EXPECT_FALSE(pDownloader->HasFailed());
    EXPECT_EQ(Received(*pDownloader), "hello there");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string strHead = server.Requests()[0].strHead;
    EXPECT_EQ(strHead.substr(0, strHead.find("\r\n")), "GET /file.txt HTTP/1.1");
    // Including the line end makes sure that the whole header value matches and not just its
    // beginning.
    EXPECT_NE(strHead.find("User-Agent: CG_LUA_Download\r\n"), std::string::npos);
    EXPECT_NE(strHead.find("Pragma: no-cache\r\n"), std::string::npos);
    EXPECT_EQ(strHead.find("Cookie"), std::string::npos);

    // Stopping a finished download clears only the flags.
    pDownloader->Stop();
    EXPECT_EQ(Received(*pDownloader), "hello there");
}

struct OutcomeCase {
    const char* szName;
    int iStatus;
    size_t uBody;
    uint32_t uCapacity;
    bool bFailed;
    int iKept; // bytes GetData gives, -1 for null
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class DownloadOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(DownloadOutcome, EndsDoneOrFailed)
{
    const OutcomeCase& c = GetParam();
    LoopbackHttpServer server({c.iStatus, Pattern(c.uBody)});
    BAS::RCPtr<BAS::IDownloader> pDownloader = BAS::CreateDownloader(server.Url("/x").c_str(), c.uCapacity, "agent");
    pDownloader->Start();
    WaitWhileRunning(*pDownloader);
    EXPECT_EQ(pDownloader->HasFailed(), c.bFailed);
    EXPECT_EQ(Received(*pDownloader), c.iKept < 0 ? "<null>" : Pattern(static_cast<size_t>(c.iKept)));
}

// Bodies of 10 and 11 bytes against a capacity of 10 mark the exact limit. For 404 the server's
// error body is not handed out, even though it would fit. The lambda's names become part of the
// test names, so they must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Downloader, DownloadOutcome,
    ::testing::Values(OutcomeCase{"NotFound", 404, 20, 100, true, -1},
                      OutcomeCase{"ServerError", 500, 0, 100, true, -1},
                      OutcomeCase{"ExactlyTheCapacity", 200, 10, 10, false, 10},
                      OutcomeCase{"EmptyBody", 200, 0, 10, false, 0},
                      // Cut at the capacity: a failure that keeps the bytes that fit.
                      OutcomeCase{"LargerThanTheBuffer", 200, 11, 10, true, 10}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST(Downloader, LargeResponseIntoASmallerBufferKeepsItsCapacity)
{
    // The body is more than twice the capacity, so the kept part must be exactly the first 128000
    // bytes.
    LoopbackHttpServer server({200, Pattern(300000)});
    BAS::RCPtr<BAS::IDownloader> pDownloader = BAS::CreateDownloader(server.Url("/big").c_str(), 128000, "agent");
    pDownloader->Start();
    WaitWhileRunning(*pDownloader);
    EXPECT_TRUE(pDownloader->HasFailed());
    EXPECT_EQ(Received(*pDownloader), Pattern(128000));
}

TEST(Downloader, NoServerListeningFails)
{
    // A null agent is accepted. Nothing ever arrives, so the data stays null, unlike the overflow
    // case, which also fails but keeps its bytes.
    BAS::RCPtr<BAS::IDownloader> pDownloader =
        BAS::CreateDownloader(("http://" + LoopbackHttpServer::UnusedHost() + "/x").c_str(), 10, nullptr);
    pDownloader->Start();
    WaitWhileRunning(*pDownloader);
    EXPECT_TRUE(pDownloader->HasFailed());
    EXPECT_EQ(Received(*pDownloader), "<null>");
}

TEST(Downloader, SlowServerIsStoppedFromAnotherThreadKeepingWhatArrived)
{
    // The third value makes the server hold the transfer open, so it is still running when the
    // test stops it.
    LoopbackHttpServer server({200, "partial", true});
    BAS::RCPtr<BAS::IDownloader> pDownloader = BAS::CreateDownloader(server.Url("/slow").c_str(), 100, "agent");
    pDownloader->Start();
    EXPECT_TRUE(pDownloader->IsRunning());
    EXPECT_EQ(Received(*pDownloader), "<null>");
    // Waits until the server has seen the request, so that Stop meets a live connection and not
    // one still being set up.
    while (server.Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::thread([&] { pDownloader->Stop(); }).join();
    EXPECT_FALSE(pDownloader->IsRunning());
    // A stop on request is not a failure.
    EXPECT_FALSE(pDownloader->HasFailed());
    std::string strKept = Received(*pDownloader);
    // How much arrived depends on timing, so any beginning of the body passes, even an empty one.
    // A null result would not, because its marker text is no prefix of the body.
    EXPECT_EQ(strKept, std::string("partial").substr(0, strKept.size()));
}

TEST(Downloader, StartWhileRunningBeginsAgain)
{
    // Declared before the downloader and so destroyed after it: the running download is stopped
    // while its server still exists.
    LoopbackHttpServer server({200, "abc", true});
    BAS::RCPtr<BAS::IDownloader> pDownloader = BAS::CreateDownloader(server.Url("/slow").c_str(), 100, "agent");
    pDownloader->Start();
    while (server.Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    pDownloader->Start();
    EXPECT_TRUE(pDownloader->IsRunning());
    // This wait is the actual check: it ends only if the second start sent a new request.
    while (server.Requests().size() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Destruction stops the running download.
}

class HttpPost : public ::testing::Test {
protected:
    // The request body is shared by all posts, so it is emptied after each test.
    // EmptyBodyIsSentAsAGet relies on finding it empty.
    void TearDown() override { BAS::HttpPostRequestBody().clear(); }
};

TEST_F(HttpPost, SendsTheFormToTheSubmitPath)
{
    LoopbackHttpServer server({200, "thanks"});
    BAS::HttpPostRequestBody() = "name=Ann%20Lee&score=1200";
    BAS::CHttpPost post(server.Url(""));
    // The post took its own copy of the body when it was built, so this later change must not
    // reach the server.
    BAS::HttpPostRequestBody() = "changed afterwards";
    post.Start();
    WaitWhileRunning(post);
    EXPECT_FALSE(post.HasFailed());
    ASSERT_EQ(server.Requests().size(), 1u);
    const LoopbackHttpServer::Request request = server.Requests()[0];
    EXPECT_EQ(request.strHead.substr(0, request.strHead.find("\r\n")), "POST /vellora2/submit.php HTTP/1.1");
    EXPECT_NE(request.strHead.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(request.strHead.find("User-Agent: HighScoreSend\r\n"), std::string::npos);
    EXPECT_EQ(request.strBody, "name=Ann%20Lee&score=1200");
}

TEST_F(HttpPost, LargeBodyGoesAtOnce)
{
    LoopbackHttpServer server({200, ""});
    BAS::HttpPostRequestBody() = "data=" + Pattern(5000);
    BAS::CHttpPost post(server.Url(""));
    post.Start();
    WaitWhileRunning(post);
    EXPECT_FALSE(post.HasFailed());
    ASSERT_EQ(server.Requests().size(), 1u);
    // An Expect header would have the client wait for the server's go-ahead before sending the
    // body.
    EXPECT_EQ(server.Requests()[0].strHead.find("Expect:"), std::string::npos);
    EXPECT_EQ(server.Requests()[0].strBody, "data=" + Pattern(5000));
}

TEST_F(HttpPost, EmptyBodyIsSentAsAGet)
{
    LoopbackHttpServer server({200, ""});
    BAS::CHttpPost post(server.Url(""));
    post.Start();
    WaitWhileRunning(post);
    EXPECT_FALSE(post.HasFailed());
    ASSERT_EQ(server.Requests().size(), 1u);
    // The first 28 characters reach just into the protocol name, enough to fix the method and the
    // full path.
    EXPECT_EQ(server.Requests()[0].strHead.substr(0, 28), "GET /vellora2/submit.php HTT");
}

TEST_F(HttpPost, AcceptsOkAndRedirectOnly)
{
    BAS::HttpPostRequestBody() = "a=1";
    // Naming std::pair once gives the list its element type. A 302 counts as delivered, just like
    // 200.
    for (auto [iStatus, bFailed] : {std::pair{200, false}, {302, false}, {404, true}, {500, true}}) {
        LoopbackHttpServer server({iStatus, "x"});
        BAS::CHttpPost post(server.Url(""));
        post.Start();
        WaitWhileRunning(post);
        EXPECT_EQ(post.HasFailed(), bFailed) << iStatus;
    }
}

TEST_F(HttpPost, NoServerFailsAndStopLeavesItIdle)
{
    BAS::CHttpPost post("http://" + LoopbackHttpServer::UnusedHost());
    post.Start();
    WaitWhileRunning(post);
    EXPECT_TRUE(post.HasFailed());
    post.Stop();
    // Stop also clears the failure flag, so a caller must read HasFailed before stopping.
    EXPECT_FALSE(post.HasFailed());
    EXPECT_FALSE(post.IsRunning());
}

} // namespace
