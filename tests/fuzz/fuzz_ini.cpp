// Reads arbitrary text as an ini file, writes it, and checks that the written
// text reads back to the same text: whatever a file holds, saving it again
// must not drift. Lookups and a merge run over what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Data/dtIni.h"

using namespace BAS;

namespace {

std::string Written(const RCPtr<IIni>& ini)
{
    RCPtr<IBlock> block = CreateMemBlock(256);
    ini->Write(block);
    std::string text(block->GetSize(), '\0');
    block->Read(0, text.data(), block->GetSize());
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x10000) return 0;
    std::string input(reinterpret_cast<const char*>(data), size);
    RCPtr<IIni> ini = CreateIni();
    ini->Read(CreateStaticMemBlock(input.data(), static_cast<uint32_t>(size)));
    const std::string once = Written(ini);

    RCPtr<IIni> again = CreateIni();
    std::string copy = once;
    again->Read(CreateStaticMemBlock(copy.data(), static_cast<uint32_t>(copy.size())));
    if (Written(again) != once) std::abort();

    RCPtr<IIni::IEnum> sections = ini->EnumSections();
    while (sections->Next()) {
        RCPtr<IIni::IEnum> keys = ini->EnumKeys(sections->Name());
        while (keys->Next()) {
            ini->GetInt(sections->Name(), keys->Name());
            ini->GetColor(sections->Name(), keys->Name());
            float f[4];
            ini->GetFloats(sections->Name(), keys->Name(), f, 4);
        }
    }
    MergeIni(CreateIni(), ini);
    return 0;
}
