#pragma once
// The six kinds of code renderable, each copying the members it needs in
// its set-up so that its draw reads no script state. Lengths are in metres:
// game units times 0.01.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "GFX/Scene/gfxCodeRenderable.h"
#include "Platform/D3D9/D3D9.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

class IFontFace;

// gfx.CRTextDistance: metres from the eye beyond which no text is drawn.
extern TOK::LuaInt g_varCRTextDistance;

// "color", "radius".
class SphereCR final : public ICodeRenderable {
public:
    void Draw() override;
    float GetRadius() const { return m_fRadius; }
    uint32_t GetColour() const { return m_uColour; }

private:
    void ReadMembers(TOK::IClassInstance& members) override;

    D3DXVECTOR3 m_centre{};
    float m_fRadius = 0.0f;
    uint32_t m_uColour = 0;
};

// "color" and "points", drawn as one line strip.
class PolylineCR : public ICodeRenderable {
public:
    PolylineCR() = default;
    void Draw() override;
    const std::vector<BAS::Point>& GetPoints() const { return m_points; }
    uint32_t GetColour() const { return m_uColour; }

protected:
    // Each pair of points a segment; an odd last point is left out.
    explicit PolylineCR(bool bPairs) : m_bPairs(bPairs) {}

private:
    void ReadMembers(TOK::IClassInstance& members) override;

    std::vector<BAS::Point> m_points;
    uint32_t m_uColour = 0;
    bool m_bPairs = false;
};

class SegmentsCR final : public PolylineCR {
public:
    SegmentsCR() : PolylineCR(true) {}
};

// Red, green and blue axes "radius" long from the object's origin; "ztest".
class OrientationCR final : public ICodeRenderable {
public:
    void Draw() override;
    float GetAxisLength() const { return m_fAxisLength; }
    bool GetDepthTest() const { return m_bDepthTest; }

private:
    void ReadMembers(TOK::IClassInstance& members) override;

    float m_fAxisLength = 2.0f;
    uint8_t m_bDepthTest = 0;
};

// A cylinder 20 m high of "radius" standing on the object, tilted by its axis and angle; "color".
class AreaCylinderCR final : public ICodeRenderable {
public:
    static constexpr float kHeight = 20.0f;

    void Draw() override;
    float GetRadius() const { return m_fRadius; }
    const D3DXMATRIX& GetRotation() const { return m_rotation; }

private:
    void ReadMembers(TOK::IClassInstance& members) override;

    D3DXVECTOR3 m_base{};
    float m_fRadius = 0.0f;
    uint32_t m_uColour = 0;
    D3DXMATRIX m_rotation = IdentityMatrix();

    static D3DXMATRIX IdentityMatrix();
};

// "text" in "font", one line per line feed, centred, as a screen-aligned
// quad of its pixel size at the object with a shadow one pixel right and
// down. Its colours "color1" and "color2" and "ztest" are taken only when
// a new font takes effect with a texture that could be built.
class TextCR final : public ICodeRenderable {
public:
    static constexpr const char* kDefaultFont = "Tahoma, 10";

    ~TextCR() override;
    void Draw() override;

    // False, with no size, when there is no face or a line measures empty.
    bool BuildTexture();

    IDirect3DTexture9* GetTexture() const { return m_pTexture; }
    int32_t GetWidth() const { return m_iWidth; }
    int32_t GetHeight() const { return m_iHeight; }
    uint32_t GetColour() const { return m_uColour; }
    uint32_t GetShadowColour() const { return m_uShadowColour; }

private:
    void ReadMembers(TOK::IClassInstance& members) override;
    void ReleaseTexture();

    IDirect3DTexture9* m_pTexture = nullptr;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    std::string m_strText;
    std::string m_strFont;
    uint32_t m_uColour = 0;
    uint32_t m_uShadowColour = 0;
    uint8_t m_bDepthTest = 0;
};

} // namespace GFX
