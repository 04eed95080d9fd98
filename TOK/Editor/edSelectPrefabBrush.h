#pragma once
// The select-prefab brush (type 14): a drag marks a rectangle of the map,
// which is widened outward to whole 200-unit tiles for storing as a prefab.
// It changes nothing, so a stroke leaves nothing to undo.
#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "TOK/Editor/edEditBrush.h"

namespace EDIT {

class SelectPrefabBrush final : public IEditBrush, public BAS::CRefCounted {
public:
    void Activate(TOK::Terrain* pTerrain) override;
    void Deactivate() override {}
    void Press(const BAS::Point& point) override;
    void Drag(const BAS::Point& point) override;
    using BAS::CRefCounted::Release;
    EditOpPtr Release(const BAS::Point&) override { return nullptr; }

    // Red terrain lines along the snapped box's tile edges, then the marked
    // box's outline; nothing while nothing is marked.
    void Draw(const TOK::Terrain& terrain) const;

    const BAS::Box& GetMarkedBox() const { return m_marked; }
    const BAS::Box& GetSnappedBox() const { return m_snapped; }
    bool IsMarkedBoxEmpty() const { return m_marked.min == m_marked.max; }

private:
    void EmptyBoxes();

    TOK::Terrain* m_pTerrain = nullptr;
    BAS::Point m_press{0, 0};
    BAS::Box m_marked{BAS::Point(0, 0), BAS::Point(0, 0)};
    BAS::Box m_snapped{BAS::Point(0, 0), BAS::Point(0, 0)};
};

EditBrushPtr CreateSelectPrefabBrush();

} // namespace EDIT
