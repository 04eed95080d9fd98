// A terrain's save-game form from any bytes: loading ends in a persist
// exception or a terrain whose own save loads back to the same bytes. The
// first byte picks the save format version.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geSaveGameVersion.h"
#include "TOK/World/geTerrain.h"

namespace {

uint32_t s_uVersion = 3;
uint32_t ReadVersion()
{
    return s_uVersion;
}

std::string Save(TOK::Terrain& terrain)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(65536);
    terrain.Persist(*BAS::CreatePersistStream(1, pBlock));
    std::string strBytes(pBlock->GetSize(), '\0');
    pBlock->Read(0, strBytes.data(), pBlock->GetSize());
    return strBytes;
}

void Load(TOK::Terrain& terrain, const void* pData, size_t uSize)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(65536);
    pBlock->SetSize(uint32_t(uSize));
    pBlock->Write(0, pData, uint32_t(uSize));
    terrain.Persist(*BAS::CreatePersistStream(0, pBlock));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > (1 << 22))
        return 0;
    TOK::SetSaveGameVersionReader(ReadVersion);
    s_uVersion = pData[0] % 4;
    TOK::Terrain terrain;
    try {
        Load(terrain, pData + 1, uSize - 1);
    } catch (const BAS::Persist::Exception&) {
        return 0;
    }
    std::string strFirst = Save(terrain);
    TOK::Terrain again;
    Load(again, strFirst.data(), strFirst.size());
    if (Save(again) != strFirst)
        std::abort();
    return 0;
}
