#pragma once
// The town's resource history: what each game object produced and consumed,
// and per (time, resource) the totals and the amount held. Both lists stay in
// ascending time order (equal times in the order they came), because every
// query finds its range by binary search; nothing is forgotten until Trim.
#include <cstdint>
#include <vector>

#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geHandle.h"

namespace TOK {

struct ResourceLogEntry {
    Handle owner;
    int32_t iTime = 0;
    int32_t iResource = 0;
    // Above 0 produced, 0 or below consumed.
    int32_t iAmount = 0;
};

inline constexpr int32_t kNoRecordedAmount = -1;

struct ResourceTotals {
    int32_t iTime = 0;
    int32_t iResource = 0;
    // As AddGlobal set it; kNoRecordedAmount when never set.
    int32_t iAmount = kNoRecordedAmount;
    // Kept non-negative.
    int32_t iConsumption = 0;
    int32_t iProduction = 0;
};

// Three series of one resource, sample 0 ending at the given time.
struct ResourceGraphData {
    std::vector<int32_t> amounts;
    std::vector<int32_t> productions;
    std::vector<int32_t> consumptions;
};

class IResourceLog : public BAS::IPersistent {
public:
    virtual void Trim(int32_t iTime) = 0;
    virtual void Add(Handle owner, int32_t iTime, int32_t iResource, int32_t iAmount) = 0;
    // Every matching entry from iSince on; consumption comes out 0 or negative.
    virtual void Get(Handle owner, int32_t iSince, int32_t iResource, int32_t& iProduction, int32_t& iConsumption) = 0;
    virtual void AddGlobal(int32_t iTime, int32_t iResource, int32_t iAmount) = 0;
    // Over the history interval ending at iTime; consumption non-negative.
    virtual void GetAbsolute(int32_t iTime, int32_t iResource, int32_t& iAmount, int32_t& iProduction,
                             int32_t& iConsumption) = 0;
    // iCount + 1 samples of windows as wide as the history interval, ending
    // from iTime back to iTime - iPeriod; nothing when iCount is negative.
    virtual void GetGraphData(int32_t iTime, int32_t iPeriod, int32_t iCount, int32_t iResource,
                              ResourceGraphData& out) = 0;
};

class ResourceLog : public IResourceLog {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("rlog");

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }

    void Trim(int32_t iTime) override;
    void Add(Handle owner, int32_t iTime, int32_t iResource, int32_t iAmount) override;
    void Get(Handle owner, int32_t iSince, int32_t iResource, int32_t& iProduction, int32_t& iConsumption) override;
    void AddGlobal(int32_t iTime, int32_t iResource, int32_t iAmount) override;
    void GetAbsolute(int32_t iTime, int32_t iResource, int32_t& iAmount, int32_t& iProduction,
                     int32_t& iConsumption) override;
    void GetGraphData(int32_t iTime, int32_t iPeriod, int32_t iCount, int32_t iResource,
                      ResourceGraphData& out) override;

    const std::vector<ResourceLogEntry>& Entries() const { return m_entries; }
    const std::vector<ResourceTotals>& Totals() const { return m_totals; }

private:
    std::vector<ResourceLogEntry> m_entries;
    std::vector<ResourceTotals> m_totals;
};

IResourceLog* CreateResourceLog();
// "const.ecResourceLogHistoryInterval", read at every use.
int32_t GetResourceLogHistoryInterval();

} // namespace TOK

// The log the script functions use; the application owns it.
extern TOK::IResourceLog* g_pResourceLog;
