// texgen: writes the sample game's pictures (skies with their water, the
// water's bump frames, the mouse cursors with their hotspots, the interface's
// panel and icon) as DDS (uncompressed and DXT1, DXT3, DXT5 through the shared
// block encoder) and TGA files, with the
// texture set's atlas and the fallback atlas and their index.xml files, and
// the texture tests' fixtures, sound and damaged.
//
//   texgen DATA_FOLDER FIXTURE_FOLDER      e.g. data tests/data/Textures
//
// Integer arithmetic only, so every run on every machine writes the same
// bytes.
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Platform/D3DX/DDSWrite.h"

using Platform::D3DX::RgbaLevel;

namespace {

using Bytes = std::vector<uint8_t>;
using Painter = std::function<void(uint32_t x, uint32_t y, uint8_t* pRGBA)>;

bool g_bFailed = false;

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
        g_bFailed = true;
    }
}

void WriteText(const std::filesystem::path& path, const std::string& strText)
{
    WriteFile(path, Bytes(strText.begin(), strText.end()));
}

RgbaLevel Paint(uint32_t uWidth, uint32_t uHeight, const Painter& paint)
{
    RgbaLevel level{uWidth, uHeight, std::vector<uint8_t>(uint64_t(uWidth) * uHeight * 4)};
    for (uint32_t y = 0; y < uHeight; ++y)
        for (uint32_t x = 0; x < uWidth; ++x)
            paint(x, y, &level.texels[(uint64_t(y) * uWidth + x) * 4]);
    return level;
}

Bytes DDS(D3DFORMAT format, const RgbaLevel& top, uint32_t uLevels = 0)
{
    Bytes file;
    if (!Platform::D3DX::WriteDDS(format, Platform::D3DX::MipChain(top, uLevels), file)) {
        std::fprintf(stderr, "texgen: cannot encode a %ux%u level\n", top.width, top.height);
        g_bFailed = true;
    }
    return file;
}

Bytes TGA(const RgbaLevel& level)
{
    Bytes file;
    stbi_write_tga_to_func([](void* pOut, void* pData, int n) {
        auto* pBytes = static_cast<Bytes*>(pOut);
        pBytes->insert(pBytes->end(), static_cast<uint8_t*>(pData), static_cast<uint8_t*>(pData) + n);
    }, &file, int(level.width), int(level.height), 4, level.texels.data());
    return file;
}

// A small hash of the texel's place: the grain of stone, grass and snow.
uint32_t Grain(uint32_t x, uint32_t y, uint32_t uSeed)
{
    uint32_t h = x * 374761393u + y * 668265263u + uSeed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFF;
}

// A texel of the colour, lighter or darker by the shift.
void Shade(const uint8_t colour[3], int32_t iShift, uint8_t* p)
{
    for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::clamp(int32_t(colour[i]) + iShift, 0, 255));
    p[3] = 255;
}

// A shift of up to uSpread either way, drawn from the grain.
int32_t Jitter(uint32_t x, uint32_t y, uint32_t uSeed, uint32_t uSpread)
{
    return int32_t(Grain(x, y, uSeed) % (2 * uSpread + 1)) - int32_t(uSpread);
}

Painter Solid(uint8_t r, uint8_t g, uint8_t b)
{
    return [=](uint32_t, uint32_t, uint8_t* p) { p[0] = r, p[1] = g, p[2] = b, p[3] = 255; };
}

// Magenta and black squares of 8 texels: what cannot be drawn shows plainly.
void ErrorChecker(uint32_t x, uint32_t y, uint8_t* p)
{
    const bool bMagenta = ((x / 8) + (y / 8)) % 2 == 0;
    p[0] = bMagenta ? 255 : 0, p[1] = 0, p[2] = bMagenta ? 255 : 0, p[3] = 255;
}

Painter Stone(uint32_t uLight)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const uint32_t v = uLight + Grain(x / 2, y / 2, 1) % 48;
        p[0] = uint8_t(v), p[1] = uint8_t(v - 4), p[2] = uint8_t(v - 10), p[3] = 255;
    };
}

void Snow(uint32_t x, uint32_t y, uint8_t* p)
{
    const uint32_t v = 215 + Grain(x, y, 2) % 40;
    p[0] = uint8_t(v - 8), p[1] = uint8_t(v - 3), p[2] = uint8_t(v), p[3] = 255;
}

void Grass(uint32_t x, uint32_t y, uint8_t* p)
{
    const uint32_t g = 110 + Grain(x, y, 3) % 70;
    p[0] = uint8_t(g / 3), p[1] = uint8_t(g), p[2] = uint8_t(g / 5), p[3] = 255;
}

// Round leaves on nothing: alpha with hard and soft edges for DXT5.
void Leaves(uint32_t x, uint32_t y, uint8_t* p)
{
    const int32_t dx = int32_t(x % 16) - 8, dy = int32_t(y % 16) - 8;
    const int32_t d2 = dx * dx + dy * dy;
    p[0] = 40, p[1] = uint8_t(120 + Grain(x, y, 4) % 60), p[2] = 30;
    p[3] = uint8_t(d2 < 36 ? 255 : d2 < 64 ? (64 - d2) * 9 : 0);
}

// Panes of glass in lead: four steps of alpha for DXT3.
void Glass(uint32_t x, uint32_t y, uint8_t* p)
{
    const bool bLead = x % 8 == 0 || y % 8 == 0;
    p[0] = bLead ? 50 : 150, p[1] = bLead ? 50 : 190, p[2] = bLead ? 60 : 230;
    p[3] = uint8_t(bLead ? 255 : 64 + ((x / 8 + y / 8) % 4) * 48);
}

// An icon: a coloured disc with a dark rim.
Painter Icon(uint8_t r, uint8_t g, uint8_t b)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const int32_t dx = int32_t(x % 32) - 16, dy = int32_t(y % 32) - 16;
        const int32_t d2 = dx * dx + dy * dy;
        const bool bRim = d2 >= 144 && d2 < 196;
        p[0] = bRim ? 30 : r, p[1] = bRim ? 30 : g, p[2] = bRim ? 30 : b, p[3] = d2 < 196 ? 255 : 0;
    };
}

// The sample interface's panel, 32 x 32: a black rim, a gold border and a
// dark, slightly clear inside. Its top row and left column are black but
// for the lit pixels at 8 and 23 that mark the nine-slice centre.
void Panel(uint32_t x, uint32_t y, uint8_t* p)
{
    const uint32_t uEdge = std::min({x, y, 31 - x, 31 - y});
    const bool bMark = (y == 0 && (x == 8 || x == 23)) || (x == 0 && (y == 8 || y == 23));
    if (uEdge == 0)
        p[0] = p[1] = p[2] = bMark ? 255 : 0, p[3] = 255;
    else if (uEdge < 4)
        p[0] = 200, p[1] = 160, p[2] = 70, p[3] = 255;
    else
        p[0] = 20, p[1] = 30, p[2] = 60, p[3] = 210;
}

// An editor status pictogram: a dark tile with a light rim and a glyph in
// the brush's colour. Glyphs are shapes over the centred coordinates.
using Glyph = bool (*)(int32_t dx, int32_t dy);

Painter Pictogram(uint8_t r, uint8_t g, uint8_t b, Glyph glyph)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const int32_t dx = int32_t(x) - 16, dy = int32_t(y) - 16;
        const bool bRim = x == 0 || y == 0 || x == 31 || y == 31;
        const bool bInk = glyph(dx, dy);
        p[0] = bRim ? 200 : bInk ? r : 40, p[1] = bRim ? 200 : bInk ? g : 40, p[2] = bRim ? 200 : bInk ? b : 40;
        p[3] = 255;
    };
}

bool UpArrow(int32_t dx, int32_t dy) { return dy > -11 && dy < 11 && (std::abs(dx) < 3 || (dy < 0 && std::abs(dx) < -dy)); }
bool DownArrow(int32_t dx, int32_t dy) { return UpArrow(dx, -dy); }
bool Bar(int32_t dx, int32_t dy) { return std::abs(dy) < 3 && std::abs(dx) < 11; }
bool Wave(int32_t dx, int32_t dy) { return std::abs(dy - ((dx + 32) % 8 < 4 ? 2 : -2)) < 2 && std::abs(dx) < 12; }
bool Drop(int32_t dx, int32_t dy) { return dx * dx + (dy - 3) * (dy - 3) < 64 || (dy < 3 && std::abs(dx) * 2 < dy + 12); }
bool DropMinus(int32_t dx, int32_t dy) { return Drop(dx, dy) && !(std::abs(dy - 3) < 2 && std::abs(dx) < 6); }
bool Frame(int32_t dx, int32_t dy) { return std::max(std::abs(dx), std::abs(dy)) >= 9 && std::max(std::abs(dx), std::abs(dy)) < 12; }
bool Cross(int32_t dx, int32_t dy) { return std::abs(std::abs(dx) - std::abs(dy)) < 3 && std::abs(dx) < 11; }
bool Dots(int32_t dx, int32_t dy) { return (dx + 32) % 8 < 4 && (dy + 32) % 8 < 4 && std::abs(dx) < 12 && std::abs(dy) < 12; }
bool Dot(int32_t dx, int32_t dy) { return dx * dx + dy * dy < 49; }

void WriteStatusPictograms(const std::filesystem::path& data)
{
    const std::filesystem::path status = data / "Common/ui/editor/status";
    const struct {
        const char* szName;
        uint8_t r, g, b;
        Glyph glyph;
    } kPictograms[] = {
        {"set height.tga", 230, 200, 90, Bar},
        {"change height up.tga", 120, 220, 90, UpArrow},
        {"change height down.tga", 230, 110, 80, DownArrow},
        {"smooth terrain.tga", 180, 160, 120, Wave},
        {"add water.tga", 80, 150, 240, Drop},
        {"remove water.tga", 80, 150, 240, DropMinus},
        {"select objects.tga", 240, 240, 240, Frame},
        {"delete objects.tga", 230, 70, 60, Cross},
        {"place objects.tga", 90, 200, 90, Dots},
        {"place single object.tga", 90, 200, 90, Dot},
    };
    for (const auto& picture : kPictograms)
        WriteFile(status / picture.szName, TGA(Paint(32, 32, Pictogram(picture.r, picture.g, picture.b, picture.glyph))));
}

// A cursor of 32 x 32: the shape filled, a dark rim where it meets the
// clear outside. Its hotspot picture is black but for the one pixel the
// cursor points with.
using Shape = bool (*)(int32_t x, int32_t y);

Painter Outlined(Shape inside, uint8_t r, uint8_t g, uint8_t b)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const int32_t ix = int32_t(x), iy = int32_t(y);
        const bool bIn = inside(ix, iy);
        const bool bRim = bIn && !(inside(ix - 1, iy) && inside(ix + 1, iy) && inside(ix, iy - 1) && inside(ix, iy + 1));
        p[0] = bRim ? 20 : r, p[1] = bRim ? 20 : g, p[2] = bRim ? 20 : b, p[3] = bIn ? 255 : 0;
    };
}

// The arrow's tip is (1, 1); the head widens to the right, a stem leans down-right.
bool Arrow(int32_t x, int32_t y)
{
    const bool bHead = y >= 1 && y <= 20 && x >= 1 && (x - 1) * 19 <= (y - 1) * 11;
    const bool bStem = y >= 14 && y <= 28 && x >= 5 + (y - 14) / 2 && x <= 8 + (y - 14) / 2;
    return bHead || bStem;
}

// An hourglass about (15, 15): two bars and the glass narrowing between them.
bool Hourglass(int32_t x, int32_t y)
{
    const int32_t dx = std::abs(x - 15), dy = std::abs(y - 15);
    return (dy <= 11 && dx <= 1 + dy * 8 / 11) || (dy >= 12 && dy <= 14 && dx <= 11);
}

void WriteCursors(const std::filesystem::path& data)
{
    const std::filesystem::path ui = data / "Common/ui";
    const struct {
        const char* szName;
        Shape shape;
        uint8_t r, g, b;
        uint32_t uHotX, uHotY;
    } kCursors[] = {{"cursor", Arrow, 245, 245, 245, 1, 1}, {"waitcursor", Hourglass, 225, 185, 90, 15, 15}};
    for (const auto& cursor : kCursors) {
        WriteFile(ui / (std::string(cursor.szName) + ".tga"),
                  TGA(Paint(32, 32, Outlined(cursor.shape, cursor.r, cursor.g, cursor.b))));
        WriteFile(ui / (std::string(cursor.szName) + ".hotspot"),
                  TGA(Paint(32, 32, [&](uint32_t x, uint32_t y, uint8_t* p) {
                      const uint8_t v = x == cursor.uHotX && y == cursor.uHotY ? 255 : 0;
                      p[0] = p[1] = p[2] = v, p[3] = 255;
                  })));
    }
}

// Quarters of one picture, each painted by its own painter.
Painter Quarters(uint32_t uSide, std::vector<Painter> painters)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        painters[(y >= uSide / 2 ? 2 : 0) + (x >= uSide / 2 ? 1 : 0)](x, y, p);
    };
}

std::string AtlasIndex(const std::string& strAtlas, const std::vector<std::string>& names, bool bLow)
{
    static const char* const kRemaps[] = {"0,0;0.5,0.5", "0.5,0;0.5,0.5", "0,0.5;0.5,0.5", "0.5,0.5;0.5,0.5"};
    std::string strText = "<?xml version=\"1.0\"?>\n<atlases>\n";
    for (size_t i = 0; i < names.size(); ++i)
        strText += "  <texture name=\"" + names[i] + "\">\n    <" + (bLow ? "low" : "normal") + " atlas=\"" +
                   strAtlas + "\" remap=\"" + kRemaps[i] + "\"/>\n  </texture>\n";
    return strText + "</atlases>\n";
}

// Decals: opaque white with a clear rim one texel wide, so that a clamped
// lookup outside 0..1 clears the decal's margin.
void ClipMask(uint32_t x, uint32_t y, uint8_t* p)
{
    p[0] = p[1] = p[2] = 255;
    p[3] = x == 0 || y == 0 || x == 15 || y == 15 ? 0 : 255;
}

// A minimap mark: white, its colour coming from the mark, opaque inside a
// darker rim so that touching marks stay apart; the outer texel clear.
void MinimapMark(uint32_t x, uint32_t y, uint8_t* p)
{
    const uint32_t edge = std::min(std::min(x, 15 - x), std::min(y, 15 - y));
    p[0] = p[1] = p[2] = edge <= 1 ? 160 : 255;
    p[3] = edge == 0 ? 0 : 255;
}

// Smooth noise: the grain at the corners of cells of uCell texels, blended
// across each cell; the cells wrap round a picture uSide texels wide.
int32_t Smooth(uint32_t x, uint32_t y, uint32_t uCell, uint32_t uSide, uint32_t uSeed)
{
    const uint32_t n = uSide / uCell, cx = x / uCell, cy = y / uCell, fx = x % uCell, fy = y % uCell;
    const uint32_t a = Grain(cx, cy, uSeed), b = Grain((cx + 1) % n, cy, uSeed);
    const uint32_t c = Grain(cx, (cy + 1) % n, uSeed), d = Grain((cx + 1) % n, (cy + 1) % n, uSeed);
    const uint32_t top = a * (uCell - fx) + b * fx, bottom = c * (uCell - fx) + d * fx;
    return int32_t((top * (uCell - fy) + bottom * fy) / (uCell * uCell)) - 128;
}

// Terrain brush patterns, grey: the type brush paints the primary type
// where a pattern is above half grey and the secondary elsewhere. The
// default is white, the primary everywhere.
Painter Grey(std::function<uint8_t(uint32_t x, uint32_t y)> grey)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        p[0] = p[1] = p[2] = grey(x, y);
        p[3] = 255;
    };
}

void WriteBrushPatterns(const std::filesystem::path& data)
{
    // The editor asks for "Common/UI/Editor/TerrainBrushes"; the disk finds
    // names in any case, and a second spelling of the folder beside
    // "Common/ui" would make every name under it ambiguous.
    const std::filesystem::path patterns = data / "Common/ui/editor/TerrainBrushes";
    WriteFile(patterns / "default.dds", DDS(D3DFMT_A8R8G8B8, Paint(16, 16, Grey([](uint32_t, uint32_t) { return uint8_t(255); })), 1));
    WriteFile(patterns / "patches.tga", TGA(Paint(64, 64, Grey([](uint32_t x, uint32_t y) {
                  return uint8_t(std::clamp(Smooth(x, y, 16, 64, 7) * 3 + 128, 0, 255));
              }))));
    WriteFile(patterns / "stripes.tga", TGA(Paint(32, 32, Grey([](uint32_t x, uint32_t y) {
                  return uint8_t((x + y) % 16 < 8 ? 230 : 30);
              }))));
    WriteFile(patterns / "flecks.tga", TGA(Paint(64, 64, Grey([](uint32_t x, uint32_t y) {
                  return uint8_t(Grain(x, y, 11) % 5 == 0 ? 20 : 235);
              }))));
}

// A beaten earth track, patchy, with pebbles and two faint ruts along v,
// the edges worn away to clear.
void Track(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t earth[3] = {146, 120, 86}, pebble[3] = {180, 172, 156};
    const bool bRut = (x >= 14 && x < 24) || (x >= 40 && x < 50);
    const bool bPebble = Grain(x / 2, y / 2, 47) % 19 == 0;
    Shade(bPebble ? pebble : earth, Smooth(x, y, 16, 64, 48) / 6 + Jitter(x, y, 49, 6) - (bRut ? 10 : 0), p);
    const uint32_t uFromEdge = std::min(x, 63 - x);
    p[3] = uint8_t(uFromEdge < 6 ? uFromEdge * 42 : 255);
}

// A colour between the horizon's and the zenith's: t of 255 is the zenith.
struct SkyColours {
    uint8_t horizon[3];
    uint8_t zenith[3];
};

void MixSky(const SkyColours& sky, uint32_t t, uint8_t* p)
{
    for (int i = 0; i < 3; ++i) p[i] = uint8_t((sky.horizon[i] * (255 - t) + sky.zenith[i] * t) / 255);
    p[3] = 255;
}

// A triangle wave of the period, 0 to 64: periods that divide the width keep
// the panorama seamless where its ends meet.
uint32_t Tri(uint32_t x, uint32_t uPeriod)
{
    const uint32_t u = (x % uPeriod) * 128 / uPeriod;
    return u < 64 ? u : 128 - u;
}

// Bare ground of one colour, each texel lighter or darker by up to uSpread
// in clumps of uClump texels.
Painter Ground(uint8_t r, uint8_t g, uint8_t b, uint32_t uSpread, uint32_t uClump, uint32_t uSeed)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const int32_t iShift = int32_t(Grain(x / uClump, y / uClump, uSeed) % (2 * uSpread + 1)) - int32_t(uSpread);
        const uint8_t base[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::clamp(int32_t(base[i]) + iShift, 0, 255));
        p[3] = 255;
    };
}

// Meadow grass as the camera sees it from above the roofs: clumps of a
// metre or two, lighter and darker, and bright blades between them.
void Meadow(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t green[3] = {76, 118, 42}, blade[3] = {118, 150, 62};
    const bool bBlade = Grain(x, y / 3, 50) % 9 == 0;
    Shade(bBlade ? blade : green, Jitter(x / 16, y / 16, 51, 12) + Jitter(x / 4, y / 4, 52, 8) + Jitter(x, y, 53, 4), p);
}

// Weathered rock: broad lighter and darker masses with dark cracks winding
// through them.
void Crag(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t grey[3] = {128, 122, 112}, crack[3] = {84, 78, 72};
    const bool bCrack = std::abs(Smooth(x, y, 16, 128, 54)) < 3;
    const int32_t iMass = Smooth(x, y, 32, 128, 55) / 2 + Smooth(x, y, 8, 128, 56) / 4;
    Shade(bCrack ? crack : grey, iMass + Jitter(x, y, 57, 8), p);
}

// Square slabs of 32 texels laid in mortar; each slab a shade of its own.
void Slabs(uint32_t x, uint32_t y, uint8_t* p)
{
    const bool bMortar = x % 32 < 2 || y % 32 < 2;
    const uint32_t v = bMortar ? 70 : 130 + Grain(x / 32, y / 32, 6) % 40 + Grain(x, y, 7) % 16;
    p[0] = uint8_t(v), p[1] = uint8_t(v - 6), p[2] = uint8_t(v - 14), p[3] = 255;
}

// The shadow the clouds cast: white where the sun gets through, soft grey
// patches below the clouds. Periods that divide the side keep it seamless.
void CloudShadow(uint32_t x, uint32_t y, uint8_t* p)
{
    const uint32_t uCover = Tri(x, 128) * Tri(y, 128) + Tri(x + 20, 64) * Tri(y + 44, 64) / 2;
    const uint32_t uShade = uCover > 1400 ? std::min<uint32_t>((uCover - 1400) / 20, 80) : 0;
    const uint8_t v = uint8_t(255 - uShade);
    p[0] = v, p[1] = v, p[2] = v, p[3] = 255;
}

// The band's panorama, eight times as wide as high, so that each quarter of
// the band shows a quarter of it: rows from the band's upper edge (y = 0) to
// its lower one, with a range of hills when uHills is not 0.
Painter SkyPanorama(SkyColours sky, uint32_t uHeight, uint32_t uHills)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const uint32_t uRidge = uHeight - uHills * (8 * Tri(x, 512) + 4 * Tri(x + 40, 128) + 2 * Tri(x + 9, 32)) / 896;
        if (uHills && y >= uRidge) {
            const uint32_t v = 60 + Grain(x / 2, y / 2, 5) % 16;
            p[0] = uint8_t(v), p[1] = uint8_t(v + 10), p[2] = uint8_t(v + 30), p[3] = 255;
            return;
        }
        MixSky(sky, 255 - y * 255 / (uHeight - 1), p);
    };
}

// The cap above the band: the zenith's colour at the centre, the band's upper
// edge at the rim.
Painter SkyCap(SkyColours sky, uint32_t uSide)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const int32_t dx = int32_t(2 * x + 1) - int32_t(uSide), dy = int32_t(2 * y + 1) - int32_t(uSide);
        const uint32_t uRim = uint32_t(std::max(std::abs(dx), std::abs(dy))) * 48 / uSide;
        MixSky(sky, 255 - std::min(uRim, 48u), p);
    };
}

// A soft round glow for additive sky sprites.
void Glare(uint32_t x, uint32_t y, uint8_t* p)
{
    const int32_t dx = int32_t(x) - 32, dy = int32_t(y) - 32;
    const int32_t d2 = dx * dx + dy * dy;
    p[0] = 255, p[1] = 250, p[2] = 220;
    p[3] = uint8_t(d2 >= 1024 ? 0 : (1024 - d2) / 4);
}

// A soft round puff of smoke in each quarter of a sheet of 64, its grain
// and brightness differing from quarter to quarter.
void SmokePuffs(uint32_t x, uint32_t y, uint8_t* p)
{
    const uint32_t uQuarter = (y / 32) * 2 + x / 32;
    const int32_t dx = int32_t(x % 32) - 16, dy = int32_t(y % 32) - 16;
    const int32_t d2 = dx * dx + dy * dy;
    const uint32_t v = 150 + uQuarter * 15 + Grain(x / 2, y / 2, 5 + uQuarter) % 30;
    p[0] = uint8_t(v), p[1] = uint8_t(v), p[2] = uint8_t(v + 5 > 255 ? 255 : v + 5);
    const int32_t iEdge = 256 - int32_t(Grain(x / 4, y / 4, 9) % 40);
    p[3] = uint8_t(d2 >= iEdge ? 0 : (iEdge - d2) * 255 / iEdge);
}

// A flame in each quarter of a sheet of 64: white-yellow at its root,
// red at its tip, narrowing upwards, each frame a little taller.
void Flames(uint32_t x, uint32_t y, uint8_t* p)
{
    const uint32_t uFrame = (y / 32) * 2 + x / 32;
    const int32_t dx = int32_t(x % 32) - 16;
    const int32_t iUp = 31 - int32_t(y % 32);
    const int32_t iHeight = 24 + int32_t(uFrame) * 2;
    const int32_t iHalfWidth = iUp >= iHeight ? 0 : 1 + (iHeight - iUp) * 10 / iHeight;
    const bool bInside = dx * dx < iHalfWidth * iHalfWidth;
    const int32_t iHeat = iUp >= iHeight ? 0 : 255 - iUp * 255 / iHeight;
    p[0] = 255, p[1] = uint8_t(60 + iHeat * 180 / 255), p[2] = uint8_t(iHeat * iHeat / 600);
    p[3] = uint8_t(bInside ? 100 + iHeat * 155 / 255 : 0);
}

// A spark: a hot white core fading to orange.
void Spark(uint32_t x, uint32_t y, uint8_t* p)
{
    const int32_t dx = int32_t(2 * x + 1) - 16, dy = int32_t(2 * y + 1) - 16;
    const int32_t d2 = dx * dx + dy * dy;
    p[0] = 255, p[1] = uint8_t(d2 < 64 ? 250 : 170), p[2] = uint8_t(d2 < 64 ? 220 : 60);
    p[3] = uint8_t(d2 >= 256 ? 0 : (256 - d2) - 1);
}

// A trail's band of dust: pale across its width (y), thickest along its
// middle and clear at both edges; the shader fades it along its length.
void DustBand(uint32_t, uint32_t y, uint8_t* p)
{
    const int32_t dy = int32_t(2 * y + 1) - 16;
    p[0] = 235, p[1] = 225, p[2] = 195;
    p[3] = uint8_t(200 - dy * dy * 200 / 225);
}

// A part of an object's picture and the painter that fills it.
struct Region {
    uint32_t x0, y0, x1, y1;
    Painter paint;
};

Painter Regions(std::vector<Region> regions)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        for (const Region& r : regions)
            if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return r.paint(x - r.x0, y - r.y0, p);
        p[0] = p[1] = p[2] = 128, p[3] = 255;
    };
}

// The meshes are lit by nothing but their pictures: an object's atlas holds
// its parts on the left half and the same parts in shade on the right,
// where the faces turned from the sun look.
Painter SunAndShade(uint32_t uHalf, Painter lit)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        lit(x % uHalf, y, p);
        if (x >= uHalf)
            for (int i = 0; i < 3; ++i) p[i] = uint8_t(p[i] * 5 / 8);
    };
}

Painter Cloth(uint8_t r, uint8_t g, uint8_t b, uint32_t uSeed)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const uint8_t c[3] = {r, g, b};
        Shade(c, Jitter(x, y, uSeed, 10) - int32_t((x + y) % 4 == 0 ? 8 : 0), p);
    };
}

// Clay tiles in rows of 8 texels, each row shading darker to its lower lip
// and every other row set half a tile along.
void RoofTiles(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t clay[3] = {178, 62, 40};
    const uint32_t uRow = y / 8, uAlong = x + (uRow % 2) * 4;
    const int32_t iLip = int32_t(y % 8) * 5 - (uAlong % 8 == 0 ? 40 : 0);
    Shade(clay, Jitter(uAlong / 8, uRow, 21, 14) + Jitter(x, y, 22, 5) + 10 - iLip, p);
}

// Limewashed plaster in a dark timber frame, with a window of four panes
// or a plank door at the foot.
Painter HouseWall(bool bDoor)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        static const uint8_t plaster[3] = {226, 212, 178}, timber[3] = {92, 60, 36}, glass[3] = {52, 74, 98},
                             planks[3] = {120, 78, 42};
        if (x < 4 || x >= 60 || y < 4 || y >= 60) return Shade(timber, Jitter(x, y, 23, 8), p);
        if (bDoor && x >= 22 && x < 42 && y >= 26) {
            const bool bFrame = x < 24 || x >= 40 || y < 28;
            return Shade(bFrame ? timber : planks, Jitter(x / 4, y, 24, 10) - (x % 4 == 0 ? 20 : 0), p);
        }
        if (!bDoor && x >= 16 && x < 48 && y >= 14 && y < 40) {
            const bool bLead = x < 18 || x >= 46 || y < 16 || y >= 38 || (x >= 31 && x < 33) || (y >= 26 && y < 28);
            return Shade(bLead ? timber : glass, bLead ? 0 : int32_t(y - 14) * 2, p);
        }
        Shade(plaster, Jitter(x / 2, y / 2, 25, 10), p);
    };
}

// The house: roof tiles above, below the front wall with its door and the
// wall with a window.
Painter HousePicture()
{
    return SunAndShade(128, Regions({{0, 0, 128, 64, RoofTiles}, {0, 64, 64, 128, HouseWall(true)},
                                     {64, 64, 128, 128, HouseWall(false)}}));
}

// Bark: dark vertical furrows in brown.
void Bark(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t brown[3] = {96, 66, 40};
    Shade(brown, Jitter(x, y / 6, 26, 16) - (Grain(x / 2, y / 8, 27) % 5 == 0 ? 34 : 0), p);
}

// A crown of leaves: round clumps of many greens, cut out by alpha at the
// clumps' ragged edges, darker towards the crown's foot.
void Crown(uint32_t x, uint32_t y, uint8_t* p)
{
    static const int32_t clumps[][3] = {{32, 18, 15}, {18, 26, 12}, {46, 26, 12}, {24, 36, 11}, {40, 36, 11}, {32, 10, 9}};
    int32_t iInside = 0;
    for (const auto& c : clumps) {
        const int32_t dx = int32_t(x) - c[0], dy = int32_t(y) - c[1];
        iInside = std::max(iInside, c[2] * c[2] - dx * dx - dy * dy);
    }
    const bool bLeaf = iInside > int32_t(Grain(x, y, 28) % 40);
    const uint8_t green[3] = {uint8_t(58 + Grain(x / 2, y / 2, 29) % 40), uint8_t(112 + Grain(x / 2, y / 2, 30) % 50), 34};
    Shade(green, -int32_t(y) - (Grain(x, y, 31) % 4 == 0 ? 30 : 0), p);
    p[3] = bLeaf ? 255 : 0;
}

Painter OakPicture()
{
    return SunAndShade(64, Regions({{0, 0, 64, 48, Crown}, {0, 48, 64, 64, Bark}}));
}

// The worker: a blue shirt, brown breeches, skin and hair.
Painter WorkerPicture()
{
    return SunAndShade(64, Regions({{0, 0, 32, 32, Cloth(58, 92, 168, 32)}, {32, 0, 64, 32, Cloth(112, 82, 52, 33)},
                                    {0, 32, 32, 64, Cloth(226, 178, 138, 34)}, {32, 32, 64, 64, Cloth(72, 46, 28, 35)}}));
}

// The hound: tawny fur and its dark muzzle, ears and tail.
Painter HoundPicture()
{
    return SunAndShade(64, Regions({{0, 0, 32, 64, Ground(168, 112, 62, 16, 2, 36)}, {32, 0, 64, 64, Ground(66, 44, 30, 10, 2, 37)}}));
}

// Weathered boards along u with dark gaps, and the darker posts.
Painter Boards(uint8_t r, uint8_t g, uint8_t b)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const uint8_t wood[3] = {r, g, b};
        Shade(wood, Jitter(x / 8, y / 8, 38, 14) + Jitter(x, y / 2, 39, 6) - (y % 8 == 0 ? 50 : 0), p);
    };
}

Painter JettyPicture()
{
    return SunAndShade(64, Regions({{0, 0, 64, 48, Boards(150, 112, 70)}, {0, 48, 64, 64, Boards(82, 60, 40)}}));
}

// Stone blocks of 16 by 8 texels in pale mortar, and water.
void Masonry(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t stone[3] = {168, 162, 150}, mortar[3] = {210, 204, 190};
    const uint32_t uRow = y / 8, uAlong = x + (uRow % 2) * 8;
    const bool bJoint = y % 8 == 0 || uAlong % 16 == 0;
    Shade(bJoint ? mortar : stone, bJoint ? 0 : Jitter(uAlong / 16, uRow, 40, 18) + Jitter(x, y, 41, 6), p);
}

void FountainWater(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t water[3] = {70, 120, 170};
    Shade(water, (int32_t(Tri(x + y, 16)) - 32) / 2 + Jitter(x, y, 42, 6), p);
}

Painter FountainPicture()
{
    return SunAndShade(64, Regions({{0, 0, 32, 64, Masonry}, {32, 0, 64, 64, FountainWater}}));
}

// The flag: its pole, and red cloth with a yellow sun.
void FlagCloth(uint32_t x, uint32_t y, uint8_t* p)
{
    static const uint8_t red[3] = {196, 36, 36}, yellow[3] = {240, 200, 50};
    const int32_t dx = int32_t(x) - 16, dy = int32_t(y) - 32;
    Shade(dx * dx + dy * dy < 64 ? yellow : red, Jitter(x, y, 43, 6) - int32_t(Tri(x, 16)) / 4, p);
}

Painter FlagPicture()
{
    return SunAndShade(64, Regions({{0, 0, 32, 64, Boards(120, 96, 70)}, {32, 0, 64, 64, FlagCloth}}));
}

// The sample objects' own pictures, in both texture sets.
void WriteObjectTextures(const std::vector<std::filesystem::path>& sets)
{
    for (const std::filesystem::path& set : sets) {
        WriteFile(set / "house.dds", DDS(D3DFMT_DXT1, Paint(256, 128, HousePicture())));
        WriteFile(set / "oak.dds", DDS(D3DFMT_DXT5, Paint(128, 64, OakPicture())));
        WriteFile(set / "worker.dds", DDS(D3DFMT_DXT1, Paint(128, 64, WorkerPicture())));
        WriteFile(set / "hound.dds", DDS(D3DFMT_DXT1, Paint(128, 64, HoundPicture())));
        WriteFile(set / "jetty.dds", DDS(D3DFMT_DXT1, Paint(128, 64, JettyPicture())));
        WriteFile(set / "fountain.dds", DDS(D3DFMT_DXT1, Paint(128, 64, FountainPicture())));
        WriteFile(set / "flag.dds", DDS(D3DFMT_DXT1, Paint(128, 64, FlagPicture())));
    }
}

// The sample effects' pictures, in both texture sets.
void WriteParticleTextures(const std::vector<std::filesystem::path>& sets)
{
    for (const std::filesystem::path& set : sets) {
        WriteFile(set / "Particles/smoke.dds", DDS(D3DFMT_DXT5, Paint(64, 64, SmokePuffs)));
        WriteFile(set / "Particles/fire.dds", DDS(D3DFMT_DXT5, Paint(64, 64, Flames)));
        WriteFile(set / "Particles/glow.dds", DDS(D3DFMT_DXT5, Paint(64, 64, Glare)));
        WriteFile(set / "Particles/spark.dds", DDS(D3DFMT_A8R8G8B8, Paint(16, 16, Spark)));
    }
}

// The water under a sky: the sky's colours from horizon (y = 0) to zenith,
// darker and bluer, with a faint grain.
Painter SkyWater(SkyColours sky, uint32_t uHeight)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        MixSky(sky, y * 255 / (uHeight - 1), p);
        const uint32_t uGrain = Grain(x, y, 6) % 12;
        p[0] = uint8_t(p[0] * 5 / 8 + uGrain), p[1] = uint8_t(p[1] * 5 / 8 + 10 + uGrain);
        p[2] = uint8_t(std::min<uint32_t>(p[2] * 5 / 8 + 40 + uGrain, 255));
    };
}

// Frame f of F of the water's bump cycle: a ripple across and one along,
// each moving by a whole period over the cycle so that the last frame leads
// into the first; red and green are the slopes around 128.
Painter Waves(uint32_t uFrame, uint32_t uFrames)
{
    return [=](uint32_t x, uint32_t y, uint8_t* p) {
        const uint32_t a = Tri(x * uFrames + uFrame * 32, 32 * uFrames);
        const uint32_t b = Tri(y * uFrames + uFrame * 16, 16 * uFrames);
        const uint32_t c = Tri((x + y) * uFrames + uFrame * 32, 32 * uFrames);
        p[0] = uint8_t(96 + a + c / 2);
        p[1] = uint8_t(96 + b + c / 2);
        p[2] = 255, p[3] = 255;
    };
}

// The 65 frames gfx.WaterFilename names by default.
void WriteWaterBumps(const std::filesystem::path& data)
{
    constexpr uint32_t kFrames = 65;
    for (uint32_t i = 0; i < kFrames; ++i) {
        char szName[32];
        std::snprintf(szName, sizeof szName, "water_00%02u.dds", i);
        WriteFile(data / "Textures/Water/Waves" / szName, DDS(D3DFMT_DXT1, Paint(32, 32, Waves(i, kFrames))));
    }
}

// The default sky of gfx.Skybox and the sample weather's two skies, each a
// panorama, a cap and the water under it; the weather's glare sprite.
void WriteSkies(const std::filesystem::path& data)
{
    const struct {
        const char* szName;
        SkyColours colours;
        uint32_t uHills;
    } skies[] = {
        {"terrain/sky/mountain/morning", {{250, 205, 160}, {80, 130, 205}}, 24},
        {"Textures/Sky/clear", {{200, 225, 250}, {40, 100, 200}}, 0},
        {"Textures/Sky/overcast", {{195, 195, 200}, {130, 135, 145}}, 0},
    };
    for (const auto& sky : skies) {
        WriteFile(data / (std::string(sky.szName) + ".tga"), TGA(Paint(512, 64, SkyPanorama(sky.colours, 64, sky.uHills))));
        WriteFile(data / (std::string(sky.szName) + ".top.tga"), TGA(Paint(32, 32, SkyCap(sky.colours, 32))));
        WriteFile(data / (std::string(sky.szName) + ".water.tga"), TGA(Paint(128, 32, SkyWater(sky.colours, 32))));
    }
    WriteFile(data / "Textures/Sky/glare.tga", TGA(Paint(64, 64, Glare)));
}

void WriteSample(const std::filesystem::path& data)
{
    const std::filesystem::path system = data / "Common/ui/system";
    WriteFile(system / "error.dds", DDS(D3DFMT_DXT1, Paint(64, 64, ErrorChecker)));
    WriteFile(system / "white.dds", DDS(D3DFMT_A8R8G8B8, Paint(4, 4, Solid(255, 255, 255))));
    WriteFile(system / "red.dds", DDS(D3DFMT_A8R8G8B8, Paint(4, 4, Solid(255, 0, 0))));
    WriteFile(system / "green.dds", DDS(D3DFMT_A8R8G8B8, Paint(4, 4, Solid(0, 255, 0))));
    WriteFile(system / "black.dds", DDS(D3DFMT_A8R8G8B8, Paint(4, 4, Solid(0, 0, 0))));
    WriteFile(system / "clip.dds", DDS(D3DFMT_A8R8G8B8, Paint(16, 16, ClipMask), 1));
    WriteFile(system / "minimapbuilding.dds", DDS(D3DFMT_A8R8G8B8, Paint(16, 16, MinimapMark), 1));
    WriteFile(data / "Common/ui/sample/panel.tga", TGA(Paint(32, 32, Panel)));
    WriteFile(data / "Common/ui/sample/icon.tga", TGA(Paint(32, 32, Icon(220, 170, 60))));
    WriteFile(data / "Textures/Decals/road.dds", DDS(D3DFMT_DXT5, Paint(64, 64, Track)));
    WriteFile(data / "Textures/Trails/dust.dds", DDS(D3DFMT_A8R8G8B8, Paint(16, 16, DustBand), 1));

    // Names of the sample resolve through the texture set's folder, "Textures/" + gfx.TextureSet + "/".
    const std::filesystem::path summer = data / "Textures/Summer", winter = data / "Textures/Winter";
    WriteFile(summer / "rock.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Stone(120))));
    WriteFile(summer / "leaves.dds", DDS(D3DFMT_DXT5, Paint(64, 64, Leaves)));
    WriteFile(summer / "glass.dds", DDS(D3DFMT_DXT3, Paint(32, 32, Glass)));
    WriteFile(summer / "grass.tga", TGA(Paint(64, 64, Grass)));
    WriteFile(winter / "rock.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Snow)));
    WriteFile(winter / "grass.tga", TGA(Paint(64, 64, Snow)));

    // The icons have no files of their own: each set's atlas serves them.
    const std::vector<std::string> icons = {"Icons/house.tga", "Icons/worker.tga", "Icons/stone.tga", "Icons/tree.tga"};
    for (const auto& folder : {summer, winter}) {
        WriteFile(folder / "icons.dds", DDS(D3DFMT_DXT5, Paint(64, 64, Quarters(64, {Icon(200, 80, 40), Icon(60, 120, 220),
                                                                                      Icon(150, 150, 150), Icon(40, 160, 50)}))));
        WriteText(folder / "index.xml", AtlasIndex("icons.dds", icons, false));
    }

    // What the dynamic texture manager draws until a texture's own levels are in.
    const std::filesystem::path fallback = data / "Textures/Fallback";
    WriteFile(fallback / "fallback.dds", DDS(D3DFMT_DXT1, Paint(32, 32, Quarters(32, {Stone(120), Leaves, Glass, Snow}))));
    WriteText(fallback / "index.xml", AtlasIndex("fallback.dds", {"rock.dds", "leaves.dds", "glass.dds", "snow.dds"}, true));

    // The terrain types of the sample's autorun script and the clouds' shadow over them.
    const std::filesystem::path terrain = data / "Textures/Terrain";
    WriteFile(terrain / "grass.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Meadow)));
    WriteFile(terrain / "sand.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Ground(205, 185, 135, 14, 1, 10))));
    WriteFile(terrain / "rock.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Crag)));
    WriteFile(terrain / "mud.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Ground(90, 70, 50, 12, 4, 11))));
    WriteFile(terrain / "paving.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Slabs)));
    WriteFile(terrain / "soil.dds", DDS(D3DFMT_DXT1, Paint(128, 128, Ground(125, 95, 65, 18, 2, 12))));
    WriteFile(terrain / "clouds.dds", DDS(D3DFMT_DXT1, Paint(128, 128, CloudShadow)));
    WriteSkies(data);
    WriteParticleTextures({summer, winter});
    WriteObjectTextures({summer, winter});
    WriteWaterBumps(data);
    WriteStatusPictograms(data);
    WriteCursors(data);
    WriteBrushPatterns(data);
}

Bytes Patched(Bytes bytes, uint32_t uOffset, uint32_t uValue)
{
    std::memcpy(bytes.data() + uOffset, &uValue, 4);
    return bytes;
}

Bytes Cut(Bytes bytes, size_t uSize)
{
    bytes.resize(uSize);
    return bytes;
}

void WriteFixtures(const std::filesystem::path& out)
{
    const Bytes dxt1 = DDS(D3DFMT_DXT1, Paint(16, 16, Stone(100)));
    const Bytes dxt5 = DDS(D3DFMT_DXT5, Paint(16, 16, Leaves));
    const Bytes argb = DDS(D3DFMT_A8R8G8B8, Paint(8, 8, Glass), 1);
    const Bytes tga = TGA(Paint(8, 8, Grass));
    WriteFile(out / "good/dxt1.dds", dxt1);
    WriteFile(out / "good/dxt5.dds", dxt5);
    WriteFile(out / "good/argb.dds", argb);
    WriteFile(out / "good/grass.tga", tga);
    WriteFile(out / "Common/ui/system/error.dds", DDS(D3DFMT_DXT1, Paint(16, 16, ErrorChecker)));

    const std::filesystem::path bad = out / "damaged";
    WriteFile(bad / "magic.dds", Patched(dxt1, 0, 0x21534444));
    WriteFile(bad / "headersize.dds", Patched(dxt1, 4, 100));
    WriteFile(bad / "header.dds", Cut(dxt1, 100));
    WriteFile(bad / "levels.dds", Cut(dxt1, dxt1.size() - 8));
    WriteFile(bad / "mipcount.dds", Patched(dxt1, 28, 40));
    WriteFile(bad / "zero.dds", Patched(dxt1, 16, 0));
    WriteFile(bad / "huge.dds", Patched(Patched(dxt1, 12, 0x10000), 16, 0x10000));
    WriteFile(bad / "fourcc.dds", Patched(dxt1, 84, 0x30545844)); // "DXT0"
    // A cube with one face: too short for six, and the caps name all six.
    WriteFile(bad / "sky.cube.dds", Patched(dxt1, 112, 0x200 | 0xFC00));
    // A depth of 13 bits a texel, which no TGA has.
    Bytes badDepth = tga;
    badDepth[16] = 13;
    WriteFile(bad / "depth.tga", badDepth);
    // A PNG header that claims 100000 x 100000 texels: refused before decoding.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                 0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    WriteFile(bad / "huge.png", png);
    WriteFile(bad / "text.png", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});

    // Atlas indexes: sound, a remap with two numbers, and one broken after its first texture.
    const std::filesystem::path atlas = out / "atlas";
    WriteFile(atlas / "sound/atlas0.dds", DDS(D3DFMT_DXT1, Paint(64, 32, Stone(80)), 1));
    WriteText(atlas / "sound/index.xml",
              "<atlases>\n <texture name=\"a.dds\"><normal atlas=\"atlas0.dds\" remap=\"0.5,0;0.25,0.25\"/></texture>\n"
              " <texture name=\"b.dds\"><low atlas=\"atlas0.dds\" remap=\"0.25,0.5,0.5,0.5\"/></texture>\n"
              " <texture name=\"c.dds\"/>\n <normal atlas=\"atlas0.dds\" remap=\"0.75,0.75;0.25,0.25\"/>\n</atlases>\n");
    WriteText(atlas / "short/index.xml",
              "<atlases><texture name=\"a.dds\"><normal atlas=\"atlas0.dds\" remap=\"0.5,0.25\"/></texture></atlases>\n");
    WriteText(atlas / "malformed/index.xml",
              "<atlases>\n<texture name=\"a.dds\"><normal atlas=\"atlas0.dds\" remap=\"0.5,0;0.25,0.25\"/></texture>\n"
              "<texture name=\"b.dds\"><normal atlas=\"atlas0.dds\" remap=\"0,0;1,1\"></texture>\n</atlases>\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: texgen DATA_FOLDER FIXTURE_FOLDER\n");
        return 2;
    }
    WriteSample(argv[1]);
    WriteFixtures(argv[2]);
    return g_bFailed ? 1 : 0;
}
