/*
 * Loads brush patterns as grey pictures and samples them, rotated and scaled, for the brushes.
 * LoadBrushPattern reads a file and hands its bytes to DecodeBrushPattern, which lets Direct3D
 * convert the image; a pattern ends up either complete or empty. SampleBrushPattern accepts both,
 * and ListBrushPatternFiles supplies the file names to choose from.
 */
#include "TOK/Editor/edBrushPattern.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reRenderDevice.h"
#include "Platform/D3DX/D3DXTexture.h"

namespace EDIT {

namespace {

constexpr uint32_t kReadShared = BAS::FS::omRead | BAS::FS::omShareRead;

// Compares only the part after the last '/', in lower case: "a/Default.DDS" matches,
// "a/default.tga" does not.
bool IsDefaultPattern(const std::string& strPath)
{
    const size_t uSlash = strPath.find_last_of('/');
    std::string strName = strPath.substr(uSlash == std::string::npos ? 0 : uSlash + 1);
    std::transform(strName.begin(), strName.end(), strName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strName == "default.dds";
}

// A whole float as a pixel index before masking: saturated, NaN as 0. The
// mask keeps any value inside the picture.
int64_t IndexOf(float f)
{
    if (!(f == f))
        return 0;
    // The limit lies well inside the 64-bit range, so the conversion is defined and the + 1 in
    // SampleBrushPattern cannot overflow.
    return static_cast<int64_t>(std::clamp(f, -4.0e18f, 4.0e18f));
}

// Releases the surface however the decoding ends.
struct SurfaceHolder {
    // Starts as null, so nothing is released when creating the surface fails.
    IDirect3DSurface9* p = nullptr;
    ~SurfaceHolder()
    {
        if (p) p->Release();
    }
};

} // namespace

// The old pattern is dropped first, so every early return leaves an empty one. The new size and
// pixels are set only at the end.
bool DecodeBrushPattern(BrushPattern& pattern, const void* pData, uint32_t uSize)
{
    pattern.pixels.clear();
    pattern.iWidth = pattern.iHeight = 0;
    D3DXIMAGE_INFO info{};
    if (!GFX::g_pD3DDevice || FAILED(D3DXGetImageInfoFromFileInMemory(pData, uSize, &info)))
        return false;
    // Checked before anything of the image's size is allocated.
    if (info.Width == 0 || info.Height == 0 || info.Width > kMaxPatternSide || info.Height > kMaxPatternSide)
        return false;
    SurfaceHolder surface;
    // The surface has the picture's own size, and loading converts any file format to four bytes a
    // pixel, which the loop below relies on.
    if (FAILED(GFX::g_pD3DDevice->CreateOffscreenPlainSurface(info.Width, info.Height, D3DFMT_X8R8G8B8,
                                                              D3DPOOL_SYSTEMMEM, &surface.p, nullptr)) ||
        FAILED(D3DXLoadSurfaceFromFileInMemory(surface.p, nullptr, nullptr, pData, uSize, nullptr, D3DX_DEFAULT, 0,
                                               nullptr)))
        return false;
    D3DLOCKED_RECT locked{};
    if (FAILED(surface.p->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return false;
    const size_t uCount = size_t(info.Width) * info.Height;
    std::vector<uint8_t> grey(uCount);
    const auto* pBytes = static_cast<const uint8_t*>(locked.pBits);
    // The rows are read packed, as the pattern files are written.
    for (size_t n = 0; n < uCount; ++n) {
        const uint8_t* p = pBytes + 4 * n;
        // The mean of the three colour bytes, rounded down: 10, 10 and 11 give 10. The fourth byte
        // is ignored.
        grey[n] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
    surface.p->UnlockRect();
    pattern.pixels = std::move(grey);
    pattern.iWidth = static_cast<int32_t>(info.Width);
    pattern.iHeight = static_cast<int32_t>(info.Height);
    return true;
}

void LoadBrushPattern(BrushPattern& pattern, const std::string& strFile)
{
    bool bLoaded = false;
    try {
        // Thrown inside the try so that a missing file system takes the same path as an unreadable
        // file.
        if (!BAS::GetGlobalFS())
            throw std::runtime_error("no file system");
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strFile.c_str(), kReadShared);
        std::vector<uint8_t> bytes(pFile ? pFile->GetSize() : 0);
        if (pFile && !bytes.empty()) {
            pFile->Read(0, bytes.data(), uint32_t(bytes.size()));
            bLoaded = DecodeBrushPattern(pattern, bytes.data(), uint32_t(bytes.size()));
        }
    } catch (...) {
        // Files come from mods: whatever reading them throws, the pattern stays empty.
    }
    // Cleared here as well, because an exception from opening or reading comes before the decoder
    // has emptied the old pattern.
    if (!bLoaded) {
        pattern.pixels.clear();
        pattern.iWidth = pattern.iHeight = 0;
        BAS::Log(BAS::g_catDebug, "Failed to load pattern '%s'", strFile.c_str());
    }
}

int32_t SampleBrushPattern(const BrushPattern& pattern, int32_t x, int32_t y)
{
    // An empty pattern answers the highest value everywhere, so a brush whose picture failed to
    // load acts as if it had a plain white one.
    if (pattern.IsEmpty())
        return 255;
    const float a = pattern.fAngle * 0.017453292519943278f;
    const float s = std::sin(a), c = std::cos(a);
    // Coordinates are divided by the scale, so a scale of 2 shows the pattern twice as large.
    const float k = 1.0f / pattern.fScale;
    const float fX = static_cast<float>(x), fY = static_cast<float>(y);
    const float u = (fY * s + fX * c) * k;
    const float v = (fY * c - fX * s) * k;
    const float fU = std::floor(u), fV = std::floor(v);
    const float fu = u - fU, fv = v - fV;
    const int64_t iu = IndexOf(fU), iv = IndexOf(fV);
    // With a width of 64 the mask is 63: column 64 becomes 0 and -1 becomes 63, so the pattern
    // repeats in both directions. This even tiling needs sides that are powers of two.
    const int64_t w = pattern.iWidth - 1, h = pattern.iHeight - 1;
    const int64_t x0 = iu & w, x1 = (iu + 1) & w, y0 = iv & h, y1 = (iv + 1) & h;
    auto p = [&](int64_t px, int64_t py) { return static_cast<float>(pattern.pixels[size_t(py * pattern.iWidth + px)]); };
    // Blends the four neighbouring pixels by the fractions: at u = 2.25 a row takes a quarter of
    // column 3 and three quarters of column 2.
    const float fTop = p(x1, y0) * fu + p(x0, y0) * (1.0f - fu);
    const float fBottom = p(x1, y1) * fu + p(x0, y1) * (1.0f - fu);
    return std::clamp(BAS::TruncToInt32(fTop * (1.0f - fv) + fBottom * fv), 0, 255);
}

std::vector<std::string> ListBrushPatternFiles(const char* szFolder)
{
    std::vector<std::string> files;
    // Tools and tests may run an editor without files.
    if (!BAS::GetGlobalFS() || !BAS::FSExists(szFolder))
        return files;
    try {
        files = BAS::EnumFilesRecursive(szFolder, "*.(tga|dds)");
    } catch (...) {
        return {};
    }
    std::sort(files.begin(), files.end());
    const auto it = std::find_if(files.begin(), files.end(), IsDefaultPattern);
    if (it != files.end())
        std::rotate(files.begin(), it, it + 1);
    return files;
}

} // namespace EDIT
