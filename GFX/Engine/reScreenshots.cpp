// Screenshots, the frame capture and the upsampled screenshot. Every file
// goes through the engine's file system, so a script names engine paths
// only, whatever the format.
#include "GFX/Engine/reScreenshots.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderDevice.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/D3DXTexture.h"
#include "Platform/D3DX/ImageFile.h"
#include "Platform/D3DX/ImagePixels.h"
#include "TOK/World/geWriteTGA.h"

namespace GFX {

namespace {

// Truncating keeps the tail of a longer old file out of the new image.
constexpr uint32_t kOpenForWriting = BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate;

// Takes the pointer by reference, so the caller's own copy becomes null and a second call does
// nothing.
template <class T>
void SafeRelease(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

// The surface as X8R8G8B8 words, converting any other format it has.
bool ReadPixels(IDirect3DSurface9* pSurface, std::vector<uint32_t>& pixels, uint32_t& uWidth, uint32_t& uHeight)
{
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    if (FAILED(pSurface->GetDesc(&desc)) || FAILED(pSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return false;
    uWidth = desc.Width;
    uHeight = desc.Height;
    const auto* pBits = static_cast<const uint8_t*>(locked.pBits);
    const size_t uPixels = size_t(uWidth) * uHeight;
    // From here a failed decode is carried in bRead instead of returning at once, so the surface
    // still gets unlocked.
    bool bRead = true;
    if (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8) {
        pixels.resize(uPixels);
        // Rows are copied one by one because the locked pitch may be wider than the pixels of a
        // row; the result is tightly packed.
        for (uint32_t y = 0; y < uHeight; ++y)
            std::memcpy(&pixels[size_t(y) * uWidth], pBits + size_t(y) * size_t(locked.Pitch), size_t(uWidth) * 4);
    } else {
        // The size of a level one row high serves as the packed row size, without the surface's
        // padding.
        const uint64_t uRowBytes = Platform::D3DX::LevelBytes(desc.Format, uWidth, 1);
        std::vector<uint8_t> packed(size_t(uRowBytes) * uHeight);
        for (uint32_t y = 0; y < uHeight; ++y)
            std::memcpy(&packed[size_t(y) * size_t(uRowBytes)], pBits + size_t(y) * size_t(locked.Pitch),
                        size_t(uRowBytes));
        Platform::D3DX::RgbaLevel level;
        // A row size of 0 means there is nothing to decode and counts as a failed read.
        bRead = uRowBytes && Platform::D3DX::DecodeLevel(desc.Format, packed.data(), uWidth, uHeight, level);
        if (bRead) {
            pixels.resize(uPixels);
            for (size_t i = 0; i < uPixels; ++i) {
                const uint8_t* t = &level.texels[i * 4];
                // The decoded texel has red first, while the word has red in bits 16 to 23: 0x12,
                // 0x34, 0x56 becomes 0xFF123456. The decoded alpha is dropped for opaque.
                pixels[i] = 0xFF000000u | uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
            }
        }
    }
    pSurface->UnlockRect();
    return bRead;
}

// File system exceptions end here as a logged error and false, so callers have one kind of failure
// to handle.
bool WriteFile(const std::string& strFile, const void* pData, uint32_t uSize)
{
    try {
        BAS::RCPtr<BAS::IBlock> pBlock = BAS::FSOpen(strFile.c_str(), kOpenForWriting);
        pBlock->SetSize(uSize);
        pBlock->Write(0, pData, uSize);
        return true;
    } catch (const BAS::Exception&) {
        BAS::LogError(g_catGFX, "Cannot write the image file '%s'\n", strFile.c_str());
        return false;
    }
}

// Blue, green, red bytes of each pixel, top row first, as a 24-bit TGA file.
bool WriteTGAFile(const std::string& strFile, const std::vector<uint8_t>& bgr, uint32_t uWidth, uint32_t uHeight)
{
    try {
        BAS::RCPtr<BAS::IBlock> pBlock = BAS::FSOpen(strFile.c_str(), kOpenForWriting);
        TOK::WriteTGA(pBlock, bgr.data(), uWidth, uHeight, 24);
        // A file left empty counts as a failure even when nothing was thrown.
        return pBlock->GetSize() != 0;
    } catch (const BAS::Exception&) {
        BAS::LogError(g_catGFX, "Cannot write the image file '%s'\n", strFile.c_str());
        return false;
    }
}

// TGA goes through the engine's own writer; the other formats are encoded in memory by D3DX and
// then written through the file system. BMP is the fallback of the choice below, so callers must
// turn eNone away first.
bool WriteSurface(IDirect3DSurface9* pSurface, ShotFormat format, const std::string& strFile)
{
    if (format == ShotFormat::eTga) {
        std::vector<uint32_t> pixels;
        uint32_t uWidth = 0, uHeight = 0;
        if (!ReadPixels(pSurface, pixels, uWidth, uHeight)) return false;
        std::vector<uint8_t> bgr(pixels.size() * 3);
        // In little-endian memory the low three bytes are blue, green, red: 0xFF123456 lies there
        // as 56 34 12 FF, and the last byte is left out.
        for (size_t i = 0; i < pixels.size(); ++i) std::memcpy(&bgr[i * 3], &pixels[i], 3);
        return WriteTGAFile(strFile, bgr, uWidth, uHeight);
    }
    const D3DXIMAGE_FILEFORMAT fileFormat = format == ShotFormat::eJpeg  ? D3DXIFF_JPG
                                            : format == ShotFormat::ePng ? D3DXIFF_PNG
                                                                         : D3DXIFF_BMP;
    ID3DXBuffer* pFile = nullptr;
    if (const HRESULT hr = D3DXSaveSurfaceToFileInMemory(&pFile, fileFormat, pSurface, nullptr, nullptr); FAILED(hr)) {
        ReportDXError(hr, "D3DXSaveSurfaceToFileInMemory failed for '%s'", strFile.c_str());
        return false;
    }
    const bool bWritten = WriteFile(strFile, pFile->GetBufferPointer(), pFile->GetBufferSize());
    pFile->Release();
    return bWritten;
}

// A system-memory copy of a render-target surface; null when it fails.
IDirect3DSurface9* CopyToSystemMemory(IDirect3DSurface9* pSource)
{
    D3DSURFACE_DESC desc;
    pSource->GetDesc(&desc);
    IDirect3DSurface9* pCopy = nullptr;
    // GetRenderTargetData needs a system-memory destination of the same size and format as its
    // source, so both are taken from the source's description.
    HRESULT hr = g_pD3DDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                           &pCopy, nullptr);
    if (SUCCEEDED(hr)) hr = g_pD3DDevice->GetRenderTargetData(pSource, pCopy);
    if (FAILED(hr)) {
        ReportDXError(hr, "Render target copy failed (%ux%u %s)", desc.Width, desc.Height,
                      RenderTargetFormatName(desc.Format));
        SafeRelease(pCopy);
    }
    return pCopy;
}

} // namespace

ShotFormat ShotFormatOf(const std::string& strFile)
{
    // Also keeps the pointer below from starting in front of the string. "a.png" passes, while
    // ".png" alone does not.
    if (strFile.size() <= 4) return ShotFormat::eNone;
    const char* szExtension = strFile.c_str() + strFile.size() - 4;
    if (strcasecmp(szExtension, ".jpg") == 0) return ShotFormat::eJpeg;
    if (strcasecmp(szExtension, ".tga") == 0) return ShotFormat::eTga;
    if (strcasecmp(szExtension, ".png") == 0) return ShotFormat::ePng;
    if (strcasecmp(szExtension, ".bmp") == 0) return ShotFormat::eBmp;
    return ShotFormat::eNone;
}

// The products are formed in 64 bits, so they don't wrap before the comparison. For a back buffer
// of 1920x1080 a factor of 34 passes with 65280 columns, and 35 fails with 67200.
bool IsUpsampleFactorValid(int64_t iFactor, uint32_t uWidth, uint32_t uHeight)
{
    return iFactor >= 1 && iFactor * uWidth <= kMaxImageSide && iFactor * uHeight <= kMaxImageSide;
}

// Copies the colour surface of target 0 into system memory. The caller owns the result and must
// release it; null means there was no device, target or copy.
IDirect3DSurface9* RenderDevice::CopyBackBuffer()
{
    if (!g_pD3DDevice || m_targets.empty() || !m_targets[0]) return nullptr;
    IDirect3DSurface9* pSource = m_targets[0]->AcquireColourSurface();
    if (!pSource) return nullptr;
    // GetRenderTargetData can't read a multisampled surface, so the samples are first resolved
    // into a plain one.
    if (g_d3dpp.MultiSampleType != D3DMULTISAMPLE_NONE && m_pResolveSurface) {
        g_pD3DDevice->StretchRect(pSource, nullptr, m_pResolveSurface, nullptr, D3DTEXF_NONE);
        pSource->Release();
        pSource = m_pResolveSurface;
        // The extra reference balances the common Release below; without it the device's own
        // resolve surface would lose its reference.
        pSource->AddRef();
    }
    IDirect3DSurface9* pCopy = CopyToSystemMemory(pSource);
    pSource->Release();
    return pCopy;
}

bool RenderDevice::SaveScreenshot(const std::string& strFile)
{
    // The name is checked before the copy, so an unsupported extension costs no read-back from the
    // GPU.
    const ShotFormat format = ShotFormatOf(strFile);
    if (format == ShotFormat::eNone) {
        BAS::Log(g_catGFX, "Please specify one of *.png, *.tga or *.jpg for screenshot file name\n");
        return false;
    }
    IDirect3DSurface9* pCopy = CopyBackBuffer();
    if (!pCopy) return false;
    const bool bWritten = WriteSurface(pCopy, format, strFile);
    pCopy->Release();
    return bWritten;
}

bool RenderDevice::SaveRenderTarget(int32_t iIndex, const std::string& strFile)
{
    const ShotFormat format = ShotFormatOf(strFile);
    if (format == ShotFormat::eNone || iIndex < 0 || size_t(iIndex) >= m_targets.size() || !m_targets[size_t(iIndex)])
        return false;
    RenderTarget& target = *m_targets[size_t(iIndex)];
    // A target without a colour texture is refused before its surface is asked for.
    if (!target.ColourTexture()) return false;
    IDirect3DSurface9* pSurface = target.AcquireColourSurface();
    if (!pSurface) return false;
    IDirect3DSurface9* pCopy = CopyToSystemMemory(pSurface);
    pSurface->Release();
    if (!pCopy) return false;
    const bool bWritten = WriteSurface(pCopy, format, strFile);
    pCopy->Release();
    return bWritten;
}

void RenderDevice::CaptureFrame()
{
    BAS::ScopedLock lock(&Lock());
    IDirect3DSurface9* pCopy = CopyBackBuffer();
    if (!pCopy) return;
    std::vector<uint32_t> pixels;
    FrameCapture capture;
    if (ReadPixels(pCopy, pixels, capture.uWidth, capture.uHeight)) {
        capture.bytes.resize(pixels.size() * 4);
        std::memcpy(capture.bytes.data(), pixels.data(), capture.bytes.size());
        // Replaced only after a successful read, so a failed capture leaves the previous one in
        // place.
        m_capture = std::move(capture);
    }
    pCopy->Release();
}

bool RenderDevice::BeginUpsampledScreenshot(uint32_t uFactor)
{
    BAS::ScopedLock lock(&Lock());
    // Old sums are dropped before anything can fail. An empty m_upsample is how the other methods
    // know that no upsampled screenshot is running.
    m_upsample = {};
    uint32_t uWidth = 0, uHeight = 0;
    GetRenderTargetSize(0, uWidth, uHeight);
    if (!IsUpsampleFactorValid(uFactor, uWidth, uHeight)) return false;
    // Three sums for each pixel of the enlarged image, counted in 64 bits. Factor 4 at 1920x1080
    // needs 7680 * 4320 * 3 = 99532800 sums, close to 400 MB, which is why a failed allocation is
    // handled.
    const uint64_t uSums = uint64_t(uFactor) * uWidth * uFactor * uHeight * 3;
    try {
        m_upsample.assign(size_t(uSums), 0);
    } catch (const std::bad_alloc&) {
        m_upsample = {};
        BAS::LogError(g_catGFX, "No memory for an upsampled screenshot of %ux%u\n", uFactor * uWidth,
                      uFactor * uHeight);
        return false;
    }
    m_uUpsampleFactor = uFactor;
    m_uUpsampleWidth = uWidth;
    m_uUpsampleHeight = uHeight;
    return true;
}

// Adds the current back buffer as one of the F times F interleaved samples; iX and iY give its
// place inside each enlarged pixel. Values are added, not stored, so several frames may go to the
// same place and be averaged by the divisor at the end.
void RenderDevice::AddUpsampleSample(int32_t iX, int32_t iY)
{
    BAS::ScopedLock lock(&Lock());
    const int64_t f = m_uUpsampleFactor;
    if (m_upsample.empty() || iX < 0 || iY < 0 || iX >= f || iY >= f) return;
    IDirect3DSurface9* pCopy = CopyBackBuffer();
    if (!pCopy) return;
    std::vector<uint32_t> pixels;
    uint32_t uWidth = 0, uHeight = 0;
    const bool bRead = ReadPixels(pCopy, pixels, uWidth, uHeight);
    pCopy->Release();
    // A back buffer whose size changed since the start would index outside the sums, so its frame
    // is dropped.
    if (!bRead || uWidth != m_uUpsampleWidth || uHeight != m_uUpsampleHeight) return;
    const size_t uRow = size_t(f) * uWidth;
    for (uint32_t y = 0; y < uHeight; ++y) {
        // With factor 2, width 3 and sample (1, 0), row y = 1 starts at ((2 * 1 + 0) * 6 + 1) * 3
        // = 39. Each further pixel steps 3 * 2 = 6 sums, so the next lands at 45, two enlarged
        // columns on.
        uint32_t* pSums = &m_upsample[((size_t(f) * y + size_t(iY)) * uRow + size_t(iX)) * 3];
        const uint32_t* pPixel = &pixels[size_t(y) * uWidth];
        for (uint32_t x = 0; x < uWidth; ++x, pSums += 3 * f) {
            const uint32_t p = pPixel[x];
            pSums[0] += p & 0xFF;
            pSums[1] += (p >> 8) & 0xFF;
            pSums[2] += (p >> 16) & 0xFF;
        }
    }
}

bool RenderDevice::EndUpsampledScreenshot(const std::string& strFile, int32_t iDownsample, int32_t iDivisor)
{
    BAS::ScopedLock lock(&Lock());
    if (m_upsample.empty()) return false;
    // Taking the sums out ends the session before any writing, so a failed write leaves none
    // running. The explicit reset is there because a moved-from vector's content is unspecified.
    std::vector<uint32_t> sums = std::move(m_upsample);
    m_upsample = {};
    const size_t f = m_uUpsampleFactor;
    uint32_t uWidth = uint32_t(f * m_uUpsampleWidth), uHeight = uint32_t(f * m_uUpsampleHeight);
    // Adds up each F by F block and divides by iDownsample, not by F * F itself: with factor 2 and
    // four sums of 100, a value of 4 gives 100 again. At 1 or below the enlarged image is written
    // as it is.
    if (iDownsample > 1) {
        std::vector<uint32_t> blocks(size_t(m_uUpsampleWidth) * m_uUpsampleHeight * 3);
        for (size_t y = 0; y < m_uUpsampleHeight; ++y)
            for (size_t x = 0; x < m_uUpsampleWidth; ++x)
                for (size_t c = 0; c < 3; ++c) {
                    uint64_t uSum = 0;
                    for (size_t dy = 0; dy < f; ++dy)
                        for (size_t dx = 0; dx < f; ++dx) uSum += sums[((y * f + dy) * uWidth + x * f + dx) * 3 + c];
                    blocks[(y * m_uUpsampleWidth + x) * 3 + c] = uint32_t(uSum / uint64_t(iDownsample));
                }
        sums = std::move(blocks);
        uWidth = m_uUpsampleWidth;
        uHeight = m_uUpsampleHeight;
    }
    // Zero and negative divisors count as 1. The cast below keeps only the low eight bits, so the
    // divisors must bring each sum down to 255 or less; three frames added at each place need 3.
    const uint32_t uDivisor = uint32_t(std::max(iDivisor, 1));
    std::vector<uint8_t> bgr(sums.size());
    for (size_t i = 0; i < sums.size(); ++i) bgr[i] = uint8_t(sums[i] / uDivisor);
    // Frees the large buffer before the file is written.
    sums = {};
    return WriteTGAFile(strFile, bgr, uWidth, uHeight);
}

// Drops the sums without writing a file; with no screenshot running it changes nothing.
void RenderDevice::CancelUpsampledScreenshot()
{
    BAS::ScopedLock lock(&Lock());
    m_upsample = {};
}

} // namespace GFX
