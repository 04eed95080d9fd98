/*
 * Turns the queued command list into vertices and batches in one pass, keeping the list's order.
 * Builder gathers clipped geometry for the shared texture into one vertex array and remembers
 * where the current run began. A run becomes a batch when lines and triangles switch, when an
 * own-texture, minimap or video command interrupts it, or at Finish. The interrupting batches hold
 * boxes instead of vertices, and BuildOwnTextureQuad makes the six corners of a textured or video
 * one later. Both rectangle paths clip in integer pixels before converting to clip space, so
 * texture coordinates are cut in step with positions.
 */
#include "GFX/UI/uilBatch.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "BAS/Core/crTerminal.h"
#include "GFX/UI/uilClip.h"
#include "GFX/UI/uilTextures.h"
#include "GFX/UI/uilVars.h"

namespace GFX::UIL {

namespace {

// Own-texture coordinates are fixed point with 8192 as the full extent, so 2048 is a quarter of
// the texture.
constexpr int32_t kFixedOne = 8192;
constexpr float kInvFixedOne = 1.0f / 8192.0f;
constexpr size_t kInitialVertices = 1024;
// Solid geometry samples the white block at the texture's top-left corner.
constexpr int32_t kWhiteTexel = 1;

// Callers add or multiply in 64 bits and narrow here, so a huge box or offset sticks at the int32
// limit instead of wrapping to the other side of the screen.
int32_t ClampToInt32(int64_t iValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(iValue, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// One axis of a quad: p0..p1 in screen pixels and the texture coordinates t0..t1 at those ends.
// These are texels for the shared texture and 1/8192 units for own textures; the scales in
// QuadStyle must match the unit.
struct Span {
    int32_t p0, p1, t0, t1;
};

struct QuadStyle {
    float fUScale;
    float fVScale;
    uint32_t uColor;
};

Vertex Corner(const Span& x, const Span& y, bool bRight, bool bBottom, const QuadStyle& style,
              const ScreenAndTexture& sizes)
{
    Vertex v;
    v.x = ToClipX(static_cast<float>(bRight ? x.p1 : x.p0), sizes.iScreenWidth);
    v.y = ToClipY(static_cast<float>(bBottom ? y.p1 : y.p0), sizes.iScreenHeight);
    v.u = static_cast<float>(bRight ? x.t1 : x.t0) * style.fUScale;
    v.v = static_cast<float>(bBottom ? y.t1 : y.t0) * style.fVScale;
    v.uColor = style.uColor;
    return v;
}

// Cuts both axes in place. On false one axis may already be cut and the other not, so the spans
// must be dropped.
bool ClipQuad(Span& x, Span& y, const BAS::Box& clip)
{
    return ClipSpan(clip.min.x, x.p0, x.p1, x.t0, x.t1, clip.max.x) &&
           ClipSpan(clip.min.y, y.p0, y.p1, y.t0, y.t1, clip.max.y);
}

// Used once: Add in drawing order, then Finish, which moves the result out. It keeps references to
// the sources and the sizes, so both must outlive it.
class Builder {
public:
    Builder(const IBatchSources& sources, const ScreenAndTexture& sizes) : m_sources(sources), m_sizes(sizes)
    {
        m_out.vertices.reserve(kInitialVertices);
    }

    void Add(const Command& cmd)
    {
        switch (cmd.uType) {
        case uilImageSlice: AddImageSlice(cmd); break;
        case uilText: AddTextRun(cmd); break;
        case uilSolidRect: AddSolidRect(cmd, cmd.a); break;
        case uilMinimap: AddOwnBatch(kMinimapRect, cmd, [](Batch&) {}); break;
        // imageSize stays 0, 0 here, so SourceSpan shows the whole texture whatever the source box
        // says.
        case uilTexture:
            AddOwnBatch(kTexturedRect, cmd, [&](Batch& b) {
                b.source = cmd.b;
                b.pTexture = cmd.pTexture;
                b.uColor = cmd.uColor;
            });
            break;
        case uilSolidTriangle: AddTriangle(cmd); break;
        case uilVideo:
            AddOwnBatch(kVideoRect, cmd, [&](Batch& b) {
                b.source = cmd.b;
                b.pVideo = cmd.pVideo;
            });
            break;
        case uilLine: AddLine(cmd); break;
        default: break;
        }
    }

    BatchGeometry Finish()
    {
        // No later command ends the last run; without this its vertices would belong to no batch.
        Close();
        return std::move(m_out);
    }

private:
    // Makes a batch of the vertices added since m_uStart. A run whose geometry was clipped away
    // entirely still gives a batch, with a vertex count of 0.
    void Close()
    {
        if (!m_bOpen)
            return;
        Batch batch;
        batch.uKind = m_bLines ? kLineList : kTriangleList;
        batch.uFirstVertex = m_uStart;
        batch.uVertexCount = static_cast<uint32_t>(m_out.vertices.size()) - m_uStart;
        m_out.batches.push_back(batch);
        m_uStart = static_cast<uint32_t>(m_out.vertices.size());
        m_bOpen = false;
    }

    // Geometry in the shared texture joins the open batch unless it switches
    // between lines and triangles.
    void OpenShared(bool bLines)
    {
        if (m_bOpen && m_bLines != bLines)
            Close();
        m_bOpen = true;
        m_bLines = bLines;
    }

    template <typename Fill>
    void AddOwnBatch(uint32_t uKind, const Command& cmd, Fill fill)
    {
        // Batches are kept in drawing order, so shared geometry queued earlier must be closed off
        // before this one is added, and shared geometry queued later starts a new run.
        Close();
        Batch batch;
        batch.uKind = uKind;
        batch.dest = cmd.a;
        batch.clip = cmd.clip;
        fill(batch);
        m_out.batches.push_back(batch);
    }

    Vertex MakeVertex(float fX, float fY, float fU, float fV, uint32_t uColor) const
    {
        Vertex v;
        v.x = ToClipX(fX, m_sizes.iScreenWidth);
        v.y = ToClipY(fY, m_sizes.iScreenHeight);
        v.u = fU;
        v.v = fV;
        v.uColor = uColor;
        return v;
    }

    // Spans in screen pixels and texels of the shared texture; a quad clipped
    // away adds nothing.
    void AppendSharedQuad(Span x, Span y, const BAS::Box& clip, uint32_t uColor)
    {
        if (!ClipQuad(x, y, clip))
            return;
        const QuadStyle style{1.0f / static_cast<float>(m_sizes.iTextureWidth),
                              1.0f / static_cast<float>(m_sizes.iTextureHeight), uColor};
        // Two triangles: bottom left, bottom right, top right, then bottom left, top right, top
        // left.
        for (const auto& [bRight, bBottom] : {std::pair{false, true}, {true, true}, {true, false}, {false, true},
                                              {true, false}, {false, false}})
            m_out.vertices.push_back(Corner(x, y, bRight, bBottom, style, m_sizes));
    }

    void AddSolidRect(const Command& cmd, const BAS::Box& box)
    {
        OpenShared(false);
        // t0 equals t1, so clipping finds no slope to move them by and every corner stays on the
        // white texel.
        AppendSharedQuad({box.min.x, box.max.x, kWhiteTexel, kWhiteTexel},
                         {box.min.y, box.max.y, kWhiteTexel, kWhiteTexel}, cmd.clip, cmd.uColor);
    }

    void AddImageSlice(const Command& cmd)
    {
        ImageSource image;
        if (!m_sources.GetImage(cmd.iIndex, image))
            return;
        if (image.bInAtlas) {
            OpenShared(false);
            // Source boxes are relative to the image; adding its atlas node gives texels of the
            // shared texture. With a node at x 128, a source of 0..32 becomes 128..160.
            const auto atlasTexel = [](int32_t iSource, int32_t iNode) {
                return ClampToInt32(static_cast<int64_t>(iSource) + iNode);
            };
            AppendSharedQuad({cmd.a.min.x, cmd.a.max.x, atlasTexel(cmd.b.min.x, image.node.x),
                              atlasTexel(cmd.b.max.x, image.node.x)},
                             {cmd.a.min.y, cmd.a.max.y, atlasTexel(cmd.b.min.y, image.node.y),
                              atlasTexel(cmd.b.max.y, image.node.y)},
                             cmd.clip, cmd.uColor);
        } else if (image.pOwnTexture) {
            AddOwnBatch(kTexturedRect, cmd, [&](Batch& b) {
                b.source = cmd.b;
                b.imageSize = BAS::Point(image.iWidth, image.iHeight);
                b.pTexture = image.pOwnTexture;
                b.uColor = cmd.uColor;
            });
        }
    }

    void AddTextRun(const Command& cmd)
    {
        TextSource text;
        if (!m_sources.GetText(cmd.iIndex, text))
            return;
        // An entry with neither strips nor a texture is drawn as a filled box in the command's
        // colour.
        if (text.strips.empty() && !text.pOwnTexture) {
            AddSolidRect(cmd, cmd.a);
            return;
        }
        const int32_t iTop = cmd.a.min.y;
        // A box without height takes the text's: top and bottom both 40 with a text height of 18
        // give 40..58.
        const int32_t iBottom =
            cmd.a.min.y == cmd.a.max.y ? ClampToInt32(static_cast<int64_t>(cmd.a.min.y) + text.iHeight) : cmd.a.max.y;
        if (text.strips.empty()) {
            // Text in its own texture is drawn at its own size from the box's top-left corner. The
            // box's max is not used, so unlike strips it is not stretched.
            AddOwnBatch(kTexturedRect, cmd, [&](Batch& b) {
                b.dest = BAS::Box(cmd.a.min, BAS::Point(ClampToInt32(static_cast<int64_t>(cmd.a.min.x) + text.iWidth),
                                                        ClampToInt32(static_cast<int64_t>(cmd.a.min.y) + text.iHeight)));
                b.source = BAS::Box(BAS::Point(0, 0), BAS::Point(text.iWidth, text.iHeight));
                b.imageSize = BAS::Point(text.iWidth, text.iHeight);
                b.pTexture = text.pOwnTexture;
                b.uColor = cmd.uColor;
            });
            return;
        }
        OpenShared(false);
        const int64_t iRunWidth = static_cast<int64_t>(cmd.a.max.x) - cmd.a.min.x;
        int64_t iX = cmd.a.min.x;
        for (const BAS::Box& strip : text.strips) {
            const int32_t iStripWidth = strip.max.x - strip.min.x;
            // A layout width of 0 cannot scale; the strip keeps its width.
            int64_t iWidth = iStripWidth;
            // Strips are stretched by run width over layout width: strips of 100 and 60 with a
            // layout width of 160, in a box 80 wide, take 50 and 30 pixels. A box without width
            // leaves them at their own width.
            if (iRunWidth != 0 && text.iLayoutWidth != 0)
                iWidth = (iStripWidth * iRunWidth) / text.iLayoutWidth;
            AppendSharedQuad({ClampToInt32(iX), ClampToInt32(iX + iWidth), strip.min.x, strip.max.x},
                             {iTop, iBottom, strip.min.y, strip.max.y}, cmd.clip, cmd.uColor);
            // Advancing by the truncated width starts each strip exactly where the previous one
            // ended, so rounding can shorten the run a little but opens no gap inside it.
            iX += iWidth;
        }
    }

    void AddTriangle(const Command& cmd)
    {
        OpenShared(false);
        // Each of the four clips can add one corner to a convex polygon, so 3 + 4 = 7 slots are
        // enough. The passes alternate between the two arrays and the fourth writes to a, which
        // the fan below reads; adding or removing a pass changes where the result ends up.
        FloatPoint a[7], b[7];
        a[0] = {static_cast<float>(cmd.a.min.x), static_cast<float>(cmd.a.min.y)};
        a[1] = {static_cast<float>(cmd.a.max.x), static_cast<float>(cmd.a.max.y)};
        a[2] = {static_cast<float>(cmd.b.min.x), static_cast<float>(cmd.b.min.y)};
        const BAS::Box& c = cmd.clip;
        // Each edge is a half-plane that keeps values >= 0: a left edge at 10 is x - 10, and a
        // right edge at 200, further down, is -x + 200.
        int n = ClipPolygon(a, 3, 1.0f, 0.0f, -static_cast<float>(c.min.x), b);
        if (n < 3)
            return;
        n = ClipPolygon(b, n, 0.0f, 1.0f, -static_cast<float>(c.min.y), a);
        if (n < 3)
            return;
        n = ClipPolygon(a, n, -1.0f, 0.0f, static_cast<float>(c.max.x), b);
        if (n < 3)
            return;
        n = ClipPolygon(b, n, 0.0f, -1.0f, static_cast<float>(c.max.y), a);
        if (n < 3)
            return;
        const float fU = static_cast<float>(kWhiteTexel) / static_cast<float>(m_sizes.iTextureWidth);
        const float fV = static_cast<float>(kWhiteTexel) / static_cast<float>(m_sizes.iTextureHeight);
        // A fan around a[0]: n corners give n - 2 triangles, so 5 corners make 3 triangles and 9
        // vertices.
        for (int i = 1; i + 1 < n; ++i) {
            for (const FloatPoint& p : {a[0], a[i], a[i + 1]})
                m_out.vertices.push_back(MakeVertex(p.x, p.y, fU, fV, cmd.uColor));
        }
    }

    void AddLine(const Command& cmd)
    {
        OpenShared(true);
        FloatPoint p0, p1;
        // ClipLine may swap the ends; that does not matter here, as both vertices share one colour
        // and texel.
        if (!ClipLine(cmd.clip, cmd.a.min, cmd.a.max, p0, p1))
            return;
        const float fU = static_cast<float>(kWhiteTexel) / static_cast<float>(m_sizes.iTextureWidth);
        const float fV = static_cast<float>(kWhiteTexel) / static_cast<float>(m_sizes.iTextureHeight);
        m_out.vertices.push_back(MakeVertex(p0.x, p0.y, fU, fV, cmd.uColor));
        m_out.vertices.push_back(MakeVertex(p1.x, p1.y, fU, fV, cmd.uColor));
    }

    const IBatchSources& m_sources;
    const ScreenAndTexture& m_sizes;
    BatchGeometry m_out;
    bool m_bOpen = false;
    bool m_bLines = false;
    // The first vertex that no batch covers yet.
    uint32_t m_uStart = 0;
};

// Source coordinates of an own-texture rectangle in 1/8192 units.
Span SourceSpan(const Batch& batch, int32_t iMin, int32_t iMax, int32_t iImageSize)
{
    if (batch.source.IsEmpty())
        return {0, 0, 0, kFixedOne};
    // A video's source box passes through unscaled, so it must already be in 1/8192 units.
    if (batch.uKind == kVideoRect)
        return {0, 0, iMin, iMax};
    // An image without a size cannot place a source box; it shows whole.
    if (iImageSize == 0)
        return {0, 0, 0, kFixedOne};
    // A source of 16..48 in an image 64 wide gives 2048..6144, which is 0.25..0.75 of the texture.
    return {0, 0, ClampToInt32(static_cast<int64_t>(iMin) * kFixedOne / iImageSize),
            ClampToInt32(static_cast<int64_t>(iMax) * kFixedOne / iImageSize)};
}

} // namespace

ScreenAndTexture CurrentSizes()
{
    // A size of 0 would make every coordinate infinite.
    const auto atLeastOne = [](int32_t i) { return std::max(i, 1); };
    // The texture keeps the size it was made with when the variables change.
    const UiTextureSizes& made = GetUiTextureSizes();
    // Width and height come from the same place: both from the made texture, or both from the
    // variables.
    const bool bMade = made.iWidth > 0 && made.iHeight > 0;
    return {atLeastOne(BAS::Terminal::GetWidth()), atLeastOne(BAS::Terminal::GetHeight()),
            atLeastOne(bMade ? made.iWidth : g_varUiTextureWidth.Get()),
            atLeastOne(bMade ? made.iHeight : g_varUiTextureHeight.Get())};
}

BatchGeometry BuildBatchGeometry(const std::vector<Command>& commands, const IBatchSources& sources,
                                 const ScreenAndTexture& sizes)
{
    Builder builder(sources, sizes);
    for (const Command& cmd : commands)
        builder.Add(cmd);
    return builder.Finish();
}

bool BuildOwnTextureQuad(const Batch& batch, const ScreenAndTexture& sizes, Vertex (&out)[6])
{
    Span x = SourceSpan(batch, batch.source.min.x, batch.source.max.x, batch.imageSize.x);
    Span y = SourceSpan(batch, batch.source.min.y, batch.source.max.y, batch.imageSize.y);
    // SourceSpan leaves the positions at 0. They must be set before ClipQuad, which moves the
    // texture coordinates in proportion to them.
    x.p0 = batch.dest.min.x;
    x.p1 = batch.dest.max.x;
    y.p0 = batch.dest.min.y;
    y.p1 = batch.dest.max.y;
    if (!ClipQuad(x, y, batch.clip))
        return false;
    // Video batches carry no colour of their own, so their vertices are white.
    const QuadStyle style{kInvFixedOne, kInvFixedOne, batch.uKind == kTexturedRect ? batch.uColor : 0xFFFFFFFF};
    // Its own corner order, unlike the shared quads'.
    out[0] = Corner(x, y, false, true, style, sizes);
    out[1] = Corner(x, y, true, false, style, sizes);
    out[2] = Corner(x, y, true, true, style, sizes);
    out[3] = Corner(x, y, false, true, style, sizes);
    out[4] = Corner(x, y, true, false, style, sizes);
    out[5] = Corner(x, y, false, false, style, sizes);
    return true;
}

} // namespace GFX::UIL
