/*
 * Picks the fields this code needs out of the first 128 bytes of a DDS file and keeps them per
 * file name. GetHeader answers from the map first and goes to the disk only while
 * g_bAllowSyncHeaderReads permits it; AddHeader stores bytes a caller has already read. Both hand
 * out a pointer into the map, so NormaliseDDSHeader called through it alters the stored header for
 * later callers too.
 */
#include "GFX/Textures/txDDSHeader.h"

#include <cstring>

#include "Platform/D3D9/D3D9Types.h"

namespace GFX {

bool g_bAllowSyncHeaderReads = true;

namespace {

constexpr uint32_t kMagic = 0x20534444; // "DDS "
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRGB = 0x40;

// Copies rather than casts, so the offset needs no alignment; offsets count from the start of the
// file, magic included.
uint32_t WordAt(const uint8_t* pBytes, uint32_t uOffset)
{
    uint32_t u;
    std::memcpy(&u, pBytes + uOffset, 4);
    return u;
}

// The FourCC flag is tested first: a header with both flags set is judged by its code, and its bit
// count is ignored.
uint32_t FormatOf(const uint8_t* pBytes)
{
    const uint32_t uFlags = WordAt(pBytes, 80);
    if (uFlags & kPixelFourCC) {
        const uint32_t uFourCC = WordAt(pBytes, 84);
        // The five differ only in their last letter; other codes fall between them.
        for (uint32_t uDXT : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5})
            if (uFourCC == uDXT)
                return uFourCC;
        return 0;
    }
    if (uFlags & kPixelRGB) {
        switch (WordAt(pBytes, 88)) {
        case 16: return D3DFMT_A4R4G4B4;
        case 24: return D3DFMT_R8G8B8;
        case 32: return D3DFMT_A8R8G8B8;
        default: return 0;
        }
    }
    return 0;
}

bool IsPowerOfTwo(uint32_t u) { return u != 0 && (u & (u - 1)) == 0; }

} // namespace

bool ReadDDSHeaderFields(const uint8_t* pBytes, DDSHeaderInfo& info)
{
    if (WordAt(pBytes, 0) != kMagic)
        return false;
    info.flags = WordAt(pBytes, 8);
    info.height = WordAt(pBytes, 12);
    info.width = WordAt(pBytes, 16);
    info.pitchOrLinearSize = WordAt(pBytes, 20);
    info.depth = WordAt(pBytes, 24);
    info.mipMapCount = WordAt(pBytes, 28);
    info.format = FormatOf(pBytes);
    return true;
}

bool ParseDDSHeader(const uint8_t* pBytes, DDSHeaderInfo& info)
{
    return WordAt(pBytes, 4) == kHeaderSize && ReadDDSHeaderFields(pBytes, info);
}

// A DXT size covers the whole level, a pitch covers one row: 256 x 256 gives 65536 for DXT5, 32768
// for DXT1 and, with the pitch flag, 1024 for A8R8G8B8. Other combinations that lack a size keep 0
// and make the header unusable.
bool NormaliseDDSHeader(DDSHeaderInfo& info)
{
    if (info.pitchOrLinearSize == 0 && IsPowerOfTwo(info.width) && IsPowerOfTwo(info.height)) {
        const bool bPitch = (info.flags & kDDSFlagPitch) != 0;
        const uint64_t uArea = uint64_t(info.width) * info.height;
        uint64_t uSize = 0;
        if (!bPitch && (info.format == D3DFMT_DXT2 || info.format == D3DFMT_DXT3 || info.format == D3DFMT_DXT4 ||
                        info.format == D3DFMT_DXT5))
            uSize = uArea;
        else if (!bPitch && info.format == D3DFMT_DXT1)
            uSize = uArea / 2;
        else if (bPitch && info.format == D3DFMT_A8R8G8B8)
            uSize = uint64_t(info.width) * 4;
        // A size past 32 bits is no file's; it stays unusable.
        info.pitchOrLinearSize = uSize <= 0xFFFFFFFFu ? static_cast<uint32_t>(uSize) : 0;
    }
    // A count without its flag is not believed; a flagged count of 0 still fails below.
    if (!(info.flags & kDDSFlagMipMapCount))
        info.mipMapCount = 1;
    return info.pitchOrLinearSize != 0 && info.mipMapCount != 0;
}

CDDSHeaderManager::CDDSHeaderManager() : m_pReader(BAS::CreateSyncReader()) {}

CDDSHeaderManager::~CDDSHeaderManager() = default;

DDSHeaderInfo* CDDSHeaderManager::GetHeader(const std::string& strFile)
{
    if (auto it = m_headers.find(strFile); it != m_headers.end())
        return &it->second;
    if (!g_bAllowSyncHeaderReads)
        return nullptr;
    uint8_t bytes[kDDSHeaderBytes] = {};
    DDSHeaderInfo info;
    if (m_pReader->ReadNow(strFile.c_str(), 0, kDDSHeaderBytes, bytes) != BAS::kReadDone ||
        !ParseDDSHeader(bytes, info))
        return nullptr;
    // Later insertions do not move the map's elements and none is erased, so the pointer survives.
    return &(m_headers[strFile] = info);
}

DDSHeaderInfo* CDDSHeaderManager::AddHeader(const std::string& strFile, const uint8_t* pBytes)
{
    DDSHeaderInfo info;
    if (!ReadDDSHeaderFields(pBytes, info))
        return nullptr;
    return &(m_headers[strFile] = info);
}

} // namespace GFX
