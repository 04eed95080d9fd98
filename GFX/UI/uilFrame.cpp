/*
 * Starts and stops the interface layer and carries it through a device loss. Init builds textures,
 * images and drawing state under the UI lock, then joins the device's callback lists and the frame
 * table; Shutdown leaves those first and frees afterwards. A loss only marks the layer dirty,
 * while the reset also has the renderers queue again.
 */
#include "GFX/UI/uilFrame.h"

#include <algorithm>

#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/UI/uilRender.h"
#include "GFX/UI/uilTextures.h"
#include "GFX/UI/uilVars.h"
#include "GFX/UI/uilVertexBuffer.h"

namespace GFX::UIL {

namespace {

UiTextureSizes ClampedSizes()
{
    // The variables may come from a mod; a negative width would leave no range.
    const int32_t iTextureWidth = std::max(g_varUiTextureWidth.Get(), 0);
    // With a texture 1024 wide the range is 128 to 896: a setting of 1000 becomes 896 and is
    // written back, so the variable shows the width in use.
    const int32_t iTextWidth = std::clamp(g_varUiTextCacheWidth.Get(), iTextureWidth / 8, iTextureWidth * 7 / 8);
    if (iTextWidth != g_varUiTextCacheWidth.Get())
        g_varUiTextCacheWidth.Set(iTextWidth);
    return {iTextureWidth, std::max(g_varUiTextureHeight.Get(), 0), iTextWidth};
}

void VisitImageCommands(const std::function<void(int32_t& iImage)>& visit)
{
    // The index goes out by reference, so the visitor can renumber queued slices in place; it must
    // run under the UI lock.
    for (Command& cmd : Commands())
        if (cmd.uType == uilImageSlice)
            visit(cmd.iIndex);
}

void LeaveDeviceLists()
{
    std::erase(DeviceLostCallbacks(), &OnDeviceLost);
    std::erase(DeviceResetCallbacks(), &OnDeviceRestored);
}

} // namespace

void Init()
{
    BAS::ScopedLock lock(&GetLock());
    const UiTextureSizes sizes = ClampedSizes();
    CreateUiTextures(g_pD3DDevice, sizes);
    InitImages({g_pD3DDevice, GetSystemUiTexture(), GetStagingTexture(), sizes.iWidth, sizes.iHeight,
                sizes.iTextWidth});
    SetImageCommandVisitor(VisitImageCommands);
    ResetState();
    InitDrawing();
    // Has to follow ResetState, which clears the flags.
    MarkDirty();
    // A second start must not be called twice at a reset.
    LeaveDeviceLists();
    DeviceLostCallbacks().push_back(&OnDeviceLost);
    DeviceResetCallbacks().push_back(&OnDeviceRestored);
    CreateDrawnUiTexture(g_pD3DDevice);
    // Filled in last, so the frame finds Update and Render only once their resources have been set
    // up.
    FrameSubsystems& frame = GetFrameSubsystems();
    frame.pfnUiUpdate = Update;
    frame.pfnUiRender = Render;
}

void Shutdown()
{
    FrameSubsystems& frame = GetFrameSubsystems();
    frame.pfnUiUpdate = nullptr;
    frame.pfnUiRender = nullptr;
    LeaveDeviceLists();
    ClearRenderers();
    BAS::ScopedLock lock(&GetLock());
    ShutdownImages();
    SetImageCommandVisitor(nullptr);
    ReleaseUiTextures();
    ReleaseVertexBuffer();
    ShutdownDrawing();
}

void OnDeviceLost()
{
    ReleaseVertexBuffer();
    ReleaseDrawnUiTexture();
    ShutdownImages();
    MarkDirty();
}

bool OnDeviceRestored()
{
    CreateDrawnUiTexture(g_pD3DDevice);
    MarkWholeUiTextureDirty();
    // The dirty flag alone would build batches from the old command list, whose image indices no
    // longer hold.
    Invalidate();
    return true;
}

} // namespace GFX::UIL
