// Code renderables on the recording device: the kind a class makes, the
// members each kind copies, what each draws, the text texture and its
// billboard, and the frame's list.
#include "GFX/Scene/gfxCodeRenderables.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/Scene/CodeRenderableFixture.h"

namespace {

using namespace GFX;

using CodeRenderables = CodeRenderableFixture;

// Drives the code renderables through the fixture: NewObject supplies an object of the given
// kinds, m_pMembers is filled with its script members, and CreateCodeRenderable picks the kind and
// copies those members at once. Members changed afterwards reach the renderable only through
// another Setup. Draw then leaves its calls in m_draws, and in m_billboards for text, while
// s_fonts logs the faces asked for and the strings measured. Object positions and radii are given
// in centimetres and come out in metres. The list test at the end works on global state without
// the fixture and so resets it first.
TEST_F(CodeRenderables, TheLastMatchingKindIsMade)
{
    // The kinds form a set, so the order they are written in cannot matter and the factory's own
    // order decides. Segments wins over Text and Polyline although it is neither first nor last in
    // the sorted set, and AreaCylinder wins over Sphere.
    struct Case {
        std::set<std::string> kinds;
        const char* szMade;  // null: none
    } const cases[] = {
        {{"Sphere"}, "Sphere"},
        {{"Text"}, "Text"},
        {{"Polyline"}, "Polyline"},
        {{"Segments"}, "Segments"},
        {{"Orientation"}, "Orientation"},
        {{"AreaCylinder"}, "AreaCylinder"},
        {{"AreaCylinder", "Sphere"}, "AreaCylinder"},
        {{"Segments", "Text", "Polyline"}, "Segments"},
        {{"CodeRenderableObject"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szMade ? c.szMade : "none");
        std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(NewObject(c.kinds));
        // The first cast that succeeds names the kind, so an object answering to both SegmentsCR
        // and PolylineCR is reported as Segments. A null pointer fails each cast and ends as
        // nullptr, which is what the last case expects.
        const char* szMade = dynamic_cast<SphereCR*>(p.get())         ? "Sphere"
                             : dynamic_cast<TextCR*>(p.get())         ? "Text"
                             : dynamic_cast<SegmentsCR*>(p.get())     ? "Segments"
                             : dynamic_cast<PolylineCR*>(p.get())     ? "Polyline"
                             : dynamic_cast<OrientationCR*>(p.get())  ? "Orientation"
                             : dynamic_cast<AreaCylinderCR*>(p.get()) ? "AreaCylinder"
                                                                      : nullptr;
        EXPECT_STREQ(szMade ? szMade : "", c.szMade ? c.szMade : "");
        // The last case makes no renderable, hence the guard. NewObject appends to m_objects, so
        // back() is the object just passed in.
        if (p) { EXPECT_EQ(p->GetObject(), m_objects.back().get()); }
    }
    // The manager is a global that the fixture goes on using, so it is put back below. The check
    // in between is an EXPECT, which lets the restore run even when it fails.
    TOK::IClassManager* pManager = TOK::g_pClassManager;
    TOK::g_pClassManager = nullptr;
    EXPECT_EQ(CreateCodeRenderable(NewObject({"Sphere"})), nullptr);
    TOK::g_pClassManager = pManager;
}

TEST_F(CodeRenderables, MembersAreCopiedUnlessTheObjectWaitsForCollection)
{
    TOK::GameObject& object = NewObject({"Sphere"});
    // Script integers are signed, so the colour goes in through a cast and must come back with the
    // same 32 bits. The radius 250 is read as 2.5 metres.
    m_pMembers->m_ints = {{"color", int32_t(0xFF112233)}, {"radius", 250}};
    std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(object);
    SphereCR& sphere = As<SphereCR>(p);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 2.5f);
    EXPECT_EQ(sphere.GetColour(), 0xFF112233u);

    // The new radius is in the script before Setup runs, so only the flag can be what holds the
    // old 2.5. Once the flag is cleared the same call reads 400 as 4.0.
    m_pMembers->m_ints["radius"] = 400;
    object.m_gofFlags |= TOK::gofWaitingGC;
    sphere.Setup(nullptr);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 2.5f);
    object.m_gofFlags &= ~TOK::gofWaitingGC;
    sphere.Setup(nullptr);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 4.0f);

    // A nil member gives the undefined integer, taken as it comes.
    m_pMembers->m_ints.erase("color");
    sphere.Setup(nullptr);
    EXPECT_EQ(sphere.GetColour(), uint32_t(TOK::kMissingIntMember));
}

TEST_F(CodeRenderables, LinesDrawTheirPointsInMetres)
{
    const std::vector<BAS::Point> three = {{100, 200, 300}, {400, 500, 600}, {700, 800, 900}};
    struct Case {
        const char* szKind;
        std::vector<BAS::Point> points;
        D3DPRIMITIVETYPE type;
        // A strip uses each point once, so three points give 3 vertices, while one point makes no
        // line. A list uses points in pairs, so of three points the odd last one is left out and 2
        // vertices remain.
        uint32_t uVertices;  // 0: nothing drawn
    } const cases[] = {
        {"Polyline", three, D3DPT_LINESTRIP, 3},
        {"Polyline", {{100, 200, 300}}, D3DPT_LINESTRIP, 0},
        {"Segments", three, D3DPT_LINELIST, 2},
        {"Segments", {}, D3DPT_LINELIST, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szKind) + " of " + std::to_string(c.points.size()));
        TOK::GameObject& object = NewObject({c.szKind});
        m_pMembers->m_ints = {{"color", int32_t(0xFF00FF00)}};
        m_pMembers->m_points = {{"points", c.points}};
        std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(object);
        // Emptied after creation, so that the counts below belong to this Draw alone.
        m_draws.clear();
        p->Draw();
        if (c.uVertices == 0) {
            EXPECT_TRUE(m_draws.empty());
            // The checks below read m_draws[0], which does not exist when nothing was drawn.
            continue;
        }
        ASSERT_EQ(m_draws.size(), 1u);
        const GrDraw& draw = m_draws[0];
        EXPECT_EQ(draw.type, c.type);
        EXPECT_EQ(draw.uElements, c.uVertices);
        for (uint32_t i = 0; i < c.uVertices; ++i) {
            const D3DXVECTOR3 v = draw.Position(i);
            EXPECT_FLOAT_EQ(v.x, float(c.points[i].x) * 0.01f);
            EXPECT_FLOAT_EQ(v.z, float(c.points[i].z) * 0.01f);
            EXPECT_EQ(draw.Colour(i, 3), 0xFF00FF00u);
        }
    }
}

TEST_F(CodeRenderables, ShapesStandOnTheObject)
{
    TOK::GameObject& sphereObject = NewObject({"Sphere"}, {1000, 2000, 300});
    // The radius 200 is 2 metres and the position (1000, 2000, 300) is the centre (10, 20, 3). A
    // colour of -1 has all bits set, which is opaque white.
    m_pMembers->m_ints = {{"radius", 200}, {"color", -1}};
    std::unique_ptr<ICodeRenderable> pSphere = CreateCodeRenderable(sphereObject);
    pSphere->Draw();
    ASSERT_EQ(m_draws.size(), 1u);
    for (uint32_t i = 0; i < m_draws[0].uElements; ++i)
        EXPECT_NEAR(Distance(m_draws[0].Position(i), {10, 20, 3}), 2.0f, 1e-4f);

    // Axis x, 90 degrees and 59 minutes: whole degrees tilt the cylinder onto the y axis.
    TOK::GameObject& area = NewObject({"AreaCylinder"}, {500, 0, 0});
    // The angle is in minutes: 90 * 60 + 59 is 5459, and whole division by 60 gives 90. Keeping
    // the 59 minutes would shift the cosine by about 0.017, far beyond the tolerance of the matrix
    // comparison below.
    area.m_Orientation = {4096, 0, 0, 90 * 60 + 59};
    m_pMembers->m_ints = {{"radius", 100}, {"color", -1}};
    std::unique_ptr<ICodeRenderable> pArea = CreateCodeRenderable(area);
    D3DXMATRIX expected;
    const D3DXVECTOR3 axis(1, 0, 0);
    D3DXMatrixRotationAxis(&expected, &axis, 90 * 0.017453292f);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(As<AreaCylinderCR>(pArea).GetRotation().Flat()[i], expected.Flat()[i], 1e-6f);
    m_draws.clear();
    pArea->Draw();
    ASSERT_EQ(m_draws.size(), 1u);
    // The bounds start outside any height the cylinder can have, so the first vertex replaces
    // both.
    float fMinY = 1e9f, fMaxY = -1e9f;
    for (uint32_t i = 0; i < m_draws[0].uElements; ++i) {
        const D3DXVECTOR3 v = m_draws[0].Position(i);
        fMinY = std::min(fMinY, v.y), fMaxY = std::max(fMaxY, v.y);
        // With the axis lying along y, the circle is in the x-z plane round the object's x of 5
        // metres. The object's z is 0, so v.z needs no offset.
        EXPECT_NEAR(std::hypot(v.x - 5.0f, v.z), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(fMaxY - fMinY, AreaCylinderCR::kHeight, 1e-4f);

    TOK::GameObject& marker = NewObject({"Orientation"}, {0, 0, 100});
    m_pMembers->m_ints = {{"radius", 300}};
    // m_bools lists the names of the members that are true. Here it turns the depth test on, which
    // the LESSEQUAL below confirms.
    m_pMembers->m_bools = {"ztest"};
    std::unique_ptr<ICodeRenderable> pAxes = CreateCodeRenderable(marker);
    m_draws.clear();
    pAxes->Draw();
    ASSERT_EQ(m_draws.size(), 1u);
    ASSERT_EQ(m_draws[0].uElements, 6u);
    EXPECT_EQ(m_draws[0].uZFunc, uint32_t(D3DCMP_LESSEQUAL));
    // The vertices come in pairs, the object's position first and the axis tip second. Position z
    // 100 is 1 metre and radius 300 is a length of 3.
    for (uint32_t i = 0; i < 6; i += 2) {
        EXPECT_NEAR(Distance(m_draws[0].Position(i), {0, 0, 1}), 0.0f, 1e-6f);
        EXPECT_NEAR(Distance(m_draws[0].Position(i + 1), m_draws[0].Position(i)), 3.0f, 1e-5f);
    }
}

TEST_F(CodeRenderables, WithoutAnObjectNothingIsDrawn)
{
    // Made directly instead of by the factory, so none of them has an object. Setup(nullptr) names
    // none either, and both calls have to do nothing without one.
    std::unique_ptr<ICodeRenderable> kinds[] = {std::make_unique<SphereCR>(), std::make_unique<TextCR>(),
                                                std::make_unique<PolylineCR>(), std::make_unique<SegmentsCR>(),
                                                std::make_unique<OrientationCR>(), std::make_unique<AreaCylinderCR>()};
    for (auto& p : kinds) {
        p->Setup(nullptr);
        p->Draw();
    }
    EXPECT_TRUE(m_draws.empty());
}

TEST_F(CodeRenderables, TextLinesAreMeasuredStackedAndCentred)
{
    struct Case {
        const char* szText;  // null: nil
        std::vector<std::string> measured;
        int32_t iWidth, iHeight;
        // The first pixel of each line and its mark.
        std::vector<std::array<int32_t, 3>> marks;
    } const cases[] = {
        {"a\n\nb", {"a", " ", "b"}, 6, 30, {{0, 0, 1}, {0, 10, 1}, {0, 20, 1}}},
        {"abc\nb", {"abc", "b"}, 18, 20, {{0, 0, 3}, {6, 10, 1}}},
        {nullptr, {" "}, 6, 10, {{0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szText ? c.szText : "nil");
        TOK::GameObject& object = NewObject({"Text"});
        // For the nil case the member is left unset, which is different from an empty text.
        if (c.szText) m_pMembers->m_strings = {{"text", c.szText}};
        // Only the measurements are emptied. The face names gather over all cases, so the check
        // after the loop can show that three texts asked for one face.
        s_fonts.measured.clear();
        std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(object);
        const TextCR& text = As<TextCR>(p);
        EXPECT_EQ(s_fonts.measured, c.measured);
        // Stops the test here, because the texel checks below read from this texture.
        ASSERT_NE(text.GetTexture(), nullptr);
        EXPECT_EQ(text.GetWidth(), c.iWidth);
        EXPECT_EQ(text.GetHeight(), c.iHeight);
        // The mark sits in the low bits of the texel, 3 for "abc" and 1 for a line of one
        // character. The line "b" is 6 wide in a texture of 18, so it starts at (18 - 6) / 2 = 6.
        for (const auto& [x, y, iMark] : c.marks) EXPECT_EQ(Texel(text, x, y), 0xFFF0F0F0u | uint32_t(iMark));
        // Beside a centred line the texture is clear.
        if (c.iWidth == 18) { EXPECT_EQ(Texel(text, 0, 10), 0u); }
    }
    // A nil font is the default one; one face serves every text of its name.
    EXPECT_EQ(s_fonts.names, std::vector<std::string>{TextCR::kDefaultFont});
}

TEST_F(CodeRenderables, ColoursTakeEffectWithANewFont)
{
    TOK::GameObject& object = NewObject({"Text"});
    m_pMembers->m_strings = {{"text", "hi"}, {"font", "Serif, 12"}};
    m_pMembers->m_ints = {{"color1", int32_t(0xFF0000FF)}, {"color2", int32_t(0x80000000)}};
    std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(object);
    TextCR& text = As<TextCR>(p);
    EXPECT_EQ(text.GetColour(), 0xFF0000FFu);
    EXPECT_EQ(text.GetShadowColour(), 0x80000000u);

    // The colour changes alone first, then the text. The new text rebuilds the texture, 5 letters
    // of 6 pixels being 30, yet the font is the same and the old colour stays.
    m_pMembers->m_ints["color1"] = int32_t(0xFFFF0000);
    text.Setup(nullptr);
    m_pMembers->m_strings["text"] = "hello";
    text.Setup(nullptr);
    EXPECT_EQ(text.GetWidth(), 30);
    EXPECT_EQ(text.GetColour(), 0xFF0000FFu);

    // A font without a face changes nothing and leaves no texture.
    m_pMembers->m_strings["font"] = "none";
    text.Setup(nullptr);
    EXPECT_EQ(text.GetColour(), 0xFF0000FFu);
    // A changed text forces a build, and with no face to be had it must drop the old texture and
    // width instead of showing the old letters.
    m_pMembers->m_strings["text"] = "bye";
    text.Setup(nullptr);
    EXPECT_EQ(text.GetTexture(), nullptr);
    EXPECT_EQ(text.GetWidth(), 0);

    m_pMembers->m_strings["font"] = "Serif, 14";
    // This is the first font with a face since color1 became red, so the red set long before is
    // taken only now.
    text.Setup(nullptr);
    EXPECT_EQ(text.GetColour(), 0xFFFF0000u);
    EXPECT_EQ(text.GetWidth(), 18);

    // The face is looked up at every build: an emptied cache makes it again.
    ClearFontFaces();
    m_pMembers->m_strings["text"] = "again";
    text.Setup(nullptr);
    EXPECT_EQ(text.GetWidth(), 30);
    // "hi" and "hello" share one face of Serif, 12. "none" appears twice because a failed lookup
    // is not kept, and Serif, 14 twice because the cache was emptied between its two builds.
    EXPECT_EQ(s_fonts.names, (std::vector<std::string>{"Serif, 12", "none", "none", "Serif, 14", "Serif, 14"}));
}

TEST_F(CodeRenderables, TextIsABillboardOfItsPixelSizeWithAShadow)
{
    TOK::GameObject& object = NewObject({"Text"}, {100, 200, 0});
    m_pMembers->m_strings = {{"text", "ab"}};
    m_pMembers->m_ints = {{"color1", int32_t(0xFFFF0000)}, {"color2", int32_t(0x80000000)}};
    m_pMembers->m_bools = {"ztest"};
    std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(object);
    // Depth is switched off beforehand so that the end of the test can tell whether Draw put the
    // state back after its own depth test.
    m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    p->Draw();
    ASSERT_EQ(m_draws.size(), 2u);
    ASSERT_EQ(m_billboards.size(), 2u);
    // 12 x 10 pixels on a 64 x 32 screen; the view-projection is the identity.
    const float sx = 12.0f / 64.0f, sy = 10.0f / 32.0f;
    // Rows are x, y, z, u, v, with v running down from 0 at the top. Clip space is 2 units across
    // the screen, so half of 12 pixels on 64 is 12 / 64 = 0.1875, and half of 10 on 32 is 0.3125.
    const float expected[6][5] = {{-sx, sy, 0, 0, 0}, {-sx, -sy, 0, 0, 1}, {sx, sy, 0, 1, 0},
                                  {sx, sy, 0, 1, 0},  {-sx, -sy, 0, 0, 1}, {sx, -sy, 0, 1, 1}};
    for (const GrDraw& draw : m_draws) {
        EXPECT_EQ(draw.type, D3DPT_TRIANGLELIST);
        ASSERT_EQ(draw.uElements, 6u);
        EXPECT_EQ(draw.uStride, 20u);
        ASSERT_EQ(draw.elements.size(), 2u);
        EXPECT_EQ(draw.elements[1].Usage, D3DDECLUSAGE_TEXCOORD);
        for (size_t i = 0; i < 6; ++i)
            for (size_t f = 0; f < 5; ++f) EXPECT_FLOAT_EQ(draw.floats[i * 5 + f], expected[i][f]);
    }
    // The shadow is drawn first so that the letters cover it where they overlap.
    const BillboardDraw& shadow = m_billboards[0];
    const BillboardDraw& letters = m_billboards[1];
    EXPECT_EQ(shadow.uDepth, 1u);
    // One pixel is 2 / 64 of clip space across and 2 / 32 down. It is subtracted in y because clip
    // space points up.
    EXPECT_FLOAT_EQ(shadow.afPosition[0], 1.0f + 2.0f / 64.0f);
    EXPECT_FLOAT_EQ(shadow.afPosition[1], 2.0f - 2.0f / 32.0f);
    EXPECT_FLOAT_EQ(shadow.afColour[3], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(shadow.afColour[0], 0.0f);
    EXPECT_FLOAT_EQ(letters.afPosition[0], 1.0f);
    EXPECT_FLOAT_EQ(letters.afPosition[1], 2.0f);
    EXPECT_FLOAT_EQ(letters.afColour[0], 1.0f);
    EXPECT_FLOAT_EQ(letters.afColour[3], 1.0f);
    // Starts at a value that is neither on nor off, so a query that writes nothing cannot pass as
    // the restored 0.
    uint32_t uDepth = 7;
    m_pDevice->GetRenderState(D3DRS_ZENABLE, &uDepth);
    EXPECT_EQ(uDepth, 0u);
}

TEST_F(CodeRenderables, TextFartherThanTheLimitIsNotDrawn)
{
    const int32_t iLimit = g_varCRTextDistance.Get();
    ASSERT_EQ(iLimit, 100);
    // The limit is in metres and positions are in centimetres, so 10000 is still drawn and 10001
    // is not. The negative z shows that the distance counts and not the sign of a coordinate.
    struct Case {
        BAS::Point pt;
        bool bDrawn;
    } const cases[] = {{{iLimit * 100, 0, 0}, true}, {{iLimit * 100 + 1, 0, 0}, false}, {{0, 0, -iLimit * 100}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pt.x);
        TOK::GameObject& object = NewObject({"Text"}, c.pt);
        m_pMembers->m_strings = {{"text", "far"}};
        std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(object);
        m_draws.clear();
        p->Draw();
        // A drawn text is two draws, its shadow and its letters.
        EXPECT_EQ(m_draws.size(), c.bDrawn ? 2u : 0u);
    }
}

// Counts its set-ups and draws in a shared log.
class LoggedRenderable final : public ICodeRenderable {
public:
    // Keeps a reference to the log, so the log has to outlive the renderable.
    LoggedRenderable(std::vector<std::string>& log, std::string strName) : m_log(log), m_strName(std::move(strName)) {}
    void Draw() override { m_log.push_back("draw " + m_strName); }

private:
    void ReadMembers(TOK::IClassInstance&) override {}
    std::vector<std::string>& m_log;
    std::string m_strName;
};

TEST(CodeRenderableList, DrawsInOrderOnceAndRefusesNull)
{
    std::vector<std::string> log;
    LoggedRenderable a(log, "a"), b(log, "b");
    // The list is global, so entries left by other code would otherwise be counted and drawn here.
    ResetCodeRenderables();
    QueueCodeRenderable(&a);
    QueueCodeRenderable(nullptr);
    QueueCodeRenderable(&b);
    // Queued a second time on purpose: the list does not merge duplicates, so of the four calls
    // only the null one adds nothing.
    QueueCodeRenderable(&a);
    EXPECT_EQ(GetQueuedCodeRenderables().size(), 3u);
    DrawCodeRenderables();
    EXPECT_EQ(log, (std::vector<std::string>{"draw a", "draw b", "draw a"}));
    EXPECT_TRUE(GetQueuedCodeRenderables().empty());
    // Drawing empties the list but keeps its storage, so the next frame can queue without
    // allocating again.
    EXPECT_GE(GetQueuedCodeRenderables().capacity(), 256u);
    DrawCodeRenderables();
    EXPECT_EQ(log.size(), 3u);
}

} // namespace
