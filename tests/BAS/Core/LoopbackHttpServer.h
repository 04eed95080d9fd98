/*
 * Listens on a port the system picks, accepts on one thread and answers each connection on a
 * thread of its own. The stop flag ends them all: waits are cut into short slices that look at it,
 * so the destructor can set it and join. The recorded requests are shared under a mutex, and each
 * is stored before its reply is sent, so a client that has the reply will find its request in the
 * list.
 */
#pragma once
// A one-response HTTP server on 127.0.0.1 for the transfer tests: it records
// every request it reads and answers each with the same response. A stalling
// response sends its headers and body, promises more and then holds the
// connection until the server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Response {
        int iStatus = 200;
        std::string strBody;
        bool bStall = false;
    };
    struct Request {
        std::string strHead; // request line and headers
        std::string strBody;
    };

    // The socket is already listening when the thread starts, so a client may connect as soon as
    // the constructor returns; the connection waits in the backlog until it is accepted.
    explicit LoopbackHttpServer(Response response) : m_response(std::move(response))
    {
        m_uPort = BindLoopback(m_iListen);
        ::listen(m_iListen, 8);
        m_thread = std::thread([this] { Serve(); });
    }

    // The accepting thread is joined first because it alone adds to m_clients; walking the list
    // earlier would race with it.
    ~LoopbackHttpServer()
    {
        m_bStop = true;
        m_thread.join();
        for (std::thread& client : m_clients)
            client.join();
        ::close(m_iListen);
    }

    // "127.0.0.1:port"
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_uPort); }
    std::string Url(const std::string& strPath) const { return "http://" + Host() + strPath; }

    // Answers a copy made under the lock, so the caller can read it while further requests arrive.
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    // A port on which nothing listens.
    static std::string UnusedHost()
    {
        // Binding serves only to learn a free port number; the socket never listens and is closed
        // at once.
        int iSocket = -1;
        uint16_t uPort = BindLoopback(iSocket);
        ::close(iSocket);
        return "127.0.0.1:" + std::to_string(uPort);
    }

private:
    // A new socket bound to a free loopback port; answers the port.
    static uint16_t BindLoopback(int& iSocket)
    {
        iSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, which asks the system for a free one; getsockname then tells which it
        // chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(iSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t uLength = sizeof address;
        ::getsockname(iSocket, reinterpret_cast<sockaddr*>(&address), &uLength);
        return ntohs(address.sin_port);
    }

    // Wakes at least every 20 ms to look at the stop flag. False means the server is stopping; a
    // hangup counts as readable, and the read that follows then reports it.
    bool WaitReadable(int iSocket)
    {
        while (!m_bStop) {
            pollfd poller{iSocket, POLLIN, 0};
            if (::poll(&poller, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        while (WaitReadable(m_iListen)) {
            int iClient = ::accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (iClient < 0)
                continue;
            m_clients.emplace_back([this, iClient] {
                Answer(iClient);
                ::close(iClient);
            });
        }
    }

    void Answer(int iClient)
    {
        std::string strData;
        size_t uHeadEnd;
        char buffer[4096];
        // Searches all the data gathered so far, because the blank line may be split between two
        // reads.
        while ((uHeadEnd = strData.find("\r\n\r\n")) == std::string::npos) {
            if (!WaitReadable(iClient))
                return;
            ssize_t iRead = ::read(iClient, buffer, sizeof buffer);
            if (iRead <= 0)
                return;
            strData.append(buffer, static_cast<size_t>(iRead));
        }
        // Keeps the line end of the last header and skips the blank line. What was read beyond it
        // is already the start of the body.
        Request request{strData.substr(0, uHeadEnd + 2), strData.substr(uHeadEnd + 4)};
        size_t uLengthAt = request.strHead.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". Without that header the length is 0 and no more
        // body is read.
        size_t uLength = uLengthAt == std::string::npos ? 0 : std::strtoul(request.strHead.c_str() + uLengthAt + 16, nullptr, 10);
        while (request.strBody.size() < uLength && WaitReadable(iClient)) {
            ssize_t iRead = ::read(iClient, buffer, sizeof buffer);
            if (iRead <= 0)
                break;
            request.strBody.append(buffer, static_cast<size_t>(iRead));
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        }
        // A stalling reply with a 5-byte body announces 1000005 bytes, so the client goes on
        // waiting for the rest.
        size_t uPromised = m_response.strBody.size() + (m_response.bStall ? 1000000 : 0);
        std::string strReply = "HTTP/1.1 " + std::to_string(m_response.iStatus) + " Answer\r\nContent-Length: " +
                               std::to_string(uPromised) + "\r\nConnection: close\r\n\r\n" + m_response.strBody;
        // One send may take only part of the reply. MSG_NOSIGNAL turns a client that has hung up
        // into an error here instead of a SIGPIPE that would end the test process.
        for (size_t uSent = 0; uSent < strReply.size();) {
            ssize_t iSent = ::send(iClient, strReply.data() + uSent, strReply.size() - uSent, MSG_NOSIGNAL);
            if (iSent <= 0)
                return;
            uSent += static_cast<size_t>(iSent);
        }
        while (m_response.bStall && !m_bStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    Response m_response;
    int m_iListen = -1;
    uint16_t m_uPort = 0;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_clients;
    std::thread m_thread;
};
