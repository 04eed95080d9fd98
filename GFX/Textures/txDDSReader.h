#pragma once
// Streams the mip levels of a square DDS file straight into an existing
// texture of the same format: one file read per level into a locked level
// of a pooled system-memory staging texture, polled by request id, the
// finished levels copied into the target. Levels larger than the target are
// skipped. Headers come from the reader's own cache or are read as the
// request's first read, so a request never waits on the disk.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "BAS/Files/ioBasAsyncReader.h"
#include "GFX/Textures/txDDSHeader.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

// Poll's answers.
inline constexpr int32_t kDDSUnknown = 0;
inline constexpr int32_t kDDSLoading = 1;
inline constexpr int32_t kDDSDone = 2;
inline constexpr int32_t kDDSFailed = -1;

// Bytes of one level of a side in the format, as it lies in a DDS file.
uint64_t DDSLevelBytes(uint32_t format, uint32_t uSide);

class CAsyncDDSReader {
public:
    // The file reader is owned; the device makes the staging textures.
    CAsyncDDSReader(std::unique_ptr<BAS::IAsyncReader> pFileReader, IDirect3DDevice9* pDevice);
    // Over the asynchronous file reader (two worker threads) or the synchronous one.
    static std::unique_ptr<CAsyncDDSReader> Create(bool bAsynchronous, IDirect3DDevice9* pDevice);
    virtual ~CAsyncDDSReader();
    CAsyncDDSReader(const CAsyncDDSReader&) = delete;
    CAsyncDDSReader& operator=(const CAsyncDDSReader&) = delete;

    // The target is not referenced; -1 when no read can be started.
    int32_t RequestTexture(const std::string& strFile, IDirect3DTexture9* pTarget);
    // kDDSUnknown (unknown or aborted), kDDSLoading, kDDSDone or kDDSFailed;
    // a request is forgotten once it answers anything but kDDSLoading.
    int32_t Poll(int32_t iRequest);
    void Cancel(int32_t iRequest);

    // Staging textures are made on it; set before the first request.
    void SetDevice(IDirect3DDevice9* pDevice) { m_pDevice = pDevice; }
    BAS::IAsyncReader& GetFileReader() { return *m_pFileReader; }
    CDDSHeaderManager& GetHeaderCache() { return m_headers; }
    size_t GetStagingCount() const { return m_staging.size(); }
    size_t GetOpenRequestCount() const { return m_requests.size(); }

private:
    struct LevelRead {
        uint32_t uId = 0;
        uint32_t uStagingLevel = 0;
        bool bDone = false;
    };
    struct Request {
        IDirect3DTexture9* pTarget = nullptr;
        std::string strFile;
        std::unique_ptr<uint8_t[]> pHeader;
        int32_t iStaging = -1;
        std::vector<LevelRead> reads;
    };
    struct Staging {
        IDirect3DTexture9* pTexture = nullptr;
        D3DFORMAT format = D3DFMT_UNKNOWN;
        bool bInUse = false;
        uint32_t uSide = 0;
    };

    bool IssueLevelReads(Request& request, DDSHeaderInfo& header);
    int32_t Complete(Request& request);
    int32_t TakeStaging(D3DFORMAT format, uint32_t uSide);
    void ReturnStaging(Request& request);
    // Unlocks what the request locked and cancels what is still in flight.
    void Abandon(Request& request);
    bool CopyLevel(IDirect3DTexture9* pSource, IDirect3DTexture9* pDest, uint32_t uLevel);

    std::unique_ptr<BAS::IAsyncReader> m_pFileReader;
    IDirect3DDevice9* m_pDevice;
    CDDSHeaderManager m_headers;
    std::unordered_map<int32_t, Request> m_requests;
    int32_t m_iNextId = 0;
    std::vector<Staging> m_staging;
};

} // namespace GFX
