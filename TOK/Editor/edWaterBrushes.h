#pragma once
// The water brushes: adding floods the basin under the cursor up to the
// ground height there (again at every drag), removing clears the body of
// water under the press. The undo step covers the last application only.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "TOK/Editor/edEditBrush.h"

namespace EDIT {

class WaterBrush : public IEditBrush, public BAS::CRefCounted {
public:
    ~WaterBrush() override;

    void Activate(TOK::Terrain* pTerrain) override;
    void Deactivate() override;
    using BAS::CRefCounted::Release;
    EditOpPtr Release(const BAS::Point& point) override;

    const BAS::Box& GetChangeBox() const { return m_change; }

protected:
    WaterBrush() = default;
    void TakeSnapshot();
    // The dirty boxes, the ground caches and the re-stamping after a change.
    void AfterChange();

    TOK::Terrain* m_pTerrain = nullptr;
    std::vector<uint16_t> m_water;
    BAS::Box m_change;
};

class AddWaterBrush final : public WaterBrush {
public:
    AddWaterBrush() { Activate(nullptr); }
    void Press(const BAS::Point& point) override;
    void Drag(const BAS::Point& point) override { AddWaterAt(point); }
    using BAS::CRefCounted::Release;
    EditOpPtr Release(const BAS::Point& point) override;

private:
    void AddWaterAt(const BAS::Point& point);
};

class RemoveWaterBrush final : public WaterBrush {
public:
    RemoveWaterBrush() { Activate(nullptr); }
    void Press(const BAS::Point& point) override;
    void Drag(const BAS::Point&) override {}
};

EditBrushPtr CreateAddWaterBrush();
EditBrushPtr CreateRemoveWaterBrush();

} // namespace EDIT
