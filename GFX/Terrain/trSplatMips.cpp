/*
 * Remakes the parts of the smaller mip levels that lie under a changed rectangle of level 0. Each
 * pass decodes the blocks of the level above, averages them two by two and encodes the result into
 * the next level. The levels must go from large to small, because each one is read back after it
 * was written.
 */
#include "GFX/Terrain/trSplatMips.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "GFX/Device/reDXError.h"
#include "Platform/D3D9/DXTDecode.h"
#include "Platform/D3D9/DXTEncode.h"

namespace GFX {

namespace {

constexpr uint32_t kBlockBytes = 8;

struct Span {
    uint32_t x0, y0, x1, y1;
    uint32_t Width() const { return x1 - x0; }
    uint32_t Height() const { return y1 - y0; }
};

// A side of 1 or 2 texels still takes a whole block.
uint32_t BlocksOf(uint32_t uTexels) { return (uTexels + 3) / 4; }

// The block-aligned span of a level under a span of the level above.
Span HalveSpan(const Span& s, const D3DSURFACE_DESC& level)
{
    // The near edges round down to a block and the far edges up, then are cut to the level's size.
    // Texels 16 to 32 become 8 to 16, then 4 to 8, then 0 to 4, where the span starts to take in
    // unchanged neighbours.
    return {s.x0 / 2 & ~3u, s.y0 / 2 & ~3u, std::min(level.Width, ((s.x1 + 1) / 2 + 3) & ~3u),
            std::min(level.Height, ((s.y1 + 1) / 2 + 3) & ~3u)};
}

bool ReadLevel(IDirect3DTexture9* pTexture, uint32_t uLevel, const Span& s, std::vector<uint8_t>& rgba)
{
    const RECT rect{int32_t(s.x0), int32_t(s.y0), int32_t(s.x1), int32_t(s.y1)};
    D3DLOCKED_RECT locked;
    if (FAILED(pTexture->LockRect(uLevel, &locked, &rect, D3DLOCK_READONLY))) return false;
    const uint32_t uRowBytes = BlocksOf(s.Width()) * kBlockBytes;
    std::vector<uint8_t> blocks(size_t(uRowBytes) * BlocksOf(s.Height()));
    // Copied row by row, because the texture's pitch may be larger than the packed rows the
    // decoder gets.
    for (uint32_t by = 0; by < BlocksOf(s.Height()); ++by)
        std::memcpy(blocks.data() + size_t(by) * uRowBytes, static_cast<uint8_t*>(locked.pBits) + size_t(by) * size_t(locked.Pitch),
                    uRowBytes);
    pTexture->UnlockRect(uLevel);
    rgba.resize(size_t(s.Width()) * s.Height() * 4);
    return Platform::D3D9::DecodeDXT(D3DFMT_DXT1, blocks.data(), s.Width(), s.Height(), rgba.data());
}

void WriteLevel(IDirect3DTexture9* pTexture, uint32_t uLevel, const Span& s, const std::vector<uint8_t>& rgba)
{
    const uint32_t uRowBytes = BlocksOf(s.Width()) * kBlockBytes;
    std::vector<uint8_t> blocks(size_t(uRowBytes) * BlocksOf(s.Height()));
    // Encoded before the lock, so the level is locked only for the copy.
    Platform::D3D9::EncodeDXT(D3DFMT_DXT1, rgba.data(), s.Width(), s.Height(), blocks.data());
    const RECT rect{int32_t(s.x0), int32_t(s.y0), int32_t(s.x1), int32_t(s.y1)};
    D3DLOCKED_RECT locked;
    if (const HRESULT hr = pTexture->LockRect(uLevel, &locked, &rect, 0); FAILED(hr)) {
        ReportDXError(hr, "Splatmap lock failed");
        return;
    }
    for (uint32_t by = 0; by < BlocksOf(s.Height()); ++by)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(by) * size_t(locked.Pitch), blocks.data() + size_t(by) * uRowBytes,
                    uRowBytes);
    pTexture->UnlockRect(uLevel);
}

// Green is the weight; the other channels stay 0 and every texel opaque,
// so the encoder keeps to four-colour blocks.
std::vector<uint8_t> Downsample(const std::vector<uint8_t>& above, const Span& sAbove, const Span& s)
{
    std::vector<uint8_t> rgba(size_t(s.Width()) * s.Height() * 4, 0);
    for (uint32_t y = 0; y < s.Height(); ++y)
        for (uint32_t x = 0; x < s.Width(); ++x) {
            uint32_t uSum = 0;
            for (uint32_t k = 0; k < 4; ++k) {
                // Where the level above is only one texel wide or high, the second sample falls
                // back on the first: a 4 x 1 level gives 2 x 1, each texel from two samples
                // counted twice.
                const uint32_t ax = std::min(2 * (s.x0 + x) + (k & 1), sAbove.x1 - 1) - sAbove.x0;
                const uint32_t ay = std::min(2 * (s.y0 + y) + (k >> 1), sAbove.y1 - 1) - sAbove.y0;
                uSum += above[(size_t(ay) * sAbove.Width() + ax) * 4 + 1];
            }
            uint8_t* p = &rgba[(size_t(y) * s.Width() + x) * 4];
            // Adding 2 rounds to the nearest: 255, 255, 0 and 0 sum to 510 and give 128.
            p[1] = uint8_t((uSum + 2) / 4);
            p[3] = 255;
        }
    return rgba;
}

} // namespace

void UpdateSplatMips(IDirect3DTexture9* pTexture, const RECT& changed)
{
    D3DSURFACE_DESC above;
    if (FAILED(pTexture->GetLevelDesc(0, &above))) return;
    Span changedAbove{uint32_t(changed.left), uint32_t(changed.top), uint32_t(changed.right), uint32_t(changed.bottom)};
    std::vector<uint8_t> rgba;
    for (uint32_t uLevel = 1; uLevel < pTexture->GetLevelCount(); ++uLevel) {
        D3DSURFACE_DESC desc;
        if (FAILED(pTexture->GetLevelDesc(uLevel, &desc))) return;
        const Span s = HalveSpan(changedAbove, desc);
        // Taken from the widened span, not from the changed one, since whole blocks are rewritten
        // and their unchanged texels need their sources too.
        const Span source{2 * s.x0, 2 * s.y0, std::min(2 * s.x1, above.Width), std::min(2 * s.y1, above.Height)};
        // A level that can't be read ends the update; the smaller ones keep their old content.
        if (!ReadLevel(pTexture, uLevel - 1, source, rgba)) return;
        WriteLevel(pTexture, uLevel, s, Downsample(rgba, source, s));
        // Span and description move on together, as the next pass cuts its source to this level's
        // size.
        changedAbove = s;
        above = desc;
    }
}

} // namespace GFX
