#pragma once
// The select-objects brush (type 7, and every type without a brush of its
// own): a click picks the object under the cursor (right Alt cycles through
// stacked ones), a drag on the ground spans a band along the camera's view
// that holds exactly what lies inside it, Shift and Ctrl add, right Shift
// deselects, a class filter (maybe inverted) and a lock guard it. Every
// release tells the scripts through "EditorSelChangedHook".
#include <array>
#include <cstdint>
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
    enum Mode : int32_t { kIdle = 0, kBand = 1, kDeselect = 2, kGroupsDialog = 8 };

    SelectObjectsBrush();

    void Activate(TOK::Terrain* pTerrain) override;
    void Deactivate() override;
    void Press(const BAS::Point& point) override;
    void Drag(const BAS::Point& point) override;
    using BAS::CRefCounted::Release;
    EditOpPtr Release(const BAS::Point& point) override;

    int OnObject(TOK::GameObject& object) override;

    // The cursor sphere, and the band's outline while one is drawn.
    void Draw(const TOK::Terrain& terrain, const BAS::Point& cursor) const;

    // Whether the class passes the filter, inversion applied.
    bool PassesFilter(BAS::StringKey cls) const;
    // Clears the selection unless locked.
    void ClearSelection();

    int32_t GetMode() const { return m_iMode; }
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
    void Select(TOK::GameObject& object);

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
};

EditBrushPtr CreateSelectObjectsBrush();

// The editor's selection brush, whether current or not; null without one.
SelectObjectsBrush* GetSelectObjectsBrush();
// Calls the global "EditorSelChangedHook"; a failure goes to the console.
void CallSelectionChangedHook();

} // namespace EDIT
