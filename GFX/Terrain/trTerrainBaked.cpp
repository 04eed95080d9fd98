/*
 * Draws the terrain from above into an image in system memory and derives the mips and the
 * compressed texture from it. BakeTerrain turns a world box into a texel rectangle and walks it in
 * tiles; RenderTile draws each tile and CopyTile reads it back into level 0. Then BuildMips and
 * Compress bring the lower levels and the texture up to date, or SaveBakedTexture writes level 0
 * to the pack if a folder is pending. All of it shares one static state, which CreateBakedTerrain
 * must fill first: without a target, readback surface and level 0, a bake returns at once.
 */
#include "GFX/Terrain/trTerrainBaked.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blk.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainPack.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/D3DXTexture.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr float kBakeDepthMetres = 650.0f;
constexpr D3DCOLOR kBakeClearColour = 0xFF00FF00;

// levels[0] is the master image and the entries after it are its mips, without gaps. A target of
// -1 means none, and a non-empty strPendingSave is itself the save request.
struct BakedState {
    RenderDevice* pDevice = nullptr;
    uint32_t uWidth = 0, uHeight = 0;
    int32_t iTarget = -1;
    IDirect3DSurface9* pReadback = nullptr;
    std::vector<IDirect3DSurface9*> levels;
    IDirect3DTexture9* pTexture = nullptr;
    std::string strPendingSave;
};

BakedState& State()
{
    static BakedState s_state;
    return s_state;
}

template <class T>
void SafeRelease(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

// One locked rectangle of a surface, unlocked when it goes.
class LockedSurface {
public:
    LockedSurface(IDirect3DSurface9* pSurface, const TexelRect& rect, bool bRead) : m_pSurface(pSurface)
    {
        const RECT rc{rect.x0, rect.y0, rect.x1, rect.y1};
        const HRESULT hr = pSurface->LockRect(&m_locked, &rc, bRead ? D3DLOCK_READONLY : 0);
        m_bLocked = SUCCEEDED(hr);
        if (!m_bLocked) ReportDXError(hr, "Baked terrain surface lock failed");
    }
    ~LockedSurface()
    {
        if (m_bLocked) m_pSurface->UnlockRect();
    }
    LockedSurface(const LockedSurface&) = delete;
    LockedSurface& operator=(const LockedSurface&) = delete;

    bool IsLocked() const { return m_bLocked; }
    // Row 0 is the top of the locked rectangle, not of the surface, because LockRect returns the
    // address of the rectangle's first texel. Pitch is in bytes and can exceed the width times 2,
    // so rows are stepped in bytes before the cast.
    uint16_t* Row(int32_t i) const
    {
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(m_locked.pBits) + size_t(i) * size_t(m_locked.Pitch));
    }

private:
    IDirect3DSurface9* m_pSurface;
    D3DLOCKED_RECT m_locked{};
    bool m_bLocked = false;
};

TexelRect LevelBounds(uint32_t k)
{
    const BakedState& s = State();
    return {0, 0, int32_t(s.uWidth >> k), int32_t(s.uHeight >> k)};
}

// A rectangle wholly outside the bounds collapses onto their edge and tests as empty, which
// callers rely on to skip a level.
TexelRect Clamped(const TexelRect& r, const TexelRect& bounds)
{
    return {std::clamp(r.x0, bounds.x0, bounds.x1), std::clamp(r.y0, bounds.y0, bounds.y1),
            std::clamp(r.x1, bounds.x0, bounds.x1), std::clamp(r.y1, bounds.y0, bounds.y1)};
}

// Fixed light and fog, as the region updates draw: the texture shows the
// layers unlit and unfogged.
void SetBakeLighting(RenderContext& context)
{
    context.SetVector(kVecSkyColor, {1.0f, 1.0f, 1.0f, 0.0f});
    context.SetVector(kVecFogColor, {1.0f, 1.0f, 1.0f, 0.0f});
    context.SetVector(kVecSunColor, {0.0f, 0.0f, 0.0f, 0.0f});
    context.SetVector(kVecSunRealColor, {0.0f, 0.0f, 0.0f, 0.0f});
    context.SetScalar(kScFogStart, 10000.0f);
    context.SetScalar(kScFogEnd, 11000.0f);
}

// World x to the right and world y downwards, heights of 0..650 m to depths
// 1..0, shifted half a texel so that texel (i, j) shows the square at its corner.
D3DXMATRIX TileProjection(float fTileX, float fTileY, float fMinX, float fMinY)
{
    D3DXMATRIX m;
    std::fill(&m.m[0][0], &m.m[0][0] + 16, 0.0f);
    // Clip space is 2 units wide over 256 texels, so half a texel is 1/256. Direct3D 9 puts pixel
    // centres on whole coordinates, hence the shift.
    const float fHalfTexel = 1.0f / float(kBakeTileSize);
    m.m[0][0] = 2.0f / fTileX;
    m.m[1][1] = -2.0f / fTileY;
    m.m[2][2] = -1.0f / kBakeDepthMetres;
    // Sends fMinX to -1 less the half texel, and fMinX + fTileX to 1 less it. The y row does the
    // same with the sign turned, so fMinY lands at the top.
    m.m[3][0] = -2.0f * fMinX / fTileX - 1.0f - fHalfTexel;
    m.m[3][1] = 1.0f + fHalfTexel + 2.0f * fMinY / fTileY;
    m.m[3][2] = 1.0f;
    m.m[3][3] = 1.0f;
    return m;
}

void RenderTile(RenderView& view, const TexelRect& world, const TOK::Terrain& terrain, TerrainRenderer& renderer)
{
    const BakedState& s = State();
    g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBakeClearColour, 1.0f, 0);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Metres under a full tile, even when the tile drawn is a narrower one at the edge: a map of
    // 204800 units on 2048 texels gives 256 m. The scale so stays the same for all tiles, and
    // CopyTile takes just the part that is wanted.
    const float fTileX = float(kBakeTileSize) * float(terrain.m_nSizeX) / float(s.uWidth) * 0.01f;
    const float fTileY = float(kBakeTileSize) * float(terrain.m_nSizeY) / float(s.uHeight) * 0.01f;
    const D3DXMATRIX projection = TileProjection(fTileX, fTileY, float(world.x0) * 0.01f, float(world.y0) * 0.01f);
    view.camera.view = identity;
    view.camera.projection = projection;
    view.pContext->SetMatrix(kMatView, identity);
    view.pContext->SetMatrix(kMatProjection, projection);

    // One view serves all tiles of a bake, so the patches of the tile before must go first.
    view.visiblePatches.clear();
    AddPatchRecordsInBox(view, terrain, world.x0, world.x1, world.y0, world.y1);
    renderer.BeginView(view);
    renderer.RenderPatchPasses(true, true);
    renderer.EndView();
}

// The target's picture, top left, into level 0 at the tile's place.
void CopyTile(const TexelRect& tile)
{
    BakedState& s = State();
    const RenderTarget* pTarget = s.pDevice->GetRenderTarget(s.iTarget);
    IDirect3DSurface9* pColour = pTarget ? pTarget->AcquireColourSurface() : nullptr;
    if (!pColour) return;
    // The call needs a system memory surface of the target's own size and format, which is why the
    // readback surface is created as a full R5G6B5 tile. It copies the whole target; the tile's
    // part is cut out below.
    const HRESULT hr = g_pD3DDevice->GetRenderTargetData(pColour, s.pReadback);
    pColour->Release();
    if (FAILED(hr)) {
        ReportDXError(hr, "Baked terrain tile readback failed");
        return;
    }
    const int32_t w = tile.x1 - tile.x0, h = tile.y1 - tile.y0;
    LockedSurface from(s.pReadback, {0, 0, w, h}, true);
    LockedSurface to(s.levels[0], tile, false);
    if (!from.IsLocked() || !to.IsLocked()) return;
    for (int32_t i = 0; i < h; ++i) std::memcpy(to.Row(i), from.Row(i), size_t(w) * 2);
}

void BuildMips(const TexelRect& rect)
{
    BakedState& s = State();
    // Levels go from large to small, since each one reads the level just finished above it. Texels
    // 5..9 of level 0 become 2..5 of level 1, which average texels 4..10 of level 0; the extra
    // ones at the rim are still valid from earlier.
    for (uint32_t k = 1; k < s.levels.size(); ++k) {
        const TexelRect r = Clamped(MipRect(rect, k), LevelBounds(k));
        if (r.IsEmpty()) continue;
        const TexelRect above = Clamped({r.x0 * 2, r.y0 * 2, r.x1 * 2, r.y1 * 2}, LevelBounds(k - 1));
        LockedSurface from(s.levels[k - 1], above, true);
        LockedSurface to(s.levels[k], r, false);
        // Gives up the whole chain and not just this level, because the next one would average
        // texels that were not renewed.
        if (!from.IsLocked() || !to.IsLocked()) return;
        const int32_t iLastX = above.x1 - above.x0 - 1, iLastY = above.y1 - above.y0 - 1;
        for (int32_t y = 0; y < r.y1 - r.y0; ++y) {
            const uint16_t* pTop = from.Row(std::min(2 * y, iLastY));
            const uint16_t* pBottom = from.Row(std::min(2 * y + 1, iLastY));
            uint16_t* pOut = to.Row(y);
            for (int32_t x = 0; x < r.x1 - r.x0; ++x) {
                const int32_t a = std::min(2 * x, iLastX), b = std::min(2 * x + 1, iLastX);
                pOut[x] = AverageR5G6B5(pTop[a], pTop[b], pBottom[a], pBottom[b]);
            }
        }
    }
}

void Compress(const TexelRect& rect)
{
    BakedState& s = State();
    if (!s.pTexture) return;
    for (uint32_t k = 0; k < s.levels.size(); ++k) {
        // DXT texels can be replaced only in whole 4 x 4 blocks, so the rectangle grows to block
        // edges: 5..9 becomes 4..12 in level 0. The outer clamp is needed where a level's side is
        // no multiple of 4: in a level 6 wide the end would round up to 8 and is cut back to 6.
        const TexelRect r = Clamped(BlockRect(Clamped(MipRect(rect, k), LevelBounds(k))), LevelBounds(k));
        if (r.IsEmpty()) continue;
        IDirect3DSurface9* pLevel = nullptr;
        if (FAILED(s.pTexture->GetSurfaceLevel(k, &pLevel))) continue;
        const RECT rc{r.x0, r.y0, r.x1, r.y1};
        // The same rectangle on both sides with no filter means texels are converted to DXT1 one
        // for one, without scaling.
        const HRESULT hr = D3DXLoadSurfaceFromSurface(pLevel, nullptr, &rc, s.levels[k], nullptr, &rc, D3DX_FILTER_NONE, 0);
        pLevel->Release();
        if (FAILED(hr)) ReportDXError(hr, "Baked terrain texture level %u load failed", k);
    }
}

TexelRect WholeImage() { return LevelBounds(0); }

// The realm's pack, open for the step and closed on every way out.
template <class Step>
void WithTerrainPack(const std::string& strFolder, Step step)
{
    TerrainPackScope pack(strFolder);
    step(pack.Pack());
    pack.Close();
}

class BufferRef {
public:
    ~BufferRef()
    {
        if (p) p->Release();
    }
    ID3DXBuffer* p = nullptr;
};

} // namespace

TexelRect BakedTexelRect(const BAS::Box& box, int32_t iWorldX, int32_t iWorldY, uint32_t uWidth, uint32_t uHeight)
{
    if (iWorldX <= 0 || iWorldY <= 0) return {};
    // Held in 64 bits so that the products below are too: 1048576 world units times 2048 texels is
    // already past the int32_t range.
    const int64_t W = uWidth, H = uHeight;
    // Division truncates towards zero, which for a negative value is already its ceiling: -3 / 2
    // gives -1, while 3 / 2 needs the added b - 1 to give 2.
    const auto ceil = [](int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : a / b; };
    // With 204800 units on 2048 texels, 100 units a texel, a box from 150 to 250 covers texels
    // 1..3: the start 1.5 rounds down and the end 2.5 up. Boxes off the map clamp to an empty
    // rectangle.
    const TexelRect r{int32_t(std::clamp<int64_t>(box.min.x * W / iWorldX, 0, W)),
                      int32_t(std::clamp<int64_t>(box.min.y * H / iWorldY, 0, H)),
                      int32_t(std::clamp<int64_t>(ceil(box.max.x * W, iWorldX), 0, W)),
                      int32_t(std::clamp<int64_t>(ceil(box.max.y * H, iWorldY), 0, H))};
    return r;
}

TexelRect MipRect(const TexelRect& rect, uint32_t k)
{
    const int32_t iRound = (1 << k) - 1;
    return {rect.x0 >> k, rect.y0 >> k, (rect.x1 + iRound) >> k, (rect.y1 + iRound) >> k};
}

TexelRect BlockRect(const TexelRect& rect) { return {rect.x0 & ~3, rect.y0 & ~3, (rect.x1 + 3) & ~3, (rect.y1 + 3) & ~3}; }

uint16_t AverageR5G6B5(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    // Moves each channel down to bit 0 before adding, so no sum carries into its neighbour. The 2
    // rounds to the nearest value, halves upwards: 31, 31, 30, 30 add up to 122, and 124 / 4 gives
    // 31. An average cannot exceed the mask, so shifting back is within the channel's bits.
    const auto average = [&](int iShift, uint32_t uMask) {
        const uint32_t uSum = (uint32_t(a) >> iShift & uMask) + (uint32_t(b) >> iShift & uMask) +
                              (uint32_t(c) >> iShift & uMask) + (uint32_t(d) >> iShift & uMask);
        return ((uSum + 2) / 4) << iShift;
    };
    return uint16_t(average(11, 0x1F) | average(5, 0x3F) | average(0, 0x1F));
}

void CreateBakedTerrain(RenderDevice& device, uint32_t uWidth, uint32_t uHeight)
{
    // Drops what an earlier call made, which would leak when the pointers are overwritten.
    ReleaseBakedTerrain();
    BakedState& s = State();
    s.pDevice = &device;
    s.uWidth = uWidth;
    s.uHeight = uHeight;
    RenderTargetDesc desc;
    desc.uColourWidth = desc.uColourHeight = kBakeTileSize;
    desc.uColourKind = 0;
    desc.uDepthKind = 0;
    desc.colourFormat = D3DFMT_R5G6B5;
    desc.depthFormat = D3DFMT_D16;
    desc.strName = "baked";
    s.iTarget = device.CreateRenderTarget(desc);
    if (!g_pD3DDevice) return;
    HRESULT hr = g_pD3DDevice->CreateOffscreenPlainSurface(kBakeTileSize, kBakeTileSize, D3DFMT_R5G6B5,
                                                           D3DPOOL_SYSTEMMEM, &s.pReadback, nullptr);
    if (FAILED(hr)) ReportDXError(hr, "Baked terrain readback surface creation failed");
    // Stops before a side falls under 4 texels, one DXT block: 2048 x 2048 gives ten levels, the
    // last 4 x 4.
    for (uint32_t k = 0; k < kMaxBakedLevels && (uWidth >> k) > 3 && (uHeight >> k) > 3; ++k) {
        IDirect3DSurface9* pLevel = nullptr;
        hr = g_pD3DDevice->CreateOffscreenPlainSurface(uWidth >> k, uHeight >> k, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM,
                                                       &pLevel, nullptr);
        if (FAILED(hr)) {
            ReportDXError(hr, "Baked terrain level %u (%u x %u) creation failed", k, uWidth >> k, uHeight >> k);
            // Going on would leave a gap, and BuildMips takes levels[k - 1] to be the level above.
            break;
        }
        s.levels.push_back(pLevel);
    }
    hr = g_pD3DDevice->CreateTexture(uWidth, uHeight, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &s.pTexture, nullptr);
    if (FAILED(hr)) ReportDXError(hr, "Baked terrain texture (%u x %u) creation failed", uWidth, uHeight);
}

void ReleaseBakedTerrain()
{
    BakedState& s = State();
    // The target goes back through the device that made it, so pDevice is cleared last.
    if (s.iTarget >= 0 && s.pDevice) s.pDevice->ReleaseRenderTarget(s.iTarget);
    s.iTarget = -1;
    for (IDirect3DSurface9*& pLevel : s.levels) SafeRelease(pLevel);
    s.levels.clear();
    SafeRelease(s.pReadback);
    SafeRelease(s.pTexture);
    s.strPendingSave.clear();
    s.pDevice = nullptr;
}

void BakeTerrain(const BAS::Box& box, const TOK::Terrain& terrain, TerrainRenderer& renderer)
{
    BakedState& s = State();
    if (s.iTarget < 0 || !s.pDevice || !s.pReadback || s.levels.empty()) return;
    const TexelRect rect = BakedTexelRect(box, terrain.m_nSizeX, terrain.m_nSizeY, s.uWidth, s.uHeight);
    if (rect.IsEmpty()) return;
    RenderDevice& device = *s.pDevice;
    device.SetRenderTarget(s.iTarget);
    device.BeginScene();
    RenderView view;
    // The copy comes before SetBakeLighting, which it would otherwise overwrite with the scene's
    // light and fog.
    if (g_pSceneEngine) view.pContext->CopyFrom(g_pSceneEngine->GetRenderContext());
    SetBakeLighting(*view.pContext);
    // The view's context is current for the bake alone: the view goes with it.
    RenderContext* pPrevious = GetCurrentRenderContext();
    SetCurrentRenderContext(view.pContext.get());
    const int64_t W = s.uWidth, H = s.uHeight;
    // Tiles start at the rectangle's corner and not at multiples of 256: x from 100 to 700 gives
    // 100..356, 356..612 and 612..700, the last 88 wide.
    for (int32_t ty = rect.y0; ty < rect.y1; ty += int32_t(kBakeTileSize)) {
        const int32_t tyEnd = std::min(ty + int32_t(kBakeTileSize), rect.y1);
        for (int32_t tx = rect.x0; tx < rect.x1; tx += int32_t(kBakeTileSize)) {
            const int32_t txEnd = std::min(tx + int32_t(kBakeTileSize), rect.x1);
            const TexelRect world{int32_t(tx * terrain.m_nSizeX / W), int32_t(ty * terrain.m_nSizeY / H),
                                  int32_t(txEnd * terrain.m_nSizeX / W), int32_t(tyEnd * terrain.m_nSizeY / H)};
            RenderTile(view, world, terrain, renderer);
            CopyTile({tx, ty, txEnd, tyEnd});
        }
    }
    device.EndScene();
    if (device.GetCurrentRenderTarget() != 0 && device.GetRenderTarget(0)) device.SetRenderTarget(0);
    // Tests the pending folder and not the box, so the first bake that gets here after
    // RequestBakedSave writes the file. That bake leaves the mips and the texture as they were.
    if (s.strPendingSave.empty()) {
        BuildMips(rect);
        Compress(rect);
    } else {
        SaveBakedTexture();
    }
    SetCurrentRenderContext(pPrevious);
}

void WriteBakedImage(BAS::IFileSystem& pack)
{
    const BakedState& s = State();
    if (s.levels.empty()) return;
    BufferRef buffer;
    // Encoded in memory before the pack's file is opened, since opening truncates it: a failed
    // encode leaves the stored image as it was.
    const HRESULT hr = D3DXSaveSurfaceToFileInMemory(&buffer.p, D3DXIFF_DDS, s.levels[0], nullptr, nullptr);
    if (FAILED(hr)) {
        ReportDXError(hr, "Baked terrain image save failed");
        return;
    }
    const uint32_t uSize = buffer.p->GetBufferSize();
    BAS::RCPtr<BAS::IBlock> pFile =
        pack.Open(kBakedFileName, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
    pFile->SetSize(uSize);
    pFile->Write(0, buffer.p->GetBufferPointer(), uSize);
}

void ReadBakedImage(BAS::IFileSystem& pack)
{
    const BakedState& s = State();
    BAS::RCPtr<BAS::IBlock> pFile = pack.Open(kBakedFileName, BAS::FS::omRead | BAS::FS::omShareRead);
    std::vector<uint8_t> bytes(pFile->GetSize());
    pFile->Read(0, bytes.data(), uint32_t(bytes.size()));
    if (s.levels.empty()) return;
    // Another size would load scaled or cut; only the image as it was saved is taken.
    D3DXIMAGE_INFO info;
    // The order matters: info is filled before its size is read, and a wrong size stops the chain
    // before level 0 is written.
    const bool bLoaded =
        SUCCEEDED(D3DXGetImageInfoFromFileInMemory(bytes.data(), uint32_t(bytes.size()), &info)) &&
        info.Width == s.uWidth && info.Height == s.uHeight &&
        SUCCEEDED(D3DXLoadSurfaceFromFileInMemory(s.levels[0], nullptr, nullptr, bytes.data(), uint32_t(bytes.size()),
                                                  nullptr, D3DX_FILTER_NONE, 0, nullptr));
    if (!bLoaded) BAS_LOG(BAS::g_catDebug, "failed to load baked terrain texture!\n");
    // Runs after a failed load too, so the mips and the texture match whatever level 0 holds.
    BuildMips(WholeImage());
    Compress(WholeImage());
}

void LoadBakedTerrainTexture(const std::string& strFolder)
{
    try {
        WithTerrainPack(strFolder, ReadBakedImage);
    } catch (const BAS::Exception& e) {
        BAS_LOG(BAS::g_catDebug, "baked terrain texture of %s not loaded: %s\n", strFolder.c_str(),
                BAS::DescribeException(e).c_str());
    }
}

void RequestBakedSave(MapRenderData& data, const std::string& strFolder)
{
    // Just records the request; the writing happens at the end of a later BakeTerrain. An empty
    // folder name counts as no request.
    State().strPendingSave = strFolder;
    data.uBakeRequest = 1;
}

void SaveBakedTexture()
{
    BakedState& s = State();
    const std::string strFolder = s.strPendingSave;
    // Cleared before the attempt, so a failed save is not tried again and later bakes update the
    // texture as usual. The exception is caught here because BakeTerrain still has to restore the
    // render context.
    s.strPendingSave.clear();
    try {
        WithTerrainPack(strFolder, WriteBakedImage);
    } catch (const BAS::Exception& e) {
        BAS_LOG(BAS::g_catDebug, "baked terrain texture not saved into %s: %s\n", strFolder.c_str(),
                BAS::DescribeException(e).c_str());
    }
}

bool IsBakedSavePending() { return !State().strPendingSave.empty(); }

// Returned without an added reference, so the pointer holds until ReleaseBakedTerrain or the next
// CreateBakedTerrain.
IDirect3DTexture9* GetBakedTexture() { return State().pTexture; }

int32_t GetBakedRenderTarget() { return State().iTarget; }

IDirect3DSurface9* GetBakedLevel(uint32_t k)
{
    const BakedState& s = State();
    return k < s.levels.size() ? s.levels[k] : nullptr;
}

} // namespace GFX
