#pragma once
// The one sound system. "Data/sound.xml" sets the back-end's channel count
// and rolloff, divides the channels into named sound types, and names the
// folders of sound description files; the system plays named sounds and bare
// samples on free channels of their type.
//
// The simulation thread updates it while scripts and the sound listener play
// and ask on other threads, so one re-entrant lock guards its state and
// every call on its back-end, including those made through GetLib.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Data/dtXMLParser.h"
#include "BAS/Sound/sndLib.h"
#include "BAS/Sound/sndSound.h"

namespace BAS {

struct SoundType {
    StringKey key;
    int32_t iFirstChannel = 0;
    int32_t iChannelCount = 0;
    int32_t iDefaultVolume = 0;  // 0 to 100
    int32_t iVolume = 0;         // the current volume, from the default
    bool bEnable = false;
    bool bReplace = false;
    bool bPositional = false;
    bool bStereo = false;
};

// The name of the sound that plays nothing.
const StringKey& SoundKeySilence();
// The type under which bare sample files of game objects play.
const StringKey& SoundKeyRawSounds();

class CSoundSystem final : public IXmlReader {
public:
    // The back-end under the system's lock.
    class LibAccess {
    public:
        LibAccess(std::recursive_mutex& mutex, ISoundLib* pLib) : m_lock(mutex), m_pLib(pLib) {}
        ISoundLib* operator->() const { return m_pLib; }

    private:
        std::unique_lock<std::recursive_mutex> m_lock;
        ISoundLib* m_pLib;
    };

    ~CSoundSystem();
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;

    LibAccess GetLib() { return LibAccess(m_mutex, m_pLib.get()); }

    // The play functions set the channel to the one used, or -1.
    int32_t PlaySound(StringKey name, int32_t iOffsetMs, int32_t& iChannel, int32_t iLoopStartMs = -1,
                      int32_t iLoopEndMs = -1);
    int32_t PlaySample(const char* szFile, StringKey type, int32_t iOffsetMs, int32_t iLoopStartMs,
                       int32_t iLoopEndMs, int32_t& iChannel);
    // 0 started or silence chosen, 1 the type's channels busy and not
    // replacing, 3 sound or type disabled, 4 unknown type, else Play's result.
    int32_t PlayOnChannel(CSound* pSound, const char* szFile, StringKey type, int32_t iOffsetMs, bool bLooping,
                          int32_t& iChannel, int32_t iLoopStartMs, int32_t iLoopEndMs);

    bool IsSoundLooping(StringKey name);
    int32_t GetSoundDelay(StringKey name);
    int32_t GetSoundOffset(StringKey name);
    bool IsSoundValid(StringKey name);
    // Of the current system: the empty key when there is none, the null key
    // for an unknown name.
    static StringKey GetSoundType(StringKey name);

    // Starts what was played since the last update and frees ended channels.
    // The clock time is not needed by the back-end.
    void Update(uint32_t uTimeMs);

    // A copy of the type's record; false for an unknown type.
    bool GetTypeRecord(StringKey type, SoundType& record);
    // The current volume of a type, 0 to 100; false for an unknown type.
    bool SetTypeVolume(StringKey type, int32_t iVolume);
    // Restarts the generator that chooses samples.
    void SeedSampleChoice(uint32_t uSeed);

    int32_t GetChannelCount();
    // The stored 3-D rolloff factor; setting it passes it to the back-end.
    float GetRolloff();
    void SetRolloff(float fFactor);

    void OnElementBegin(IXmlElement* pElement) override;
    void OnElementEnd(IXmlElement*) override {}

private:
    friend void CreateSoundSystem(std::unique_ptr<ISoundLib> pLib, void* const* ppWindow);
    friend void ReloadSounds();
    friend std::vector<StringKey> GetSoundTypeNames();

    explicit CSoundSystem(std::unique_ptr<ISoundLib> pLib);
    void Load();
    void ReadSoundFolder(const char* szFolder);
    // Null for "silence" and unknown names.
    CSound* FindSound(StringKey name);

    std::recursive_mutex m_mutex;
    std::unique_ptr<ISoundLib> m_pLib;
    std::string m_strFile = "Data/sound.xml";
    int32_t m_iChannelCount = -1;
    int32_t m_iChannelCounter = 0;
    bool m_bEnabled = true;
    float m_fRolloffFactor = 1.0f;
    std::map<StringKey, RCPtr<CSound>> m_sounds;
    std::map<StringKey, SoundType> m_types;
    std::unique_ptr<IRandomGenerator> m_pRandom;
};

// Replaces the current system (and its back-end) by one over this back-end,
// which it initialises. A failure to open "Data/sound.xml" is thrown, and
// then no system exists.
void CreateSoundSystem(std::unique_ptr<ISoundLib> pLib, void* const* ppWindow);
void DestroySoundSystem();
// Null until created.
CSoundSystem* GetSoundSystem();
// Stops every channel and reads the description again; the back-end keeps
// its channel count. Nothing without a system.
void ReloadSounds();
// In the types' order; none without a system.
std::vector<StringKey> GetSoundTypeNames();

} // namespace BAS
