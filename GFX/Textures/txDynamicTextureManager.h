#pragma once
// Dynamic texture memory: a fixed pool of square, mip-mapped DXT1 and DXT5
// textures (slots) into which DDS textures are streamed at the size the view
// needs. Each frame the registry resets the requested priorities, the frame
// build raises them for what it sees, and FrameUpdate hands out free slots,
// reuses slots still holding a texture's data, takes slots from textures
// that need less and lets unseen textures' slots decay. A texture without a
// ready slot is drawn from its copy in the fallback atlas.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Core/crStatsSender.h"
#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Textures/txDtmFallbacks.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

class CTextureLowLevel;

enum class DtmSlotState : int32_t { Free = 0, Loading = 1, Ready = 2 };

struct DtmSlot {
    DtmSlotState state = DtmSlotState::Free;
    int32_t size = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // A free slot may keep the id whose data it still holds.
    int32_t textureId = -1;
    float priority = 0.0f;
    IDirect3DTexture9* texture = nullptr;
    int32_t request = -1;
    // Start of the last load plus the reload delay.
    uint32_t reloadTime = 0;
    uint32_t frameFreed = 0;
};

// The slot size a texture of the full size deserves at the priority, by the
// process-wide boost and accurate switch; never below 0.
int32_t DtmDesiredSize(int32_t iFullSize, float fPriority);
// Bytes of a slot's whole mip chain in the format.
uint64_t DtmSlotBytes(D3DFORMAT format, int32_t iSize);
// The value truncated toward zero, held within the int32 range; NaN is 0.
int32_t SaturateToInt32(double dValue);
// How many slot sizes lie from the minimum up to the maximum, doubling; 1
// when the minimum is not below the maximum. A minimum below 1 counts from 1.
int32_t DtmSlotLevelCount(int32_t iMinSize, int32_t iMaxSize);

class CDynamicTextureManager : public DeviceLostRestorer, public BAS::StatsSender {
public:
    explicit CDynamicTextureManager(CTextureLowLevel& lowLevel);
    ~CDynamicTextureManager() override;

    // The fallback atlas list; null until the registry has one.
    void SetFallbacks(IDtmFallbacks* pFallbacks) { m_pFallbacks = pFallbacks; }

    // What to bind for a managed texture.
    IDirect3DBaseTexture9* GetSlotTexture(int32_t iId);
    // (0, 0, 1, 1) for a texture drawn from its ready slot, else its fallback rectangle.
    const std::array<float, 4>& GetSlotRect(int32_t iId) const;
    // Keeps the larger of this frame's requested priority and the given one.
    void RequestPriority(int32_t iId, float fPriority);
    void ResetPriorities();
    void QueueRelease(int32_t iId);
    // Cancels every read and empties every slot.
    void Flush();
    // The slot pool again from the "DTM." variables and the video memory.
    void Rebuild();
    // Serves a pending rebuild request; the main loop runs it every pass.
    void Reset();
    void FrameUpdate();

    void OnDeviceLost() override;
    bool OnDeviceReset(int32_t iPass) override;
    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

    void SetDebugTextures(bool bOn) { m_bDebugTextures = bOn; }
    bool GetDebugTextures() const { return m_bDebugTextures; }
    bool IsFallbacksOnly() const { return m_bFallbacksOnly; }
    // While raised, the terrain's layer textures are drawn at full size (the minimap's draw).
    bool IsBypassed() const { return m_bBypass; }
    void SetBypass(bool bOn) { m_bBypass = bOn; }
    void SetFallbacksOnly(bool bOn) { m_bFallbacksOnly = bOn; }
    void SetErrorTexture(bool bOn) { m_bErrorTexture = bOn; }
    void SetDecay(float fDecay) { m_fDecay = fDecay; }
    void SetReloadDelay(uint32_t uMilliseconds) { m_uReloadDelay = uMilliseconds; }
    // Kept for scripts; nothing reads them.
    void SetStatsRecord(bool bOn) { m_bStatsRecord = bOn; }
    void SetClampError(bool bOn) { m_bClampError = bOn; }

    // DTM.min_size / 2 as the last Rebuild saw it.
    int32_t GetHalfMinSize() const { return m_iHalfMinSize; }
    uint64_t GetTotalBytes() const { return m_uTotalBytes; }
    const std::vector<DtmSlot>& GetSlots() const { return m_slots; }
    const std::map<int32_t, std::vector<int32_t>>& GetSlotsBySize() const { return m_slotsBySize; }
    // The ready slot the texture is drawn from, and the slot it loads into; -1 none.
    int32_t GetTextureSlot(int32_t iId) const { return At(m_textureSlot, iId, -1); }
    int32_t GetLoadingSlot(int32_t iId) const { return At(m_loadingSlot, iId, -1); }
    float GetRequestedPriority(int32_t iId) const { return At(m_requested, iId, 0.0f); }
    // DtmDesiredSize of the texture's full size, its header read if need be.
    int32_t DesiredSizeOf(int32_t iId, float fPriority) { return DtmDesiredSize(FullSizeOf(iId), fPriority); }
    size_t GetReleaseQueueLength() const { return m_releases.size(); }

private:
    struct Request {
        int32_t iId;
        float fPriority;
        int32_t iDesired;
    };
    struct LevelGroups {
        std::vector<int32_t> ready, empty, cached;
    };

    template <typename T>
    static T At(const std::vector<T>& values, int32_t iId, T fallback)
    {
        return iId >= 0 && static_cast<size_t>(iId) < values.size() ? values[static_cast<size_t>(iId)] : fallback;
    }
    template <typename T>
    static T& Grow(std::vector<T>& values, int32_t iId, T fill)
    {
        if (static_cast<size_t>(iId) >= values.size()) values.resize(static_cast<size_t>(iId) + 1, fill);
        return values[static_cast<size_t>(iId)];
    }

    void AddSlot(D3DFORMAT format, int32_t iSize);
    void StartLoad(int32_t iSlot, int32_t iId);
    void PollLoad(int32_t iSlot);
    void FreeSlot(int32_t iSlot);
    void ResetSlot(int32_t iSlot);
    void CancelLoads();
    void ProcessReleases();
    void DecayPriorities();
    void ExpireSlots(uint32_t uNow);
    void BuildRequests(uint32_t uNow);
    void ServeRequests();
    bool ServeAtLevel(const Request& request, int32_t iLevelSize, LevelGroups& groups);
    // Empty entries for every power of two from DTM.min_size to DTM.max_size.
    void AddSizeLevels();
    int32_t FullSizeOf(int32_t iId);
    D3DFORMAT FormatOf(int32_t iId);
    IDirect3DBaseTexture9* GetFallbackTexture(int32_t iId);
    int32_t ErrorTextureId();

    CTextureLowLevel& m_lowLevel;
    IDtmFallbacks* m_pFallbacks = nullptr;
    std::map<int32_t, std::vector<int32_t>> m_slotsBySize;
    std::vector<float> m_requested;
    std::vector<int32_t> m_textureSlot;
    std::vector<int32_t> m_loadingSlot;
    std::vector<DtmSlot> m_slots;
    std::vector<Request> m_requests;
    std::vector<int32_t> m_releases;
    float m_fDecay = 0.95f;
    bool m_bDebugTextures = false;
    bool m_bBypass = false;
    bool m_bFallbacksOnly = false;
    bool m_bErrorTexture = false;
    bool m_bStatsRecord = false;
    bool m_bClampError = false;
    uint32_t m_uFrame = 0;
    uint32_t m_uReloadDelay = 1000;
    int32_t m_iHalfMinSize = 0;
    uint64_t m_uTotalBytes = 0;
    int32_t m_iErrorTexture = -1;
    int32_t m_iWhiteTexture = -1;
};

} // namespace GFX
