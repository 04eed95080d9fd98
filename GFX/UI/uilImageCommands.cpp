/*
 * Queues pictures as commands, either as slices of a UI image or as a whole engine texture, and
 * finds the centre box marked in an image file. DrawImage and DrawFrame both end in
 * QueueImageSlice, which checks the index and fills in a missing source box. The functions take
 * the UI lock themselves and call each other while holding it, so it must be a lock that one
 * thread can take again.
 */
#include "GFX/UI/uilImageCommands.h"

#include <stb_image.h>

#include <unordered_map>
#include <vector>

#include "GFX/Scene/gfxUiLock.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/UI/gfxUIImageFile.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilNineSlice.h"

namespace GFX::UIL {

namespace {

// The texture manager's texture of the name, when it is a plain texture.
IDirect3DBaseTexture9* FindPlainTexture(const std::string& strName)
{
    if (!g_pTextureManager)
        return nullptr;
    const int32_t iId = g_pTextureManager->FindOrAddExistingTexture(strName.c_str(), TextureKind::Standalone);
    if (iId == -1)
        return nullptr;
    IDirect3DBaseTexture9* pTexture = g_pTextureManager->GetD3DTexture(iId);
    // Cube and volume textures count as not found, which lets DrawImage go on to the UI image of
    // that name.
    return pTexture && pTexture->GetType() == D3DRTYPE_TEXTURE ? pTexture : nullptr;
}

// Shared by GetCenterRectangle and ForgetCenterRectangles, which touch it only under the UI lock.
std::unordered_map<std::string, BAS::Box>& CenterRectangles()
{
    static std::unordered_map<std::string, BAS::Box> s_cache;
    return s_cache;
}

// Alpha is ignored: opaque black is unlit, and a fully transparent red pixel is lit.
bool IsLit(const stbi_uc* pRgba) { return pRgba[0] != 0 || pRgba[1] != 0 || pRgba[2] != 0; }

// The first two lit pixels along a line of the image, or the line's ends.
std::pair<int32_t, int32_t> Marks(const stbi_uc* pFirst, int32_t iCount, size_t uStep)
{
    // For 32 pixels lit at 8 and 23 the result is 8 and 23; lit only at 8 it is 8 and 31; with
    // none lit, 0 and 31.
    int32_t found[2] = {0, iCount - 1};
    int32_t n = 0;
    for (int32_t i = 0; i < iCount && n < 2; ++i)
        if (IsLit(pFirst + size_t(i) * uStep))
            found[n++] = i;
    return {found[0], found[1]};
}

} // namespace

void QueueImageSlice(const BAS::Box& source, const BAS::Box& dest, int32_t iImage, uint32_t uColor)
{
    // Held from the range check to the queueing, so the image list cannot change under the checked
    // index.
    BAS::ScopedLock lock(&GetLock());
    if (iImage < 0 || iImage >= GetImageCount())
        return;
    Command cmd;
    cmd.uType = uilImageSlice;
    cmd.iIndex = iImage;
    cmd.uColor = uColor;
    cmd.a = dest;
    const Image& image = GetImage(iImage);
    cmd.b = source.IsValid() && !source.IsEmpty()
                ? source
                : BAS::Box(BAS::Point(0, 0), BAS::Point(image.width, image.height));
    QueueCommand(cmd);
}

void DrawImage(const std::string& strName, const BAS::Box& source, const BAS::Box& dest, uint32_t uColor)
{
    BAS::ScopedLock lock(&GetLock());
    if (source.IsEmpty()) {
        if (IDirect3DBaseTexture9* pTexture = FindPlainTexture(strName)) {
            QueueTexture(pTexture, uColor, dest);
            return;
        }
    }
    // Also reached with an empty source box when no plain texture has the name; QueueImageSlice
    // then takes the whole image.
    const int32_t iImage = GetImageIndex(strName);
    if (iImage != -1)
        QueueImageSlice(source, dest, iImage, uColor);
}

void DrawFrame(const std::string& strName, const BAS::Box& dest, const BAS::Box& centre, bool bStretch,
               bool bNoCentre)
{
    const int32_t iImage = GetImageIndex(strName);
    if (iImage == -1)
        return;
    FrameLayout frame;
    {
        // Only the size is read under this lock. Each slice locks again and checks the index anew,
        // so an index that has left the list by then queues nothing.
        BAS::ScopedLock lock(&GetLock());
        frame.imageSize = BAS::Point(GetImage(iImage).width, GetImage(iImage).height);
    }
    frame.dest = dest;
    frame.centre = centre;
    frame.bStretch = bStretch;
    frame.bNoCentre = bNoCentre;
    const uint32_t uColor = GetColor();
    SliceFrame(frame, [&](const BAS::Box& source, const BAS::Box& to) { QueueImageSlice(source, to, iImage, uColor); });
}

BAS::Box GetCenterRectangle(const std::string& strName)
{
    // Kept through reading and decoding, so a second thread asking for the same name waits and
    // then finds the cached box.
    BAS::ScopedLock lock(&GetLock());
    std::unordered_map<std::string, BAS::Box>& cache = CenterRectangles();
    if (const auto it = cache.find(strName); it != cache.end())
        return it->second;
    std::vector<uint8_t> bytes;
    int w = 0, h = 0, channels = 0;
    // The file comes from a mod: its claimed size is checked before it is decoded.
    if (!ReadWholeFile(strName, bytes) || bytes.empty() ||
        !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
        uint32_t(w) > kMaxImageSide || uint32_t(h) > kMaxImageSide)
        return BAS::Box();
    // The last argument forces four channels whatever the file holds; the byte steps below rely on
    // it.
    stbi_uc* pPixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pPixels)
        return BAS::Box();
    const auto [x0, x1] = Marks(pPixels, w, 4);
    // One row down is w * 4 bytes, 400 for an image 100 pixels wide.
    const auto [y0, y1] = Marks(pPixels, h, size_t(w) * 4);
    stbi_image_free(pPixels);
    const BAS::Box box(BAS::Point(x0, y0), BAS::Point(x1, y1));
    cache.emplace(strName, box);
    return box;
}

// A cached name is not read from its file again until this has run.
void ForgetCenterRectangles()
{
    BAS::ScopedLock lock(&GetLock());
    CenterRectangles().clear();
}

} // namespace GFX::UIL
