/*
 * Translates one ini section into RenderSettings, replacing unusable sizes on the way.
 * ApplyMeshBufferDefaults is a separate step that must follow ReadRenderSettings, because reading
 * overwrites the buffer sizes.
 */
#include "TOK/App/appRenderSettings.h"

#include <algorithm>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crReg.h"
#include "BAS/Data/dtIni.h"

namespace TOK {

namespace {

constexpr int32_t kFallbackWidth = 1024;
constexpr int32_t kFallbackHeight = 768;
// Past this no device makes a back buffer, and the start would fail on every run.
constexpr int32_t kMaxSide = 16384;

} // namespace

void ReadRenderSettings(RenderSettings& settings, BAS::IIni& ini, const char* szSection)
{
    // Drops whatever the caller had set; a field whose key is absent, such as iMaxVideoMemoryMb,
    // then keeps the default of its type.
    settings = {};
    // The registry name wins over the ini's Caption; with neither, the default caption stays.
    const std::string strAppName = BAS::GetRegistryAppName(true);
    if (!strAppName.empty())
        settings.strCaption = strAppName;
    else if (const char* szCaption = ini.Get(szSection, "Caption"))
        settings.strCaption = szCaption;
    // The minimum matters because resize would otherwise pad a short caption with null characters.
    settings.strCaption.resize(std::min(settings.strCaption.size(), kMaxCaptionLength));

    if (ini.GetInt(szSection, "IsFullscreen") != 0) {
        settings.uWindowFlags |= kWindowFullScreen;
        settings.uDeviceFlags |= kDeviceFlagFullScreen;
        // Any value other than 16 selects 32-bit colour. Window and device flags are set in pairs
        // and must agree; a windowed start sets no colour flag at all.
        if (ini.GetInt(szSection, "ColorBits") == 16) {
            settings.uWindowFlags |= kWindowColour16;
            settings.uDeviceFlags |= kDeviceFlagR5G6B5;
        } else {
            settings.uWindowFlags |= kWindowColour32;
            settings.uDeviceFlags |= kDeviceFlagX8R8G8B8;
        }
    }
    if (ini.GetInt(szSection, "VSync") != 0)
        settings.uDeviceFlags |= kDeviceFlagVerticalSync;
    if (ini.GetInt(szSection, "RefRast") != 0)
        settings.uDeviceFlags |= kDeviceFlagReference;
    // Exactly one depth flag is added: 16 gives the 16-bit one, any other value the 24-bit one.
    settings.uDeviceFlags |= ini.GetInt(szSection, "DepthBits") == 16 ? kDeviceFlagDepth16 : kDeviceFlagDepth24;
    // A window of no size could not be drawn in: a missing or odd size is
    // the smallest mode the options offer.
    settings.iWidth = ini.HasKey(szSection, "Width") ? ini.GetInt(szSection, "Width") : 0;
    settings.iHeight = ini.HasKey(szSection, "Height") ? ini.GetInt(szSection, "Height") : 0;
    if (settings.iWidth > kMaxSide || settings.iHeight > kMaxSide) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Options: [%s] Width=%d Height=%d is past %d; %d x %d is used", szSection,
                      settings.iWidth, settings.iHeight, kMaxSide, kFallbackWidth, kFallbackHeight);
        // Zeroing the width is enough to make the next test replace both sides: 20000 x 600 ends
        // as 1024 x 768.
        settings.iWidth = 0;
    }
    // Width and height are replaced together, so 1920 x 0 becomes 1024 x 768 and not 1920 x 768.
    if (settings.iWidth <= 0 || settings.iHeight <= 0) {
        settings.iWidth = kFallbackWidth;
        settings.iHeight = kFallbackHeight;
    }
    settings.iRefreshRate = ini.GetInt(szSection, "Frequency");
    // The ini counts in kilobytes: 2048 becomes 2097152 bytes. A zero stays zero and is left for
    // ApplyMeshBufferDefaults.
    settings.uMeshVertexBufferBytes = static_cast<uint32_t>(ini.GetInt(szSection, "MeshVertexBufferSizeKb")) * 1024u;
    settings.uMeshIndexBufferBytes = static_cast<uint32_t>(ini.GetInt(szSection, "MeshIndexBufferSizeKb")) * 1024u;
    if (ini.HasKey(szSection, "MaxVramMb"))
        settings.iMaxVideoMemoryMb = ini.GetInt(szSection, "MaxVramMb");
}

void ApplyMeshBufferDefaults(RenderSettings& settings)
{
    // Zero stands for "not configured"; the two sizes are tested separately, so a configured one
    // is kept beside a default one.
    if (settings.uMeshVertexBufferBytes == 0)
        settings.uMeshVertexBufferBytes = kDefaultMeshVertexBufferBytes;
    if (settings.uMeshIndexBufferBytes == 0)
        settings.uMeshIndexBufferBytes = kDefaultMeshIndexBufferBytes;
}

} // namespace TOK
