// One render object into the device-step view's queues: which queues by
// pass, cull and blending, the flags it is handed, once per build.
#include <gtest/gtest.h>

#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/Engine/ObjectPassFixture.h"

namespace {

using ObjectSubmit = ObjectPassFixture;

// The table varies one thing at a time around a near, opaque caster that gets the three queues.
// Distance 150 drops the shadow queue. Opacity 0.5 and transparency drop the zpass queue but keep
// shadow and main. Opacity 0 refuses the object altogether.
TEST_F(ObjectSubmit, QueuesByPassCullAndBlending)
{
    struct Case {
        const char* szWhat;
        float x;
        uint32_t uMode;
        bool bReflection, bTransparent, bNoShadowCast;
        float fOpacity;
        // In the two rows at x = -10, the value 0x20 is the sole difference: with 0 the object is
        // refused, with 0x20 it goes into three queues.
        uint32_t uSubmitFlags;
        bool bSubmitted;
        const char* szQueues;
    } const cases[] = {
        {"in view, near", 10.0f, 3, false, false, false, 1.0f, 0, true, "shadow zpass main"},
        {"beyond the shadow range", 150.0f, 3, false, false, false, 1.0f, 0, true, "zpass main"},
        {"fading", 10.0f, 3, false, false, false, 0.5f, 0, true, "shadow main"},
        {"transparent", 10.0f, 3, false, true, false, 1.0f, 0, true, "shadow main"},
        {"casts no shadow", 10.0f, 3, false, false, true, 1.0f, 0, true, "zpass main"},
        {"invisible", 10.0f, 3, false, false, false, 0.0f, 0, false, ""},
        {"behind the plane", -10.0f, 3, false, false, false, 1.0f, 0, false, ""},
        {"behind the plane, not culled", -10.0f, 3, false, false, false, 1.0f, 0x20, true, "shadow zpass main"},
        // The shadow sphere is doubled and moved: a caster just behind still casts.
        {"just behind, casting in", -1.5f, 3, false, false, false, 1.0f, 0, true, "shadow zpass"},
        {"shadow pass only", 10.0f, 2, false, false, false, 1.0f, 0, true, "shadow zpass"},
        {"reflection view", 10.0f, 3, true, false, false, 1.0f, 0, true, "zpass main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // A fresh object per row keeps the counters and the last drawn frame at zero, and the
        // once-per-build rule cannot refuse a later row.
        CountedRenderObj object;
        object.PlaceAt(c.x, 0.0f, 0.0f);
        object.bTransparent = c.bTransparent;
        object.bNoShadowCast = c.bNoShadowCast;
        object.SetOpacity(c.fOpacity);
        // The pass is shared by the rows, so both fields are written each time; otherwise mode 2
        // of the "shadow pass only" row would leak into the reflection row.
        Pass().uMode = c.uMode;
        Pass().bReflection = c.bReflection;
        EXPECT_EQ(m_engine.SubmitRenderObject(&object, 0, c.uSubmitFlags), c.bSubmitted);
        EXPECT_EQ(QueuesOf(object), c.szQueues);
        // A refused object is not stamped: its last drawn frame stays 0, while an accepted one
        // gets 10.
        EXPECT_EQ(object.m_uLastDrawnFrame, c.bSubmitted ? 10u : 0u);
        EXPECT_EQ(object.iFinished, c.bSubmitted ? 1 : 0);
        // Prepared once for all queues.
        EXPECT_EQ(object.iPrepares, c.bSubmitted ? 1 : 0);
    }
}

TEST_F(ObjectSubmit, OncePerBuild)
{
    CountedRenderObj object;
    object.PlaceAt(10.0f, 0.0f, 0.0f);
    EXPECT_TRUE(m_engine.SubmitRenderObject(&object, 0, 0));
    EXPECT_FALSE(m_engine.SubmitRenderObject(&object, 0, 0));
    // The near object took three queues at the first call, and the refused second call added none.
    EXPECT_EQ(object.queues.size(), 3u);
    // A new build number makes the same object acceptable again, so its queue list grows from 3 to
    // 6.
    Pass().uBuild = 4;
    EXPECT_TRUE(m_engine.SubmitRenderObject(&object, 0, 0));
    EXPECT_EQ(object.queues.size(), 6u);
    EXPECT_FALSE(m_engine.SubmitRenderObject(nullptr, 0, 0));
}

// Near objects gain 0x4, and 0x10 as well when they receive shadow: 0x40000000 becomes 0x40000014.
// At 150 both bits are cleared, which lets the other rows show a single effect. The cursor's 0x1
// appears when no flags are submitted and gives way to a submitted 0x2.
TEST_F(ObjectSubmit, RenderFlagsFromTheObjectAndTheSubmission)
{
    struct Case {
        const char* szWhat;
        uint32_t uBase, uObjectFlags, uSubmitFlags;
        float x;
        bool bReflection;
        uint32_t uFlags;
    } const cases[] = {
        {"near", 0x40000000, 0, 0, 10.0f, false, 0x40000004},
        {"receives shadow", 0x40000000, TOK::gofReceiveShadow, 0, 10.0f, false, 0x40000014},
        {"out of shadow range clears the old bits", 0x40000014, TOK::gofReceiveShadow, 0, 150.0f, false, 0x40000000},
        {"red and not culled", 0, 0, 0x22, 150.0f, false, 0x22},
        {"editor cursor", 0, TOK::gofEditorCursorObj, 0, 150.0f, false, 0x1},
        {"editor cursor, flags given", 0, TOK::gofEditorCursorObj, 0x2, 150.0f, false, 0x2},
        {"stippled drops the light count", 0x300, TOK::gofStippleDraw, 0, 150.0f, false, 0x80},
        {"reflection keeps the shadow bits", 0x14, 0, 0, 150.0f, true, 0x14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CountedRenderObj object;
        // The base bits go in before the submission, because the submission rewrites the shader
        // flags from them: 0x300 ends as 0x80 for a stippled object.
        object.SetShaderFlags(c.uBase);
        object.PlaceAt(c.x, 0.0f, 0.0f);
        Pass().bReflection = c.bReflection;
        ASSERT_TRUE(m_engine.SubmitRenderObject(&object, c.uObjectFlags, c.uSubmitFlags));
        EXPECT_EQ(object.GetShaderFlags(), c.uFlags);
    }
}

TEST_F(ObjectSubmit, TheShadowFractionRefreshesTheObjectWhenItJumps)
{
    CountedRenderObj object;
    object.PlaceAt(10.0f, 0.0f, 0.0f);
    // The baseline is taken after the first placement, so updates made while placing the object
    // are not counted.
    const int iBefore = object.iUpdates;
    m_engine.SubmitRenderObject(&object, 0, 0);
    // The ratio grows with the square of the distance: (10/100)² is 0.01 and, further down,
    // (90/100)² is 0.81.
    EXPECT_FLOAT_EQ(object.m_fDistanceRatio, 0.01f);
    EXPECT_EQ(object.iUpdates, iBefore);
    object.PlaceAt(90.0f, 0.0f, 0.0f);
    // Without a new build number the second submission would be refused and the ratio would stay
    // at 0.01.
    Pass().uBuild = 4;
    m_engine.SubmitRenderObject(&object, 0, 0);
    EXPECT_FLOAT_EQ(object.m_fDistanceRatio, 0.81f);
    EXPECT_EQ(object.iUpdates, iBefore + 1);
}

} // namespace
