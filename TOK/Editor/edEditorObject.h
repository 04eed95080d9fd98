#pragma once
// The one editor of a run. Scripts switch it on through the EditorState
// variables and editor.Reload; while its mirror says active, left-button
// strokes on the 3-D view go to the current brush and each finished stroke
// is one step of the undo queue. It also holds the selection, the cursor
// objects and the object-group tables, which outlive realm changes.
#include <array>
#include <memory>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "TOK/App/edEditor.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/Editor/edBrushCatalogue.h"
#include "TOK/Editor/edBrushPattern.h"
#include "TOK/Editor/edEditBrush.h"
#include "TOK/Editor/edEditorState.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/Editor/edUndoQueue.h"
#include "TOK/World/geObjList.h"

namespace TOK {
class GameObject;
}

namespace EDIT {

// What Update draws for a brush type; the gizmos draw themselves.
enum class BrushVisual {
    None,
    TerrainTypeOutline,
    SetHeightOutline,
    ChangeHeightOutline,
    SmoothOutline,
    CursorSphere,
    SelectObjects,
    DeleteOutline,
    PlaceOutline,
    PlaceSingleObject,
    PrefabBoxAndSphere,
    Gizmo,
};
BrushVisual GetBrushVisual(int32_t iBrushType);

// Each slot starts with the catalogue's maker; a slot without one stays
// empty, and an empty current brush lets mouse events pass on.
void SetBrushMaker(BrushSlot slot, BrushMaker pfnMaker);
// Every slot back to the catalogue's maker.
void ResetBrushMakers();

class Editor final : public IEditor, public BAS::CRefCounted {
public:
    Editor();
    ~Editor() override;

    void MakeCurrent() override;
    void Shutdown() override;
    void Update() override;
    bool IsActive() const override { return m_state.bActive; }
    void SetMap(TOK::Realm* pRealm) override;

    int32_t OnKey(const BAS::Terminal::KeyEvent* pEvent) override;
    int32_t OnMouse(const BAS::Terminal::MouseEvent* pEvent) override;

    void Reload(bool bRecreate);
    void CreateEditorBrushes();
    void BuildBrushStatus();
    void DeactivateBrushes();
    // Null: the current realm.
    void ActivateBrushes(TOK::Realm* pRealm);
    void ClearSelection();

    // editor.Enter and editor.Leave.
    void Enter();
    void Leave();
    void BegOperation(TOK::ObjList& objects);
    void EndOperation(TOK::ObjList& objects);

    EditBrushPtr GetCurrentBrush() const { return m_pCurrentBrush; }
    EditBrushPtr GetBrush(BrushSlot slot) const { return m_brushes[static_cast<size_t>(slot)]; }
    bool AreBrushesCreated() const { return m_bBrushesCreated; }
    bool IsStrokeInProgress() const { return m_bStroke; }
    const EditorState& GetState() const { return m_state; }
    IUndoQueue& GetUndoQueue() { return *m_pUndoQueue; }
    GroupTables& GetGroupTables() { return m_groups; }
    TOK::ObjList& GetSelection() { return m_selection; }
    TOK::ObjList& GetCursorObjects() { return m_cursorObjects; }
    // The live objects of the selection, in list order.
    std::vector<TOK::GameObject*> GetSelectedObjects();
    BAS::Point GetCursorPoint() const { return m_ptCursor; }
    Prefab& GetPrefab() { return m_prefab; }
    bool IsPrefabBoxEmpty() const;
    // Loads the file into the holder and sets its origin to the terrain
    // under the screen centre; false when an object's position or axis in
    // the file is no point.
    bool PlacePrefabAtScreenCentre(const char* szFile);
    // The visual Update drew last frame, for the brush visuals to take over.
    BrushVisual GetLastVisual() const { return m_lastVisual; }

    // The pattern EditorState.BrushPattern selects (1-based); null for none.
    const BrushPattern* GetCurrentPattern() const;
    const std::vector<BrushPattern>& GetPatterns() const { return m_patterns; }
    // Angle in degrees, scale in percent; both kept, and given to the
    // current pattern.
    void SetPatternAngleScale(int32_t iAngle, int32_t iScale);

private:
    void SyncWithEditorState();
    void LoadBrushPatterns();
    BrushPattern* CurrentPattern();

    bool m_bBrushesCreated = false;
    bool m_bStroke = false;
    BAS::Point m_ptCursor{0, 0};
    BAS::Point m_ptStrokeStart{-1, -1};
    int32_t m_iPatternScale = 100;
    int32_t m_iPatternAngle = 0;
    EditBrushPtr m_pCurrentBrush;
    std::array<EditBrushPtr, kBrushSlotCount> m_brushes;
    TOK::ObjList m_selection;
    TOK::ObjList m_cursorObjects;
    std::unique_ptr<IUndoQueue> m_pUndoQueue;
    EditorState m_state;
    GroupTables m_groups;
    EditOpPtr m_pSnapshot;
    bool m_bPausedAtEnter = false;
    BrushVisual m_lastVisual = BrushVisual::None;
    Prefab m_prefab;
    std::vector<BrushPattern> m_patterns;
};

// The process's editor as the editor library knows it; null without one.
Editor* GetEditor();
IEditor* CreateEditorObject();

} // namespace EDIT
