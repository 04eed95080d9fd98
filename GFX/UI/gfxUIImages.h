#pragma once
// UI images: one per picture file that scripts name, identified by its index
// in the image list. Small ones live in the image atlas, the UI texture right
// of the text cache; ones larger than half that area on a side get a texture
// of their own. Files are read when first named, decoded and placed at the
// next atlas update, smallest first. All state is guarded by the UI lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "GFX/UI/gfxRectPacker.h"
#include "GFX/UI/uilBatch.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX::UIL {

struct Image {
    std::string name;  // lower case
    int32_t width = 0;
    int32_t height = 0;
    int32_t atlasNode = -1;                    // node of the image packer, -1 when none
    IDirect3DTexture9* pOwnTexture = nullptr;  // when not in the atlas
    std::vector<uint8_t> fileData;             // kept until the pixels are in place
};

// What the atlas works on; the UI layer makes the textures and keeps them.
struct ImageAtlasSetup {
    IDirect3DDevice9* pDevice = nullptr;
    IDirect3DTexture9* pSystemTexture = nullptr;   // the UI texture's system-memory copy
    IDirect3DTexture9* pStagingTexture = nullptr;  // system memory, the largest atlas image's size
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t textCacheWidth = 0;
};

// Calls the function with the image index of every type 0 command, which it
// may rewrite; the atlas rebuild marks and remaps through it.
using ImageCommandVisitor = std::function<void(const std::function<void(int32_t& iImage)>&)>;
// Allocates the copy of the old atlas pixels; null when it cannot.
using AtlasCopyAllocator = std::function<std::unique_ptr<uint8_t[]>(size_t uBytes)>;

void InitImages(const ImageAtlasSetup& setup);
// Drops every image and forgets the textures (shutdown, device loss).
void ShutdownImages();
// Without a visitor no command is known, and a rebuild keeps every image.
void SetImageCommandVisitor(ImageCommandVisitor visitor);
// Null restores the plain allocation.
void SetAtlasCopyAllocator(AtlasCopyAllocator allocator);

// The largest image the atlas takes: half the image area on each side.
int32_t GetMaxAtlasImageWidth();
int32_t GetMaxAtlasImageHeight();

// Lower-cases the name and finds or loads it; -1 for a missing or undecodable file.
int32_t GetImageIndex(std::string_view name);
// Reads and measures a new file outside the UI lock when the caller does not hold it.
int32_t FindOrLoadImage(const std::string& strLowerName);
// (0, 0)-(width, height); the empty box when the file gives no image.
BAS::Box MeasureImage(std::string_view name);
bool IsImageLoaded(std::string_view name);
// Every image is read again and the atlas rebuilt at the next update.
void InvalidateImages();

// Places new images, rebuilding the atlas when it is full; sets force when it
// cleared the UI texture, so the text cache rebuilds too.
void UpdateImageAtlas(bool& bForce);
// Places one image: the atlas when it fits, else (forced, or too large) a texture of its own.
bool UploadImage(int32_t iImage, bool bForced);

int32_t GetImageCount();
// Where a type 0 command's image lies for the batches; false for an index
// outside the list (one named before a device loss emptied it).
bool GetImageSource(int32_t iImage, ImageSource& out);
const Image& GetImage(int32_t iImage);
RectPacker& GetImagePacker();

} // namespace GFX::UIL
