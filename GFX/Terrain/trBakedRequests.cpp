/*
 * Carries calls on the baked texture over to the device thread through one process-wide list
 * guarded by a mutex. Queueing appends under the lock; serving takes the list away and passes each
 * entry to the same function that serves a direct call.
 */
#include "GFX/Terrain/trBakedRequests.h"

#include <mutex>
#include <utility>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainBaked.h"

namespace GFX {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::pair<BakedFileRequest, std::string>> requests;
};

Queue& GetQueue()
{
    static Queue s_queue;
    return s_queue;
}

} // namespace

void ServeBakedFileRequest(MapRenderData& data, BakedFileRequest kind, const std::string& strName)
{
    switch (kind) {
    case BakedFileRequest::eLoad: LoadBakedTerrainTexture(strName); break;
    case BakedFileRequest::eSave: RequestBakedSave(data, strName); break;
    case BakedFileRequest::eSaveTarget:
        if (data.pDevice) data.pDevice->SaveRenderTarget(GetBakedRenderTarget(), strName);
        break;
    }
}

void QueueBakedFileRequest(BakedFileRequest kind, const std::string& strName)
{
    Queue& queue = GetQueue();
    std::lock_guard lock(queue.mutex);
    queue.requests.emplace_back(kind, strName);
}

void ServeBakedFileRequests(MapRenderData& data)
{
    std::vector<std::pair<BakedFileRequest, std::string>> requests;
    {
        Queue& queue = GetQueue();
        std::lock_guard lock(queue.mutex);
        // Swapping empties the queue and frees the lock before any file work. A request queued
        // meanwhile does not block and waits for the next call.
        requests.swap(queue.requests);
    }
    for (const auto& [kind, strName] : requests) ServeBakedFileRequest(data, kind, strName);
}

} // namespace GFX
