#pragma once
// The select-objects brush (type 7, and every type without a brush of its
// own): a click picks the object under the cursor (right Alt cycles through
// stacked ones), a drag on the ground spans a band along the camera's view
// that holds exactly what lies inside it, Shift and Ctrl add, right Shift
// deselects, a class filter (maybe inverted) and a lock guard it. A press
// on the objects carries them until the release (moved, copied, turned,
// rotated or scaled; see edSelectionTransforms.cpp), one undo step each.
// Every release tells the scripts through "EditorSelChangedHook".
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/Editor/edEditBrush.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjList.h"

namespace TOK {
class GameObject;
}

namespace EDIT {

// The nearest object under a screen position and every object there, in
// the pick's order.
struct ObjectPick {
    TOK::GameObject* pNearest = nullptr;
    std::vector<TOK::GameObject*> all;
};
using ObjectPicker = ObjectPick (*)(int32_t iX, int32_t iY);
// Null: the engine's pick through the current camera.
void SetSelectionPicker(ObjectPicker pfnPicker);

// Whole degrees of the strategy camera's view across the map; 0 for any
// other camera.
int32_t GetCameraHeading();

class SelectObjectsBrush final : public IEditBrush, public BAS::CRefCounted, public TOK::IMapEnum {
public:
    enum Mode : int32_t {
        kIdle = 0,
        kBand = 1,
        kDeselect = 2,
        kMove = 3,
        kTurn = 4,
        kRotate = 5,
        kScale = 6,
        kGroupsDialog = 8,
        kRotate45 = 10,
    };

    SelectObjectsBrush();

    void Activate(TOK::Terrain* pTerrain) override;
    void Deactivate() override;
    void Press(const BAS::Point& point) override;
    void Drag(const BAS::Point& point) override;
    using BAS::CRefCounted::Release;
    EditOpPtr Release(const BAS::Point& point) override;

    int OnObject(TOK::GameObject& object) override;

    // The cursor sphere, the band's outline while one is drawn, and the
    // lines or the snapping preview of a transform.
    void Draw(const TOK::Terrain& terrain, const BAS::Point& cursor);

    // Whether the class passes the filter, inversion applied.
    bool PassesFilter(BAS::StringKey cls) const;
    // Clears the selection unless locked.
    void ClearSelection();

    int32_t GetMode() const { return m_iMode; }
    const BAS::Point& GetPivot() const { return m_pivot; }
    const std::array<BAS::Point, 4>& GetBandQuad() const { return m_quad; }
    const BAS::Box& GetBandBox() const { return m_bandBox; }
    bool HasBand() const { return !(m_bandBox == BAS::Box()); }

    std::vector<BAS::StringKey> m_filter;
    bool m_bFilterInverted = false;
    bool m_bLocked = false;

private:
    TOK::GameObject* CyclePick(uint32_t& uIndex) const;
    void BandGeometry(const BAS::Point& to);
    void BandPass(Mode mode);
    void UpdateBand(const BAS::Point& to);
    void ClearSelectionEvenLocked();

    // The transforms (edSelectionTransforms.cpp).
    void Take(TOK::GameObject& object);
    void TakeSelection();
    void DropCursorObjects();
    void ResetCursorObjects();
    void CloneSelection();
    void ComputePivot();
    void SaveOrientations();
    void StartMove(TOK::GameObject* pUnselected, bool bCopy);
    void StartTurn();
    void StartRotate(bool bSnap);
    void StartScale();
    void MoveStep(const BAS::Point& point);
    void TurnStep(const BAS::Point& point);
    void RotateStep(const BAS::Point& point);
    void ScaleStep();
    void TransformStep(const BAS::Point& point);
    EditOpPtr ReleaseTransform(const BAS::Point& point);
    EditOpPtr ReleaseMove();
    void DrawTransform(const TOK::Terrain& terrain, const BAS::Point& cursor);
    bool IsTransform() const;

    TOK::Terrain* m_pTerrain = nullptr;
    TOK::ObjList* m_pSelection = nullptr;
    int32_t m_iMode = kIdle;
    BAS::Point m_press{0, 0};
    BAS::Box m_bandBox;
    std::array<BAS::Point, 4> m_quad{};
    TOK::ObjList m_snapshot;
    // A remove pass unflagged some objects, which must leave the list.
    bool m_bDropped = false;
    uint32_t m_uCycleIndex = 0;

    TOK::ObjList* m_pCursorObjects = nullptr;
    std::set<uint32_t> m_taken;
    // Index for index with the cursor objects.
    std::vector<BAS::Point> m_grabOffsets;
    std::vector<int32_t> m_savedBearings;
    std::vector<BAS::Point> m_savedPositions;
    std::vector<BAS::Point> m_savedAxes;
    std::vector<int32_t> m_savedAngles;  // whole degrees
    std::vector<int32_t> m_savedScales;
    bool m_bMoved = false;
    BAS::Point m_pivot{-1, -1};
    int32_t m_iStartBearing = 0;
    float m_fStartCursorHeight = 0.0f;
    // The objects' state before the transform, from the press to the next.
    EditOpPtr m_pPending;
};

EditBrushPtr CreateSelectObjectsBrush();

// The editor's selection brush, whether current or not; null without one.
SelectObjectsBrush* GetSelectObjectsBrush();
// Calls the global "EditorSelChangedHook"; a failure goes to the console.
void CallSelectionChangedHook();

} // namespace EDIT
