#pragma once
// Diagnostic text on the screen: a drawer places a block of lines at a pixel
// position through the interface layer, each line white with a one-pixel
// black shadow. One renderer in layer -1 queues the drawers asked to draw
// since the last rebuild and forgets them, so a text stays on screen only
// while it is asked for again before each rebuild.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BAS/Core/crPoint.h"

namespace GFX {

class TextDraw {
public:
    // UTF-8; the layer is invalidated so that it is rebuilt.
    virtual void SetText(const char* szText) = 0;
    // Screen pixels from the top-left corner.
    virtual void SetPosition(float fX, float fY) = 0;
    virtual float GetX() const = 0;
    virtual float GetY() const = 0;
    // Asks for the text at the next rebuild only.
    virtual void Draw() = 0;
    virtual int32_t GetLineHeight() const = 0;
    // Null before any text was set.
    virtual const char* GetText() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual ~TextDraw() = default;
};

class CDrawText final : public TextDraw {
public:
    // Makes the renderer first when there is none; the caller owns the drawer.
    static std::unique_ptr<CDrawText> Create();
    ~CDrawText() override;
    CDrawText(const CDrawText&) = delete;
    CDrawText& operator=(const CDrawText&) = delete;

    void SetText(const char* szText) override;
    void SetPosition(float fX, float fY) override;
    float GetX() const override { return m_fX; }
    float GetY() const override { return m_fY; }
    void Draw() override;
    int32_t GetLineHeight() const override;
    const char* GetText() const override { return m_pText.get(); }
    int32_t GetWidth() const override;

    // One shadowed text command a line, under the UI lock.
    void QueueCommands() const;
    size_t GetCapacity() const { return m_uCapacity; }
    static const char* GetFont();

private:
    CDrawText() = default;

    std::unique_ptr<char[]> m_pText;
    size_t m_uCapacity = 0;
    float m_fX = 5.0f;
    float m_fY = 1.0f;
};

// The interface layer's text calls the drawers go through: measuring a text
// in a font, and queueing it into a box with an effect (2: a shadow of the
// size in the direction).
struct DebugTextCalls {
    BAS::Box (*pfnMeasure)(const char* szText, const char* szFont) = nullptr;
    void (*pfnStretchTextEffect)(const BAS::Box& box, const char* szText, const char* szFont, uint32_t uColor,
                                 int32_t iEffect, uint32_t uEffectColor, int32_t iSize,
                                 const BAS::Point& direction) = nullptr;
};

// The layer's own MeasureText and StretchTextEffect unless tests install
// others.
void SetDebugTextCalls(const DebugTextCalls& calls);
const DebugTextCalls& GetDebugTextCalls();
DebugTextCalls LayerTextCalls();

} // namespace GFX
