// The atlas update: new images placed smallest first, and the rebuild of a
// full atlas (drop unused images, remap commands, place everything again,
// move old pixels from a copy instead of decoding them anew).
#include <algorithm>
#include <cstring>
#include <numeric>

#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/gfxUIImageFile.h"
#include "GFX/UI/gfxUIImageState.h"
#include "Platform/D3DX/D3DXTexture.h"

namespace GFX::UIL {

namespace {

constexpr int32_t kWhiteBlockSide = 3;

int64_t Area(const Image& image) { return int64_t(image.width) * image.height; }

// Returns indices, not images, so the images keep the positions that commands refer to. Areas 100,
// 20 and 50 from first = 0 give the order 1, 2, 0; equal areas come in no fixed order. first must
// not exceed the image count.
std::vector<int32_t> BySizeFrom(const std::vector<Image>& images, int32_t first)
{
    std::vector<int32_t> order(images.size() - size_t(first));
    std::iota(order.begin(), order.end(), first);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return Area(images[a]) < Area(images[b]); });
    return order;
}

// Places the new images; false when one does not fit, which makes a rebuild due.
bool PlaceNewImages(ImageState& s)
{
    // Stopping halfway leaves some new images with nodes already. That does no harm, because the
    // caller then rebuilds and RepackAll replaces every node.
    for (const int32_t i : BySizeFrom(s.images, s.processed)) {
        Image& image = s.images[i];
        if (image.width > s.maxW || image.height > s.maxH) {
            GiveOwnTexture(image);
            continue;
        }
        const int32_t node = s.packer->Find(image.width, image.height);
        if (node == -1)
            return false;
        s.packer->Split(node, image.width, image.height);
        image.atlasNode = node;
        s.packer->AddUsed(image.width, image.height);
    }
    return true;
}

// Drops the images no type 0 command uses and rewrites the commands' indices.
void DropUnusedImages(ImageState& s)
{
    // Without a visitor the commands' indices can be neither read nor rewritten, so every image
    // has to stay.
    if (!s.visitor)
        return;
    std::vector<uint8_t> used(s.images.size(), 0);
    s.visitor([&](int32_t& iImage) {
        if (iImage >= 0 && size_t(iImage) < used.size())
            used[iImage] = 1;
    });
    // With images 0 and 2 in use out of three, remap is {0, -1, 1}: a command holding 2 now holds
    // 1. Indices outside the old range are left as they are in both passes.
    std::vector<int32_t> remap(s.images.size(), -1);
    std::vector<Image> kept;
    for (size_t i = 0; i < s.images.size(); ++i) {
        if (used[i]) {
            remap[i] = static_cast<int32_t>(kept.size());
            kept.push_back(std::move(s.images[i]));
        } else {
            ReleaseImage(s.images[i]);
        }
    }
    s.visitor([&](int32_t& iImage) {
        if (iImage >= 0 && size_t(iImage) < remap.size())
            iImage = remap[iImage];
    });
    s.images = std::move(kept);
    // The surviving images have moved, so the indices stored by name are stale and are built
    // afresh.
    s.names.clear();
    for (size_t i = 0; i < s.images.size(); ++i)
        s.names.emplace(s.images[i].name, static_cast<int32_t>(i));
}

struct Rect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Rows of w × 4 bytes into the system-memory UI texture at the rectangle, marked dirty.
void WriteAtlasRect(const ImageState& s, const Rect& to, const uint8_t* pSource, size_t uSourcePitch)
{
    IDirect3DTexture9* pTexture = s.setup.pSystemTexture;
    const RECT rc{to.x, to.y, to.x + to.w, to.y + to.h};
    D3DLOCKED_RECT locked;
    if (FAILED(pTexture->LockRect(0, &locked, &rc, 0)))
        return;
    // Locking with a rectangle puts pBits at its top left corner, so rows count from 0. Target and
    // source advance by their own pitch, as either may be wider than the row copied.
    for (int32_t row = 0; row < to.h; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch,
                    pSource + size_t(row) * uSourcePitch, size_t(to.w) * 4);
    pTexture->UnlockRect(0);
    pTexture->AddDirtyRect(&rc);
}

// Decodes the kept file into the staging texture and copies it to its node.
void DecodeIntoAtlas(const ImageState& s, Image& image, const Rect& to)
{
    IDirect3DSurface9* pSurface = nullptr;
    if (!s.setup.pStagingTexture || FAILED(s.setup.pStagingTexture->GetSurfaceLevel(0, &pSurface)))
        return;
    const RECT rc{0, 0, image.width, image.height};
    if (SUCCEEDED(D3DXLoadSurfaceFromFileInMemory(pSurface, nullptr, &rc, image.fileData.data(),
                                                  uint32_t(image.fileData.size()), nullptr, D3DX_FILTER_NONE, 0,
                                                  nullptr))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(pSurface->LockRect(&locked, &rc, D3DLOCK_READONLY))) {
            WriteAtlasRect(s, to, static_cast<const uint8_t*>(locked.pBits), size_t(locked.Pitch));
            pSurface->UnlockRect();
        }
    }
    // GetSurfaceLevel added a reference, which has to be given back on failure too.
    pSurface->Release();
    // Dropped even if decoding failed. Empty fileData is also what lets CopyPixels move the old
    // pixels at a later rebuild instead of decoding.
    image.fileData = {};
}

struct OldPixels {
    std::unique_ptr<uint8_t[]> pCopy;
    size_t uPitch = 0;
    std::vector<Rect> places;   // by old node
    std::vector<int32_t> nodes; // by image: its old node, -1 when none
};

// Records the old places, resets the packer and places every image again.
void RepackAll(ImageState& s, OldPixels& old)
{
    const RectPacker& packer = *s.packer;
    // The old rectangles must be saved before Reset, which discards the nodes. CopyPixels later
    // looks them up by old node number to find each image in the copy.
    old.places.resize(size_t(packer.GetNodeCount()));
    for (int32_t n = 0; n < packer.GetNodeCount(); ++n) {
        const RectPacker::Node& node = packer.GetNode(n);
        old.places[n] = Rect{node.x, node.y, node.w, node.h};
    }
    s.packer->Reset();
    old.nodes.assign(s.images.size(), -1);
    for (const int32_t i : BySizeFrom(s.images, 0)) {
        Image& image = s.images[i];
        // Saved before it is overwritten, since this is the only link from the image to its old
        // pixels.
        old.nodes[i] = image.atlasNode;
        image.atlasNode = -1;
        if (image.pOwnTexture)
            image.pOwnTexture->Release();
        image.pOwnTexture = nullptr;
        UploadImage(i, true);
    }
}

// Keeps a copy of the UI texture's pixels and clears it; false when the copy cannot be had.
bool CopyAndClear(ImageState& s, OldPixels& old)
{
    IDirect3DTexture9* pTexture = s.setup.pSystemTexture;
    D3DLOCKED_RECT locked;
    if (FAILED(pTexture->LockRect(0, &locked, nullptr, 0)))
        return false;
    const size_t uPitch = size_t(locked.Pitch);
    const size_t uBytes = uPitch * size_t(std::max(s.setup.textureHeight, 0));
    // The plain allocation returns null instead of throwing, so the texture is still cleared and
    // unlocked when memory runs out; the caller then falls back to the files.
    old.pCopy = s.copyAllocator ? s.copyAllocator(uBytes) : std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[uBytes]);
    if (old.pCopy) {
        old.uPitch = uPitch;
        std::memcpy(old.pCopy.get(), locked.pBits, uBytes);
    }
    std::memset(locked.pBits, 0, uBytes);
    pTexture->UnlockRect(0);
    pTexture->AddDirtyRect(nullptr);
    return old.pCopy != nullptr;
}

void WriteWhiteBlock(const ImageState& s)
{
    const uint32_t white[kWhiteBlockSide * kWhiteBlockSide] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                               0xFFFFFFFFu};
    WriteAtlasRect(s, Rect{0, 0, kWhiteBlockSide, kWhiteBlockSide}, reinterpret_cast<const uint8_t*>(white),
                   kWhiteBlockSide * 4);
}

// Fills each image's node from the first source available: the copy of the old texture, file bytes
// still held, or the file read again. Images without a node are skipped.
void CopyPixels(ImageState& s, int32_t first, const OldPixels& old)
{
    for (int32_t i = first; i < static_cast<int32_t>(s.images.size()); ++i) {
        Image& image = s.images[i];
        if (image.atlasNode == -1)
            continue;
        const RectPacker::Node& node = s.packer->GetNode(image.atlasNode);
        const Rect to{node.x, node.y, image.width, image.height};
        // old.nodes is empty when no rebuild took place or the copy failed; -1 then rules out the
        // copy.
        const int32_t oldNode = size_t(i) < old.nodes.size() ? old.nodes[i] : -1;
        if (image.fileData.empty() && old.pCopy && oldNode >= 0 && size_t(oldNode) < old.places.size()) {
            const Rect& from = old.places[oldNode];
            // Four bytes a pixel: with a pitch of 1024, an old place at (10, 2) starts at byte
            // 2088.
            WriteAtlasRect(s, to, old.pCopy.get() + size_t(from.y) * old.uPitch + size_t(from.x) * 4, old.uPitch);
            continue;
        }
        int32_t w = 0, h = 0;
        // A file read again may have changed: only its old size fits its node.
        if (image.fileData.empty() &&
            (!ReadWholeFile(image.name, image.fileData) ||
             !ReadImageSize(image.name, image.fileData, s.uMaxTextureSide, w, h) || w != image.width ||
             h != image.height)) {
            // An unreadable file or a changed size leaves the node unwritten, and bytes that do
            // not match it are not kept.
            image.fileData = {};
            continue;
        }
        DecodeIntoAtlas(s, image, to);
    }
}

} // namespace

// Brings the system-memory texture up to date with the image list, under the UI lock. It does
// nothing unless the state is dirty and both packer and texture exist. bForce is only ever set,
// never cleared, so the caller must initialise it.
void UpdateImageAtlas(bool& bForce)
{
    BAS::ScopedLock lock(&GetLock());
    ImageState& s = GetImageState();
    if (!s.bDirty || !s.packer || !s.setup.pSystemTexture)
        return;
    const int32_t count = static_cast<int32_t>(s.images.size());
    // processed counts the images handled by earlier updates. With 5 processed out of 7, images 5
    // and 6 are tried in the free space, and only if one does not fit is everything placed again.
    bool bRebuild = s.processed == 0;
    if (!bRebuild && s.processed < count)
        bRebuild = !PlaceNewImages(s);
    OldPixels old;
    if (bRebuild) {
        // Unused images go first, so that RepackAll spends no space on them and old.nodes is
        // indexed by the new image numbers.
        DropUnusedImages(s);
        RepackAll(s, old);
        // processed still holds the count from before the drop; at 0 there are no earlier pixels
        // to carry over. If the copy fails, clearing old.nodes sends the images back to their
        // files.
        if (s.processed != 0) {
            if (!CopyAndClear(s, old))
                old.nodes.clear();
            bForce = true;
        }
        // Has to follow CopyAndClear, which would wipe the block.
        WriteWhiteBlock(s);
    }
    CopyPixels(s, bRebuild ? 0 : s.processed, old);
    s.processed = static_cast<int32_t>(s.images.size());
    s.bDirty = false;
}

} // namespace GFX::UIL
