#pragma once
// One large dynamic vertex buffer handed out in consecutive ranges for
// per-frame geometry, so that no buffer is made per frame. It fills while
// ranges are taken and restarts at the top once the last one is given back.
// Across a device reset it keeps its size: every range is taken from its
// wrapper (whose owner allocates again) and the buffer is made anew in pass 2.
#include <cstdint>
#include <vector>

#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reVertexBuffer.h"

namespace GFX {

class IDynVbStack : public IVBManager {
public:
    virtual uint32_t GetTotalBytes() const = 0;
    virtual uint32_t GetFreeBytes() const = 0;
    // Set at creation and whenever the last range comes back: the next lock
    // may discard the buffer.
    virtual bool IsRestarted() const = 0;
    virtual void ClearRestarted() = 0;
};

class DynVBStack final : public DeviceLostRestorer, public IDynVbStack {
public:
    // A stack of uVertexCount vertices of 32 bytes; null when the buffer cannot be made.
    static IDynVbStack* Create(uint32_t uVertexCount);
    ~DynVBStack() override;

    void OnDeviceLost() override;
    bool OnDeviceReset(int32_t iPass) override;
    uint32_t GetTotalBytes() const override { return m_buffer.m_uCount * m_buffer.m_uStride; }
    uint32_t GetFreeBytes() const override { return GetTotalBytes() - m_uTop; }
    bool IsRestarted() const override { return m_bRestart; }
    void ClearRestarted() override { m_bRestart = false; }

    void Free(VertexBuffer& vb) override;
    bool Alloc(VertexBuffer& vb, uint32_t uCount, uint32_t uStride, uint32_t uFlags = 0) override;
    uint32_t GetLiveCount() const override { return m_uLive; }

    // The large buffer the ranges are cut from.
    const VertexBuffer& Buffer() const { return m_buffer; }

private:
    DynVBStack();

    VertexBuffer m_buffer;
    uint32_t m_uLive = 0;
    uint32_t m_uTop = 0;
    bool m_bRestart = true;
    uint32_t m_uSavedCount = 0, m_uSavedStride = 0;
    std::vector<VertexBuffer*> m_live;
};

} // namespace GFX
