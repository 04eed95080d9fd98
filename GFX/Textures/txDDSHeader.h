#pragma once
// DDS headers: the 128 bytes before a DDS file's levels, parsed without
// D3DX, and the cache of them by file name, so a texture's size and format
// are known from the first 128 bytes of its file, read once.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "BAS/Files/ioBasAsyncReader.h"

namespace GFX {

inline constexpr uint32_t kDDSHeaderBytes = 128;
inline constexpr uint32_t kDDSFlagPitch = 0x8;
inline constexpr uint32_t kDDSFlagMipMapCount = 0x20000;

struct DDSHeaderInfo {
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t mipMapCount = 0;
    // A Direct3D format: DXT1 to DXT5, A4R4G4B4, R8G8B8, A8R8G8B8, or 0.
    uint32_t format = 0;
};

// Needs the magic "DDS " and the header size 124.
bool ParseDDSHeader(const uint8_t* pBytes, DDSHeaderInfo& info);
// As ParseDDSHeader, but only the magic is checked.
bool ReadDDSHeaderFields(const uint8_t* pBytes, DDSHeaderInfo& info);

// Fills a missing top-level size for power-of-two sides and a missing mip
// count; true when the header is then usable.
bool NormaliseDDSHeader(DDSHeaderInfo& info);

// While false, headers come only from the caches: a request never waits on the disk.
extern bool g_bAllowSyncHeaderReads;

class CDDSHeaderManager {
public:
    CDDSHeaderManager();
    virtual ~CDDSHeaderManager();
    CDDSHeaderManager(const CDDSHeaderManager&) = delete;
    CDDSHeaderManager& operator=(const CDDSHeaderManager&) = delete;

    // Stays valid for the manager's life; null when the file has no header
    // that parses. A failure is not cached.
    DDSHeaderInfo* GetHeader(const std::string& strFile);
    // Replaces what was stored under the name; null without the magic.
    DDSHeaderInfo* AddHeader(const std::string& strFile, const uint8_t* pBytes);

private:
    std::unique_ptr<BAS::IAsyncReader> m_pReader;
    std::unordered_map<std::string, DDSHeaderInfo> m_headers;
};

} // namespace GFX
