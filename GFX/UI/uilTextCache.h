#pragma once
// The text cache: every distinct piece of text in one font and one effect is
// rasterised once into the text area of the UI texture (the strip left of
// the image atlas) and drawn from there as quads. Words are the usual
// entries, so common words are shared between texts. When the area is full,
// entries no queued command uses are dropped and the rest packed again.
// Everything here is guarded by the UI lock.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "GFX/UI/uilBatch.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX::UIL {

inline constexpr int32_t kEffectNone = int32_t(0x80000000u);
inline constexpr int32_t kEffectOutline = 1;
inline constexpr int32_t kEffectShadow = 2;

struct TextCacheEntry {
    std::string text;
    std::string font;
    int32_t width = 0, height = 0;
    // Measured width plus the effect's growth plus 1: the runs scale by it.
    int32_t layoutWidth = 0;
    std::vector<int32_t> rectangles;  // text packer nodes, left to right
    IDirect3DTexture9* pOwnTexture = nullptr;
    int32_t effect = kEffectNone;
    int32_t effectSize = 0;
    int32_t dx = 0, dy = 0;
    // Larger than the whole UI texture: never rasterised, drawn as nothing.
    bool bOversized = false;
};

// What the cache works on; the UI layer makes the textures and keeps them.
struct TextCacheSetup {
    IDirect3DDevice9* pDevice = nullptr;
    IDirect3DTexture9* pSystemTexture = nullptr;  // the UI texture's system-memory copy
    IDirect3DTexture9* pDrawnTexture = nullptr;   // its default-pool copy
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t textCacheWidth = 0;
};

// Drops every entry and works on the setup's textures from now on.
void InitTextCache(const TextCacheSetup& setup);
// Drops every entry and forgets the textures.
void ShutdownTextCache();
// The default-pool texture after a device loss (null) or restore; either way
// every entry is placed and rasterised again at the next update.
void SetTextCacheDrawnTexture(IDirect3DTexture9* pDrawnTexture);

// The box of the text in the font (empty or null: the current font); the
// empty box when the font gives no face.
BAS::Box MeasureText(const char* szText, const char* szFont);

std::string MakeTextCacheKey(const std::string& strText, const std::string& strFont, int32_t effect, int32_t a,
                             int32_t b);
// The entry of the key, added on first use; -1 for an empty text or a font without a face.
int32_t FindOrAddTextEntry(const std::string& strText, const std::string& strFont, int32_t effect, int32_t a,
                           int32_t b);
// What an effect producer stores in its entry after adding it.
void SetTextEntryEffect(int32_t iIndex, int32_t effect, int32_t size, int32_t dx, int32_t dy);

// True when the entry has its place in the text area; otherwise it gets a
// texture of its own.
bool PlaceTextEntry(int32_t iIndex);
void RasterizeTextEntry(int32_t iIndex);
// Places and rasterises new entries (all after a rebuild) into the
// system-memory texture, marking the rectangles written; the frame then
// uploads them with the atlas's in one UpdateTexture. Force: the image atlas
// cleared the whole texture.
void UpdateTextCache(bool bForce);

int32_t GetTextEntryCount();
const TextCacheEntry& GetTextEntry(int32_t iIndex);
// Used text area × 100 / its total; 0 before the cache has its area.
int32_t GetTextCacheUsage();
// Where a text entry's pixels are, for the batches; false for an unknown or
// blank entry.
bool GetTextSource(int32_t iIndex, TextSource& out);

} // namespace GFX::UIL
