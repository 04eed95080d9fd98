/*
 * Keeps the UI images in one shared list: a name is looked up or its file read, the image is
 * appended with its file bytes, and UploadImage later gives it a node in the atlas packer or a
 * texture of its own. InitImages must come first, as it makes the packer that uploads need.
 * Changes to the list set bDirty to ask for atlas work. An index is a position in the list, which
 * ShutdownImages empties, so a kept index has to be checked against the size.
 */
#include "GFX/UI/gfxUIImages.h"

#include "BAS/Core/crString.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/gfxUIImageFile.h"
#include "GFX/UI/gfxUIImageState.h"
#include "Platform/D3DX/D3DXTexture.h"

namespace GFX::UIL {

ImageState& GetImageState()
{
    static ImageState state;
    return state;
}

namespace {

bool FitsAtlas(const ImageState& s, const Image& image) { return image.width <= s.maxW && image.height <= s.maxH; }

} // namespace

void InitImages(const ImageAtlasSetup& setup)
{
    // ShutdownImages takes the same lock again inside this one, so the lock must let its own
    // thread nest.
    BAS::ScopedLock lock(&GetLock());
    ShutdownImages();
    ImageState& s = GetImageState();
    s.setup = setup;
    // A texture 2048 wide with a text cache of 512 gives 768. A cache wider than the texture gives
    // 0, and then no image fits the atlas.
    s.maxW = std::max(setup.textureWidth - setup.textCacheWidth, 0) / 2;
    s.maxH = std::max(setup.textureHeight, 0) / 2;
    s.packer.emplace(BAS::Box({setup.textCacheWidth, 0}, {setup.textureWidth, setup.textureHeight}));
    s.uMaxTextureSide = GetMaxImageSide(setup.pDevice);
    s.bDirty = true;
}

// Leaves the pointer null, so a second call releases nothing twice. The atlas node is not given
// back here.
void ReleaseImage(Image& image)
{
    if (image.pOwnTexture)
        image.pOwnTexture->Release();
    image.pOwnTexture = nullptr;
    image.fileData = {};
}

void ShutdownImages()
{
    BAS::ScopedLock lock(&GetLock());
    ImageState& s = GetImageState();
    for (Image& image : s.images)
        ReleaseImage(image);
    // The names map to positions in the list, so both must be emptied together.
    s.images.clear();
    s.names.clear();
    s.processed = 0;
    if (s.packer)
        s.packer->Reset();
    s.bDirty = true;
}

void SetImageCommandVisitor(ImageCommandVisitor visitor)
{
    BAS::ScopedLock lock(&GetLock());
    GetImageState().visitor = std::move(visitor);
}

void SetAtlasCopyAllocator(AtlasCopyAllocator allocator)
{
    BAS::ScopedLock lock(&GetLock());
    GetImageState().copyAllocator = std::move(allocator);
}

int32_t GetMaxAtlasImageWidth() { return GetImageState().maxW; }
int32_t GetMaxAtlasImageHeight() { return GetImageState().maxH; }

// Holds the lock across the whole call, so a new file is read inside it, unlike in MeasureImage.
int32_t GetImageIndex(std::string_view name)
{
    BAS::ScopedLock lock(&GetLock());
    return FindOrLoadImage(BAS::ToLower(name));
}

// The name is the map's key and must already be in lower case. The lock is let go between the
// first lookup and the second, so that a slow read does not block others. A file that fails is not
// remembered: the next call tries it again.
int32_t FindOrLoadImage(const std::string& strLowerName)
{
    ImageState& s = GetImageState();
    {
        BAS::ScopedLock lock(&GetLock());
        if (const auto it = s.names.find(strLowerName); it != s.names.end())
            return it->second;
    }
    std::vector<uint8_t> bytes;
    int32_t w = 0, h = 0;
    if (!ReadWholeFile(strLowerName, bytes) || !ReadImageSize(strLowerName, bytes, s.uMaxTextureSide, w, h))
        return -1;
    BAS::ScopedLock lock(&GetLock());
    // Another thread may have read the same file meanwhile.
    if (const auto it = s.names.find(strLowerName); it != s.names.end())
        return it->second;
    const int32_t index = static_cast<int32_t>(s.images.size());
    // The bytes move into the image, so its first decode needs no second read of the file.
    s.images.push_back(Image{strLowerName, w, h, -1, nullptr, std::move(bytes)});
    s.names.emplace(strLowerName, index);
    s.bDirty = true;
    return index;
}

BAS::Box MeasureImage(std::string_view name)
{
    const int32_t index = FindOrLoadImage(BAS::ToLower(name));
    BAS::ScopedLock lock(&GetLock());
    const ImageState& s = GetImageState();
    // The list may have been emptied between the call above and this lock, so even a found index
    // is checked again.
    if (index < 0 || index >= static_cast<int32_t>(s.images.size()))
        return BAS::Box();
    return BAS::Box({0, 0}, {s.images[index].width, s.images[index].height});
}

bool IsImageLoaded(std::string_view name)
{
    BAS::ScopedLock lock(&GetLock());
    const ImageState& s = GetImageState();
    return s.names.count(BAS::ToLower(name)) != 0;
}

void InvalidateImages()
{
    BAS::ScopedLock lock(&GetLock());
    // The images and their indices stay; with processed at 0 none counts as placed any more.
    GetImageState().processed = 0;
    GetImageState().bDirty = true;
}

bool GiveOwnTexture(Image& image)
{
    ImageState& s = GetImageState();
    image.atlasNode = -1;
    if (image.fileData.empty()) {
        int32_t w = 0, h = 0;
        // The file may have changed since it was named: its size must still match.
        if (!ReadWholeFile(image.name, image.fileData) ||
            !ReadImageSize(image.name, image.fileData, s.uMaxTextureSide, w, h) || w != image.width ||
            h != image.height) {
            image.fileData = {};
            return false;
        }
    }
    IDirect3DTexture9* pTexture = nullptr;
    if (!s.setup.pDevice || FAILED(s.setup.pDevice->CreateTexture(uint32_t(image.width), uint32_t(image.height), 1, 0,
                                                                   D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr)))
        return false;
    // A failed texture returned above with the file bytes still kept, so another try need not read
    // the file again.
    IDirect3DSurface9* pSurface = nullptr;
    if (SUCCEEDED(pTexture->GetSurfaceLevel(0, &pSurface))) {
        D3DXLoadSurfaceFromFileInMemory(pSurface, nullptr, nullptr, image.fileData.data(),
                                        uint32_t(image.fileData.size()), nullptr, D3DX_FILTER_NONE, 0, nullptr);
        pSurface->Release();
    }
    // From here a further decode has to read the file again, through the branch at the top.
    image.fileData = {};
    image.pOwnTexture = pTexture;
    return true;
}

// An image within the limits gets a packer node, which reserves its place without writing pixels.
// When the packer is full, an unforced call returns false and a forced one falls back to a texture
// of its own. An image above the limits gets its own texture either way: with maxW at 768, one 800
// wide never asks the packer.
bool UploadImage(int32_t iImage, bool bForced)
{
    BAS::ScopedLock lock(&GetLock());
    ImageState& s = GetImageState();
    if (iImage < 0 || iImage >= static_cast<int32_t>(s.images.size()) || !s.packer)
        return false;
    Image& image = s.images[iImage];
    const bool bFits = FitsAtlas(s, image);
    if (bFits) {
        const int32_t node = s.packer->Alloc(image.width, image.height, iImage);
        if (node != -1) {
            image.atlasNode = node;
            return true;
        }
    }
    if (!bForced && bFits)
        return false;
    return GiveOwnTexture(image);
}

int32_t GetImageCount()
{
    BAS::ScopedLock lock(&GetLock());
    return static_cast<int32_t>(GetImageState().images.size());
}

// True means that the index is in the list, not that the image is placed: before its upload the
// size is known but there is neither node nor texture.
bool GetImageSource(int32_t iImage, ImageSource& out)
{
    BAS::ScopedLock lock(&GetLock());
    const ImageState& s = GetImageState();
    if (iImage < 0 || iImage >= static_cast<int32_t>(s.images.size()))
        return false;
    const Image& image = s.images[iImage];
    out = {};
    out.iWidth = image.width;
    out.iHeight = image.height;
    out.pOwnTexture = image.pOwnTexture;
    if (image.atlasNode != -1 && s.packer) {
        const RectPacker::Node& node = s.packer->GetNode(image.atlasNode);
        out.bInAtlas = true;
        out.node = BAS::Point(node.x, node.y);
    }
    return true;
}

// Takes no lock and checks no index: the caller must do both. The reference ends when the list
// grows or is emptied.
const Image& GetImage(int32_t iImage) { return GetImageState().images[iImage]; }

RectPacker& GetImagePacker() { return *GetImageState().packer; }

} // namespace GFX::UIL
