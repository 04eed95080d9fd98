/*
 * Stands in for a real back-end by appending the arguments of the calls it keeps to a Recording
 * that the test owns, and answers queries from the same object. Play marks a channel busy and Stop
 * frees it, so IsPlaying follows calls and not time. A test steers the answers by filling results
 * or editing busy before the code under test asks.
 */
#pragma once
// A sound back-end that plays nothing and records what the sound system
// asked of it.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BAS/Sound/sndLib.h"

struct PlayCall {
    int32_t iChannel;
    std::string strFile;
    int32_t iOffset;
    uint32_t uFlags;
    int32_t iLoopStart;
    int32_t iLoopEnd;
    bool operator==(const PlayCall&) const = default;
};

// What the sound system asked of its back-end; outlives the back-end.
struct Recording {
    std::vector<PlayCall> plays;
    std::vector<std::pair<int32_t, int32_t>> volumes;
    std::vector<int32_t> stops;
    std::vector<int32_t> inits;
    std::vector<float> rolloffs;
    // Nothing here ends a sound by itself, so a test that needs one to finish erases its channel.
    std::set<int32_t> busy;
    std::map<std::string, int32_t> results;  // Play's answer per file, 0 when absent
    int iUpdates = 0;
    std::map<int32_t, int32_t> channelVolume;  // the last volume set per channel
    std::vector<std::tuple<int32_t, int32_t, int32_t>> loops;
    std::vector<std::pair<int32_t, BAS::Vector3f>> positions;
    std::vector<std::pair<BAS::Vector3f, BAS::Vector3f>> listeners;
};

// Holds only a reference, so the Recording must be destroyed after this object.
class RecordingSoundLib : public BAS::ISoundLib {
public:
    explicit RecordingSoundLib(Recording& rec) : m_rec(rec) {}

    int32_t Play(int32_t iChannel, const char* szFile, int32_t iOffsetMs, uint32_t uFlags, int32_t iLoopStartMs,
                 int32_t iLoopEndMs) override
    {
        m_rec.plays.push_back({iChannel, szFile, iOffsetMs, uFlags, iLoopStartMs, iLoopEndMs});
        // A file without an entry counts as started. Testing with contains first keeps operator[]
        // from adding an entry for it.
        const int32_t iResult = m_rec.results.contains(szFile) ? m_rec.results[szFile] : BAS::sprStarted;
        // A refused file leaves the channel as it was, including busy if an earlier sound still
        // holds it.
        if (iResult == BAS::sprStarted)
            m_rec.busy.insert(iChannel);
        return iResult;
    }
    bool IsPlaying(int32_t iChannel) override { return m_rec.busy.contains(iChannel); }
    void Stop(int32_t iChannel) override
    {
        m_rec.stops.push_back(iChannel);
        m_rec.busy.erase(iChannel);
    }
    void SetPaused(int32_t, bool) override {}
    int32_t GetMaxChannels() override { return 0; }
    int32_t GetVolume(int32_t iChannel) override
    {
        // A channel whose volume was never set reads 0; Play does not give it one.
        return m_rec.channelVolume.contains(iChannel) ? m_rec.channelVolume[iChannel] : 0;
    }
    void SetVolume(int32_t iChannel, int32_t iPercent) override
    {
        m_rec.volumes.emplace_back(iChannel, iPercent);
        m_rec.channelVolume[iChannel] = iPercent;
    }
    void SetLoop(int32_t iChannel, int32_t iStart, int32_t iEnd) override { m_rec.loops.emplace_back(iChannel, iStart, iEnd); }
    int32_t GetLengthMs(const char*) override { return 0; }
    void SetPosition(int32_t iChannel, const BAS::Vector3f& position) override
    {
        m_rec.positions.emplace_back(iChannel, position);
    }
    void SetListener(const BAS::Vector3f& position, const BAS::Vector3f& target) override
    {
        m_rec.listeners.emplace_back(position, target);
    }
    void Init(int32_t iChannels, void* const*) override { m_rec.inits.push_back(iChannels); }
    void Update() override { ++m_rec.iUpdates; }
    void SetMasterVolume(int32_t) override {}
    int32_t GetMasterVolume() override { return 0; }
    void SetRolloffFactor(float fFactor) override { m_rec.rolloffs.push_back(fFactor); }
    void SetMinMaxDistance(int32_t, float, float) override {}
    void SetDefaultMinMaxDistance(float, float) override {}

private:
    Recording& m_rec;
};

