/*
 * Keeps process-wide totals of what the runtime has allocated, instantiated and sampled, and
 * copies them on request into a stats record. The adding and removing calls come in pairs with
 * equal amounts; the totals are unsigned, so an unmatched removal would wrap them round. Every
 * access to the totals takes the one lock.
 */
#include <algorithm>
#include <map>
#include <mutex>

#include "Platform/Models/Granny.h"
#include "Platform/Models/GrannyCounters.h"

namespace {

// Files load on loader threads while the render side samples: one lock for all.
struct Counters {
    std::mutex lock;
    size_t allocations = 0;
    size_t bytes = 0;
    double seconds = 0;
    size_t bones = 0;
    struct PerModel {
        size_t instances = 0;
        size_t bones = 0;
    };
    std::map<const granny_model*, PerModel> models;
};

Counters& TheCounters()
{
    // Built on first use, which C++ guards against racing threads, so it is ready even for calls
    // made during static initialisation.
    static Counters counters;
    return counters;
}

granny_int32 Clamped(size_t v)
{
    return granny_int32(std::min<size_t>(v, 0x7FFFFFFF));
}

} // namespace

namespace GrannyCounters {

void Allocated(size_t bytes)
{
    Counters& c = TheCounters();
    std::lock_guard guard(c.lock);
    ++c.allocations;
    c.bytes += bytes;
}

void Freed(size_t bytes)
{
    Counters& c = TheCounters();
    std::lock_guard guard(c.lock);
    --c.allocations;
    c.bytes -= bytes;
}

void Instantiated(const granny_model* pModel, size_t bones)
{
    Counters& c = TheCounters();
    std::lock_guard guard(c.lock);
    Counters::PerModel& model = c.models[pModel];
    ++model.instances;
    model.bones = bones;
    c.bones += bones;
}

void Uninstantiated(const granny_model* pModel, size_t bones)
{
    Counters& c = TheCounters();
    std::lock_guard guard(c.lock);
    c.bones -= bones;
    auto it = c.models.find(pModel);
    // Dropping the entry with the last instance keeps the maxima to live models and leaves no
    // stale key for a later model at the same address.
    if (it != c.models.end() && --it->second.instances == 0)
        c.models.erase(it);
}

void Sampled(double seconds)
{
    Counters& c = TheCounters();
    std::lock_guard guard(c.lock);
    c.seconds += seconds;
}

void Reset()
{
    Counters& c = TheCounters();
    std::lock_guard guard(c.lock);
    c.allocations = 0;
    c.bytes = 0;
    c.seconds = 0;
    c.bones = 0;
    c.models.clear();
}

} // namespace GrannyCounters

granny_stats* GrannyCaptureCurrentStats(granny_int32 frameCount)
{
    Counters& c = TheCounters();
    // Held through the whole copy so that the figures belong to one moment.
    std::lock_guard guard(c.lock);
    auto* pStats = new granny_stats;
    pStats->FrameCount = frameCount;
    pStats->TotalSeconds = float(c.seconds);
    pStats->AllocationCount = Clamped(c.allocations);
    pStats->AllocatedBytes = Clamped(c.bytes);
    pStats->BoneCount = Clamped(c.bones);
    // Two models, one with 3 instances of 50 bones and one with 1 of 80, give 4 instances, maxima
    // of 3 and 80, and a BoneCount of 230.
    size_t instances = 0, maxInstances = 0, maxBones = 0;
    for (const auto& [pModel, model] : c.models) {
        instances += model.instances;
        maxInstances = std::max(maxInstances, model.instances);
        maxBones = std::max(maxBones, model.bones);
    }
    pStats->InstanceCount = Clamped(instances);
    pStats->MaxInstancesPerModel = Clamped(maxInstances);
    pStats->MaxBonesPerModel = Clamped(maxBones);
    return pStats;
}

void GrannyFreeStats(granny_stats* pStats)
{
    delete pStats;
}

void GrannyResetCounters()
{
    Counters& c = TheCounters();
    std::lock_guard guard(c.lock);
    // Only the time is cleared: the other totals count live objects, whose later removal would
    // wrap a zeroed total.
    c.seconds = 0;
}
