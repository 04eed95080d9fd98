// Bytes as the sound descriptions: up to the first zero byte Data/sound.xml,
// then Sounds/a.xml, then Sounds/deep/b.xml after the next. Whatever they hold
// reads without a fault, the channel count stays within what sound opens, and
// every named sound plays, reloads and ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BAS/Sound/snd.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "tests/fuzz/FuzzDiskFolder.h"

namespace {

const char* const kFiles[] = {"Data/sound.xml", "Sounds/a.xml", "Sounds/deep/b.xml"};

void PlayEverything(BAS::CSoundSystem& system)
{
    for (const char* szName : {"a", "b", "silence", "missing"}) {
        int32_t iChannel = -1;
        system.PlaySound(BAS::StringKey(szName), 0, iChannel);
    }
    for (const BAS::StringKey& type : BAS::GetSoundTypeNames()) {
        int32_t iChannel = -1;
        system.PlaySample("sample.wav", type, 0, -1, -1, iChannel);
    }
    system.Update(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = EnterFuzzFolder("vl_fuzz_sound");
    if (!s_bReady || uSize > 0x10000) return 0;
    const uint8_t* pEnd = pData + uSize;
    for (const char* szFile : kFiles) {
        const uint8_t* pCut = std::find(pData, pEnd, uint8_t{0});
        WriteFuzzFile(szFile, pData, static_cast<size_t>(pCut - pData));
        pData = pCut == pEnd ? pEnd : pCut + 1;
    }
    Recording rec;
    BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(rec), nullptr);
    BAS::CSoundSystem& system = *BAS::GetSoundSystem();
    if (system.GetChannelCount() > BAS::kMaxSoundChannels) __builtin_trap();
    PlayEverything(system);
    BAS::ReloadSounds();
    PlayEverything(system);
    BAS::DestroySoundSystem();
    return 0;
}
