/*
 * Streams an HTTP response into a buffer allocated once at construction, with the transfer running
 * on the job's worker thread. Start resets the byte count and overflow mark, Download advances
 * them as chunks arrive, and the settle step decides whether the bytes of a failed transfer are
 * kept. GetData hands out the buffer only while no transfer is running.
 */
#include "BAS/Core/crDownloader.h"

#include <cstring>

#include "BAS/Core/memAlloc.h"
#include "Platform/Http/HttpTransfer.h"

namespace BAS {

CDownloader::CDownloader(const char* szUrl, uint32_t uCapacity, const char* szAgent)
    : m_strUrl(szUrl ? szUrl : ""), m_strAgent(szAgent ? szAgent : ""), m_uCapacity(uCapacity),
      m_pBuffer(static_cast<uint8_t*>(AllocateOrThrow(GlobalAllocator(), uCapacity)))
{
}

CDownloader::~CDownloader()
{
    // The worker writes into the buffer, so it has to be joined before the memory is released.
    m_job.Stop();
    GlobalAllocator().Free(m_pBuffer);
}

void CDownloader::Start()
{
    m_job.Start(
        [this] {
            m_uCount = 0;
            m_bOverflowed = false;
        },
        [this](const std::atomic<bool>& bCancel) { return Download(bCancel); },
        // A response cut at the capacity keeps the bytes that fit.
        [this](bool bSucceeded) {
            if (!bSucceeded && !m_bOverflowed)
                m_uCount = 0;
        });
}

const uint8_t* CDownloader::GetData(uint32_t& uCount)
{
    ScopedLock lock(&m_job.Lock());
    // IsRunning and HasFailed take the same lock again, so it must allow re-entry by its holder.
    if (m_job.IsRunning() || (m_job.HasFailed() && m_uCount == 0)) {
        uCount = 0;
        return nullptr;
    }
    uCount = m_uCount;
    return m_pBuffer;
}

// The worker writes the buffer without the lock: the caller reads it only
// once IsRunning has answered false.
bool CDownloader::Download(const std::atomic<bool>& bCancel)
{
    Platform::HttpRequest request;
    request.strUrl = m_strUrl;
    request.strAgent = m_strAgent;
    uint32_t uPosition = 0;
    bool bOverflowed = false;
    int32_t iStatus = Platform::HttpPerform(
        request,
        [&](int32_t iResponse, const char* pData, size_t uSize) {
            if (iResponse != 200)
                return false;
            uint32_t uRoom = m_uCapacity - uPosition;
            // With a capacity of 100 and 90 bytes stored, a chunk of 25 gives 10 bytes, sets the
            // overflow mark and ends the transfer. An exact fill is no overflow.
            uint32_t uTake = uSize < uRoom ? static_cast<uint32_t>(uSize) : uRoom;
            std::memcpy(m_pBuffer + uPosition, pData, uTake);
            uPosition += uTake;
            ScopedLock lock(&m_job.Lock());
            // Stop raises the flag under this lock, so the count cannot change once Stop has
            // raised it.
            if (bCancel.load(std::memory_order_acquire))
                return false;
            m_uCount = uPosition;
            if (uTake < uSize)
                bOverflowed = m_bOverflowed = true;
            return !bOverflowed;
        },
        bCancel);
    return iStatus == 200 && !bOverflowed;
}

RCPtr<IDownloader> CreateDownloader(const char* szUrl, uint32_t uCapacity, const char* szAgent)
{
    return new CDownloader(szUrl, uCapacity, szAgent);
}

} // namespace BAS
