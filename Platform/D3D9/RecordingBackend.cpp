// The recording back end: pure memory. Clears fill the bytes of the bound
// targets within the viewport, copies copy texel by texel, draws are only
// recorded in the device's call log, so a test sees every call and every
// byte without a GPU.
#include <algorithm>
#include <cstring>

#include "Platform/D3D9/D3D9Device.h"

namespace Platform::D3D9 {

namespace {

// The colour as the format stores it, little-endian.
void EncodeColour(D3DFORMAT format, D3DCOLOR c, uint8_t* p)
{
    // The colour is packed as 0xAARRGGBB.
    const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: std::memcpy(p, &c, 4); break;
    case D3DFMT_R8G8B8: p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r); break;
    case D3DFMT_R5G6B5: {
        // Channels lose their low bits without rounding: 0xFFFF8000 gives 31, 32 and 0, packed as
        // 0xFC00.
        const uint16_t u = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        std::memcpy(p, &u, 2);
        break;
    }
    case D3DFMT_A4R4G4B4: {
        const uint16_t u = uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
        std::memcpy(p, &u, 2);
        break;
    }
    case D3DFMT_R32F: {
        const float f = float(r) / 255.0f;
        std::memcpy(p, &f, 4);
        break;
    }
    // A format without a case leaves the texel's bytes as they were.
    default: break;
    }
}

void EncodeDepth(D3DFORMAT format, float fZ, uint32_t uStencil, uint32_t uFlags, uint8_t* p)
{
    fZ = std::clamp(fZ, 0.0f, 1.0f);
    if (format == D3DFMT_D16) {
        // D16 holds no stencil, so a stencil-only clear changes nothing.
        if (!(uFlags & D3DCLEAR_ZBUFFER)) return;
        // Adding 0.5 rounds to nearest: 0.5 becomes 32768 and 1.0 becomes 65535.
        const uint16_t u = uint16_t(fZ * 65535.0f + 0.5f);
        std::memcpy(p, &u, 2);
        return;
    }
    uint32_t u;
    // The old word is read first because depth (upper 24 bits) and stencil (low 8) share it, and
    // the part whose flag is not set must survive.
    std::memcpy(&u, p, 4);
    if (uFlags & D3DCLEAR_ZBUFFER) u = (u & 0xFFu) | uint32_t(fZ * 16777215.0f + 0.5f) << 8;
    // Only the low byte of the stencil value counts: 0x1FF over 0x12345678 gives 0x123456FF.
    if (uFlags & D3DCLEAR_STENCIL) u = (u & ~0xFFu) | (uStencil & 0xFF);
    std::memcpy(p, &u, 4);
}

// The viewport, cut by each rectangle (none: the whole viewport) and the scissor.
std::vector<RECT> ClearAreas(const DeviceStates& states, const std::vector<D3DRECT>& rects)
{
    const D3DVIEWPORT9& vp = states.viewport;
    // Right and bottom are exclusive here and in everything derived from this area.
    RECT area{int32_t(vp.X), int32_t(vp.Y), int32_t(vp.X + vp.Width), int32_t(vp.Y + vp.Height)};
    if (states.renderStates[D3DRS_SCISSORTESTENABLE]) {
        area.left = std::max(area.left, states.scissor.left);
        area.top = std::max(area.top, states.scissor.top);
        area.right = std::min(area.right, states.scissor.right);
        area.bottom = std::min(area.bottom, states.scissor.bottom);
    }
    if (rects.empty()) return {area};
    std::vector<RECT> areas;
    // With the area spanning x 100 to 200, a rectangle from 150 to 700 is cut to 150 to 200. One
    // that misses the area comes out with left not below right, or top not below bottom, and
    // FillArea's loops then do nothing.
    for (const D3DRECT& r : rects)
        areas.push_back({std::max(area.left, r.x1), std::max(area.top, r.y1), std::min(area.right, r.x2),
                         std::min(area.bottom, r.y2)});
    return areas;
}

// Calls fill with the address of each texel in the rectangle, after cutting it to the surface,
// since the viewport may reach beyond it.
template <class Fill>
void FillArea(CSurface& surface, RECT rc, Fill fill)
{
    const D3DSURFACE_DESC& desc = surface.Desc();
    rc.right = std::min(rc.right, int32_t(desc.Width));
    rc.bottom = std::min(rc.bottom, int32_t(desc.Height));
    const uint32_t uTexel = BytesPerTexel(desc.Format);
    for (int32_t y = std::max(0, rc.top); y < rc.bottom; ++y)
        for (int32_t x = std::max(0, rc.left); x < rc.right; ++x)
            fill(surface.m_bytes.data() + size_t(y) * surface.Pitch() + size_t(x) * uTexel);
}

// Needs no copy of any resource: the bytes each CSurface holds are the only ones, so the creation,
// write and read-back hooks have nothing to do.
class CRecordingBackend final : public IBackend {
public:
    explicit CRecordingBackend(const AdapterConfig& config) : m_config(config) {}
    bool Created(CResourceCore&) override { return true; }
    void Destroyed(CResourceCore&) override {}
    void SurfaceWritten(CSurface&) override {}
    void BufferWritten(CBuffer&, uint32_t, uint32_t) override {}
    void ReadBack(CSurface&) override {}

    void Clear(const DrawState& state, const std::vector<D3DRECT>& rects, uint32_t uFlags, D3DCOLOR colour,
               float fZ, uint32_t uStencil) override
    {
        for (const RECT& rc : ClearAreas(state.states, rects)) {
            if ((uFlags & D3DCLEAR_TARGET) && state.pRenderTarget) {
                const D3DFORMAT format = state.pRenderTarget->Desc().Format;
                FillArea(*state.pRenderTarget, rc, [&](uint8_t* p) { EncodeColour(format, colour, p); });
            }
            // Depth and stencil go through one fill, and EncodeDepth sorts out the flags. The area
            // is cut to the depth surface's own size, which may differ from the target's.
            if ((uFlags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && state.pDepth) {
                const D3DFORMAT format = state.pDepth->Desc().Format;
                FillArea(*state.pDepth, rc, [&](uint8_t* p) { EncodeDepth(format, fZ, uStencil, uFlags, p); });
            }
        }
    }

    void Draw(const DrawState& state, const DrawCall& call) override
    {
        // The observer is optional and runs before Draw returns; no target bytes change.
        if (m_config.drawObserver) m_config.drawObserver(state, call);
    }

    // Nearest texel, between surfaces of one texel size.
    void Stretch(CSurface& source, const RECT& rcSource, CSurface& dest, const RECT& rcDest,
                 D3DTEXTUREFILTERTYPE) override
    {
        // Neither rectangle is cut here, so both must lie within their surfaces. Texels are copied
        // raw, without conversion between formats of equal size.
        const uint32_t uTexel = BytesPerTexel(source.Desc().Format);
        if (uTexel != BytesPerTexel(dest.Desc().Format)) return;
        const int32_t iSourceWidth = rcSource.right - rcSource.left, iSourceHeight = rcSource.bottom - rcSource.top;
        const int32_t iDestWidth = rcDest.right - rcDest.left, iDestHeight = rcDest.bottom - rcDest.top;
        for (int32_t y = 0; y < iDestHeight; ++y) {
            // Rounds down, so the row stays inside the source: 2 rows stretched to 4 read 0, 0, 1,
            // 1, and 4 shrunk to 2 read 0 and 2. The product is taken in 64 bits so that it cannot
            // overflow, and an empty destination never reaches the division.
            const int32_t ys = rcSource.top + int32_t(int64_t(y) * iSourceHeight / iDestHeight);
            for (int32_t x = 0; x < iDestWidth; ++x) {
                const int32_t xs = rcSource.left + int32_t(int64_t(x) * iSourceWidth / iDestWidth);
                std::memcpy(dest.m_bytes.data() + size_t(rcDest.top + y) * dest.Pitch() + size_t(rcDest.left + x) * uTexel,
                            source.m_bytes.data() + size_t(ys) * source.Pitch() + size_t(xs) * uTexel, uTexel);
            }
        }
    }

    void Present(CSurface&) override {}

private:
    // A reference, not a copy: the configuration must outlive the back end, and an observer set on
    // it later is seen by the next Draw.
    const AdapterConfig& m_config;
};

} // namespace

CDirect3D9* CreateRecordingDirect3D(AdapterConfig config)
{
    // The lambda's own config parameter is the one the back end refers to; the outer one has been
    // moved from and ends with this call.
    return new CDirect3D9(std::move(config), [](AdapterConfig& config) { return std::make_unique<CRecordingBackend>(config); });
}

} // namespace Platform::D3D9
