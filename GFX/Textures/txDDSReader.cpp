/*
 * Carries a request through up to two stages: a header read when the header is not cached, then
 * one read per wanted level into locked staging memory. RequestTexture starts whichever stage
 * applies, and Poll has to be called to move it on: it issues the level reads after the header
 * read and copies to the target once the last level is in. A non-null pHeader marks the first
 * stage; without it, each entry in reads stands for a staging level still locked. The target must
 * outlive its request, since only the raw pointer is kept.
 */
#include "GFX/Textures/txDDSReader.h"

#include <algorithm>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "GFX/Textures/txDtmVars.h"

namespace GFX {

namespace {

// The header's top-level size in bytes, as its pitch or linear size gives it.
uint64_t HeaderTopLevelBytes(const DDSHeaderInfo& header)
{
    // A pitch is bytes per row, so it is multiplied by the number of rows. The width serves for
    // that because IssueLevelReads has already turned away files that are not square: a pitch of
    // 1024 at side 256 gives 262144.
    uint64_t uBytes = header.pitchOrLinearSize;
    if (header.flags & kDDSFlagPitch)
        uBytes *= header.width;
    return uBytes;
}

// Restores the flag on every way out of RequestTexture.
class NoSyncHeaderReads {
public:
    // Keeps the earlier value instead of assuming true, so a caller that had already switched
    // reads off finds them still off.
    NoSyncHeaderReads() : m_bWas(g_bAllowSyncHeaderReads) { g_bAllowSyncHeaderReads = false; }
    ~NoSyncHeaderReads() { g_bAllowSyncHeaderReads = m_bWas; }

private:
    bool m_bWas;
};

} // namespace

uint64_t DDSLevelBytes(uint32_t format, uint32_t uSide)
{
    const D3DFORMAT f = static_cast<D3DFORMAT>(format);
    if (const uint64_t uBlock = BytesPerBlock(f)) {
        // Sides round up to whole 4 x 4 blocks: a DXT1 level of side 2 still takes one block of 8
        // bytes.
        const uint64_t uBlocks = (uint64_t(uSide) + 3) / 4;
        return uBlocks * uBlocks * uBlock;
    }
    return uint64_t(uSide) * uSide * BytesPerTexel(f);
}

CAsyncDDSReader::CAsyncDDSReader(std::unique_ptr<BAS::IAsyncReader> pFileReader, IDirect3DDevice9* pDevice)
    : m_pFileReader(std::move(pFileReader)), m_pDevice(pDevice)
{
}

std::unique_ptr<CAsyncDDSReader> CAsyncDDSReader::Create(bool bAsynchronous, IDirect3DDevice9* pDevice)
{
    std::unique_ptr<BAS::IAsyncReader> pReader(bAsynchronous ? BAS::CreateAsyncReader() : BAS::CreateSyncReader());
    return std::make_unique<CAsyncDDSReader>(std::move(pReader), pDevice);
}

// The worker threads go first: nothing writes into a staging level after that.
CAsyncDDSReader::~CAsyncDDSReader()
{
    m_pFileReader.reset();
    // Requests still waiting for a header have locked nothing, and their reads entry names no
    // staging level.
    for (auto& [iId, request] : m_requests)
        if (!request.pHeader)
            for (const LevelRead& read : request.reads)
                m_staging[request.iStaging].pTexture->UnlockRect(read.uStagingLevel);
    for (Staging& staging : m_staging)
        staging.pTexture->Release();
}

int32_t CAsyncDDSReader::RequestTexture(const std::string& strFile, IDirect3DTexture9* pTarget)
{
    Request request;
    request.pTarget = pTarget;
    request.strFile = strFile;
    DDSHeaderInfo* pHeader = nullptr;
    {
        NoSyncHeaderReads noDisk;
        pHeader = m_headers.GetHeader(strFile);
    }
    if (pHeader) {
        if (!IssueLevelReads(request, *pHeader))
            return -1;
    } else {
        // The buffer lives on the heap, so its address stays good for the reader while the request
        // itself is moved into the map.
        request.pHeader = std::make_unique<uint8_t[]>(kDDSHeaderBytes);
        const uint32_t uId = m_pFileReader->Request(strFile.c_str(), 0, kDDSHeaderBytes, request.pHeader.get());
        if (uId != 0)
            request.reads.push_back({uId, 0, false});
    }
    if (request.reads.empty())
        return -1;
    // Minus one tells the caller that nothing was started, so it is not given out as an id.
    if (m_iNextId == -1)
        m_iNextId = 0;
    const int32_t iId = m_iNextId++;
    m_requests.emplace(iId, std::move(request));
    return iId;
}

bool CAsyncDDSReader::IssueLevelReads(Request& request, DDSHeaderInfo& header)
{
    request.reads.clear();
    D3DSURFACE_DESC target{};
    if (!request.pTarget || request.pTarget->GetLevelDesc(0, &target) != D3D_OK)
        return false;
    // Normalising comes last because it writes into the cached header; a file that does not fit
    // the target is refused before that.
    if (header.width != header.height || target.Width != target.Height || header.format != uint32_t(target.Format) ||
        !NormaliseDDSHeader(header))
        return false;
    // The file's own pitch must agree with the level its format and side
    // make, or reads would spill past the staging level.
    if (HeaderTopLevelBytes(header) != DDSLevelBytes(header.format, header.width)) {
        BAS_LOG(BAS::g_catDebug, "DDS file %s: its header's level size disagrees with its format and size",
                request.strFile.c_str());
        return false;
    }
    request.iStaging = TakeStaging(target.Format, target.Width);
    if (request.iStaging < 0)
        return false;
    IDirect3DTexture9* pStaging = m_staging[request.iStaging].pTexture;
    const uint32_t uTargetLevels = request.pTarget->GetLevelCount();
    uint64_t uOffset = kDDSHeaderBytes;
    uint32_t uStagingLevel = 0;
    // Skipped levels still advance the offset. With a DXT1 file of side 1024 and a target of side
    // 256, the levels of 524288 and 131072 bytes are passed over, and the 256 level is read from
    // offset 655488 into staging level 0.
    for (uint32_t uSide = header.width, i = 0; uSide >= 1 && i < header.mipMapCount && uStagingLevel < uTargetLevels;
         uSide /= 2, ++i) {
        const uint64_t uBytes = DDSLevelBytes(header.format, uSide);
        if (uSide <= target.Width) {
            D3DLOCKED_RECT locked{};
            if (uOffset + uBytes <= 0xFFFFFFFFu && pStaging->LockRect(uStagingLevel, &locked, nullptr, 0) == D3D_OK) {
                const uint32_t uId = m_pFileReader->Request(request.strFile.c_str(), static_cast<uint32_t>(uOffset),
                                                           static_cast<uint32_t>(uBytes),
                                                           static_cast<uint8_t*>(locked.pBits));
                if (uId == 0)
                    BAS_LOG(BAS::g_catDebug, "async read failed");
                // Recorded even with id 0: the level is locked and has to be unlocked later, and
                // Complete counts the id as a failed read.
                request.reads.push_back({uId, uStagingLevel, false});
            }
            // Counts on even when the lock failed, so that each smaller side still meets the
            // staging level of its own size.
            ++uStagingLevel;
        }
        uOffset += uBytes;
    }
    // With no level locked the result is still true; both callers test reads for emptiness and
    // treat that as failure.
    if (request.reads.empty())
        ReturnStaging(request);
    return true;
}

int32_t CAsyncDDSReader::Poll(int32_t iRequest)
{
    auto it = m_requests.find(iRequest);
    if (it == m_requests.end())
        return kDDSUnknown;
    Request& request = it->second;
    int32_t iStatus;
    if (request.pHeader) {
        iStatus = m_pFileReader->GetStatus(request.reads.front().uId);
        if (iStatus == BAS::kReadPending)
            return kDDSLoading;
        request.reads.clear();
        if (iStatus == BAS::kReadDone) {
            DDSHeaderInfo* pHeader = m_headers.AddHeader(request.strFile, request.pHeader.get());
            // Dropped before the level reads are issued, since from then on a null pHeader tells
            // the destructor and Abandon that reads hold locked levels.
            request.pHeader.reset();
            iStatus = pHeader && IssueLevelReads(request, *pHeader) && !request.reads.empty() ? kDDSLoading
                                                                                               : kDDSFailed;
        } else {
            request.pHeader.reset();
        }
    } else {
        iStatus = Complete(request);
    }
    // The staging texture has gone back to the pool by now, so the request can go; polling the
    // same id again answers kDDSUnknown.
    if (iStatus != kDDSLoading)
        m_requests.erase(it);
    return iStatus;
}

int32_t CAsyncDDSReader::Complete(Request& request)
{
    bool bFailed = false, bLoading = false, bAborted = false;
    for (LevelRead& read : request.reads) {
        if (read.bDone)
            continue;
        // A read that could not be queued has failed; the reader never knew it.
        const int32_t iStatus = read.uId == 0 ? BAS::kReadFailed : m_pFileReader->GetStatus(read.uId);
        if (iStatus == BAS::kReadFailed)
            bFailed = true;
        else if (iStatus == BAS::kReadPending)
            bLoading = true;
        else if (iStatus != BAS::kReadDone)
            bAborted = true;
        read.bDone = iStatus != BAS::kReadPending;
    }
    // One failed or aborted read ends the request at once, even with others in flight. Otherwise
    // it waits for every level, so the target is not touched by a load that is only partly read.
    if (!bFailed && bLoading && !bAborted)
        return kDDSLoading;
    IDirect3DTexture9* pStaging = m_staging[request.iStaging].pTexture;
    const bool bCopy = !bFailed && !bAborted;
    bool bTargetLeft = true;
    for (const LevelRead& read : request.reads) {
        if (!bCopy && !read.bDone)
            m_pFileReader->Cancel(read.uId);
        // Each level is unlocked before it is copied, because Direct3D does not copy from a locked
        // surface. Unlocking goes on for the remaining levels even when copying has stopped.
        pStaging->UnlockRect(read.uStagingLevel);
        if (bCopy && bTargetLeft)
            bTargetLeft = CopyLevel(pStaging, request.pTarget, read.uStagingLevel);
    }
    request.reads.clear();
    ReturnStaging(request);
    return bFailed ? kDDSFailed : bAborted ? kDDSUnknown : kDDSDone;
}

// False means only that the target has no such level, which ends the copying; a Direct3D call that
// fails here still gives true.
bool CAsyncDDSReader::CopyLevel(IDirect3DTexture9* pSource, IDirect3DTexture9* pDest, uint32_t uLevel)
{
    if (uLevel >= pDest->GetLevelCount())
        return false;
    IDirect3DSurface9* pFrom = nullptr;
    IDirect3DSurface9* pTo = nullptr;
    if (pSource->GetSurfaceLevel(uLevel, &pFrom) == D3D_OK && pDest->GetSurfaceLevel(uLevel, &pTo) == D3D_OK) {
        // UpdateSurface takes a system-memory source and a default-pool destination, so a managed
        // target is locked and filled by hand. The setting must therefore still match the pool the
        // target was created in.
        if (g_varDtmUseManagedPool.Get() == 0) {
            m_pDevice->UpdateSurface(pFrom, nullptr, pTo, nullptr);
        } else {
            D3DSURFACE_DESC desc{};
            D3DLOCKED_RECT from{}, to{};
            pFrom->GetDesc(&desc);
            if (pFrom->LockRect(&from, nullptr, 0) == D3D_OK) {
                if (pTo->LockRect(&to, nullptr, 0) == D3D_OK) {
                    // Rows of blocks for DXT (a 2 x 2 or 1 x 1 level is one
                    // row of one block), of texels for the plain formats.
                    const size_t uRowBytes = static_cast<size_t>(std::min(from.Pitch, to.Pitch));
                    for (uint32_t r = 0; r < RowCount(desc.Format, desc.Height); ++r)
                        std::memcpy(static_cast<uint8_t*>(to.pBits) + size_t(r) * to.Pitch,
                                    static_cast<const uint8_t*>(from.pBits) + size_t(r) * from.Pitch, uRowBytes);
                    pTo->UnlockRect();
                }
                pFrom->UnlockRect();
            }
        }
    }
    // GetSurfaceLevel adds a reference, and the first call may have succeeded where the second did
    // not, so each is released on its own.
    if (pFrom) pFrom->Release();
    if (pTo) pTo->Release();
    return true;
}

// Reuses a free texture of the same format and side, else makes one; the pool shrinks only in the
// destructor. Two overlapping requests of one kind get two textures, and a later one takes
// whichever is free. The answer is an index because a pointer into the vector would not survive
// its growth.
int32_t CAsyncDDSReader::TakeStaging(D3DFORMAT format, uint32_t uSide)
{
    for (size_t i = 0; i < m_staging.size(); ++i) {
        Staging& staging = m_staging[i];
        if (!staging.bInUse && staging.format == format && staging.uSide == uSide) {
            staging.bInUse = true;
            return static_cast<int32_t>(i);
        }
    }
    IDirect3DTexture9* pTexture = nullptr;
    // Zero levels asks for the whole mip chain, so a staging level has the same side as the target
    // level of that number.
    if (!m_pDevice || m_pDevice->CreateTexture(uSide, uSide, 0, 0, format, D3DPOOL_SYSTEMMEM, &pTexture, nullptr) != D3D_OK)
        return -1;
    m_staging.push_back({pTexture, format, true, uSide});
    return static_cast<int32_t>(m_staging.size() - 1);
}

void CAsyncDDSReader::ReturnStaging(Request& request)
{
    if (request.iStaging >= 0)
        m_staging[request.iStaging].bInUse = false;
    // Forgetting the index makes a second call harmless: it cannot free a texture that another
    // request has taken since.
    request.iStaging = -1;
}

void CAsyncDDSReader::Abandon(Request& request)
{
    for (const LevelRead& read : request.reads) {
        if (!read.bDone)
            m_pFileReader->Cancel(read.uId);
        // Depends on pHeader being still in place, so the reset has to stay below the loop.
        if (!request.pHeader)
            m_staging[request.iStaging].pTexture->UnlockRect(read.uStagingLevel);
    }
    request.reads.clear();
    request.pHeader.reset();
    ReturnStaging(request);
}

// Ids already finished or never issued are ignored, so a caller may cancel without knowing whether
// Poll has ended the request.
void CAsyncDDSReader::Cancel(int32_t iRequest)
{
    auto it = m_requests.find(iRequest);
    if (it == m_requests.end())
        return;
    Abandon(it->second);
    m_requests.erase(it);
}

} // namespace GFX
