#pragma once
// The image list and the atlas state shared by the image files; guarded by the UI lock.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "GFX/UI/gfxUIImages.h"

namespace GFX::UIL {

struct ImageState {
    ImageAtlasSetup setup;
    uint32_t uMaxTextureSide = 0;
    int32_t maxW = 0, maxH = 0;
    std::vector<Image> images;
    std::unordered_map<std::string, int32_t> names;
    int32_t processed = 0;  // images below this are placed and uploaded
    bool bDirty = false;
    std::optional<RectPacker> packer;
    ImageCommandVisitor visitor;
    AtlasCopyAllocator copyAllocator;
};

ImageState& GetImageState();

// Decodes the image's file (its kept data, else read again) into a texture
// of its own; false when the file or the texture fails.
bool GiveOwnTexture(Image& image);
void ReleaseImage(Image& image);

} // namespace GFX::UIL
