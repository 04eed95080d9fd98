#pragma once
// File readers: byte ranges of files read into the caller's buffers on
// request, polled by id. The asynchronous reader serves requests on two
// worker threads; the synchronous one reads at once and answers the same
// polling protocol. Both reach files through the global file system.
#include <cstdint>

namespace BAS {

// Request states.
inline constexpr int32_t kReadUnknown = 0; // the asynchronous reader knows no such id
inline constexpr int32_t kReadPending = 1;
inline constexpr int32_t kReadDone = 2;
inline constexpr int32_t kReadFailed = -1;

// Not reference counted: made by a factory, destroyed through the
// destructor. Request, GetStatus and Cancel are called from one thread.
class IAsyncReader {
public:
    // A done or failed status is answered once; the id is forgotten then.
    virtual int32_t GetStatus(uint32_t uId) = 0;
    // Once Cancel returns, nothing writes into that request's buffer any more
    // and the id is forgotten.
    virtual void Cancel(uint32_t uId) = 0;
    // The buffer stays the reader's until the id is collected as done or
    // failed, or cancelled.
    virtual uint32_t Request(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer) = 0;
    // Reads on the calling thread.
    virtual int32_t ReadNow(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer) = 0;
    virtual ~IAsyncReader() = default;
};

IAsyncReader* CreateAsyncReader();
IAsyncReader* CreateSyncReader();

// The id handed out after this one: 0xFFFFFFFF is never used, 0 follows
// 0xFFFFFFFE.
uint32_t NextRequestId(uint32_t uId);

// The asynchronous reader's request counters.
struct AsyncReadCounters {
    int32_t iTotal = 0;
    int32_t iCurrent = 0; // requested and not yet collected
    int32_t iPeak = 0;
};
// The counters of an asynchronous reader (zero for any other).
AsyncReadCounters GetAsyncReadCounters(IAsyncReader& reader);

} // namespace BAS
