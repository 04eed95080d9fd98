#pragma once
// Fetches one URL over HTTP into a buffer of fixed capacity on a worker
// thread, so a frame can poll for the result without blocking. Nothing is
// written to disk; the caller takes the bytes from the buffer.
#include <cstdint>
#include <string>

#include "BAS/Core/crHttpJob.h"
#include "BAS/Core/crRefCount.h"

namespace BAS {

class IDownloader : public virtual IRefCounted {
public:
    // Stops a running download and begins a new one; returns at once.
    virtual void Start() = 0;
    // Idle afterwards; the bytes that had arrived stay.
    virtual void Stop() = 0;
    virtual bool IsRunning() = 0;
    virtual bool HasFailed() = 0;
    // Null with a count of 0 while running and when a failure left no bytes;
    // otherwise the buffer with the bytes received.
    virtual const uint8_t* GetData(uint32_t& uCount) = 0;
};

class CDownloader : public IDownloader, public CRefCounted {
public:
    CDownloader(const char* szUrl, uint32_t uCapacity, const char* szAgent);
    ~CDownloader() override;

    void Start() override;
    void Stop() override { m_job.Stop(); }
    bool IsRunning() override { return m_job.IsRunning(); }
    bool HasFailed() override { return m_job.HasFailed(); }
    const uint8_t* GetData(uint32_t& uCount) override;

private:
    bool Download(const std::atomic<bool>& bCancel);

    std::string m_strUrl;
    std::string m_strAgent;
    uint32_t m_uCapacity;
    uint8_t* m_pBuffer;
    // Guarded by the job's lock.
    uint32_t m_uCount = 0;
    bool m_bOverflowed = false;
    HttpJob m_job;
};

// A null URL or agent counts as the empty text.
RCPtr<IDownloader> CreateDownloader(const char* szUrl, uint32_t uCapacity, const char* szAgent);

} // namespace BAS
