#pragma once
// The command list turned into draw batches: everything drawn from the shared
// UI texture goes into one vertex array, cut only where the order forces it;
// textures of their own, the minimap and video frames are batches of their own.
#include <vector>

#include "GFX/UI/uilCommand.h"
#include "GFX/UI/uilVertex.h"

namespace GFX::UIL {

enum BatchKind : uint32_t {
    kTriangleList = 0,
    kLineList = 1,
    kMinimapRect = 2,
    kTexturedRect = 3,
    kVideoRect = 4,
};

struct Batch {
    uint32_t uKind = kTriangleList;
    uint32_t uFirstVertex = 0;
    uint32_t uVertexCount = 0;
    BAS::Box dest;
    BAS::Box clip;
    BAS::Box source;
    BAS::Point imageSize{0, 0};
    IDirect3DBaseTexture9* pTexture = nullptr;
    Video* pVideo = nullptr;
    uint32_t uColor = 0;
};

// Where an image or a text entry lies: in the shared texture (atlas or text
// strips) or in a texture of its own.
struct ImageSource {
    bool bInAtlas = false;
    BAS::Point node{0, 0};
    IDirect3DBaseTexture9* pOwnTexture = nullptr;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
};

struct TextSource {
    std::vector<BAS::Box> strips;  // packer nodes in the shared texture, in order
    IDirect3DBaseTexture9* pOwnTexture = nullptr;
    int32_t iLayoutWidth = 0;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
};

// The images and the text cache answer for their indices; an index they do
// not know gives nothing to draw.
class IBatchSources {
public:
    virtual ~IBatchSources() = default;
    virtual bool GetImage(int32_t iIndex, ImageSource& out) const = 0;
    virtual bool GetText(int32_t iIndex, TextSource& out) const = 0;
};

struct BatchGeometry {
    std::vector<Batch> batches;
    std::vector<Vertex> vertices;
};

struct ScreenAndTexture {
    int32_t iScreenWidth = 1;
    int32_t iScreenHeight = 1;
    int32_t iTextureWidth = 1;
    int32_t iTextureHeight = 1;
};

// The screen's size now and the UI texture's: as made, or from its
// variables before the layer starts.
ScreenAndTexture CurrentSizes();

BatchGeometry BuildBatchGeometry(const std::vector<Command>& commands, const IBatchSources& sources,
                                 const ScreenAndTexture& sizes);

// The six vertices of a batch of kind 3 or 4, clipped against its clip box;
// false when nothing of it is visible.
bool BuildOwnTextureQuad(const Batch& batch, const ScreenAndTexture& sizes, Vertex (&out)[6]);

} // namespace GFX::UIL
