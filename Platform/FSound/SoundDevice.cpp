#include "Platform/FSound/SoundDevice.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace SoundDevice {

namespace {

ALCdevice* g_pDevice = nullptr;
ALCcontext* g_pContext = nullptr;
LPALCRENDERSAMPLESSOFT g_pRender = nullptr;

// OpenAL Soft settles its back-end when first called and does not fall back
// to the null one when the system's device fails to open, so a machine with
// no output is recognised beforehand: no sound server socket and no
// playback node.
bool HasSoundOutput()
{
    std::error_code error;
    if (std::getenv("PULSE_SERVER"))
        return true;
    if (const char* szRuntime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime(szRuntime);
        if (std::filesystem::exists(runtime / "pulse/native", error) || std::filesystem::exists(runtime / "pipewire-0", error))
            return true;
    }
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string strName = entry.path().filename().string();
        if (strName.starts_with("pcmC") && strName.ends_with("p"))
            return true;
    }
    return false;
}

ALCdevice* OpenLoopback()
{
    auto pOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    g_pRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return pOpen && g_pRender ? pOpen(nullptr) : nullptr;
}

} // namespace

bool Open(bool bLoopback, int32_t iMixRate, int32_t iSources)
{
    Close();
    if (bLoopback) {
        g_pDevice = OpenLoopback();
    } else {
        if (!std::getenv("ALSOFT_DRIVERS") && !HasSoundOutput())
            setenv("ALSOFT_DRIVERS", "null", 1);
        g_pDevice = alcOpenDevice(nullptr);
    }
    if (!g_pDevice)
        return false;
    std::vector<ALCint> attributes = {ALC_FREQUENCY, iMixRate, ALC_MONO_SOURCES, iSources, ALC_STEREO_SOURCES, iSources};
    // Loopback output is stereo floats without head-related filtering, so
    // what a test reads back is plain panning.
    if (bLoopback)
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE});
    attributes.push_back(0);
    g_pContext = alcCreateContext(g_pDevice, attributes.data());
    if (!g_pContext || !alcMakeContextCurrent(g_pContext)) {
        Close();
        return false;
    }
    return true;
}

void Close()
{
    alcMakeContextCurrent(nullptr);
    if (g_pContext)
        alcDestroyContext(g_pContext);
    if (g_pDevice)
        alcCloseDevice(g_pDevice);
    g_pContext = nullptr;
    g_pDevice = nullptr;
    g_pRender = nullptr;
}

bool IsLoopback() { return g_pRender != nullptr; }

bool Render(float* pFrames, int32_t iFrameCount)
{
    if (!g_pRender || !g_pDevice || iFrameCount < 0)
        return false;
    g_pRender(g_pDevice, pFrames, iFrameCount);
    return true;
}

} // namespace SoundDevice
