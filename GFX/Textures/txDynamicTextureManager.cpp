/*
 * Keeps a fixed pool of square textures, the slots, and lends them to the managed textures that
 * ask with the highest priority. Callers record priorities with RequestPriority; FrameUpdate then
 * polls loads, handles releases, fades and expires slots, and gives slots to the sorted requests.
 * Two tables map a texture id to the slot that serves it and to the slot loading it, so an old
 * slot can serve until its replacement is ready. A freed slot keeps its texture id and can be
 * taken back without a read. Rebuild and the device callbacks make or drop the textures
 * themselves.
 */
#include "GFX/Textures/txDynamicTextureManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BAS/Core/crDebug.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Textures/reTexture_ll.h"
#include "GFX/Textures/txDtmVars.h"
#include "Platform/Clock/TickCount.h"

namespace GFX {

// Registered for the manager's lines, echoed to the console; it writes none yet.
BAS::DebugCategory g_catDTM("dbgDTMCat", BAS::dcfConsole);

namespace {

constexpr int32_t kStatsOrder = 1100;
constexpr std::array<float, 4> kWholeRect = {0.0f, 0.0f, 1.0f, 1.0f};
constexpr const char* kErrorTexture = "Common/ui/system/error.dds";
constexpr const char* kWhiteTexture = "common/ui/system/white.dds";

// Tick comparisons that hold across the wrap of the u32 millisecond tick.
bool TickBefore(uint32_t uA, uint32_t uB)
{
    // The signed difference survives the wrap: 0xFFFFFFF0 against 0x10 gives -32, so the first is
    // earlier. It holds for ticks less than 2^31 ms apart, about 24 days.
    return static_cast<int32_t>(uA - uB) < 0;
}

} // namespace

int32_t SaturateToInt32(double dValue)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it as for
    // values out of range.
    if (std::isnan(dValue)) return 0;
    if (dValue >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(dValue);
}

// Halves the full size until it is at most twice boost * priority. With boost 1.7 and priority 100
// that limit is 340, so 1024 goes to 512 and then 256. With accurate off, 256 is also above 170
// and becomes 128. A priority of 0 ends at 0.
int32_t DtmDesiredSize(int32_t iFullSize, float fPriority)
{
    const double s = static_cast<double>(g_fDtmPriorityBoost.load()) * fPriority;
    int32_t iSize = iFullSize;
    // A negative boost or priority would halve 0 for ever.
    while (iSize > 0 && iSize > 2.0 * s) iSize /= 2;
    if (!g_bDtmAccurate.load() && iSize > s) iSize /= 2;
    return std::max(iSize, 0);
}

// Adds up the whole mip chain down to 1 by 1, at half a byte per texel for DXT1, one for DXT3 and
// DXT5 and four for A8R8G8B8. A DXT1 slot of 256 counts 32768 + 8192 + ... + 2 = 43690 bytes.
// Other formats count as 0.
uint64_t DtmSlotBytes(D3DFORMAT format, int32_t iSize)
{
    uint64_t uBytes = 0;
    for (uint64_t s = static_cast<uint64_t>(std::max(iSize, 0)); s >= 1; s /= 2) {
        switch (format) {
        case D3DFMT_DXT1: uBytes += s * s / 2; break;
        case D3DFMT_DXT3:
        case D3DFMT_DXT5: uBytes += s * s; break;
        case D3DFMT_A8R8G8B8: uBytes += 4 * s * s; break;
        default: break;
        }
    }
    return uBytes;
}

int32_t DtmSlotLevelCount(int32_t iMinSize, int32_t iMaxSize)
{
    int32_t iLevels = 1;
    // A minimum below 1 is raised to 1, since doubling 0 would not end; the 64-bit size keeps the
    // last doubling from overflowing.
    for (int64_t iSize = std::max(iMinSize, 1); iSize < iMaxSize; iSize *= 2) ++iLevels;
    return iLevels;
}

CDynamicTextureManager::CDynamicTextureManager(CTextureLowLevel& lowLevel)
    : DeviceLostRestorer(kRestorePass2), BAS::StatsSender(kStatsOrder), m_lowLevel(lowLevel)
{
}

CDynamicTextureManager::~CDynamicTextureManager()
{
    // Cancels open reads and releases the slot textures, which the slots own.
    OnDeviceLost();
}

std::string& CDynamicTextureManager::GetText(std::string& strText, float, uint32_t)
{
    strText.clear();
    return strText;
}

int32_t CDynamicTextureManager::ErrorTextureId()
{
    // Registered on first use and remembered, so later calls only return the id.
    if (m_iErrorTexture < 0) m_iErrorTexture = m_lowLevel.AddTexture(kErrorTexture, TextureKind::Standalone);
    return m_iErrorTexture;
}

int32_t CDynamicTextureManager::FullSizeOf(int32_t iId)
{
    TextureEntry& entry = m_lowLevel.GetEntry(iId);
    if (!entry.infoLoaded) m_lowLevel.LoadTextureInfo(iId);
    // The width alone stands for the size, as slots are square.
    return entry.size.x;
}

D3DFORMAT CDynamicTextureManager::FormatOf(int32_t iId)
{
    TextureEntry& entry = m_lowLevel.GetEntry(iId);
    if (!entry.infoLoaded) m_lowLevel.LoadTextureInfo(iId);
    return static_cast<D3DFORMAT>(entry.format);
}

IDirect3DBaseTexture9* CDynamicTextureManager::GetFallbackTexture(int32_t iId)
{
    return m_pFallbacks ? m_pFallbacks->GetAtlasTexture(iId) : nullptr;
}

// The switches are tested in order of rank: the error texture beats fallbacks only, which beats
// the white debug texture. Without them the serving slot is used, then the fallback.
IDirect3DBaseTexture9* CDynamicTextureManager::GetSlotTexture(int32_t iId)
{
    if (m_bErrorTexture) return m_lowLevel.GetStandaloneTexture(ErrorTextureId());
    if (m_bFallbacksOnly) return GetFallbackTexture(iId);
    // Polling here lets a load that has just finished be drawn at once, because the slot lookup
    // below then finds it.
    if (const int32_t iLoading = GetLoadingSlot(iId); iLoading >= 0) PollLoad(iLoading);
    if (m_bDebugTextures) {
        if (m_iWhiteTexture < 0) m_iWhiteTexture = m_lowLevel.AddTexture(kWhiteTexture, TextureKind::Standalone);
        return m_lowLevel.GetStandaloneTexture(m_iWhiteTexture);
    }
    if (const int32_t iSlot = GetTextureSlot(iId); iSlot >= 0) return m_slots[static_cast<size_t>(iSlot)].texture;
    return GetFallbackTexture(iId);
}

const std::array<float, 4>& CDynamicTextureManager::GetSlotRect(int32_t iId) const
{
    // A slot holds the entire image; a fallback is a part of an atlas and needs its remap.
    if (!m_bFallbacksOnly && GetTextureSlot(iId) >= 0) return kWholeRect;
    return m_pFallbacks ? m_pFallbacks->GetRemap(iId) : kWholeRect;
}

void CDynamicTextureManager::RequestPriority(int32_t iId, float fPriority)
{
    if (iId < 0) return;
    float& fRequested = Grow(m_requested, iId, 0.0f);
    // Several requests for one texture keep the highest priority.
    fRequested = std::max(fRequested, fPriority);
}

void CDynamicTextureManager::ResetPriorities()
{
    // Below 0 means not requested. The readers test for less than 0, so a request with priority 0
    // still counts as one.
    std::fill(m_requested.begin(), m_requested.end(), -1.0f);
}

void CDynamicTextureManager::QueueRelease(int32_t iId)
{
    if (iId >= 0) m_releases.push_back(iId);
}

void CDynamicTextureManager::CancelLoads()
{
    // Only the reads are stopped; states and tables stay as they were, so the caller has to reset
    // the slots afterwards.
    for (DtmSlot& slot : m_slots)
        if (slot.state == DtmSlotState::Loading && slot.request >= 0) m_lowLevel.GetDDSReader().Cancel(slot.request);
}

void CDynamicTextureManager::Flush()
{
    // Must come before ResetSlot, which forgets the request number the cancel needs. The slot
    // textures themselves stay allocated for new loads.
    CancelLoads();
    for (size_t i = 0; i < m_slots.size(); ++i) ResetSlot(static_cast<int32_t>(i));
    m_textureSlot.clear();
    m_loadingSlot.clear();
}

void CDynamicTextureManager::Reset()
{
    if (g_bDtmRebuildRequest.load()) Rebuild();
}

void CDynamicTextureManager::Rebuild()
{
    // Cleared before the variables are read, so a change arriving during the rebuild sets it again
    // and is not lost.
    g_bDtmRebuildRequest.store(false);
    const int64_t iVideoMegabytes = ReadOptionsVideoMemory();
    // Cancels every read and releases every slot texture.
    OnDeviceLost();
    // The slots may be dropped only now: they hold the sole record of their textures and reads.
    m_slots.clear();
    m_slotsBySize.clear();
    m_iHalfMinSize = g_varDtmMinSize.Get() / 2;
    m_uTotalBytes = 0;

    // Weights below 0 count as 0, and two weights of 0 split evenly.
    int64_t iDxt1 = std::max(g_varDtmDxt1.Get(), 0), iDxt3 = std::max(g_varDtmDxt3.Get(), 0);
    // Without this the split below would divide by 0.
    if (iDxt1 + iDxt3 == 0) iDxt1 = iDxt3 = 50;
    struct Level {
        int32_t iSize;
        int64_t iDxt1Count, iDxt5Count;
    };
    std::vector<Level> levels;
    for (int32_t iSize = kDtmLargestSize, i = 0; iSize >= 4; iSize /= 2, ++i) {
        if (iSize < g_varDtmMinSize.Get() || iSize > g_varDtmMaxSize.Get()) continue;
        const int32_t iForced1 = g_varDtmForcedDxt1[i].Get(), iForced3 = g_varDtmForcedDxt3[i].Get();
        if (iForced1 > 0 || iForced3 > 0) {
            levels.push_back({iSize, iForced1, iForced3});
            continue;
        }
        const int64_t n = g_varDtmNum[i].Get();
        int64_t a = n * iDxt1 / (iDxt1 + iDxt3), b = n * iDxt3 / (iDxt1 + iDxt3);
        // Rounding down can lose one slot, which goes to the smaller share, or to DXT5 on a tie: 5
        // slots at equal weights give 2 and 2, then 2 and 3. The default of 2 gives one of each.
        if (a + b < n) (a >= b ? b : a) += 1;
        levels.push_back({iSize, a, b});
    }

    // The percentage is taken in whole megabytes: 50 percent of 512 gives 256, or 268435456 bytes.
    const int64_t iBudget = int64_t(g_varDtmMaxVidmemUsage.Get()) * iVideoMegabytes / 100 * 1048576;
    bool bCountsLeft = true;
    // Each round hands slots to all sizes, largest first. The budget is checked between rounds
    // only, so the last round may go beyond it.
    while (static_cast<int64_t>(m_uTotalBytes) < iBudget && bCountsLeft) {
        bCountsLeft = false;
        int64_t iWeight = 1;
        for (Level& level : levels) {
            // Cross products compare count / weight without dividing. The format with more left
            // for its weight gets slots this round, and both do when equal. They are taken before
            // the first loop lowers its count, so the second test sees the same state.
            const int64_t iLeft1 = level.iDxt1Count * iDxt3, iLeft5 = level.iDxt5Count * iDxt1;
            if (iLeft1 >= iLeft5)
                for (int64_t k = std::max<int64_t>(1, iDxt1 * iWeight / 100); k > 0 && level.iDxt1Count > 0; --k) {
                    AddSlot(D3DFMT_DXT1, level.iSize);
                    --level.iDxt1Count;
                }
            if (!(iLeft1 > iLeft5))
                for (int64_t k = std::max<int64_t>(1, iDxt3 * iWeight / 100); k > 0 && level.iDxt5Count > 0; --k) {
                    AddSlot(D3DFMT_DXT5, level.iSize);
                    --level.iDxt5Count;
                }
            bCountsLeft = bCountsLeft || level.iDxt1Count > 0 || level.iDxt5Count > 0;
            // 4^10 at most; the products above stay in 64 bits.
            iWeight *= 4;
        }
    }
    AddSizeLevels();
}

void CDynamicTextureManager::AddSlot(D3DFORMAT format, int32_t iSize)
{
    IDirect3DTexture9* pTexture = m_lowLevel.CreateSquareTexture(static_cast<uint32_t>(iSize), format);
    // A texture that cannot be made leaves no slot behind. Rebuild lowers its count all the same,
    // so its loop still ends.
    if (!pTexture) return;
    DtmSlot& slot = m_slots.emplace_back();
    slot.size = iSize;
    slot.format = format;
    slot.texture = pTexture;
    // Lists hold indices because m_slots moves its elements as it grows.
    m_slotsBySize[iSize].push_back(static_cast<int32_t>(m_slots.size() - 1));
    m_uTotalBytes += DtmSlotBytes(format, iSize);
}

// Indexing the map creates an empty list where a size has no slots and leaves existing ones alone.
// ServeRequests takes the map's size as its number of levels, so a gap would cut off the smallest
// sizes.
void CDynamicTextureManager::AddSizeLevels()
{
    for (int64_t iSize = std::max(g_varDtmMinSize.Get(), 1); iSize <= g_varDtmMaxSize.Get(); iSize *= 2)
        m_slotsBySize[static_cast<int32_t>(iSize)];
}

// Asks the reader to fill the slot's texture with the levels of iId. A negative request number
// means no read was started, and the slot is emptied again.
void CDynamicTextureManager::StartLoad(int32_t iSlot, int32_t iId)
{
    DtmSlot& slot = m_slots[static_cast<size_t>(iSlot)];
    slot.state = DtmSlotState::Free;
    slot.priority = 0.0f;
    slot.textureId = -1;
    slot.request = m_lowLevel.RequestDDSLevels(iId, slot.texture);
    slot.textureId = iId;
    slot.reloadTime = Platform::GetTickCount() + m_uReloadDelay;
    if (slot.request >= 0) {
        slot.state = DtmSlotState::Loading;
        // Only the loading table is set. A slot that already serves this texture goes on doing so
        // until PollLoad sees the read done.
        Grow(m_loadingSlot, iId, -1) = iSlot;
    } else {
        ResetSlot(iSlot);
    }
}

// Finishes a read once it is no longer pending, whether FrameUpdate or GetSlotTexture asks.
void CDynamicTextureManager::PollLoad(int32_t iSlot)
{
    DtmSlot& slot = m_slots[static_cast<size_t>(iSlot)];
    const int32_t iStatus = m_lowLevel.GetDDSReader().Poll(slot.request);
    if (iStatus == kDDSLoading) return;
    const int32_t iId = slot.textureId;
    Grow(m_loadingSlot, iId, -1) = -1;
    slot.request = -1;
    if (iStatus != kDDSDone) {
        // The failed slot is emptied; an older slot serving the same texture keeps its place in
        // the table.
        ResetSlot(iSlot);
        return;
    }
    slot.state = DtmSlotState::Ready;
    // The old slot is given up only now that the new one is ready, so a change of size does not
    // fall back to the atlas in between.
    if (const int32_t iOld = GetTextureSlot(iId); iOld >= 0 && iOld != iSlot) FreeSlot(iOld);
    Grow(m_textureSlot, iId, -1) = iSlot;
}

// Stops a slot from serving but leaves its texture id, which makes it a cached slot that
// ServeAtLevel can revive. The table is cleared only if it points to this slot, since another one
// may serve the texture by then.
void CDynamicTextureManager::FreeSlot(int32_t iSlot)
{
    DtmSlot& slot = m_slots[static_cast<size_t>(iSlot)];
    if (slot.textureId >= 0 && GetTextureSlot(slot.textureId) == iSlot) m_textureSlot[slot.textureId] = -1;
    slot.state = DtmSlotState::Free;
    // Lets ServeAtLevel reuse the slot freed longest ago first.
    slot.frameFreed = m_uFrame;
}

void CDynamicTextureManager::ResetSlot(int32_t iSlot)
{
    // Has to run first, as it needs the texture id to clear the table entry.
    FreeSlot(iSlot);
    DtmSlot& slot = m_slots[static_cast<size_t>(iSlot)];
    slot.textureId = -1;
    slot.priority = 0.0f;
    slot.request = -1;
}

// The order matters: finished loads enter the tables before releases look at them, and priorities
// are refreshed before slots are judged and requests built.
void CDynamicTextureManager::FrameUpdate()
{
    ++m_uFrame;
    if (m_bFallbacksOnly) return;
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].state == DtmSlotState::Loading) PollLoad(static_cast<int32_t>(i));
    ProcessReleases();
    DecayPriorities();
    const uint32_t uNow = Platform::GetTickCount();
    ExpireSlots(uNow);
    BuildRequests(uNow);
    ServeRequests();
}

void CDynamicTextureManager::ProcessReleases()
{
    std::vector<int32_t> stillLoading;
    for (const int32_t iId : m_releases) {
        // A texture in the middle of a read waits in the queue for a later frame, so its slot is
        // not emptied under the reader.
        if (GetLoadingSlot(iId) >= 0) {
            stillLoading.push_back(iId);
            continue;
        }
        // A texture still requested keeps its slots and just leaves the queue. Otherwise all slots
        // are searched, as cached copies of other sizes may hold it too.
        if (At(m_requested, iId, 0.0f) < 0.0f)
            for (size_t i = 0; i < m_slots.size(); ++i)
                if (m_slots[i].textureId == iId) ResetSlot(static_cast<int32_t>(i));
    }
    m_releases = std::move(stillLoading);
}

void CDynamicTextureManager::DecayPriorities()
{
    // Fading comes first, then the current request lifts the serving slot again. At a decay of 0.9
    // a priority of 100 drops to 90, and a request of 95 raises it to 95.
    for (DtmSlot& slot : m_slots) slot.priority *= m_fDecay;
    for (size_t iId = 0; iId < m_requested.size(); ++iId) {
        const int32_t iSlot = GetTextureSlot(static_cast<int32_t>(iId));
        if (m_requested[iId] >= 0.0f && iSlot >= 0) {
            float& fSlot = m_slots[static_cast<size_t>(iSlot)].priority;
            fSlot = std::max(fSlot, m_requested[iId]);
        }
    }
}

void CDynamicTextureManager::ExpireSlots(uint32_t uNow)
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const DtmSlot& slot = m_slots[i];
        if (slot.state != DtmSlotState::Ready || TickBefore(slot.reloadTime, uNow)) continue;
        // The slot's own size is passed as the full size, so the answer can be smaller but not
        // larger: a slot is not freed here for being too small. Its image stays cached.
        if (GetTextureSlot(slot.textureId) != static_cast<int32_t>(i) ||
            DtmDesiredSize(slot.size, slot.priority) != slot.size)
            FreeSlot(static_cast<int32_t>(i));
    }
}

void CDynamicTextureManager::BuildRequests(uint32_t uNow)
{
    m_requests.clear();
    for (size_t i = 0; i < m_requested.size(); ++i) {
        const auto iId = static_cast<int32_t>(i);
        const float fPriority = m_requested[i];
        if (fPriority < 0.0f || GetLoadingSlot(iId) >= 0 || !m_lowLevel.IsValid(iId)) continue;
        const int32_t iDesired = DesiredSizeOf(iId, fPriority);
        // Too small for the smallest slot, so the texture makes no request.
        if (iDesired < g_varDtmMinSize.Get()) continue;
        if (const int32_t iSlot = GetTextureSlot(iId); iSlot >= 0) {
            const DtmSlot& slot = m_slots[static_cast<size_t>(iSlot)];
            // A new slot is asked for only once the reload delay is over and only for another
            // size, which limits repeated reads of one texture.
            if (TickBefore(uNow, slot.reloadTime) || iDesired == slot.size) continue;
        }
        m_requests.push_back({iId, fPriority, iDesired});
    }
    // Highest priority first, since earlier requests take the slots. Equal ones stay in id order,
    // which keeps the result steady from frame to frame.
    std::stable_sort(m_requests.begin(), m_requests.end(),
                     [](const Request& a, const Request& b) { return a.fPriority > b.fPriority; });
}

// Goes through the sizes from the largest down. A request joins at its desired size and, if
// nothing is free there, tries each smaller one: with 512 full, a request for 512 is tried at 256
// next.
void CDynamicTextureManager::ServeRequests()
{
    if (m_requests.empty()) return;
    std::vector<bool> served(m_requests.size(), false);
    size_t uLeft = m_requests.size();
    int64_t iLevelSize = g_varDtmMaxSize.Get();
    for (size_t uLevel = 0; uLevel < m_slotsBySize.size() && uLeft > 0; ++uLevel, iLevelSize /= 2) {
        LevelGroups groups;
        if (const auto it = m_slotsBySize.find(static_cast<int32_t>(iLevelSize)); it != m_slotsBySize.end()) {
            for (const int32_t iSlot : it->second) {
                const DtmSlot& slot = m_slots[static_cast<size_t>(iSlot)];
                // Loading slots go into none of the groups, so a slot being filled cannot be
                // taken.
                if (slot.state == DtmSlotState::Ready)
                    groups.ready.push_back(iSlot);
                else if (slot.state == DtmSlotState::Free)
                    (slot.textureId < 0 ? groups.empty : groups.cached).push_back(iSlot);
            }
        }
        for (size_t r = 0; r < m_requests.size(); ++r) {
            if (served[r] || m_requests[r].iDesired < iLevelSize) continue;
            if (ServeAtLevel(m_requests[r], static_cast<int32_t>(iLevelSize), groups)) {
                served[r] = true;
                --uLeft;
            }
        }
    }
}

// Tries the cheapest way first: a slot already serving the texture, a cached copy, an empty slot,
// the longest-freed cached slot, and last a ready slot whose texture wants less. The last three
// need a matching format and a read.
bool CDynamicTextureManager::ServeAtLevel(const Request& request, int32_t iLevelSize, LevelGroups& groups)
{
    const int32_t iId = request.iId;
    const auto holds = [&](int32_t iSlot) { return m_slots[static_cast<size_t>(iSlot)].textureId == iId; };
    // Also ends the search when a larger size had no room: a texture in a 256 slot that wanted 512
    // keeps the 256 and is not tried any lower.
    if (std::any_of(groups.ready.begin(), groups.ready.end(), holds)) return true;
    if (const auto it = std::find_if(groups.cached.begin(), groups.cached.end(), holds); it != groups.cached.end()) {
        const int32_t iSlot = *it;
        // The slot given up becomes a cached copy itself, so going back to that size needs no
        // read.
        if (const int32_t iOld = GetTextureSlot(iId); iOld >= 0) FreeSlot(iOld);
        m_slots[static_cast<size_t>(iSlot)].state = DtmSlotState::Ready;
        Grow(m_textureSlot, iId, -1) = iSlot;
        groups.cached.erase(it);
        // Moved between groups so that later requests at this size see the slot as in use.
        groups.ready.push_back(iSlot);
        return true;
    }
    const D3DFORMAT format = FormatOf(iId);
    const auto ofFormat = [&](int32_t iSlot) { return m_slots[static_cast<size_t>(iSlot)].format == format; };
    // The slot leaves its group, forgets what it held and loads the texture.
    const auto loadInto = [&](std::vector<int32_t>& group, std::vector<int32_t>::iterator it) {
        const int32_t iSlot = *it;
        group.erase(it);
        ResetSlot(iSlot);
        StartLoad(iSlot, iId);
        return true;
    };
    if (const auto it = std::find_if(groups.empty.begin(), groups.empty.end(), ofFormat); it != groups.empty.end())
        return loadInto(groups.empty, it);
    auto oldest = groups.cached.end();
    for (auto it = groups.cached.begin(); it != groups.cached.end(); ++it)
        if (ofFormat(*it) &&
            (oldest == groups.cached.end() || m_slots[size_t(*it)].frameFreed < m_slots[size_t(*oldest)].frameFreed))
            oldest = it;
    if (oldest != groups.cached.end()) return loadInto(groups.cached, oldest);
    auto cheapest = groups.ready.end();
    for (auto it = groups.ready.begin(); it != groups.ready.end(); ++it) {
        const DtmSlot& slot = m_slots[static_cast<size_t>(*it)];
        // Only a texture that would do with less than this size may be pushed out. At level 512
        // one wanting 256 can go, while one wanting 512 stays, however low its priority.
        if (!ofFormat(*it) || DesiredSizeOf(slot.textureId, slot.priority) >= iLevelSize) continue;
        if (cheapest == groups.ready.end() || slot.priority < m_slots[size_t(*cheapest)].priority) cheapest = it;
    }
    if (cheapest != groups.ready.end()) return loadInto(groups.ready, cheapest);
    return false;
}

void CDynamicTextureManager::OnDeviceLost()
{
    for (DtmSlot& slot : m_slots) {
        if (slot.texture) slot.texture->Release();
        slot.texture = nullptr;
        if (slot.state == DtmSlotState::Loading) {
            if (slot.request >= 0) m_lowLevel.GetDDSReader().Cancel(slot.request);
            slot.request = -1;
            // Marked ready though nothing was read: OnDeviceReset starts a load for each ready
            // slot, so the broken-off read begins anew there.
            slot.state = DtmSlotState::Ready;
            if (slot.textureId >= 0) Grow(m_loadingSlot, slot.textureId, -1) = -1;
        } else if (slot.state == DtmSlotState::Free) {
            // A cached image is gone with its texture, so the id must not promise a copy any more.
            slot.textureId = -1;
        }
    }
    // No slot serves now, so lookups go to the fallbacks instead of a null texture.
    std::fill(m_textureSlot.begin(), m_textureSlot.end(), -1);
    m_slotsBySize.clear();
}

bool CDynamicTextureManager::OnDeviceReset(int32_t)
{
    // Safe to run twice: a slot made again gives up the texture it holds.
    m_slotsBySize.clear();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        DtmSlot& slot = m_slots[i];
        if (slot.texture) slot.texture->Release();
        slot.texture = m_lowLevel.CreateSquareTexture(static_cast<uint32_t>(slot.size), slot.format);
        const auto iSlot = static_cast<int32_t>(i);
        if (!slot.texture) {
            // The slot stays in m_slots but in no size list, so it is not handed out; a later
            // reset tries it again.
            ResetSlot(iSlot);
            continue;
        }
        m_slotsBySize[slot.size].push_back(iSlot);
        // StartLoad takes the id by value, which matters because it clears slot.textureId before
        // asking for the read. The table gets its entry when the load is done.
        if (slot.state == DtmSlotState::Ready) StartLoad(iSlot, slot.textureId);
    }
    AddSizeLevels();
    return true;
}

} // namespace GFX
