/*
 * Keeps two lists in time order: entries per owner, and totals per time and resource. Add feeds
 * both, AddGlobal sets the amount held in the totals, and Trim drops the oldest records of both.
 * Get sums the entries, while GetAbsolute and GetGraphData sum the totals over time windows. The
 * queries find their start by binary search, so each insertion goes to its place in time and
 * loading refuses a list that runs backwards.
 */
#include "TOK/App/appResourceLog.h"

#include <algorithm>

#include "BAS/Core/crIntWrap.h"
#include "TOK/Script/luaVar.h"

TOK::IResourceLog* g_pResourceLog = nullptr;

namespace TOK {
namespace {

LuaInt s_historyInterval("const.ecResourceLogHistoryInterval", nullptr, 0);

const BAS::PersistRegistration s_registration(ResourceLog::kPersistId,
                                              []() -> BAS::IPersistent* { return new ResourceLog; });

// Sums wrap as 32-bit words do: the scripts' numbers are 32-bit.
void AddAmount(int32_t iAmount, int32_t& iProduction, int32_t& iConsumption)
{
    // Subtracting an amount of 0 or less adds its size: with iAmount -5, a consumption of 10
    // becomes 15.
    if (iAmount > 0)
        iProduction = BAS::Add32(iProduction, iAmount);
    else
        iConsumption = BAS::Sub32(iConsumption, iAmount);
}

// The first record at iTime or later: for the times 5, 7, 7, 9 and iTime 7 it is index 1. The time
// is 64-bit because a window can start below the 32-bit range.
template <class Record>
auto FirstNotBefore(std::vector<Record>& records, int64_t iTime)
{
    return std::partition_point(records.begin(), records.end(),
                                [iTime](const Record& r) { return r.iTime < iTime; });
}

// The first record later than iTime: for the times 5, 7, 7, 9 and iTime 7 it is index 3, behind
// the equal ones.
template <class Record>
auto FirstAfter(std::vector<Record>& records, int64_t iTime)
{
    return std::partition_point(records.begin(), records.end(),
                                [iTime](const Record& r) { return r.iTime <= iTime; });
}

// The time range [iFirst, iLast] of one graph sample.
struct SampleWindow {
    int64_t iFirst;
    int64_t iLast;
};

// Step k ends at T - P + kP/N; step 0 is the oldest sample, the later ones
// never reach past T.
SampleWindow WindowOfStep(int64_t iTime, int64_t iPeriod, int64_t iCount, int64_t iInterval, int64_t k)
{
    // With iTime 1000, iPeriod 400 and iCount 4 the windows end at 600, 700, 800, 900 and 1000; an
    // interval of 50 makes the first one [550, 600]. Step 0 skips the division, so an iCount of 0
    // is allowed.
    int64_t iEnd = iTime - iPeriod;
    if (k > 0)
        iEnd = std::min(iEnd + k * iPeriod / iCount, iTime);
    return {iEnd - iInterval, iEnd};
}

struct Sample {
    int32_t iAmount = 0;
    int32_t iProduction = 0;
    int32_t iConsumption = 0;
};

// The sums of the resource's records in the window, and the last amount set.
Sample SumWindow(std::vector<ResourceTotals>& totals, SampleWindow w, int32_t iResource)
{
    Sample sample;
    for (auto it = FirstNotBefore(totals, w.iFirst); it != totals.end() && it->iTime <= w.iLast; ++it) {
        if (it->iResource != iResource)
            continue;
        sample.iProduction = BAS::Add32(sample.iProduction, it->iProduction);
        sample.iConsumption = BAS::Add32(sample.iConsumption, it->iConsumption);
        // The records come in time order, so the last one with an amount wins. One that only Add
        // has touched holds kNoRecordedAmount and leaves the earlier amount standing.
        if (it->iAmount != kNoRecordedAmount)
            sample.iAmount = it->iAmount;
    }
    return sample;
}

void StoreSample(ResourceGraphData& out, size_t i, const Sample& sample)
{
    out.amounts[i] = sample.iAmount;
    out.productions[i] = sample.iProduction;
    out.consumptions[i] = sample.iConsumption;
}

template <class Records>
void ReadOrdered(BAS::IPersistStream& stream, Records& records, void (*readOne)(BAS::IPersistStream&,
                                                                                  typename Records::value_type&))
{
    uint32_t uCount = 0;
    stream.Persist(uCount);
    // Filled apart and swapped in at the end, so a throw on the way leaves the caller's list as it
    // was.
    Records read;
    // Grown as the records arrive: a damaged count cannot reserve beyond the input.
    for (uint32_t u = 0; u < uCount; ++u) {
        typename Records::value_type record;
        readOne(stream, record);
        // Equal times are allowed; only a step back in time is refused, because the binary
        // searches would miss records in such a list.
        if (!read.empty() && read.back().iTime > record.iTime)
            BAS_THROW(BAS::Persist::Exception);
        read.push_back(record);
    }
    records.swap(read);
}

void PersistEntry(BAS::IPersistStream& stream, ResourceLogEntry& entry)
{
    SerializeHandle(stream, entry.owner);
    stream.Persist(entry.iTime);
    stream.Persist(entry.iResource);
    stream.Persist(entry.iAmount);
}

// Serves both reading and writing, so the two cannot drift apart. The order of the calls is the
// saved layout, with consumption before production.
void PersistTotals(BAS::IPersistStream& stream, ResourceTotals& totals)
{
    stream.Persist(totals.iTime);
    stream.Persist(totals.iResource);
    stream.Persist(totals.iAmount);
    stream.Persist(totals.iConsumption);
    stream.Persist(totals.iProduction);
}

template <class Records>
void WriteAll(BAS::IPersistStream& stream, Records& records,
              void (*writeOne)(BAS::IPersistStream&, typename Records::value_type&))
{
    uint32_t uCount = static_cast<uint32_t>(records.size());
    stream.Persist(uCount);
    for (auto& record : records)
        writeOne(stream, record);
}

} // namespace

int32_t GetResourceLogHistoryInterval()
{
    return s_historyInterval.Get();
}

IResourceLog* CreateResourceLog()
{
    return new ResourceLog;
}

void ResourceLog::Persist(BAS::IPersistStream& stream)
{
    if (stream.IsWriting()) {
        WriteAll(stream, m_entries, PersistEntry);
        WriteAll(stream, m_totals, PersistTotals);
        return;
    }
    // The entries wait here until the totals are read too: if either list throws, both members
    // keep their old contents.
    std::vector<ResourceLogEntry> entries;
    ReadOrdered(stream, entries, PersistEntry);
    ReadOrdered(stream, m_totals, PersistTotals);
    m_entries.swap(entries);
}

void ResourceLog::Trim(int32_t iTime)
{
    // Records at iTime itself stay; only earlier ones go.
    m_entries.erase(m_entries.begin(), FirstNotBefore(m_entries, iTime));
    m_totals.erase(m_totals.begin(), FirstNotBefore(m_totals, iTime));
}

void ResourceLog::Add(Handle owner, int32_t iTime, int32_t iResource, int32_t iAmount)
{
    // Inserting behind the equal times keeps the order a stable sort of the
    // appended list would give.
    m_entries.insert(FirstAfter(m_entries, iTime), {owner, iTime, iResource, iAmount});
    // A record for this resource can only lie among those of equal time. If none is found, the
    // iterator ends behind them, which is where a new record keeps the order.
    auto it = FirstNotBefore(m_totals, iTime);
    bool bFound = false;
    for (; it != m_totals.end() && it->iTime == iTime; ++it) {
        if (it->iResource == iResource) {
            AddAmount(iAmount, it->iProduction, it->iConsumption);
            bFound = true;
        }
    }
    if (bFound)
        return;
    // With iAmount -3 the new record gets production 0 and consumption 3, and its amount stays
    // unset until AddGlobal finds the record.
    ResourceTotals totals{iTime, iResource, kNoRecordedAmount, 0, 0};
    AddAmount(iAmount, totals.iProduction, totals.iConsumption);
    m_totals.insert(it, totals);
}

void ResourceLog::Get(Handle owner, int32_t iSince, int32_t iResource, int32_t& iProduction, int32_t& iConsumption)
{
    iProduction = 0;
    iConsumption = 0;
    // There is no upper time limit. Consumption keeps its sign here, unlike in the totals: amounts
    // of 5, -3 and 2 give production 7 and consumption -3.
    for (auto it = FirstNotBefore(m_entries, iSince); it != m_entries.end(); ++it) {
        if (it->owner == owner && it->iResource == iResource) {
            if (it->iAmount > 0)
                iProduction = BAS::Add32(iProduction, it->iAmount);
            else
                iConsumption = BAS::Add32(iConsumption, it->iAmount);
        }
    }
}

void ResourceLog::AddGlobal(int32_t iTime, int32_t iResource, int32_t iAmount)
{
    // The amount replaces the one before it and is not added to it; production and consumption of
    // a record already there stay as they are.
    auto it = FirstNotBefore(m_totals, iTime);
    for (; it != m_totals.end() && it->iTime == iTime; ++it) {
        if (it->iResource == iResource) {
            it->iAmount = iAmount;
            return;
        }
    }
    // In time order, where the readers' binary searches expect it.
    m_totals.insert(it, {iTime, iResource, iAmount, 0, 0});
}

void ResourceLog::GetAbsolute(int32_t iTime, int32_t iResource, int32_t& iAmount, int32_t& iProduction,
                              int32_t& iConsumption)
{
    // Both ends of the window count: at iTime 100 with an interval of 10, records from 90 to 100
    // are summed. The 64-bit subtraction cannot overflow.
    const Sample sample = SumWindow(m_totals, {int64_t(iTime) - GetResourceLogHistoryInterval(), iTime}, iResource);
    iAmount = sample.iAmount;
    iProduction = sample.iProduction;
    iConsumption = sample.iConsumption;
}

// Each window is the one before it moved forward: the records entering it
// are added and those leaving it subtracted, so the whole graph costs one
// walk over the records it covers. Windows that do not move forward (a
// negative period or interval) are summed one by one.
void ResourceLog::GetGraphData(int32_t iTime, int32_t iPeriod, int32_t iCount, int32_t iResource,
                               ResourceGraphData& out)
{
    // An iCount of 4 gives five samples. The conversion to size_t comes before the + 1, so the
    // largest iCount does not overflow.
    out.amounts.assign(iCount < 0 ? 0 : size_t(iCount) + 1, 0);
    out.productions.assign(out.amounts.size(), 0);
    out.consumptions.assign(out.amounts.size(), 0);
    if (iCount < 0)
        return;
    const int64_t iInterval = GetResourceLogHistoryInterval();
    const auto window = [&](int64_t k) { return WindowOfStep(iTime, iPeriod, iCount, iInterval, k); };

    if (iPeriod < 0 || iInterval < 0) {
        // Steps run from oldest to newest but are stored in reverse: the last step, ending at
        // iTime, goes to index 0.
        for (int64_t k = 0; k <= iCount; ++k)
            StoreSample(out, size_t(iCount - k), SumWindow(m_totals, window(k), iResource));
        return;
    }

    const SampleWindow first = window(0);
    // The records from uBegin up to but not including uEnd are those in the current window. The
    // range starts empty at the oldest window's first record.
    size_t uBegin = size_t(FirstNotBefore(m_totals, first.iFirst) - m_totals.begin());
    size_t uEnd = uBegin;
    // The index of the last record with an amount that entered a window.
    size_t uLastAmount = SIZE_MAX;
    Sample sums;
    for (int64_t k = 0; k <= iCount; ++k) {
        const SampleWindow w = window(k);
        // Moving from window [0, 10] to [5, 15] with records at 3 and 12 adds the one at 12 here
        // and takes off the one at 3 in the next loop.
        for (; uEnd < m_totals.size() && m_totals[uEnd].iTime <= w.iLast; ++uEnd) {
            const ResourceTotals& r = m_totals[uEnd];
            if (r.iResource != iResource)
                continue;
            sums.iProduction = BAS::Add32(sums.iProduction, r.iProduction);
            sums.iConsumption = BAS::Add32(sums.iConsumption, r.iConsumption);
            if (r.iAmount != kNoRecordedAmount)
                uLastAmount = uEnd;
        }
        // Runs after the adding loop, so it takes off only what was added. Where windows leave
        // gaps, a record in a gap is added and taken off within the same step, and the wrapping
        // sums cancel exactly.
        for (; uBegin < uEnd && m_totals[uBegin].iTime < w.iFirst; ++uBegin) {
            const ResourceTotals& r = m_totals[uBegin];
            if (r.iResource != iResource)
                continue;
            sums.iProduction = BAS::Sub32(sums.iProduction, r.iProduction);
            sums.iConsumption = BAS::Sub32(sums.iConsumption, r.iConsumption);
        }
        // An amount cannot be subtracted as the sums are, so only its index is kept. It holds
        // until uBegin passes it; earlier amounts need no memory, since they leave the window
        // before it does.
        const bool bAmountInWindow = uLastAmount != SIZE_MAX && uLastAmount >= uBegin;
        sums.iAmount = bAmountInWindow ? m_totals[uLastAmount].iAmount : 0;
        StoreSample(out, size_t(iCount - k), sums);
    }
}

} // namespace TOK
