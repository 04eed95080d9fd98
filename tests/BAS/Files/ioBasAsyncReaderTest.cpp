// The readers over real files through the global file system.
#include <algorithm>
#include <memory>
#include <vector>

#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "BAS/Files/ioBasAsyncReader.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

namespace {

// 262144 bytes. The offsets and lengths in the tests below are chosen against this size, so a
// smaller value would push some ranges past the end.
constexpr uint32_t kFileSize = 256 * 1024;

// Byte i of file n.
uint8_t Pattern(uint32_t uFile, uint32_t uIndex)
{
    // The cast keeps the low 8 bits, so the first two terms alone would repeat every 256 bytes.
    // The shifted term moves each 256-byte page on by one, which exposes a read from the wrong
    // page. Byte 5000 of file 3 is 93 + 35000 + 19 = 35112, stored as 40.
    return static_cast<uint8_t>(uFile * 31 + uIndex * 7 + (uIndex >> 8));
}

class Readers : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        for (uint32_t uFile = 0; uFile < kFiles; ++uFile) {
            std::string strContent(kFileSize, '\0');
            for (uint32_t i = 0; i < kFileSize; ++i)
                strContent[i] = static_cast<char>(Pattern(uFile, i));
            MakeFile(Name(uFile), strContent);
        }
        // The readers are given bare file names and no file system, so the global one must be in
        // place before a test body creates a reader.
        SetGlobalFS(CreateWinFS());
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order. The readers are locals of the test bodies, so they are
        // already destroyed when the file system goes.
        ShutdownGlobalFS();
        TempFolder::TearDown();
    }

    static std::string Name(uint32_t uFile) { return std::string("f").append(std::to_string(uFile)).append(".bin"); }

    // uOffset is the place in the file where the buffer's first byte came from. An empty buffer
    // matches.
    static bool Matches(const std::vector<uint8_t>& buffer, uint32_t uFile, uint32_t uOffset)
    {
        for (uint32_t i = 0; i < buffer.size(); ++i)
            if (buffer[i] != Pattern(uFile, uOffset + i))
                return false;
        return true;
    }

    // Polls until the request is no longer pending.
    static int32_t Wait(IAsyncReader& reader, uint32_t uId)
    {
        // The status that ends the loop is kept and returned, because asking the async reader a
        // second time gives kReadUnknown.
        int32_t iStatus;
        while ((iStatus = reader.GetStatus(uId)) == kReadPending)
            std::this_thread::yield();
        return iStatus;
    }

    static constexpr uint32_t kFiles = 8;
};

TEST_F(Readers, BothReadersReadRangesAndAnswerEachResultOnce)
{
    struct Case {
        const char* szName;
        IAsyncReader* (*pfnCreate)();
        // What a second GetStatus answers: the async reader has forgotten a collected id, while
        // the sync reader reports a failure.
        int32_t iAfterCollect;
    };
    for (const Case& c : {Case{"async", CreateAsyncReader, kReadUnknown}, Case{"sync", CreateSyncReader, kReadFailed}}) {
        SCOPED_TRACE(c.szName);
        std::unique_ptr<IAsyncReader> pReader(c.pfnCreate());

        std::vector<uint8_t> buffer(1000);
        // Starts inside a 256-byte page (5000 = 19 * 256 + 136), so the buffer crosses several
        // page borders of the pattern.
        uint32_t uId = pReader->Request(Name(3).c_str(), 5000, 1000, buffer.data());
        ASSERT_NE(uId, 0u);
        EXPECT_EQ(Wait(*pReader, uId), kReadDone);
        EXPECT_TRUE(Matches(buffer, 3, 5000));
        EXPECT_EQ(pReader->GetStatus(uId), c.iAfterCollect);

        std::vector<uint8_t> now(16);
        // The last 16 bytes: the range ends exactly at the end of the file and must still succeed.
        EXPECT_EQ(pReader->ReadNow(Name(1).c_str(), kFileSize - 16, 16, now.data()), kReadDone);
        EXPECT_TRUE(Matches(now, 1, kFileSize - 16));
        EXPECT_EQ(pReader->ReadNow("missing.bin", 0, 16, now.data()), kReadFailed);
        // A range past the end of the file fails like a missing file.
        EXPECT_EQ(pReader->ReadNow(Name(1).c_str(), kFileSize - 8, 16, now.data()), kReadFailed);
    }
}

TEST_F(Readers, MissingFilesFail)
{
    std::vector<uint8_t> buffer(16);
    std::unique_ptr<IAsyncReader> pAsync(CreateAsyncReader());
    uint32_t uId = pAsync->Request("missing.bin", 0, 16, buffer.data());
    // The async reader hands out an id even for a missing file; the failure shows up later,
    // through GetStatus.
    EXPECT_NE(uId, 0u);
    EXPECT_EQ(Wait(*pAsync, uId), kReadFailed);

    std::unique_ptr<IAsyncReader> pSync(CreateSyncReader());
    // The sync reader already knows the outcome when Request returns, so failure is id 0, and
    // asking for id 0 reports it.
    EXPECT_EQ(pSync->Request("missing.bin", 0, 16, buffer.data()), 0u);
    EXPECT_EQ(pSync->GetStatus(0), kReadFailed);
}

TEST_F(Readers, IdsSkipTheLastValueAndWrapToZero)
{
    EXPECT_EQ(NextRequestId(1), 2u);
    EXPECT_EQ(NextRequestId(0xFFFFFFFDu), 0xFFFFFFFEu);
    // 0xFFFFFFFF is never given out: the id after 0xFFFFFFFE is 0.
    EXPECT_EQ(NextRequestId(0xFFFFFFFEu), 0u);
    EXPECT_EQ(NextRequestId(0), 1u);
}

TEST_F(Readers, DestructionReadsEveryQueuedRequestFirst)
{
    // Declared outside the inner block so that the buffers outlive the reader, whose destructor
    // may still be filling them. No status is polled; leaving the block is the only wait.
    std::vector<std::vector<uint8_t>> buffers(40, std::vector<uint8_t>(kFileSize));
    {
        std::unique_ptr<IAsyncReader> pReader(CreateAsyncReader());
        for (uint32_t i = 0; i < buffers.size(); ++i)
            pReader->Request(Name(i % kFiles).c_str(), 0, kFileSize, buffers[i].data());
    }
    for (uint32_t i = 0; i < buffers.size(); ++i)
        EXPECT_TRUE(Matches(buffers[i], i % kFiles, 0)) << i;
}

// Many requests, half of them cancelled at once, many while a worker reads
// them (the one before was finished, so a worker is free to take it). A
// cancelled buffer is filled with a mark as soon as Cancel returns; a worker
// writing after that would spoil the mark.
TEST_F(Readers, CancelsUnderLoadLeaveBuffersAlone)
{
    constexpr uint32_t kRequests = 200;
    constexpr uint8_t kMark = 0xA5;
    std::unique_ptr<IAsyncReader> pReader(CreateAsyncReader());
    std::vector<std::vector<uint8_t>> buffers(kRequests, std::vector<uint8_t>(kFileSize / 2));
    std::vector<uint32_t> ids(kRequests);
    std::vector<uint32_t> offsets(kRequests);
    // kReadPending here means that the result has not been collected yet.
    std::vector<int32_t> results(kRequests, kReadPending);

    for (uint32_t i = 0; i < kRequests; ++i) {
        // Offsets repeat every 32 requests and reach at most 126976. With the 131072 bytes read,
        // the furthest range ends at 258048, inside the file.
        offsets[i] = (i * 4096) % (kFileSize / 2);
        ids[i] = pReader->Request(Name(i % kFiles).c_str(), offsets[i], kFileSize / 2, buffers[i].data());
        if (i % 2 == 1) {
            // For i = 1, 5, 9 and so on the previous request is finished first; for i = 3, 7, 11
            // it may still be queued or running when the cancel comes.
            if (i % 4 == 1)
                results[i - 1] = Wait(*pReader, ids[i - 1]);
            pReader->Cancel(ids[i]);
            std::fill(buffers[i].begin(), buffers[i].end(), kMark);
        }
    }
    // Requests 0 and 1 were both handed in before either was collected or cancelled, so the peak
    // is at least 2 however fast the workers are.
    EXPECT_GE(GetAsyncReadCounters(*pReader).iPeak, 2);

    for (uint32_t i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            // A result collected in the first loop must be reused, as its id is no longer known to
            // the reader.
            EXPECT_EQ(results[i] == kReadPending ? Wait(*pReader, ids[i]) : results[i], kReadDone);
            EXPECT_TRUE(Matches(buffers[i], i % kFiles, offsets[i]));
        } else {
            EXPECT_EQ(pReader->GetStatus(ids[i]), kReadUnknown);
        }
    }
    // The marks are checked only after the reader is destroyed, when no worker is left that could
    // still write.
    pReader.reset();
    for (uint32_t i = 1; i < kRequests; i += 2)
        EXPECT_TRUE(std::all_of(buffers[i].begin(), buffers[i].end(), [](uint8_t b) { return b == kMark; })) << i;
}

TEST_F(Readers, CountersReturnToZeroOnceAllAreCollected)
{
    std::unique_ptr<IAsyncReader> pReader(CreateAsyncReader());
    std::vector<std::vector<uint8_t>> buffers(20, std::vector<uint8_t>(4096));
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < buffers.size(); ++i)
        ids.push_back(pReader->Request(Name(i % kFiles).c_str(), i * 100, 4096, buffers[i].data()));
    for (uint32_t uId : ids)
        EXPECT_EQ(Wait(*pReader, uId), kReadDone);
    AsyncReadCounters counters = GetAsyncReadCounters(*pReader);
    EXPECT_EQ(counters.iTotal, 20);
    EXPECT_EQ(counters.iCurrent, 0);
    // A request counts until it is collected, not until it is read. All 20 were made before the
    // first Wait, so the peak is exact and does not depend on timing.
    EXPECT_EQ(counters.iPeak, 20);
}

} // namespace
