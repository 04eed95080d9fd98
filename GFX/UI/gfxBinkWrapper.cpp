/*
 * Plays a video by decoding each due frame into system-memory plane textures and copying the
 * changed parts to the textures the shader samples. Open only attaches the video and enters it in
 * the set of open ones; EnsureTextures makes the textures at a draw, and PrepareDraw then decodes,
 * copies and binds, or does nothing while they are missing. m_bTexturesMade outlives a device
 * loss, which is how the reset knows to make the textures again. The open set and the retired list
 * change under the interface lock, and a retired video is closed at once but deleted later while
 * the interface layer runs.
 */
#include "GFX/UI/gfxBinkWrapper.h"

#include <algorithm>
#include <vector>

#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxUiLock.h"
#include "TOK/App/appGlobals.h"

namespace GFX {

namespace {

constexpr int32_t kMaxVolumePercent = 200;

// A texture with one level and one byte per texel, or null without a device or when creation
// fails. The caller owns the reference and gives it back through ReleaseAll.
IDirect3DTexture9* MakePlaneTexture(uint32_t uWidth, uint32_t uHeight, uint32_t uUsage, D3DPOOL pool)
{
    IDirect3DTexture9* pTexture = nullptr;
    if (!g_pD3DDevice || FAILED(g_pD3DDevice->CreateTexture(uWidth, uHeight, 1, uUsage, D3DFMT_L8, pool, &pTexture,
                                                            nullptr)))
        return nullptr;
    return pTexture;
}

// Each slot is nulled after its release, so a second call finds nothing to release twice.
void ReleaseAll(IDirect3DTexture9* (&textures)[4])
{
    for (IDirect3DTexture9*& p : textures) {
        if (p)
            p->Release();
        p = nullptr;
    }
}

// Null textures are valid arguments: UnbindPlanes passes them to take the planes off the effect.
void BindPlanes(Shader& shader, IDirect3DTexture9* pY, IDirect3DTexture9* pCr, IDirect3DTexture9* pCb)
{
    ID3DXEffect* pEffect = shader.GetEffect();
    if (!pEffect)
        return;
    pEffect->SetTexture(pEffect->GetParameterByName(nullptr, "tex_Y"), pY);
    pEffect->SetTexture(pEffect->GetParameterByName(nullptr, "tex_Cr"), pCr);
    pEffect->SetTexture(pEffect->GetParameterByName(nullptr, "tex_Cb"), pCb);
}

std::vector<BinkWrapper*>& RetiredVideos()
{
    static std::vector<BinkWrapper*> s_retired;
    return s_retired;
}

} // namespace

std::set<BinkWrapper*>& OpenVideos()
{
    static std::set<BinkWrapper*> s_open;
    return s_open;
}

void CloseAllVideos()
{
    // Close takes this lock again on the same thread, so the lock has to be re-entrant. The first
    // element is looked up afresh each turn because the erase invalidates iterators to it.
    BAS::ScopedLock lock(&UIL::GetLock());
    // Closing takes a video out of the set.
    while (!OpenVideos().empty())
        (*OpenVideos().begin())->Close();
}

void RetireVideo(BinkWrapper* pVideo)
{
    // Decoding stops and the textures go now; only the object itself, which a command may still
    // point to, waits for the rebuild.
    pVideo->Close();
    // Without a running interface layer no command can name it any more.
    if (!GetFrameSubsystems().pfnUiUpdate) {
        delete pVideo;
        return;
    }
    BAS::ScopedLock lock(&UIL::GetLock());
    RetiredVideos().push_back(pVideo);
}

void FreeRetiredVideos()
{
    BAS::ScopedLock lock(&UIL::GetLock());
    for (BinkWrapper* pVideo : RetiredVideos())
        delete pVideo;
    // Emptied under the same lock as the deletes, so no later call meets a freed pointer.
    RetiredVideos().clear();
}

BinkWrapper::BinkWrapper() : DeviceLostRestorer(1) {}

BinkWrapper::~BinkWrapper() { Close(); }

bool BinkWrapper::Open(const char* szName)
{
    // The former video goes even when safe mode or a failed BinkOpen then leaves nothing open.
    Close();
    if (g_bSafeMode)
        return false;
    // The flag leaves the frame memory to the caller, so that Bink can decode straight into locked
    // textures.
    m_pVideo = BinkOpen(szName, BINK_OPEN_CALLER_BUFFERS);
    if (!m_pVideo)
        return false;
    BinkGetSummary(m_pVideo, &m_summary);
    BinkGetFrameBuffersInfo(m_pVideo, &m_buffers);
    // The loop points are not reset here: those of a former video stay until SetLoopPoints changes
    // them.
    m_bTexturesMade = m_bLocked = m_bLooping = m_bLastDecoded = false;
    m_iVolume = BINK_FULL_VOLUME;
    BAS::ScopedLock lock(&UIL::GetLock());
    OpenVideos().insert(this);
    return true;
}

void BinkWrapper::Close()
{
    {
        BAS::ScopedLock lock(&UIL::GetLock());
        OpenVideos().erase(this);
    }
    // This comes before BinkClose so that a lock still held is undone and Bink's buffer pointers
    // are cleared while the video exists.
    ReleaseTextures();
    if (m_pVideo)
        BinkClose(m_pVideo);
    m_pVideo = nullptr;
    m_bTexturesMade = false;
}

// m_bTexturesMade stays true as a note for OnDeviceReset. The drawing textures are in the default
// pool, and Direct3D 9 refuses a reset while such textures exist.
void BinkWrapper::OnDeviceLost() { ReleaseTextures(); }

// A remaking that fails leaves the textures to the next draw rather than
// failing the whole reset.
bool BinkWrapper::OnDeviceReset(int32_t)
{
    // Clearing the flag is what lets EnsureTextures try again; left true, it would return early
    // each time and HasTextures would stay false.
    if (m_bTexturesMade && m_pVideo && !CreateTextures()) {
        ReleaseTextures();
        m_bTexturesMade = false;
    }
    return true;
}

// Both tests are needed: after a device loss the flag is still set while the textures are gone.
// The luminance plane can stand for the rest because a partly failed creation is released whole.
bool BinkWrapper::HasTextures() const { return m_bTexturesMade && m_draw.textures[kY]; }

void BinkWrapper::EnsureTextures()
{
    if (m_bTexturesMade || !m_pVideo || g_bSafeMode)
        return;
    if (CreateTextures()) {
        m_bTexturesMade = true;
        // A volume set before the textures existed was only stored, so it reaches Bink here.
        BinkSetVolume(m_pVideo, 0, m_iVolume);
    } else {
        ReleaseTextures();
    }
}

BinkPlane& BinkWrapper::PlaneOf(uint32_t uBuffer, int iPlane)
{
    BinkFrameBuffer& buffer = m_buffers.buffers[uBuffer];
    switch (iPlane) {
    case kY: return buffer.y;
    case kCr: return buffer.cr;
    case kCb: return buffer.cb;
    default: return buffer.alpha;
    }
}

// A failure does not stop the loops, so false can leave some textures made; the caller then clears
// the partial set with ReleaseTextures.
bool BinkWrapper::CreateTextures()
{
    if (g_varEvictManagedAtCreate.Get() && g_pRenderDevice)
        g_pRenderDevice->EvictManagedResources();
    // Both chroma planes share one size, luminance and alpha the other. With one byte per texel
    // the product is a plane's byte count: 640 x 480 gives 307200, and 320 x 240 chroma gives
    // 76800.
    const auto widthOf = [&](int iPlane) { return iPlane == kCr || iPlane == kCb ? m_buffers.uCWidth : m_buffers.uYWidth; };
    const auto heightOf = [&](int iPlane) {
        return iPlane == kCr || iPlane == kCb ? m_buffers.uCHeight : m_buffers.uYHeight;
    };
    constexpr int kOrder[kPlanes] = {kAlpha, kY, kCr, kCb};
    bool bAll = true;
    for (uint32_t b = 0; b < m_buffers.uCount && b < BINK_FRAME_BUFFER_COUNT; ++b) {
        ReleaseAll(m_system[b].textures);
        for (int iPlane : kOrder) {
            BinkPlane& plane = PlaneOf(b, iPlane);
            // A plane Bink does not ask for gets no system texture, although the last loop makes a
            // drawing texture for all four. Later steps therefore test for null.
            if (!plane.bAllocate)
                continue;
            IDirect3DTexture9* pTexture = MakePlaneTexture(widthOf(iPlane), heightOf(iPlane), 0, D3DPOOL_SYSTEMMEM);
            m_system[b].textures[iPlane] = pTexture;
            m_system[b].sizes[iPlane] = widthOf(iPlane) * heightOf(iPlane);
            // This lock only learns the address and pitch; LockTextures fetches both again before
            // a decode.
            D3DLOCKED_RECT locked{};
            if (!pTexture || FAILED(pTexture->LockRect(0, &locked, nullptr, 0))) {
                bAll = false;
                continue;
            }
            plane.pBuffer = static_cast<uint8_t*>(locked.pBits);
            plane.uPitch = uint32_t(locked.Pitch);
            pTexture->UnlockRect(0);
        }
    }
    for (int iPlane : kOrder) {
        // UpdateTexture copies from system memory to the default pool, hence the different pools
        // of the two sets.
        m_draw.textures[iPlane] = MakePlaneTexture(widthOf(iPlane), heightOf(iPlane), D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT);
        m_draw.sizes[iPlane] = widthOf(iPlane) * heightOf(iPlane);
        bAll = bAll && m_draw.textures[iPlane];
    }
    return bAll;
}

void BinkWrapper::ReleaseTextures()
{
    // Unlocking needs the textures and the plane pointers, so it has to precede the loops that
    // clear them.
    if (m_bLocked)
        UnlockTextures();
    for (PlaneTextures& system : m_system)
        ReleaseAll(system.textures);
    ReleaseAll(m_draw.textures);
    for (uint32_t b = 0; b < BINK_FRAME_BUFFER_COUNT; ++b)
        for (int iPlane = 0; iPlane < kPlanes; ++iPlane)
            PlaneOf(b, iPlane).pBuffer = nullptr;
}

// m_buffers.uCurrent must already name the buffer about to be decoded, as it decides the lock
// flags.
void BinkWrapper::LockTextures()
{
    for (uint32_t b = 0; b < BINK_FRAME_BUFFER_COUNT; ++b)
        for (int iPlane = 0; iPlane < kPlanes; ++iPlane) {
            IDirect3DTexture9* pTexture = m_system[b].textures[iPlane];
            D3DLOCKED_RECT locked{};
            // An ordinary lock would mark the whole plane dirty and make UpdateTexture copy all of
            // it. The decode target is locked without that, and UpdateDrawTextures marks the
            // changed rectangles itself; the other buffers are only read.
            const uint32_t uFlags = b == m_buffers.uCurrent ? D3DLOCK_NO_DIRTY_UPDATE : D3DLOCK_READONLY;
            if (!pTexture || FAILED(pTexture->LockRect(0, &locked, nullptr, uFlags)))
                continue;
            PlaneOf(b, iPlane).pBuffer = static_cast<uint8_t*>(locked.pBits);
            PlaneOf(b, iPlane).uPitch = uint32_t(locked.Pitch);
        }
    m_bLocked = true;
}

void BinkWrapper::UnlockTextures()
{
    for (uint32_t b = 0; b < BINK_FRAME_BUFFER_COUNT; ++b)
        for (int iPlane = 0; iPlane < kPlanes; ++iPlane) {
            BinkPlane& plane = PlaneOf(b, iPlane);
            if (plane.pBuffer && m_system[b].textures[iPlane])
                m_system[b].textures[iPlane]->UnlockRect(0);
            plane.pBuffer = nullptr;
        }
    m_bLocked = false;
}

// Needs an open video. The last frame's number equals the count: in a video of 100 frames it is
// 100.
bool BinkWrapper::AtLastFrame() const { return BinkGetCurrentFrame(m_pVideo) == m_summary.uFrameCount; }

void BinkWrapper::AdvanceFrame()
{
    // The comparison is in 64 bits, so a negative loop end matches no frame. It tests equality:
    // with points 10 and 50, frame 50 jumps to 10, while a position already past 50 runs on.
    if (m_bLooping && int64_t(BinkGetCurrentFrame(m_pVideo)) == m_iLoopEnd) {
        // The jump runs with the frame buffers locked. DecodeFrame's skip loop arrives here with
        // the locks held, its final advance without them, so only locks taken here are undone
        // here.
        const bool bLockHere = !m_bLocked;
        if (bLockHere)
            LockTextures();
        BinkGoto(m_pVideo, uint32_t(std::max(m_iLoopStart, 0)), 0);
        if (bLockHere)
            UnlockTextures();
    } else {
        BinkNextFrame(m_pVideo);
    }
}

void BinkWrapper::DecodeFrame()
{
    // The current frame is the one the next decode makes, so the last one
    // stays only once it has been decoded.
    if ((!m_bLooping && AtLastFrame() && m_bLastDecoded) || BinkWait(m_pVideo))
        return;
    BinkSetVolume(m_pVideo, 0, m_iVolume);
    BinkFrameBuffers now;
    BinkGetFrameBuffersInfo(m_pVideo, &now);
    // Only the index is taken over: m_buffers holds the texture addresses, which a full copy would
    // lose. The clamp keeps the index inside m_system.
    m_buffers.uCurrent = std::min(now.uCurrent, BINK_FRAME_BUFFER_COUNT - 1);
    // The lock comes before the registration because only a lock gives the addresses that Bink is
    // to write to.
    LockTextures();
    BinkRegisterFrameBuffers(m_pVideo, &m_buffers);
    BinkDoFrame(m_pVideo);
    // When playback lags, the late frames are still decoded one by one, since Bink frames build on
    // earlier ones. Without looping this stops at the last frame.
    while (BinkShouldSkip(m_pVideo)) {
        if (!m_bLooping && AtLastFrame())
            break;
        AdvanceFrame();
        BinkDoFrame(m_pVideo);
    }
    UnlockTextures();
    // Read before the advance. In a video of 3 frames, decoding frame 2 leaves this false and
    // moves on to 3; decoding 3 sets it and, unless looping, stays there.
    m_bLastDecoded = AtLastFrame();
    if (m_bLooping || !AtLastFrame())
        AdvanceFrame();
}

void BinkWrapper::UpdateDrawTextures()
{
    PlaneTextures& system = m_system[m_buffers.uCurrent];
    BinkRect rects[BINK_MAX_RECTS];
    const uint32_t uRects = std::min(BinkGetRects(m_pVideo, 0, rects), BINK_MAX_RECTS);
    for (uint32_t i = 0; i < uRects; ++i) {
        const BinkRect& r = rects[i];
        // With left 3 and width 4, luminance and alpha are dirty from 3 to 7 and chroma from 1 to
        // 4.
        const RECT full{r.iLeft, r.iTop, r.iLeft + r.iWidth, r.iTop + r.iHeight};
        for (int iPlane : {kY, kAlpha})
            if (system.textures[iPlane])
                system.textures[iPlane]->AddDirtyRect(&full);
        // The far edges round up: an odd width's last chroma column is the
        // frame's last pixel's.
        const RECT half{full.left >> 1, full.top >> 1, (full.right + 1) >> 1, (full.bottom + 1) >> 1};
        for (int iPlane : {kCr, kCb})
            if (system.textures[iPlane])
                system.textures[iPlane]->AddDirtyRect(&half);
    }
    // UpdateTexture copies just the regions marked dirty.
    for (int iPlane = 0; iPlane < kPlanes; ++iPlane)
        if (system.textures[iPlane] && m_draw.textures[iPlane])
            g_pD3DDevice->UpdateTexture(system.textures[iPlane], m_draw.textures[iPlane]);
}

void BinkWrapper::PrepareDraw(Shader& shader)
{
    if (!m_pVideo || !HasTextures())
        return;
    // When no frame is due this returns early, and the picture decoded last is bound again.
    DecodeFrame();
    UpdateDrawTextures();
    BindPlanes(shader, m_draw.textures[kY], m_draw.textures[kCr], m_draw.textures[kCb]);
}

void BinkWrapper::UnbindPlanes(Shader& shader) { BindPlanes(shader, nullptr, nullptr, nullptr); }

void BinkWrapper::SetLoopPoints(int32_t iStart, int32_t iEnd)
{
    m_iLoopStart = iStart;
    m_iLoopEnd = iEnd;
}

void BinkWrapper::Pause(bool bPause)
{
    if (m_pVideo)
        BinkPause(m_pVideo, bPause);
}

void BinkWrapper::SetVolume(int32_t iPercent)
{
    // The product needs 64 bits. 150 gives one and a half times BINK_FULL_VOLUME; the lower clamp
    // only keeps a very negative percentage within 32 bits.
    const int64_t iVolume = int64_t(std::min(iPercent, kMaxVolumePercent)) * BINK_FULL_VOLUME / 100;
    m_iVolume = int32_t(std::max<int64_t>(iVolume, INT32_MIN));
    if (m_bTexturesMade && m_pVideo)
        BinkSetVolume(m_pVideo, 0, m_iVolume);
}

// Both conversions truncate toward zero, so a percentage that does not divide evenly can come back
// lower than it was set.
int32_t BinkWrapper::GetVolume() const { return int32_t(int64_t(m_iVolume) * 100 / BINK_FULL_VOLUME); }

BAS::Point BinkWrapper::GetSize() const
{
    return m_pVideo ? BAS::Point(int32_t(m_summary.uWidth), int32_t(m_summary.uHeight)) : BAS::Point(0, 0);
}

int32_t BinkWrapper::GetFrameCount() const { return m_pVideo ? int32_t(m_summary.uFrameCount) : 0; }

int32_t BinkWrapper::GetFrame() const { return m_pVideo ? int32_t(BinkGetCurrentFrame(m_pVideo)) : -1; }

void BinkWrapper::GetFrameRate(uint32_t& uRate, uint32_t& uDivisor) const
{
    // A closed video reports 0 over 1, so a caller may divide without a test.
    uRate = m_pVideo ? m_summary.uFrameRate : 0;
    uDivisor = m_pVideo ? m_summary.uFrameRateDiv : 1;
}

} // namespace GFX
