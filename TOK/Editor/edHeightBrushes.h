#pragma once
// The three brushes that reshape the ground: set height (towards the height
// under the press), change height (by a fixed amount) and smooth (towards a
// Gaussian-smoothed copy). A stroke keeps the grids as they were at the
// press and recomputes every touched vertex from that copy and its weight;
// lakes touched by the stroke are kept level; the release hands out one
// undo step.
#include <cstdint>
#include <optional>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "TOK/Editor/edEditBrush.h"
#include "TOK/Editor/edStrokeWeights.h"
#include "TOK/Editor/edTerrainEditOps.h"
#include "TOK/World/geMapEnum.h"

namespace TOK {
class Realm;
}

namespace EDIT {

inline constexpr uint16_t kMaxBrushHeight = 64999;
inline constexpr uint16_t kNoSmoothTarget = 65535;

// Marks the objects lying on the ground (no z of their own) as moved.
class MoveTerrainObjects final : public TOK::IMapEnum {
public:
    int OnObject(TOK::GameObject& object) override;
};

class HeightBrush : public IEditBrush, public BAS::CRefCounted {
public:
    ~HeightBrush() override;

    void Activate(TOK::Terrain* pTerrain) override;
    void Deactivate() override;
    void Drag(const BAS::Point& point) override;
    using BAS::CRefCounted::Release;
    EditOpPtr Release(const BAS::Point& point) override;

    const std::vector<float>& GetWeights() const { return m_weights; }
    const BAS::Box& GetDirtyBox() const { return m_dirty; }

protected:
    enum class Chain { OlderPoint, LastPoint };
    HeightBrush(Chain chain, float fWeightScale) : m_chain(chain), m_fWeightScale(fWeightScale) {}

    // Snapshots, zero weights, points, radii, strength and the dirty box.
    void StartStroke(const BAS::Point& point);
    virtual void OnActivate() {}
    // Through the water re-levelling or straight.
    virtual bool KeepsWater() const { return true; }
    virtual bool AddsStepBoxFirst() const { return true; }
    virtual void AfterStep(const BAS::Box& stepBox) { (void)stepBox; }
    // Writes h into both height grids, clamped.
    void WriteHeight(size_t k, float fHeight);
    // The flush: every vertex of the dirty box over the grid (both ends
    // inclusive) takes heightOf(x, y, k) when it gives one.
    template <typename HeightOf>
    void FlushDirtyVertices(HeightOf heightOf)
    {
        const GridRect r = DirtyVertexRect();
        for (int32_t y = r.y0; y < r.y1; ++y)
            for (int32_t x = r.x0; x < r.x1; ++x) {
                const size_t k = static_cast<size_t>(y) * static_cast<size_t>(m_nVertsX) + static_cast<size_t>(x);
                if (const std::optional<float> fHeight = heightOf(x, y, k))
                    WriteHeight(k, *fHeight);
            }
    }
    GridRect DirtyVertexRect() const;

    TOK::Terrain* m_pTerrain = nullptr;
    int32_t m_nVertsX = 0, m_nVertsY = 0;
    std::vector<uint16_t> m_height, m_visibleHeight, m_water;
    std::vector<float> m_weights;
    BAS::Point m_ptOlder{BAS::Point::kNoZ, 0};
    BAS::Point m_ptLast{BAS::Point::kNoZ, 0};
    BAS::Box m_dirty;
    int32_t m_iInner = 0, m_iOuter = 0, m_iStrength = 0;

private:
    Chain m_chain;
    float m_fWeightScale;
};

class SetHeightBrush final : public HeightBrush {
public:
    SetHeightBrush() : HeightBrush(Chain::OlderPoint, 0.001f) { Activate(nullptr); }
    void Press(const BAS::Point& point) override;
    void Flush() override;
    uint16_t GetTarget() const { return m_uTarget; }

private:
    void OnActivate() override { m_uTarget = kNoSmoothTarget; }
    uint16_t m_uTarget = kNoSmoothTarget;
};

class ChangeHeightBrush final : public HeightBrush {
public:
    ChangeHeightBrush() : HeightBrush(Chain::OlderPoint, 0.001f) { Activate(nullptr); }
    void Press(const BAS::Point& point) override;
    void Flush() override;

private:
    bool KeepsWater() const override { return m_iChange <= 0; }
    bool AddsStepBoxFirst() const override { return false; }
    void AfterStep(const BAS::Box& stepBox) override;
    int32_t m_iChange = 0;
};

EditBrushPtr CreateSetHeightBrush();
EditBrushPtr CreateChangeHeightBrush();

// The current session's realm; null without one.
TOK::Realm* CurrentEditRealm();

} // namespace EDIT
