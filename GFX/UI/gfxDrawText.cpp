/*
 * Turns stored text into shadowed line commands for the interface layer, by way of one renderer
 * shared by the drawers. Draw puts a drawer into the renderer's set; the next Render has each
 * drawer in the set queue its lines, then empties the set. The set holds plain pointers, so a
 * drawer takes itself out as it is destroyed. Measuring and drawing go through a replaceable table
 * of calls, where a null entry means no size or no output.
 */
#include "GFX/UI/gfxDrawText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/UI/uilTextCache.h"
#include "GFX/UI/uilTextCommands.h"

namespace GFX {

namespace {

constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr int32_t kShadowEffect = 2;
constexpr uint32_t kShadowColour = 0xFF000000u;
constexpr size_t kSpareCharacters = 100;

DebugTextCalls s_calls = LayerTextCalls();

// Clamped, so an inverted box such as 0 to -1 counts as 0 wide.
int32_t Width(const BAS::Box& box) { return std::max(box.max.x - box.min.x, 0); }
int32_t Height(const BAS::Box& box) { return std::max(box.max.y - box.min.y, 0); }

BAS::Box Measure(const char* szText)
{
    return s_calls.pfnMeasure ? s_calls.pfnMeasure(szText, CDrawText::GetFont()) : BAS::Box{};
}

// The one renderer of every drawer; the layer list owns it.
class TextDrawRenderer;
TextDrawRenderer* s_pRenderer = nullptr;

class TextDrawRenderer final : public IUILRenderer {
public:
    TextDrawRenderer() { s_pRenderer = this; }
    // Once the layer list lets the renderer go, Draw and the drawers' destructors find null here
    // and do nothing, and the next Create registers a new one.
    ~TextDrawRenderer() override { s_pRenderer = nullptr; }

    void Render() override
    {
        for (const CDrawText* pText : m_due) pText->QueueCommands();
        m_due.clear();
    }

    // Being a set, it queues a drawer once even when Draw was called twice before the rebuild.
    void Add(const CDrawText* pText) { m_due.insert(pText); }
    void Forget(const CDrawText* pText) { m_due.erase(pText); }

private:
    // By address, as the drawers were asked.
    std::set<const CDrawText*> m_due;
};

} // namespace

const char* CDrawText::GetFont() { return "Lucida Console,12,bold"; }

std::unique_ptr<CDrawText> CDrawText::Create()
{
    if (!s_pRenderer) UIL::RegisterRenderer(-1, std::make_unique<TextDrawRenderer>());
    return std::unique_ptr<CDrawText>(new CDrawText());
}

// The renderer would otherwise queue a drawer that is gone.
CDrawText::~CDrawText()
{
    BAS::ScopedLock lock(&UIL::GetLock());
    if (s_pRenderer) s_pRenderer->Forget(this);
}

void CDrawText::SetText(const char* szText)
{
    const std::string_view text = szText ? szText : "";
    if (text.size() + 1 > m_uCapacity) {
        // Spare room lets later texts reuse the buffer: 20 characters get 120 bytes, which then
        // take up to 119 characters and the terminator. The buffer never shrinks.
        m_uCapacity = text.size() + kSpareCharacters;
        m_pText = std::make_unique<char[]>(m_uCapacity);
    }
    std::memcpy(m_pText.get(), text.data(), text.size());
    m_pText[text.size()] = '\0';
    UIL::Invalidate();
}

void CDrawText::SetPosition(float fX, float fY)
{
    m_fX = fX;
    m_fY = fY;
}

void CDrawText::Draw()
{
    BAS::ScopedLock lock(&UIL::GetLock());
    if (s_pRenderer) s_pRenderer->Add(this);
}

int32_t CDrawText::GetLineHeight() const { return Height(Measure("")); }

int32_t CDrawText::GetWidth() const { return m_pText ? Width(Measure(m_pText.get())) : 0; }

void CDrawText::QueueCommands() const
{
    if (!m_pText) return;
    BAS::ScopedLock lock(&UIL::GetLock());
    const int32_t iLineHeight = GetLineHeight();
    BAS::Point pen(static_cast<int32_t>(m_fX), static_cast<int32_t>(m_fY));
    UIL::SetClipRect(BAS::Box(BAS::Point(0, 0), BAS::Point(BAS::Terminal::GetWidth(), BAS::Terminal::GetHeight())));
    std::string_view rest = m_pText.get();
    std::string line;
    while (!rest.empty()) {
        const size_t uEnd = rest.find('\n');
        line.assign(rest.substr(0, uEnd));
        // The line break is dropped with its line. The last line may have none, and then the whole
        // rest goes, which ends the loop.
        rest.remove_prefix(uEnd == std::string_view::npos ? rest.size() : uEnd + 1);
        if (!line.empty() && s_calls.pfnStretchTextEffect) {
            BAS::Box box = Measure(line.c_str());
            box.min += pen;
            box.max += pen;
            s_calls.pfnStretchTextEffect(box, line.c_str(), GetFont(), kTextColour, kShadowEffect, kShadowColour, 1,
                                         BAS::Point(1, 1));
        }
        // Blank lines move the pen too: in "a\n\nb" the b lands two line heights below the a.
        pen.y += iLineHeight;
    }
}

void SetDebugTextCalls(const DebugTextCalls& calls) { s_calls = calls; }

const DebugTextCalls& GetDebugTextCalls() { return s_calls; }

DebugTextCalls LayerTextCalls() { return {UIL::MeasureText, UIL::StretchTextEffect}; }

} // namespace GFX
