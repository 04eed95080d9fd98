// The asynchronous reader keeps its queue and its finished reports under two
// locks shared with the workers; the status table belongs to the calling
// thread alone. A worker marks the request it is reading as in flight, so a
// cancel of that request waits until the read is over: no buffer is written
// after the caller was told it is free again.
#include "BAS/Files/ioBasAsyncReader.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"

namespace BAS {
namespace {

// Both readers do their reading here. The file is opened anew for each call, so no handle or
// position is shared between threads.
int32_t ReadRange(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer)
{
    try {
        RCPtr<IBlock> pBlock = FSOpen(szPath, FS::omRead | FS::omShareRead);
        if (!pBlock)
            return kReadFailed;
        pBlock->Read(uOffset, pBuffer, uSize);
        return kReadDone;
    } catch (...) {
        // Nothing may leave this function as an exception: on a worker thread it would escape the
        // thread's function and terminate the program.
        return kReadFailed;
    }
}

class CBasAsyncReader : public IAsyncReader {
public:
    CBasAsyncReader()
    {
        // Started in the body, when the locks, queue and flag that Work uses are already
        // constructed.
        for (std::thread& worker : m_workers)
            worker = std::thread([this] { Work(); });
    }

    // Blocks until the workers have drained the queue, so the buffers of requests still queued
    // must stay valid until this returns.
    ~CBasAsyncReader() override
    {
        BAS_LOG(g_catDebug, "[AsyncReader destructor]");
        {
            // Setting the flag under the queue lock keeps a worker from testing it, finding it
            // false and then going to sleep after the notification has passed.
            std::lock_guard lock(m_queueLock);
            m_bQuit = true;
        }
        BAS_LOG(g_catDebug, "[AsyncReader destructor] - waiting for the reader thread to finish");
        m_work.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
        BAS_LOG(g_catDebug, "[AsyncReader destructor] - reader thread finished");
        BAS_LOG(g_catDebug, "Total/current/peak reads: %d / %d / %d", m_counters.iTotal, m_counters.iCurrent,
                m_counters.iPeak);
    }

    // Returns without waiting for the read. The path is copied into the queue entry, but the
    // buffer is kept as a bare pointer.
    uint32_t Request(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer) override
    {
        uint32_t uId = m_uNextId;
        m_uNextId = NextRequestId(m_uNextId);
        {
            std::lock_guard lock(m_queueLock);
            m_queue.push_back({szPath, uOffset, uSize, pBuffer, uId});
        }
        ++m_counters.iTotal;
        if (++m_counters.iCurrent > m_counters.iPeak)
            m_counters.iPeak = m_counters.iCurrent;
        // A worker may have finished the read by now. Its result waits in m_completed until this
        // thread collects it, so this line cannot overwrite it.
        m_status[uId] = kReadPending;
        m_work.notify_one();
        return uId;
    }

    int32_t GetStatus(uint32_t uId) override
    {
        // Takes in the reports of all finished requests, not just this one. With three requests
        // open and two finished, one call lowers iCurrent from 3 to 1, while iPeak stays 3.
        CollectReports();
        auto it = m_status.find(uId);
        if (it == m_status.end())
            return kReadUnknown;
        int32_t iStatus = it->second;
        if (iStatus != kReadPending)
            m_status.erase(it);
        return iStatus;
    }

    // The id is looked for in the order a request travels: queue, in flight, finished reports,
    // status table. An id found in none of them changes nothing.
    void Cancel(uint32_t uId) override
    {
        bool bWasQueued = false;
        {
            std::unique_lock lock(m_queueLock);
            for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
                if (it->uId == uId) {
                    m_queue.erase(it);
                    bWasQueued = true;
                    break;
                }
            }
            // The wait releases the queue lock, which the worker needs to take the id out of
            // m_inFlight.
            if (!bWasQueued)
                m_readEnded.wait(lock, [&] { return !m_inFlight.contains(uId); });
        }
        if (bWasQueued) {
            --m_counters.iCurrent;
        } else {
            std::lock_guard lock(m_doneLock);
            // The report is dropped here because a later CollectReports would enter the cancelled
            // id in m_status again. If it was collected earlier, iCurrent has already been lowered
            // and only the status entry is left to erase.
            for (auto it = m_completed.begin(); it != m_completed.end(); ++it) {
                if (it->uId == uId) {
                    m_completed.erase(it);
                    --m_counters.iCurrent;
                    break;
                }
            }
        }
        m_status.erase(uId);
    }

    int32_t ReadNow(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer) override
    {
        return ReadRange(szPath, uOffset, uSize, pBuffer);
    }

    // Reads the counters without a lock. Workers never touch them, so this belongs on the thread
    // that makes the requests.
    AsyncReadCounters Counters() const { return m_counters; }

private:
    struct Queued {
        std::string strPath;
        uint32_t uOffset;
        uint32_t uSize;
        uint8_t* pBuffer;
        uint32_t uId;
    };
    struct Report {
        uint32_t uId;
        int32_t iStatus;
    };

    void CollectReports()
    {
        std::lock_guard lock(m_doneLock);
        for (const Report& report : m_completed) {
            m_status[report.uId] = report.iStatus;
            --m_counters.iCurrent;
        }
        m_completed.clear();
    }

    // Drains the queue; leaves only when it finds the queue empty after the
    // quit flag was set, so requests queued before destruction are read.
    void Work()
    {
        std::unique_lock lock(m_queueLock);
        for (;;) {
            m_work.wait(lock, [this] { return m_bQuit || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Queued request = std::move(m_queue.front());
            m_queue.pop_front();
            // Marked under the same hold of the lock that took it off the queue, so Cancel never
            // finds the id in neither place before its read is over.
            m_inFlight.insert(request.uId);
            lock.unlock();

            int32_t iStatus = ReadRange(request.strPath.c_str(), request.uOffset, request.uSize, request.pBuffer);
            {
                // The queue lock is not held here. No code holds both locks at once, so they need
                // no fixed order.
                std::lock_guard doneLock(m_doneLock);
                m_completed.push_back({request.uId, iStatus});
            }

            lock.lock();
            // Comes after the report is stored: once Cancel sees the id gone from m_inFlight, it
            // can rely on finding the report to remove.
            m_inFlight.erase(request.uId);
            m_readEnded.notify_all();
        }
    }

    std::mutex m_queueLock; // the queue, the in-flight ids and the quit flag
    std::mutex m_doneLock;  // the finished reports
    std::condition_variable m_work;
    std::condition_variable m_readEnded;
    uint32_t m_uNextId = 1;
    std::unordered_map<uint32_t, int32_t> m_status;
    std::deque<Queued> m_queue;
    std::unordered_set<uint32_t> m_inFlight;
    std::vector<Report> m_completed;
    bool m_bQuit = false;
    AsyncReadCounters m_counters;
    std::thread m_workers[2];
};

class CBasSyncReader : public IAsyncReader {
public:
    int32_t ReadNow(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer) override
    {
        if (!FSExists(szPath))
            return kReadFailed;
        return ReadRange(szPath, uOffset, uSize, pBuffer);
    }

    // The read is over before an id is given out, so m_done holds only successful requests and a
    // failure shows at once as 0.
    uint32_t Request(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer) override
    {
        if (ReadNow(szPath, uOffset, uSize, pBuffer) != kReadDone)
            return 0;
        uint32_t uId = m_uNextId;
        m_uNextId = NextRequestId(m_uNextId);
        m_done.insert(uId);
        return uId;
    }

    // Erasing makes the done answer a single one. An id no longer in the set gets kReadFailed,
    // where the asynchronous reader would answer kReadUnknown.
    int32_t GetStatus(uint32_t uId) override { return m_done.erase(uId) ? kReadDone : kReadFailed; }

    void Cancel(uint32_t) override {}

private:
    uint32_t m_uNextId = 1;
    std::unordered_set<uint32_t> m_done;
};

} // namespace

uint32_t NextRequestId(uint32_t uId)
{
    ++uId;
    return uId == 0xFFFFFFFFu ? 0 : uId;
}

IAsyncReader* CreateAsyncReader()
{
    return new CBasAsyncReader;
}

IAsyncReader* CreateSyncReader()
{
    return new CBasSyncReader;
}

AsyncReadCounters GetAsyncReadCounters(IAsyncReader& reader)
{
    // The pointer form of the cast gives null for another kind of reader instead of throwing.
    auto* pAsync = dynamic_cast<CBasAsyncReader*>(&reader);
    return pAsync ? pAsync->Counters() : AsyncReadCounters{};
}

} // namespace BAS
