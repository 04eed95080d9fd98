/*
 * Holds the interface layer's drawing state: the font, the clip box, the command list and its
 * dirty mark behind the UI lock, and the colour and a few flags as atomics. The Draw and Queue
 * functions fill a Command and pass it to QueueCommand, which stamps the current clip box on it,
 * appends it and marks the list dirty. ClearCommands and Commands take no lock themselves, so
 * their caller must hold it for as long as it uses the list.
 */
#include "GFX/UI/uilCommandList.h"

#include <atomic>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxUiLock.h"

namespace GFX::UIL {

namespace {

constexpr uint32_t kDefaultColor = 0xFFFFFFFF;
constexpr const char* kDefaultFont = "Arial, 16";
// Large enough to lie beyond any screen, yet below 2^24, so it stays exact when the clipping code
// converts it to float.
constexpr int32_t kUnboundedClip = 10000000;
constexpr size_t kRebuildReserve = 1024;

struct LayerState {
    std::string strFont = kDefaultFont;
    BAS::Box clip;
    std::vector<Command> commands;
    bool bDirty = false;
};

// Built on first use. It hands out a bare reference, so the lock must be held while the result is
// used.
LayerState& State()
{
    static LayerState state;
    return state;
}

// Relaxed order is enough for these: each is a value of its own and publishes no other data.
std::atomic<uint32_t> g_uColor{kDefaultColor};
std::atomic<bool> g_bInvalidated{false};
std::atomic<bool> g_bMinimapInvalidated{false};
std::atomic<bool> g_bVideoQueued{false};

Command Shape(uint32_t uType, uint32_t uColor, const BAS::Box& a)
{
    Command cmd;
    cmd.uType = uType;
    cmd.uColor = uColor;
    cmd.a = a;
    return cmd;
}

} // namespace

void QueueCommand(Command cmd)
{
    BAS::ScopedLock lock(&GetLock());
    LayerState& state = State();
    // The clip is taken at queueing time and replaces whatever the caller put in cmd; a later
    // SetClipRect does not affect commands already queued.
    cmd.clip = state.clip;
    state.commands.push_back(cmd);
    state.bDirty = true;
}

// Only stored for GetColor; the drawing functions use the colour they are passed.
void SetColor(uint32_t uColor) { g_uColor.store(uColor, std::memory_order_relaxed); }
uint32_t GetColor() { return g_uColor.load(std::memory_order_relaxed); }

void SetFont(const std::string& strFont)
{
    BAS::ScopedLock lock(&GetLock());
    State().strFont = strFont;
}

std::string GetFont()
{
    // Returns a copy, so the caller can use the string after the lock is released.
    BAS::ScopedLock lock(&GetLock());
    return State().strFont;
}

void SetClipRect(const BAS::Box& box)
{
    BAS::ScopedLock lock(&GetLock());
    BAS::Box clip = box;
    // A max.x of -1 means no limit to the right or below: max.y is replaced too, whatever it was,
    // while min stays. (10, 20)..(-1, 300) becomes (10, 20)..(10000000, 10000000).
    if (clip.max.x == -1)
        clip.max = BAS::Point(kUnboundedClip, kUnboundedClip);
    State().clip = clip;
}

BAS::Box GetClipRect()
{
    BAS::ScopedLock lock(&GetLock());
    return State().clip;
}

BAS::Box GetScreenSize()
{
    return BAS::Box(BAS::Point(0, 0), BAS::Point(BAS::Terminal::GetWidth(), BAS::Terminal::GetHeight()));
}

// The max is 90 percent of the screen, not the margin plus 90 percent.
BAS::Box GetSafeArea()
{
    const int32_t iWidth = BAS::Terminal::GetWidth();
    const int32_t iHeight = BAS::Terminal::GetHeight();
    const int32_t iSafeWidth = iWidth * 90 / 100;
    const int32_t iSafeHeight = iHeight * 90 / 100;
    // At 1920 x 1080 this gives (96, 54)..(1728, 972).
    return BAS::Box(BAS::Point((iWidth - iSafeWidth) / 2, (iHeight - iSafeHeight) / 2),
                    BAS::Point(iSafeWidth, iSafeHeight));
}

void Invalidate() { g_bInvalidated.store(true, std::memory_order_relaxed); }
bool IsInvalidated() { return g_bInvalidated.load(std::memory_order_relaxed); }
void ClearInvalidated() { g_bInvalidated.store(false, std::memory_order_relaxed); }
void InvalidateMinimap() { g_bMinimapInvalidated.store(true, std::memory_order_relaxed); }
bool IsMinimapInvalidated() { return g_bMinimapInvalidated.load(std::memory_order_relaxed); }
void ClearMinimapInvalidated() { g_bMinimapInvalidated.store(false, std::memory_order_relaxed); }
bool IsVideoQueued() { return g_bVideoQueued.load(std::memory_order_relaxed); }

bool IsDirty()
{
    BAS::ScopedLock lock(&GetLock());
    return State().bDirty;
}

void MarkDirty()
{
    BAS::ScopedLock lock(&GetLock());
    State().bDirty = true;
}

void ClearDirty()
{
    BAS::ScopedLock lock(&GetLock());
    State().bDirty = false;
}

void ResetState()
{
    BAS::ScopedLock lock(&GetLock());
    LayerState& state = State();
    state.strFont = kDefaultFont;
    state.clip = GetScreenSize();
    state.commands.clear();
    state.bDirty = false;
    g_uColor = kDefaultColor;
    g_bInvalidated = false;
    g_bMinimapInvalidated = false;
    g_bVideoQueued = false;
}

// Empties the list for a rebuild but leaves the font, the clip box and the dirty mark alone.
void ClearCommands()
{
    LayerState& state = State();
    state.commands.clear();
    state.commands.reserve(kRebuildReserve);
    g_bVideoQueued = false;
}

std::vector<Command>& Commands() { return State().commands; }

void DrawLine(uint32_t uColor, const BAS::Point& p1, const BAS::Point& p2)
{
    QueueCommand(Shape(uilLine, uColor, BAS::Box(p1, p2)));
}

void DrawSolidRect(uint32_t uColor, const BAS::Box& box) { QueueCommand(Shape(uilSolidRect, uColor, box)); }

void DrawSolidTriangle(uint32_t uColor, const BAS::Point& p1, const BAS::Point& p2, const BAS::Point& p3)
{
    // The third point travels in b.min, where the batch builder reads it; b.max is unused.
    Command cmd = Shape(uilSolidTriangle, uColor, BAS::Box(p1, p2));
    cmd.b = BAS::Box(p3, BAS::Point(0, 0));
    QueueCommand(cmd);
}

void DrawMinimap(const BAS::Box& box) { QueueCommand(Shape(uilMinimap, 0, box)); }

void QueueVideoFrame(BinkWrapper* pVideo, const BAS::Box& box)
{
    Command cmd = Shape(uilVideo, 0, box);
    cmd.pVideo = pVideo;
    // QueueCommand takes the same lock again, so it must be re-entrant. Holding it here keeps the
    // command and the video flag in step for anyone who holds the lock.
    BAS::ScopedLock lock(&GetLock());
    QueueCommand(cmd);
    g_bVideoQueued = true;
}

void QueueTexture(IDirect3DBaseTexture9* pTexture, uint32_t uColor, const BAS::Box& box)
{
    Command cmd = Shape(uilTexture, uColor, box);
    cmd.pTexture = pTexture;
    QueueCommand(cmd);
}

void QueueImage(IDirect3DBaseTexture9* pTexture, const BAS::Box& box) { QueueTexture(pTexture, 0xFFFFFFFF, box); }

} // namespace GFX::UIL
