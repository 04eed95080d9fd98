/*
 * Keeps rasterised texts in the text area of the UI texture, each found by a key made of text,
 * font and effect. FindOrAddTextEntry only measures and records an entry, SetTextEntryEffect
 * completes it, and UpdateTextCache later places and rasterises what is new. When an entry finds
 * no place, the cache is rebuilt from the queued text commands, and their indices are rewritten to
 * match. An entry that still does not fit gets its own texture. Public functions take the UI lock
 * and also call each other under it, so that lock must allow the same thread to take it again.
 */
#include "GFX/UI/uilTextCache.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Scene/gfxFontFace.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/gfxRectPacker.h"
#include "GFX/UI/uilCommandList.h"
#include "Platform/D3DX/D3DXTexture.h"

namespace GFX::UIL {

namespace {

// Side of the square that Rebuild reserves before any text, so that no entry is placed over it.
constexpr int32_t kWhiteBlockSide = 3;

// Shared by all functions here. An entry's index is its identity: the values in keys, the packer's
// owners and the queued text commands all refer to it, so entries may be removed or reordered only
// where all of these are renewed, as Rebuild does.
struct TextCacheState {
    TextCacheSetup setup;
    std::vector<TextCacheEntry> entries;
    std::unordered_map<std::string, int32_t> keys;
    std::optional<RectPacker> packer;
    // Entries below this index are already placed and rasterised. 0 makes the next update rebuild
    // everything.
    int32_t processed = 0;
};

TextCacheState& State()
{
    static TextCacheState state;
    return state;
}

int32_t ClampToInt32(int64_t iValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(iValue, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Widened before the sign changes, because the lowest int32_t has no positive counterpart in 32
// bits.
int64_t Magnitude(int32_t i) { return i < 0 ? -int64_t(i) : int64_t(i); }
int32_t Sign(int32_t i) { return (i > 0) - (i < 0); }

void ReleaseOwnTexture(TextCacheEntry& entry)
{
    if (entry.pOwnTexture)
        entry.pOwnTexture->Release();
    entry.pOwnTexture = nullptr;
}

// Leaves the packer as it is, with its nodes still taken, so both callers replace or remove it
// afterwards.
void DropEntries(TextCacheState& s)
{
    for (TextCacheEntry& entry : s.entries)
        ReleaseOwnTexture(entry);
    s.entries.clear();
    s.keys.clear();
    s.processed = 0;
}

// The key's numbers as the producers made them from the stored effect.
std::string KeyOf(const TextCacheEntry& e)
{
    // Must give the same text as the key the entry was added under, or lookups after a rebuild
    // would miss it and add it again. A shadow of size 3 towards (1, -1) gives the numbers 3 and
    // -3. An entry whose effect was not stored before the rebuild would get the plain key.
    if (e.effect == kEffectOutline)
        return MakeTextCacheKey(e.text, e.font, e.effect, e.effectSize, e.effectSize);
    if (e.effect == kEffectShadow)
        return MakeTextCacheKey(e.text, e.font, e.effect, ClampToInt32(int64_t(e.effectSize) * e.dx),
                                ClampToInt32(int64_t(e.effectSize) * e.dy));
    return MakeTextCacheKey(e.text, e.font, kEffectNone, 0, 0);
}

bool CreateOwnTexture(const TextCacheSetup& setup, TextCacheEntry& entry)
{
    // A texture from an earlier attempt is kept; an entry's width and height do not change after
    // it is added, so it still fits.
    if (entry.pOwnTexture)
        return true;
    return setup.pDevice && SUCCEEDED(setup.pDevice->CreateTexture(uint32_t(entry.width), uint32_t(entry.height), 1,
                                                                    0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                                    &entry.pOwnTexture, nullptr));
}

// The brightest word of the square of side 2s + 1 around every pixel, in
// two passes (a row, then a column): the same maximum in far fewer steps.
void SpreadSquare(const std::vector<uint32_t>& inner, int32_t iw, int32_t ih, int32_t s, std::vector<uint32_t>& out,
                  int32_t w)
{
    // Wider than the inner image by s on both sides. A pixel at x fills x to x + 2s, so its centre
    // moves to x + s; with s = 1 the pixel (0, 0) ends up covering (0, 0) to (2, 2) around (1, 1).
    // Per lit pixel a pass costs 2s + 1 steps, 7 for s = 3, against 49 for the whole square.
    std::vector<uint32_t> rows(size_t(iw + 2 * s) * size_t(ih), 0);
    const int32_t rw = iw + 2 * s;
    for (int32_t y = 0; y < ih; ++y)
        for (int32_t x = 0; x < iw; ++x)
            if (const uint32_t p = inner[size_t(y) * iw + x])
                for (int32_t o = 0; o <= 2 * s; ++o) {
                    uint32_t& q = rows[size_t(y) * rw + x + o];
                    q = std::max(q, p);
                }
    for (int32_t y = 0; y < ih; ++y)
        for (int32_t x = 0; x < rw; ++x)
            if (const uint32_t p = rows[size_t(y) * rw + x])
                for (int32_t o = 0; o <= 2 * s; ++o) {
                    uint32_t& q = out[size_t(y + o) * w + x];
                    q = std::max(q, p);
                }
}

// The glyphs moved k = 1..s pixels along the direction, not the glyphs themselves.
void CastShadow(const std::vector<uint32_t>& inner, int32_t iw, int32_t ih, int32_t s, int32_t dx, int32_t dy,
                std::vector<uint32_t>& out, int32_t w)
{
    // Moves a shadow that goes left or up back into the image. With dx = -1 and s = 3 the columns
    // run from x + 2 down to x, with dx = 1 from x + 1 to x + 3, so the index stays inside as long
    // as dx and dy are -1, 0 or 1.
    const int32_t sx = dx < 0 ? s : 0;
    const int32_t sy = dy < 0 ? s : 0;
    for (int32_t y = 0; y < ih; ++y)
        for (int32_t x = 0; x < iw; ++x)
            if (const uint32_t p = inner[size_t(y) * iw + x])
                for (int32_t k = 1; k <= s; ++k) {
                    uint32_t& q = out[size_t(y + dy * k + sy) * w + x + dx * k + sx];
                    q = std::max(q, p);
                }
}

void DrawEntryImage(IFontFace& face, const TextCacheEntry& e, std::vector<uint32_t>& image)
{
    const int32_t w = e.width, h = e.height;
    if (e.effect != kEffectOutline && e.effect != kEffectShadow) {
        face.Rasterize(e.text.c_str(), image.data(), w * 4, h);
        return;
    }
    // The image grew by the size's magnitude, so the inner image shrinks by it.
    const int32_t s = ClampToInt32(Magnitude(e.effectSize));
    const bool bOutline = e.effect == kEffectOutline;
    // Undoes the growth added in FindOrAddTextEntry: an outline of 2 on a width of 48 leaves 44, a
    // shadow of 3 takes 3 off only along the axes it moves on. The sums are 64-bit because twice a
    // large size does not fit in 32.
    const int64_t iw = bOutline ? int64_t(w) - 2 * int64_t(s) : (e.dx != 0 ? int64_t(w) - s : w);
    const int64_t ih = bOutline ? int64_t(h) - 2 * int64_t(s) : (e.dy != 0 ? int64_t(h) - s : h);
    if (iw <= 0 || ih <= 0)
        return;
    std::vector<uint32_t> inner(size_t(iw) * size_t(ih), 0);
    face.Rasterize(e.text.c_str(), inner.data(), int32_t(iw) * 4, int32_t(ih));
    if (bOutline)
        SpreadSquare(inner, int32_t(iw), int32_t(ih), s, image, w);
    else
        CastShadow(inner, int32_t(iw), int32_t(ih), s, e.dx, e.dy, image, w);
}

void CopyToStrips(const TextCacheState& s, const TextCacheEntry& e, const std::vector<uint32_t>& image)
{
    IDirect3DTexture9* pTexture = s.setup.pSystemTexture;
    if (!pTexture)
        return;
    // First image column of the current strip. It advances even when a lock fails, so the later
    // strips still get their own part of the text; this relies on the nodes being listed from left
    // to right.
    int32_t column = 0;
    for (const int32_t node : e.rectangles) {
        const RectPacker::Node& n = s.packer->GetNode(node);
        const RECT rc{n.x, n.y, n.x + n.w, n.y + e.height};
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(pTexture->LockRect(0, &locked, &rc, 0))) {
            // Copied row by row because the texture's pitch is its own, while the image is packed
            // at exactly the entry's width.
            for (int32_t row = 0; row < e.height; ++row)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch,
                            image.data() + size_t(row) * e.width + column, size_t(n.w) * 4);
            pTexture->UnlockRect(0);
            pTexture->AddDirtyRect(&rc);
        }
        column += n.w;
    }
}

void CopyToOwnTexture(const TextCacheState& s, const TextCacheEntry& e, const std::vector<uint32_t>& image)
{
    if (!e.pOwnTexture || !s.setup.pDevice)
        return;
    // The pixels go through a temporary system-memory surface of the same size, and D3DX copies
    // them unfiltered into level 0. Both surfaces are released here; the entry keeps only the
    // texture.
    IDirect3DSurface9* pSurface = nullptr;
    const HRESULT hr = s.setup.pDevice->CreateOffscreenPlainSurface(uint32_t(e.width), uint32_t(e.height),
                                                                    D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pSurface,
                                                                    nullptr);
    if (FAILED(hr)) {
        ReportDXError(hr, "Cannot create offscreen surface for text rasterization");
        return;
    }
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(pSurface->LockRect(&locked, nullptr, 0))) {
        for (int32_t row = 0; row < e.height; ++row)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch,
                        image.data() + size_t(row) * e.width, size_t(e.width) * 4);
        pSurface->UnlockRect();
        IDirect3DSurface9* pLevel = nullptr;
        if (SUCCEEDED(e.pOwnTexture->GetSurfaceLevel(0, &pLevel))) {
            D3DXLoadSurfaceFromSurface(pLevel, nullptr, nullptr, pSurface, nullptr, nullptr, D3DX_FILTER_NONE, 0);
            pLevel->Release();
        }
    }
    pSurface->Release();
}

// Keeps the entries a text command uses, in order, and rewrites the commands
// to their new indices; then packs them again from the top-left corner.
void Rebuild(TextCacheState& s)
{
    std::vector<Command>& commands = Commands();
    // Holds -1 for an unused entry and 0 for a used one, and then the new index. With three
    // entries and commands using 0 and 2 it goes from 0, -1, 0 to 0, -1, 1, so a command with
    // index 2 ends with 1.
    std::vector<int32_t> remap(s.entries.size(), -1);
    for (const Command& cmd : commands)
        if (cmd.uType == uilText && cmd.iIndex >= 0 && size_t(cmd.iIndex) < remap.size())
            remap[size_t(cmd.iIndex)] = 0;
    std::vector<TextCacheEntry> kept;
    for (size_t i = 0; i < s.entries.size(); ++i) {
        // Kept entries lose their texture too, since they may fit into the area now;
        // PlaceTextEntry makes a new one if they do not. Doing this before the move leaves no
        // pointer that two entries could share.
        ReleaseOwnTexture(s.entries[i]);
        if (remap[i] == 0) {
            remap[i] = static_cast<int32_t>(kept.size());
            kept.push_back(std::move(s.entries[i]));
        }
    }
    for (Command& cmd : commands)
        if (cmd.uType == uilText && cmd.iIndex >= 0 && size_t(cmd.iIndex) < remap.size())
            cmd.iIndex = remap[size_t(cmd.iIndex)];
    s.entries = std::move(kept);
    s.keys.clear();
    s.packer->Reset();
    // Has to come right after the reset, while the area is empty and before any text is placed.
    s.packer->Alloc(kWhiteBlockSide, kWhiteBlockSide, RectPacker::kTrialOwner);
    for (size_t i = 0; i < s.entries.size(); ++i)
        s.keys.emplace(KeyOf(s.entries[i]), static_cast<int32_t>(i));
    // The answer is ignored: an entry that does not fit even now is drawn from its own texture, or
    // stays blank.
    for (size_t i = 0; i < s.entries.size(); ++i)
        PlaceTextEntry(static_cast<int32_t>(i));
}

} // namespace

void InitTextCache(const TextCacheSetup& setup)
{
    BAS::ScopedLock lock(&GetLock());
    TextCacheState& s = State();
    DropEntries(s);
    // The texture and device pointers are kept without adding a reference, so they must stay alive
    // until ShutdownTextCache or another setup.
    s.setup = setup;
    s.packer.emplace(BAS::Box({0, 0}, {std::max(setup.textCacheWidth, 0), std::max(setup.textureHeight, 0)}));
}

void ShutdownTextCache()
{
    BAS::ScopedLock lock(&GetLock());
    TextCacheState& s = State();
    DropEntries(s);
    s.setup = TextCacheSetup{};
    s.packer.reset();
}

void SetTextCacheDrawnTexture(IDirect3DTexture9* pDrawnTexture)
{
    BAS::ScopedLock lock(&GetLock());
    State().setup.pDrawnTexture = pDrawnTexture;
    // While the texture is null UpdateTextCache returns early, so this 0 lasts until there is a
    // texture again and then forces the full rebuild.
    State().processed = 0;
}

BAS::Box MeasureText(const char* szText, const char* szFont)
{
    BAS::ScopedLock lock(&GetLock());
    const std::string strFont = szFont && *szFont ? std::string(szFont) : GetFont();
    IFontFace* pFace = FindOrCreateFontFace(strFont.c_str());
    BAS::Box box(BAS::Point(0, 0), BAS::Point(0, 0));
    if (pFace)
        pFace->Measure(box, szText ? szText : "", nullptr);
    return box;
}

// Plain text ignores a and b. The text Hi in font F gives Hi@F, with an outline of 2 Hi@F_2_2_o,
// and the last letter keeps an outline apart from a shadow with the same numbers.
std::string MakeTextCacheKey(const std::string& strText, const std::string& strFont, int32_t effect, int32_t a,
                             int32_t b)
{
    std::string key = strText + "@" + strFont;
    if (effect != kEffectNone)
        key += "_" + std::to_string(a) + "_" + std::to_string(b) + (effect == kEffectOutline ? "_o" : "_s");
    return key;
}

// For an outline a and b are its size on each axis, for a shadow its signed reach. The index holds
// only until the next rebuild, which renumbers entries and corrects just the queued commands, so
// it should not be kept elsewhere.
int32_t FindOrAddTextEntry(const std::string& strText, const std::string& strFont, int32_t effect, int32_t a,
                           int32_t b)
{
    if (strText.empty())
        return -1;
    BAS::ScopedLock lock(&GetLock());
    TextCacheState& s = State();
    std::string key = MakeTextCacheKey(strText, strFont, effect, a, b);
    if (const auto it = s.keys.find(key); it != s.keys.end())
        return it->second;
    IFontFace* pFace = FindOrCreateFontFace(strFont.c_str());
    if (!pFace)
        return -1;
    const int32_t index = static_cast<int32_t>(s.entries.size());
    TextCacheEntry& e = s.entries.emplace_back();
    e.text = strText;
    e.font = strFont;
    s.keys.emplace(std::move(key), index);
    BAS::Box box;
    int32_t overhang = 0;
    pFace->Measure(box, strText.c_str(), &overhang);
    int64_t growX = 0, growY = 0;
    if (effect == kEffectOutline) {
        growX = 2 * Magnitude(a);
        growY = 2 * Magnitude(b);
    } else if (effect == kEffectShadow) {
        growX = Magnitude(a);
        growY = Magnitude(b);
    }
    // A measured box of 40 x 12 with an overhang of 3 and an outline of 2 gives a layout width of
    // 40 + 4 + 1 = 45, a width of 48 and a height of 17. The sums are 64-bit and clamped at the
    // end, so a huge effect size becomes a huge entry that PlaceTextEntry refuses, not a wrapped
    // small one.
    const int64_t layout = std::max<int64_t>(int64_t(box.max.x) - box.min.x, 0) + growX + 1;
    const int64_t width = std::max<int64_t>(layout + overhang, 1);
    const int64_t height = std::max<int64_t>(int64_t(box.max.y) - box.min.y, 0) + growY + 1;
    e.layoutWidth = ClampToInt32(layout);
    e.width = ClampToInt32(width);
    e.height = ClampToInt32(height);
    return index;
}

void SetTextEntryEffect(int32_t iIndex, int32_t effect, int32_t size, int32_t dx, int32_t dy)
{
    BAS::ScopedLock lock(&GetLock());
    TextCacheState& s = State();
    if (iIndex < 0 || size_t(iIndex) >= s.entries.size())
        return;
    TextCacheEntry& e = s.entries[size_t(iIndex)];
    e.effect = effect;
    e.effectSize = size;
    // Only the direction's sign is kept, so (5, -2) becomes (1, -1); the length comes from the
    // size alone. KeyOf and CastShadow both depend on this.
    e.dx = Sign(dx);
    e.dy = Sign(dy);
}

bool PlaceTextEntry(int32_t iIndex)
{
    BAS::ScopedLock lock(&GetLock());
    TextCacheState& s = State();
    if (iIndex < 0 || size_t(iIndex) >= s.entries.size() || !s.packer)
        return false;
    TextCacheEntry& e = s.entries[size_t(iIndex)];
    e.rectangles.clear();
    // A script may ask for a text no texture could hold; it stays blank.
    const int64_t textureArea = int64_t(std::max(s.setup.textureWidth, 0)) * std::max(s.setup.textureHeight, 0);
    // Compares areas, not sides, because a text wider than the texture can still be cut into
    // strips. The flag also limits the log line to once per entry.
    if (int64_t(e.width) * e.height > textureArea) {
        if (!e.bOversized)
            BAS::Log(g_catGFX, "UI text of %d x %d pixels is larger than the UI texture, not drawn: %s", e.width,
                     e.height, e.text.substr(0, 64).c_str());
        e.bOversized = true;
        return false;
    }
    const int32_t cacheWidth = std::max(s.setup.textCacheWidth, 0);
    // Up to half the area's width a text is tried in one piece; a wider one, or one that found no
    // room, goes on to the strips.
    if (e.width <= cacheWidth / 2) {
        const int32_t node = s.packer->Alloc(e.width, e.height, iIndex);
        if (node != -1) {
            e.rectangles.push_back(node);
            ReleaseOwnTexture(e);
            return true;
        }
    }
    // A narrow text area would make strips of 0 pixels, and the cut would never end.
    const int32_t quarter = std::max(cacheWidth / 4, 1);
    std::vector<RectPacker::Size> strips;
    // The step is the width of the strip just added. With an area 512 wide the quarter is 128, and
    // a text of 300 becomes 128, 128 and 44.
    for (int32_t x = 0; x < e.width; x += strips.back().w)
        strips.push_back({std::min(quarter, e.width - x), e.height});
    // All strips are tested before the first is taken, so a text is never left half placed. The
    // loop then relies on this answer and does not check what Find returns.
    if (s.packer->CanFitAll(strips)) {
        for (const RectPacker::Size& strip : strips) {
            const int32_t node = s.packer->Find(strip.w, strip.h);
            s.packer->Split(node, strip.w, strip.h);
            s.packer->SetOwner(node, iIndex);
            s.packer->AddUsed(strip.w, strip.h);
            e.rectangles.push_back(node);
        }
        ReleaseOwnTexture(e);
        return true;
    }
    // The false still matters after the texture is made: during an update it starts a rebuild,
    // which releases this texture and tries the area again.
    CreateOwnTexture(s.setup, e);
    return false;
}

void RasterizeTextEntry(int32_t iIndex)
{
    BAS::ScopedLock lock(&GetLock());
    TextCacheState& s = State();
    if (iIndex < 0 || size_t(iIndex) >= s.entries.size())
        return;
    const TextCacheEntry& e = s.entries[size_t(iIndex)];
    IFontFace* pFace = FindOrCreateFontFace(e.font.c_str());
    // An entry that was never placed has neither rectangles nor a texture and stops here, so the
    // image below is allocated only for sizes that passed the area test.
    if (e.bOversized || !pFace || (e.rectangles.empty() && !e.pOwnTexture))
        return;
    std::vector<uint32_t> image(size_t(e.width) * size_t(e.height), 0);
    DrawEntryImage(*pFace, e, image);
    if (!e.rectangles.empty())
        CopyToStrips(s, e, image);
    else
        CopyToOwnTexture(s, e, image);
}

void UpdateTextCache(bool bForce)
{
    BAS::ScopedLock lock(&GetLock());
    TextCacheState& s = State();
    if (!s.setup.pDrawnTexture || !s.packer || !IsDirty())
        return;
    const int32_t count = static_cast<int32_t>(s.entries.size());
    bool bRebuild = bForce || s.processed == 0;
    // Stops at the first entry without a place, as the rebuild packs them all again anyway.
    for (int32_t i = s.processed; !bRebuild && i < count; ++i)
        bRebuild = !PlaceTextEntry(i);
    if (bRebuild)
        Rebuild(s);
    // After a rebuild every entry may have moved, so all are drawn again. The size is read anew
    // because count is from before the rebuild, which may have dropped entries.
    for (int32_t i = bRebuild ? 0 : s.processed; i < static_cast<int32_t>(s.entries.size()); ++i)
        RasterizeTextEntry(i);
    s.processed = static_cast<int32_t>(s.entries.size());
}

int32_t GetTextEntryCount()
{
    BAS::ScopedLock lock(&GetLock());
    return static_cast<int32_t>(State().entries.size());
}

// Takes no lock and checks no range: the caller holds the UI lock and passes a valid index. The
// reference ends with the next added entry or rebuild, since the vector may move its elements.
const TextCacheEntry& GetTextEntry(int32_t iIndex) { return State().entries[size_t(iIndex)]; }

int32_t GetTextCacheUsage()
{
    BAS::ScopedLock lock(&GetLock());
    return State().packer ? State().packer->GetUsagePercent() : 0;
}

bool GetTextSource(int32_t iIndex, TextSource& out)
{
    BAS::ScopedLock lock(&GetLock());
    const TextCacheState& s = State();
    if (iIndex < 0 || size_t(iIndex) >= s.entries.size() || s.entries[size_t(iIndex)].bOversized)
        return false;
    const TextCacheEntry& e = s.entries[size_t(iIndex)];
    // The caller may reuse one TextSource for many entries, so old strips must go. An entry not
    // placed yet still answers true, with no strips and a null texture.
    out.strips.clear();
    for (const int32_t node : e.rectangles) {
        const RectPacker::Node& n = s.packer->GetNode(node);
        out.strips.emplace_back(BAS::Point(n.x, n.y), BAS::Point(n.x + n.w, n.y + n.h));
    }
    // Handed out without a reference; it is good only until the entry is placed again or dropped.
    out.pOwnTexture = e.pOwnTexture;
    out.iLayoutWidth = e.layoutWidth;
    out.iWidth = e.width;
    out.iHeight = e.height;
    return true;
}

} // namespace GFX::UIL
