#pragma once
// The one render device of the process. It chooses the present parameters,
// creates the device, and keeps it through display-mode changes and lost
// devices: every holder of default-pool resources is a DeviceLostRestorer,
// released before a reset and restored after it in two passes (render
// targets first, then what draws into them). A buffer or target that cannot
// be made marks the device failed, which stops drawing instead of the program.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crStatsSender.h"
#include "GFX/Device/gfxRCounter.h"
#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reRenderTarget.h"
#include "Platform/D3D9/D3D9.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

struct CameraParams;

// The object the device tells whenever the render target, the viewport or
// the scene begins (the frame pipeline's view).
class IAttachedView {
public:
    virtual ~IAttachedView() = default;
    virtual void OnDeviceStateChanged() = 0;
};

// The last frame captured into memory: rows of X8R8G8B8 pixels, top first.
struct FrameCapture {
    std::vector<uint8_t> bytes;
    uint32_t uWidth = 0, uHeight = 0;
};

// Device flags of the engine settings.
inline constexpr uint32_t kDeviceDepth16 = 0x1;
inline constexpr uint32_t kDeviceColour16 = 0x4;
inline constexpr uint32_t kDeviceColour32 = 0x8;
inline constexpr uint32_t kDeviceReference = 0x100;
inline constexpr uint32_t kDeviceVerticalSync = 0x200;

class RenderDevice : public BAS::StatsSender {
public:
    RenderDevice();
    ~RenderDevice() override;

    bool Init(int32_t iWidth, int32_t iHeight, uint32_t uDeviceFlags, int32_t iRefreshRate);
    // Before every frame: true when drawing may proceed.
    bool TestDevice();
    bool Reset();
    // Only while mode changes are allowed.
    bool ChangeMode(bool bFullScreen, int32_t iAntialiasing, int32_t iWidth, int32_t iHeight, int32_t iColourBits,
                    int32_t iRefreshRate);
    void SetModeChangeAllowed(bool bAllowed) { m_bModeChangeAllowed = bAllowed; }

    void BeginScene();
    void EndScene();
    void Present();
    void ApplyStateBlock();
    // 1 colour, 2 depth (and stencil on D24S8).
    void Clear(uint32_t uFlags);
    void SetViewport(const D3DVIEWPORT9& viewport);
    void DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t uStartIndex, uint32_t uVertexCount,
                              uint32_t uPrimitiveCount);
    void SetMipmapLodBias(float fBias);
    void SetAnisotropy(int32_t iLevel);
    void SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX& matrix);
    void SetRenderState(D3DRENDERSTATETYPE state, uint32_t uValue);
    void EvictManagedResources();

    bool IsDeviceFailed() const { return m_bDeviceFailed; }
    void SetDeviceFailed() { m_bDeviceFailed = true; }
    void ClearDeviceFailed() { m_bDeviceFailed = false; }

    // Render targets, by index into the process-wide table; 0 is the back buffer.
    int32_t CreateRenderTarget(const RenderTargetDesc& desc);
    void ReleaseRenderTarget(int32_t iIndex);
    void SetRenderTarget(int32_t iIndex);
    void CopyToRenderTarget(int32_t iIndex);
    void GetRenderTargetSize(int32_t iIndex, uint32_t& uWidth, uint32_t& uHeight) const;
    IDirect3DTexture9* GetRenderTargetColourTexture(int32_t iIndex) const;
    IDirect3DTexture9* GetRenderTargetDepthTexture(int32_t iIndex) const;
    D3DFORMAT GetRenderTargetColourFormat(int32_t iIndex) const;
    uint32_t GetRenderTargetCount() const;
    // Null for an empty slot or an index outside the table.
    const RenderTarget* GetRenderTarget(int32_t iIndex) const;
    int32_t GetCurrentRenderTarget() const { return m_iCurrentTarget; }
    // The target exists, is allocated and has kept the picture drawn into it
    // since it was marked.
    bool IsRenderTargetKept(int32_t iIndex) const;
    void SetRenderTargetKept(int32_t iIndex);

    void SetClearColour(D3DCOLOR colour) { m_clearColour = colour; }
    void SetFillMode(uint32_t uFillMode) { m_uFillMode = uFillMode; }
    uint32_t GetFillMode() const { return m_uFillMode; }
    void SetAttachedView(IAttachedView* pView) { m_pView = pView; }
    CameraParams* GetCameraParams() const { return m_pCameraParams; }
    void SetCameraParams(CameraParams* pParams) { m_pCameraParams = pParams; }

    uint32_t GetAdapterId() const { return m_uAdapterId; }
    const char* GetAdapterDescription() const { return m_szDescription; }
    std::thread::id GetRenderThread() const { return m_renderThread; }
    uint32_t GetFramesPresented() const { return m_uFramesPresented; }
    void CountPresentedFrame() { ++m_uFramesPresented; }
    uint32_t GetResetCount() const { return m_uResets; }
    HRESULT GetLastTestResult() const { return m_lastTestResult; }
    uint32_t GetFrameDrawCalls() const { return m_uFrameDrawCalls; }
    uint32_t GetFramePrimitives() const { return m_uFramePrimitives; }
    uint32_t GetFrameVertices() const { return m_uFrameVertices; }
    // Major x 10 + minor: 11, 14, 20, 30.
    int32_t GetVertexShaderVersion() const { return m_iVertexShaderVersion; }
    int32_t GetPixelShaderVersion() const { return m_iPixelShaderVersion; }
    uint32_t GetMaxStreams() const { return m_uMaxStreams; }
    bool HasStreamOffsets() const { return m_bStreamOffsets; }

    void OnFrame() override;
    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;
    // Sums of the statistics period so far.
    uint64_t GetPeriodFrames() const { return m_uPeriodFrames; }
    uint64_t GetPeriodDrawCalls() const { return m_uPeriodDrawCalls; }
    uint64_t GetPeriodPrimitives() const { return m_uPeriodPrimitives; }
    uint64_t GetPeriodVertices() const { return m_uPeriodVertices; }

    // Screenshots. The extension picks the format (".jpg", ".tga", ".png",
    // ".bmp", any case); each file goes through the engine's file system.
    // False when nothing was written.
    bool SaveScreenshot(const std::string& strFile);
    bool SaveRenderTarget(int32_t iIndex, const std::string& strFile);
    // Replaces the frame capture by the back buffer.
    void CaptureFrame();
    const FrameCapture& GetFrameCapture() const { return m_capture; }

    // The upsampled screenshot: a factor F, samples at offsets 0..F-1 of
    // jittered frames summed into one F times larger image, written as a
    // 24-bit TGA. All of it under the device lock.
    bool BeginUpsampledScreenshot(uint32_t uFactor);
    void AddUpsampleSample(int32_t iX, int32_t iY);
    // A downsample above 1 sums each F x F block and divides it by that;
    // each channel is then divided by the divisor (below 1: 1).
    bool EndUpsampledScreenshot(const std::string& strFile, int32_t iDownsample, int32_t iDivisor);
    void CancelUpsampledScreenshot();
    bool IsUpsampling() const { return !m_upsample.empty(); }

    // The device lock, held for the whole of a reset.
    static BAS::CriticalSection& Lock();

private:
    void ResetProcessState();
    void ChooseMultisampling(int32_t iAntialiasing);
    void MakeBackBufferTarget();
    bool CreateResolveSurface();
    void ReleaseDevice();
    void NotifyView();
    // A system-memory copy of the back buffer the caller releases; null when it fails.
    IDirect3DSurface9* CopyBackBuffer();

    uint32_t m_uAdapterId = 0;
    std::thread::id m_renderThread;
    char m_szDescription[512] = {};
    bool m_bModeChangeAllowed = false;
    IAttachedView* m_pView = nullptr;
    CameraParams* m_pCameraParams = nullptr;

    D3DDEVTYPE m_deviceType = D3DDEVTYPE_HAL;
    IDirect3DSurface9* m_pResolveSurface = nullptr;
    IDirect3DStateBlock9* m_pStateBlock = nullptr;
    uint32_t m_uFillMode = D3DFILL_SOLID;
    D3DCOLOR m_clearColour = 0;
    float m_fClearDepth = 1.0f;
    uint32_t m_uClearStencil = 0;
    uint32_t m_uFrameVertices = 0, m_uFramePrimitives = 0, m_uFrameDrawCalls = 0;
    uint32_t m_uFramesPresented = 0, m_uResets = 0;
    uint64_t m_uPeriodFrames = 0, m_uPeriodDrawCalls = 0, m_uPeriodPrimitives = 0, m_uPeriodVertices = 0;
    bool m_bDeviceFailed = false, m_bInitialised = false, m_bDefaultReleased = false;
    HRESULT m_lastTestResult = D3D_OK;
    int32_t m_iVertexShaderVersion = 0, m_iPixelShaderVersion = 0;
    uint32_t m_uMaxStreams = 0, m_uMaxAnisotropy = 1;
    // Kept from the release before a reset to the restore after it, which a failed reset postpones.
    uint32_t m_uSavedAnisotropy[4] = {1, 1, 1, 1};
    bool m_bStreamOffsets = false;
    std::unique_ptr<RCounter> m_pEvictCounter;
    std::vector<RenderTarget*> m_targets;
    int32_t m_iCurrentTarget = 0;
    FrameCapture m_capture;
    // Blue, green, red sums of each pixel of the F times larger image.
    std::vector<uint32_t> m_upsample;
    uint32_t m_uUpsampleFactor = 0, m_uUpsampleWidth = 0, m_uUpsampleHeight = 0;
};

// The process-wide device state every renderer part reads directly.
extern IDirect3D9* g_pD3D;
extern IDirect3DDevice9* g_pD3DDevice;
extern D3DPRESENT_PARAMETERS g_d3dpp;
extern RenderDevice* g_pRenderDevice;

} // namespace GFX
