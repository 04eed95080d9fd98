#pragma once
// The sky: a band of four quarter cylinders of radius 20 m around the eye
// showing one panorama, a square cap above and one below, cross-faded from
// the previous sky over a span of the game clock, and the script sprites of
// the one sky-sprite list drawn as arcs of the band. Every quarter is the
// same 22 vertices turned by a multiple of 90 degrees, so one small static
// buffer serves the whole band.
#include <cstdint>
#include <string>

#include "BAS/Core/crPoint.h"
#include "TOK/Script/luaVar.h"

namespace TOK {
struct SkySprite;
}

namespace GFX {

struct CameraParams;

inline constexpr float kSkyRadius = 20.0f;
inline constexpr uint32_t kSkyCylinderVertices = 22;
inline constexpr uint32_t kSkyCylinderIndices = 60;
// Effect passes: the band with the pinned depth range, the band drawn first, the sprites.
inline constexpr uint32_t kSkyPassPinned = 0;
inline constexpr uint32_t kSkyPassFirst = 1;
inline constexpr uint32_t kSkyPassSprites = 2;
// Sprite x runs over a full turn in this many units, y over the band in 512.
inline constexpr int32_t kSkySpriteTurn = 4096;
inline constexpr int32_t kSkySpriteBandHeight = 512;

struct SkyVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(SkyVertex) == 20);

// The quarter from 45 to 135 degrees: 11 columns of a top and a bottom
// vertex, 20 triangles.
void BuildSkyCylinderData(SkyVertex* pVertices, uint16_t* pIndices);

// The blend factor of a fade running from start to end at now: the share of
// the new sky in 0..255 (low 8 bits) repeated in red, green and blue.
uint32_t SkyFadeFactor(int32_t tNow, int32_t tStart, int32_t tEnd);

// from + (to - from) n / d per coordinate, truncated toward zero; z stays
// unset when either is. With d = 0: from's x and y without z.
BAS::Point ScaleSkySpriteRect(const BAS::Point& from, const BAS::Point& to, int64_t n, int64_t d);

// A sprite as drawn at one game time: its corners and its colour as red,
// green, blue and alpha in 0..1. Equal start and end times show the end.
struct SkySpriteState {
    BAS::Point a, b;
    float afColour[4];
};
SkySpriteState SkySpriteStateAt(const TOK::SkySprite& sprite, int32_t tNow);

// Segments of the arc from A to B: none when B lies left of A, at most 9
// degrees each, and no more than one full turn.
uint32_t SkySpriteArcSegments(const BAS::Point& a, const BAS::Point& b);
// Six vertices a segment; the band's edges at the given elevations (radians).
void BuildSkySpriteArc(const BAS::Point& a, const BAS::Point& b, uint32_t uSegments, float fBottom, float fTop,
                       SkyVertex* pOut);

class ISky {
public:
    ISky();
    virtual ~ISky();
    ISky(const ISky&) = delete;
    ISky& operator=(const ISky&) = delete;

    // Whether anything changed: a new name (any case), or a fade asked for.
    virtual bool SetName(const std::string& strName, int32_t iFadeMs);
    virtual void Render(const CameraParams& camera) = 0;

    const std::string& GetName() const { return m_strName; }
    int32_t GetFadeStart() const { return m_tFadeStart; }
    int32_t GetFadeEnd() const { return m_tFadeEnd; }
    int32_t GetSideTexture() const { return m_iSide; }
    int32_t GetOldSideTexture() const { return m_iOldSide; }
    int32_t GetTopTexture() const { return m_iTop; }
    int32_t GetOldTopTexture() const { return m_iOldTop; }

protected:
    static void Unload(int32_t& iTexture);

    std::string m_strName;
    int32_t m_tFadeStart = 0;
    int32_t m_tFadeEnd = 0;
    int32_t m_iSide = -1;
    int32_t m_iOldSide = -1;
    int32_t m_iTop = -1;
    int32_t m_iOldTop = -1;
};

class SkyCylinder final : public ISky {
public:
    // The shared resources: effect, buffers, declaration. Called once the
    // device and the shader cache exist; ReleaseShader frees them.
    static void InitShader();
    static void ReleaseShader();
    static void BuildCylinder();

    bool SetName(const std::string& strName, int32_t iFadeMs) override { return SetSky(strName, iFadeMs); }
    bool SetSky(const std::string& strName, int32_t iFadeMs);
    void Render(const CameraParams& camera) override;

private:
    void RenderCaps(uint32_t uLayers, uint32_t uFade);
    void RenderBand(uint32_t uLayers, uint32_t uFade, const CameraParams& camera);
    void RenderSprites(int32_t tNow);
};

// The engine's one sky, made by CreateSky after SkyCylinder::InitShader;
// DestroySky frees it with the shared resources. Null before and after.
void CreateSky();
void DestroySky();
SkyCylinder* GetSky();

} // namespace GFX
