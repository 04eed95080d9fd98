// Opens arbitrary bytes as a sound file through the engine's own sound-file
// callbacks, from a pack that is the global file system, and decodes a few
// buffers, wrapping at loop points taken from the input. At most 16 buffers
// are decoded per input. The decoders' complaints about damaged files go to
// standard error, which fuzz_soundStream.flags closes for the target.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "BAS/Sound/sndFMOD.h"

namespace {

// A fresh pack holding the input as "fuzz.wav", made the global file system.
void MountInput(const uint8_t* pData, uint32_t uSize)
{
    BAS::RCPtr<BAS::IFileSystem> pPack = BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8));
    BAS::RCPtr<BAS::IBlock> pFile = pPack->Open("fuzz.wav", 0x0E);
    pFile->SetSize(uSize);
    pFile->Write(0, pData, uSize);
    BAS::SetGlobalFS(pPack);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9 || size > 0x10000)
        return 0;
    uint32_t uStart = 0;
    uint32_t uEnd = 0;
    std::memcpy(&uStart, data, 4);
    std::memcpy(&uEnd, data + 4, 4);
    const uint32_t uMode = (data[8] & 1 ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF) | (data[8] & 2 ? FSOUND_MONO : 0);
    MountInput(data + 9, uint32_t(size - 9));
    SoundPool pool;
    SoundStream* pStream = SoundStream::Open("fuzz.wav", uMode, BAS::GetSoundFileCallbacks(), pool);
    if (pStream) {
        pStream->SetLoopPoints(uStart % 100000, uEnd % 100000);
        pStream->SetDecodeFrame(uStart % 1000);
        for (int i = 0; i < 16; ++i) {
            uint32_t uFirst = 0;
            if (pStream->Decode(uFirst) == 0)
                break;
        }
        pStream->Close(pool);
    }
    BAS::SetGlobalFS(nullptr);
    return 0;
}
