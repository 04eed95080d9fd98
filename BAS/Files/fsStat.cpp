// Counters change with atomic adds outside the lock; the log is appended to,
// read and cleared only under the one statistics lock, so a report sees a
// consistent list of records. A block holds a reference to the file system
// that opened it, so it may outlive every other holder.
#include "BAS/Files/fsStat.h"

#include <strings.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crString.h"
#include "BAS/Core/crTicks.h"
#include "BAS/Files/fsForwarding.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {
namespace {

// Finds have a kind of their own (4) in the log's format, but no operation logs one.
enum RecordKind : uint32_t { rkRead = 1, rkOpen = 2 };

// One copy of a path serves the open record, the block and its reads.
using SharedPath = std::shared_ptr<const std::string>;

// Open records fill in only the kind, path and tick and leave the sizes and duration at 0. uTick
// is on the TickCount clock, while uDuration is in performance-counter ticks, so the two can't be
// added or compared directly.
struct LogRecord {
    uint32_t uKind;
    SharedPath pPath;
    uint32_t uOffset = 0;
    uint32_t uCount = 0;
    uint32_t uFileSize = 0;
    uint32_t uTick = 0;
    uint64_t uDuration = 0;
};

// One lock serves all CStatFS objects, not one per object. It is built on first use, which is at
// the latest the Reset in the first constructor.
CriticalSection& StatLock()
{
    static CriticalSection s_lock;
    return s_lock;
}

// Kilobytes as the report prints them.
std::string SizeText(uint32_t uKilobytes)
{
    if (uKilobytes < 1024)
        return FormatString("%d KB", static_cast<int>(uKilobytes));
    // The factor is 1/1024, so 1536 KB prints as "1.50 MB" while 1023 KB still prints in KB.
    return FormatString("%.02f MB", uKilobytes * 0.0009765625);
}

// Tests the text after the last dot of the whole path, ignoring case: "Data/Base.QPK" matches, and
// a path without a dot does not.
bool IsPackPath(const std::string& strPath)
{
    size_t uDot = strPath.rfind('.');
    return uDot != std::string::npos && ::strcasecmp(strPath.c_str() + uDot + 1, "qpk") == 0;
}

class CStatFS : public CForwardingFS<IStatFS> {
public:
    // Reset runs here to set the start tick; without it the first log times would be measured from
    // 0.
    explicit CStatFS(RCPtr<IFileSystem> pInner) : CForwardingFS(std::move(pInner)) { Reset(); }

    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override;

    RCPtr<FS::IEnum> FindFirst(const char* szPath) override
    {
        m_uFindCount.fetch_add(1, std::memory_order_relaxed);
        return m_pInner->FindFirst(szPath);
    }

    bool Exists(const char* szPath) override
    {
        m_uExistsCount.fetch_add(1, std::memory_order_relaxed);
        return m_pInner->Exists(szPath);
    }


    std::string GetReport() override;
    std::string GetLog() override;
    std::string GetReadFiles() override;
    void Reset() override;

    // Called by CStatBlock after a successful read, on whichever thread did the read. Kilobytes
    // are rounded down per read, so 1500 bytes add 1 and 1000 bytes add 0. The counters move
    // before the record is appended, so they can briefly run ahead of the log.
    void CountRead(const SharedPath& pPath, uint32_t uOffset, uint32_t uCount, uint32_t uFileSize, uint32_t uTick,
                   uint64_t uDuration)
    {
        m_uReadKilobytes.fetch_add(uCount / 1024, std::memory_order_relaxed);
        m_uReadCount.fetch_add(1, std::memory_order_relaxed);
        m_uReadTime.fetch_add(uDuration, std::memory_order_relaxed);
        ScopedLock lock(&StatLock());
        m_log.push_back({rkRead, pPath, uOffset, uCount, uFileSize, uTick, uDuration});
    }

private:
    // Guarded by StatLock and emptied only by Reset, so it grows with each open and each counted
    // read.
    std::vector<LogRecord> m_log;
    std::atomic<uint32_t> m_uReadKilobytes{0};
    // Performance-counter ticks.
    std::atomic<uint64_t> m_uReadTime{0};
    std::atomic<uint32_t> m_uReadCount{0};
    std::atomic<uint32_t> m_uOpenCount{0};
    std::atomic<uint32_t> m_uFindCount{0};
    std::atomic<uint32_t> m_uExistsCount{0};
    uint32_t m_uStartTick = 0;
};

// Wraps a block of the inner file system and measures its reads; the other calls pass straight
// through and leave no trace in the statistics.
class CStatBlock : public IBlock, public CFSRefCounted {
public:
    CStatBlock(RCPtr<IBlock> pInner, SharedPath pPath, RCPtr<CStatFS> pOwner)
        : m_pInner(std::move(pInner)), m_pPath(std::move(pPath)), m_pOwner(std::move(pOwner))
    {
    }

    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override
    {
        if (uCount == 0)
            return m_pInner->Read(uOffset, pBuffer, 0); // checked, not counted
        uint64_t uStart = PerformanceCounter();
        // The log time comes from the same counter reading that starts the measurement, so record
        // and duration share one starting point.
        uint32_t uTick = TickCountAt(uStart);
        m_pInner->Read(uOffset, pBuffer, uCount);
        uint64_t uDuration = PerformanceCounter() - uStart;
        // A read that throws does not get here, so it is neither counted nor logged. The size is
        // asked after the duration is taken, which keeps that call out of the read time.
        m_pOwner->CountRead(m_pPath, uOffset, uCount, m_pInner->GetSize(), uTick, uDuration);
    }

    void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) override
    {
        m_pInner->Write(uOffset, pBuffer, uCount);
    }
    uint32_t GetSize() override { return m_pInner->GetSize(); }
    void SetSize(uint32_t uSize) override { m_pInner->SetSize(uSize); }
    void Flush() override { m_pInner->Flush(); }
    void Move(uint32_t uDest, uint32_t uSource, uint32_t uCount) override { m_pInner->Move(uDest, uSource, uCount); }

private:
    RCPtr<IBlock> m_pInner;
    SharedPath m_pPath;
    RCPtr<CStatFS> m_pOwner;
};

RCPtr<IBlock> CStatFS::Open(const char* szPath, uint32_t uMode)
{
    auto pPath = std::make_shared<const std::string>(szPath);
    {
        // The lock covers only the append and is released before the inner Open, so a slow open
        // does not hold up logging on other threads. Record and count come first, so an open that
        // throws still appears in both.
        ScopedLock lock(&StatLock());
        m_log.push_back({rkOpen, pPath, 0, 0, 0, TickCount(), 0});
    }
    m_uOpenCount.fetch_add(1, std::memory_order_relaxed);
    return new CStatBlock(m_pInner->Open(szPath, uMode), std::move(pPath), this);
}

std::string CStatFS::GetReport()
{
    ScopedLock lock(&StatLock());
    // Counter ticks become milliseconds by multiplying before dividing; the other way round, the
    // integer division would drop the fraction of a second.
    uint32_t uMs = static_cast<uint32_t>(m_uReadTime.load() * 1000 / PerformanceFrequency());
    uint32_t uWhole = 0;
    for (const LogRecord& record : m_log) {
        // The kind must be tested as well: an open record has count and file size both 0 and would
        // otherwise pass as a whole-file read.
        if (record.uKind == rkRead && record.uCount == record.uFileSize)
            ++uWhole;
    }
    uint32_t uKilobytes = m_uReadKilobytes.load();
    uint32_t uReads = m_uReadCount.load();
    std::string strReport = FormatString("Calls (Open/Exists/FindFirst: %d / %d / %d\n", m_uOpenCount.load(),
                                         m_uExistsCount.load(), m_uFindCount.load());
    strReport += FormatString("Total reads: %d\n", uReads);
    strReport += FormatString("Whole file reads: %d\n", uWhole);
    strReport += FormatString("Total size/time of reads: %s, %.02f sec\n", SizeText(uKilobytes).c_str(),
                              static_cast<double>(static_cast<float>(uMs) * 0.001f));
    // Kilobytes times 1000 over milliseconds gives kilobytes per second: 2048 KB in 500 ms is
    // 4096, printed as "4.00 MB/s". Both averages test their divisor first, as a fresh report has
    // no reads and no time.
    strReport += FormatString("Average read rate: %s/s\n",
                              uMs ? SizeText(uKilobytes * 1000u / uMs).c_str() : "0 bytes");
    strReport += FormatString("Average read size: %s\n", uReads ? SizeText(uKilobytes / uReads).c_str() : "0 bytes");
    return strReport;
}

std::string CStatFS::GetLog()
{
    ScopedLock lock(&StatLock());
    std::string strLog;
    for (const LogRecord& record : m_log) {
        // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and
        // a record at 0x10 give 32.
        strLog += FormatString("%d, ", static_cast<int>(record.uTick - m_uStartTick));
        switch (record.uKind) {
        case rkRead:
            strLog += FormatString("read, %s, %d, %d, %d", record.pPath->c_str(), record.uOffset, record.uCount,
                                   record.uFileSize);
            break;
        case rkOpen: strLog += FormatString("open, %s", record.pPath->c_str()); break;
        }
        strLog += '\n';
    }
    return strLog;
}

std::string CStatFS::GetReadFiles()
{
    ScopedLock lock(&StatLock());
    std::string strFiles;
    std::set<std::string> seen;
    for (const LogRecord& record : m_log) {
        // The insert must stay last in this test. If it ran first, an open record would mark its
        // path as seen and the later read of that path would be left out.
        if (record.uKind != rkRead || IsPackPath(*record.pPath) || !seen.insert(*record.pPath).second)
            continue;
        strFiles += *record.pPath;
        strFiles += '\n';
    }
    return strFiles;
}

// Blocks opened earlier keep reporting to this object, so their later reads count towards the new
// period.
void CStatFS::Reset()
{
    ScopedLock lock(&StatLock());
    m_log.clear();
    m_uReadKilobytes = 0;
    m_uReadTime = 0;
    m_uReadCount = 0;
    m_uOpenCount = 0;
    m_uFindCount = 0;
    m_uExistsCount = 0;
    m_uStartTick = TickCount();
}

} // namespace

RCPtr<IStatFS> CreateStatFS(RCPtr<IFileSystem> pInner)
{
    return new CStatFS(std::move(pInner));
}

RCPtr<IStatFS> FindGlobalStatFS()
{
    // The loop ends at the first file system that wraps nothing, since its GetWrappedFS returns
    // null.
    for (RCPtr<IFileSystem> pFS = GetGlobalFS(); pFS; pFS = pFS->GetWrappedFS()) {
        if (RCPtr<IStatFS> pStat = DynamicCast<IStatFS>(pFS))
            return pStat;
    }
    return nullptr;
}

} // namespace BAS
