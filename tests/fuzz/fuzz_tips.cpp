// Bytes as Data/tips.xml through ReadTips: a tip comes only from a "text"
// element, so there are never more tips than "<text" in the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkMemBlock.h"
#include "TOK/App/appTips.h"

namespace {

void Check(bool b)
{
    if (!b) __builtin_trap();
}

size_t CountOf(std::string_view text, std::string_view part)
{
    size_t uCount = 0;
    for (size_t i = text.find(part); i != std::string_view::npos; i = text.find(part, i + 1))
        ++uCount;
    return uCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bQuiet = (BAS::SetDebuggerOutput(false), BAS::g_catDebug.m_bEnabled = false, true);
    (void)s_bQuiet;
    if (uSize > 0x10000)
        return 0;
    BAS::RCPtr<BAS::IBlock> pFile = BAS::CreateMemBlock(4096);
    pFile->SetSize(static_cast<uint32_t>(uSize));
    pFile->Write(0, pData, static_cast<uint32_t>(uSize));
    TOK::CTipReader reader;
    TOK::ReadTips(reader, pFile);
    Check(reader.GetTips().size() <= CountOf(std::string_view(reinterpret_cast<const char*>(pData), uSize), "<text"));
    return 0;
}
