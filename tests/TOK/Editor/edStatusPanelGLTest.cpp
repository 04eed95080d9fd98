// The sample's panel while editing: after a brush change the editor's status
// line (pictogram and texts of the EditorState variables) under the panel,
// drawn by the GL back end offscreen against a golden; nothing of it while
// the editor is off.
#include <gtest/gtest.h>

#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/SamplePanelFixture.h"
#include "tests/TOK/Editor/EditorFixture.h"

namespace {

class StatusPanelGL : public SamplePanelFixture {
protected:
    void SetUp() override
    {
        SamplePanelFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ResetEditorVars();
        m_pGame = std::make_unique<TOK::Game>();
        g_pGame = m_pGame.get();
        m_pEditor = std::make_unique<EDIT::Editor>();
        m_pEditor->MakeCurrent();
        Run("editor = {}");
    }

    void TearDown() override
    {
        m_pEditor.reset();
        g_pGame = nullptr;
        m_pGame.reset();
        ResetEditorVars();
        SamplePanelFixture::TearDown();
    }

    // What the sample's number keys do: a brush type, a reload, a redraw.
    void PickBrush(int32_t iType)
    {
        SetEditorVar("EditorState.BrushType", iType);
        m_pEditor->Reload(false);
        GFX::UIL::Invalidate();
    }

    static bool Dark(uint32_t uPixel) { return (uPixel & 0xFFFFFFu) == 0; }

    std::unique_ptr<TOK::Game> m_pGame;
    std::unique_ptr<EDIT::Editor> m_pEditor;
};

TEST_F(StatusPanelGL, TheStatusLineAfterABrushChange)
{
    // Editor off: the panel and the minimap's narrower frame under it.
    PickBrush(3);
    std::vector<uint32_t> picture = FrameOverBlack(kSide);
    EXPECT_TRUE(Dark(At(picture, 200, 150))) << "no status frame while the editor is off";

    // On as the sample's F3 turns it on, then the change-height brush.
    SetEditorVar("EditorState.Active", 1);
    SetEditorVar("EditorState.BrushSize", 400);
    SetEditorVar("EditorState.BrushStrength", 50);
    SetEditorVar("EditorState.BrushHeightChange", -20);
    PickBrush(2);
    PickBrush(3);
    ASSERT_EQ(EditorVarText("EditorState.StatusIcon2"), "Common/ui/editor/status/change height down.tga");
    picture = FrameOverBlack(kSide);
    EXPECT_EQ(At(picture, 12, 150), 0xFFC8A046u) << "the status frame's border";
    EXPECT_FALSE(Dark(At(picture, 200, 150))) << "the status frame is as wide as the panel";
    EXPECT_FALSE(Dark(At(picture, 38, 144))) << "the pictogram";
    ExpectPictureMatchesGolden(picture, "TOK/Editor/status-line-change-height.argb", 8, kSide);
}

} // namespace
