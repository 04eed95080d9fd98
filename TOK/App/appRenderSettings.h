#pragma once
// The render engine's settings record and its reading from a section of the
// merged configuration ("Engine" for the program).
#include <cstdint>
#include <string>

namespace BAS {
class IIni;
}

namespace TOK {

// Window flags.
inline constexpr uint32_t kWindowFullScreen = 0x1;
inline constexpr uint32_t kWindowColour16 = 0x2;
inline constexpr uint32_t kWindowColour32 = 0x4;
// Device flags.
inline constexpr uint32_t kDeviceFlagDepth16 = 0x1;
inline constexpr uint32_t kDeviceFlagDepth24 = 0x2;
inline constexpr uint32_t kDeviceFlagR5G6B5 = 0x4;
inline constexpr uint32_t kDeviceFlagX8R8G8B8 = 0x8;
inline constexpr uint32_t kDeviceFlagReference = 0x100;
inline constexpr uint32_t kDeviceFlagVerticalSync = 0x200;
inline constexpr uint32_t kDeviceFlagFullScreen = 0x400;

inline constexpr uint32_t kDefaultMeshVertexBufferBytes = 0x1A00000;
inline constexpr uint32_t kDefaultMeshIndexBufferBytes = 0x400000;
inline constexpr size_t kMaxCaptionLength = 255;

struct RenderSettings {
    std::string strCaption;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    uint32_t uWindowFlags = 0;
    uint32_t uDeviceFlags = 0;
    int32_t iRefreshRate = 0;
    uint32_t uMeshVertexBufferBytes = 0;
    uint32_t uMeshIndexBufferBytes = 0;
    int32_t iWindowIcon = 0;
    int32_t iMaxVideoMemoryMb = 0;
};

// Starts from a cleared record. The registry's "AppName", when set, is the
// caption in place of "Caption".
void ReadRenderSettings(RenderSettings& settings, BAS::IIni& ini, const char* szSection);
// Zero buffer sizes take the defaults.
void ApplyMeshBufferDefaults(RenderSettings& settings);

} // namespace TOK
