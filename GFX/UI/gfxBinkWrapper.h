#pragma once
// One open video for the interface: decoded only while it is drawn, into
// system-memory luminance textures of each plane, copied to the drawing
// textures where the frame changed, and bound to the UI effect's video pass.
// Its textures follow device resets.
#include <cstdint>
#include <set>

#include "BAS/Core/crPoint.h"
#include "GFX/Device/reDeviceLostRestorer.h"
#include "Platform/Video/Video.h"

class IDirect3DTexture9;

namespace GFX {

class Shader;

class BinkWrapper final : public DeviceLostRestorer {
public:
    BinkWrapper();
    ~BinkWrapper() override;

    void OnDeviceLost() override;
    bool OnDeviceReset(int32_t iPass) override;

    // The name is an operating-system path relative to the working folder.
    // Refused in safe mode.
    bool Open(const char* szName);
    // Closing twice does nothing more.
    void Close();
    bool IsOpen() const { return m_pVideo != nullptr; }

    // Before a video command is drawn: makes the textures when they are
    // missing; a failure is tried again at the next draw.
    void EnsureTextures();
    bool HasTextures() const;
    // Decodes what is due, updates the drawing textures and binds the
    // planes as "tex_Y", "tex_Cr" and "tex_Cb".
    void PrepareDraw(Shader& shader);
    // After the draw: the effect would otherwise hold the drawing textures
    // through a device reset and after the video closed.
    static void UnbindPlanes(Shader& shader);

    void SetLooping(bool bLooping) { m_bLooping = bLooping; }
    void SetLoopPoints(int32_t iStart, int32_t iEnd);
    int32_t GetLoopStart() const { return m_iLoopStart; }
    int32_t GetLoopEnd() const { return m_iLoopEnd; }
    void Pause(bool bPause);
    // Percent, at most 200.
    void SetVolume(int32_t iPercent);
    int32_t GetVolume() const;
    // (0, 0), 0, -1 and 0 / 1 when closed.
    BAS::Point GetSize() const;
    int32_t GetFrameCount() const;
    int32_t GetFrame() const;
    void GetFrameRate(uint32_t& uRate, uint32_t& uDivisor) const;

private:
    enum Plane { kY, kCr, kCb, kAlpha, kPlanes };
    struct PlaneTextures {
        uint32_t sizes[kPlanes] = {};
        IDirect3DTexture9* textures[kPlanes] = {};
    };

    bool CreateTextures();
    void ReleaseTextures();
    void LockTextures();
    void UnlockTextures();
    void DecodeFrame();
    void AdvanceFrame();
    void UpdateDrawTextures();
    bool AtLastFrame() const;
    BinkPlane& PlaneOf(uint32_t uBuffer, int iPlane);

    BinkVideo* m_pVideo = nullptr;
    BinkSummary m_summary;
    BinkFrameBuffers m_buffers;
    PlaneTextures m_system[BINK_FRAME_BUFFER_COUNT];
    PlaneTextures m_draw;
    bool m_bTexturesMade = false;
    bool m_bLocked = false;
    bool m_bLooping = false;
    bool m_bLastDecoded = false;
    int32_t m_iLoopStart = 0;
    int32_t m_iLoopEnd = 0;
    int32_t m_iVolume = BINK_FULL_VOLUME;
};

// The open videos, ordered by address.
std::set<BinkWrapper*>& OpenVideos();
// Closes every open video; the interface layer's shutdown.
void CloseAllVideos();
// A video its script object let go: closed now, freed once no command can
// name it, at the next rebuild of the command list (at once while the
// interface layer is not running).
void RetireVideo(BinkWrapper* pVideo);
// The rebuild's side: the command list was just emptied.
void FreeRetiredVideos();

} // namespace GFX
