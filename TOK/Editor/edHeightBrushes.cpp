/*
 * Turns strokes over the terrain into height changes that can be undone. A press copies the live
 * grids and zeroes the weights, each drag adds weight along one more segment and rewrites vertices
 * of the dirty box, and the release hands the copy and the live grids to one edit operation.
 * Heights are computed from the copy and the weight gathered so far, never from the live grid, so
 * flushing twice does not apply a change twice. A terrain has to be bound by Activate before a
 * press has an effect.
 */
#include "TOK/Editor/edHeightBrushes.h"

#include <algorithm>

#include "BAS/Core/crIntWrap.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edWaterLevels.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr uint32_t kBlockPassSurfaces = 0x200;
constexpr int32_t kVertexSpacing = TOK::kTileSize;

// Both chain points start with kNoZ in x, so a drag before the first press ends early.
bool IsSet(const BAS::Point& p) { return p.x != BAS::Point::kNoZ; }

EditorState StateNow()
{
    const Editor* pEditor = GetEditor();
    return pEditor ? pEditor->GetState() : EditorState{};
}

} // namespace

TOK::Realm* CurrentEditRealm() { return TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr; }

int MoveTerrainObjects::OnObject(TOK::GameObject& object)
{
    if (!object.m_ptPos.HasZ())
        object.m_gofFlags |= TOK::gofPosChanged;
    return 0;
}

HeightBrush::~HeightBrush() { Deactivate(); }

// Binding starts by dropping the old buffers, so a null terrain leaves the brush unbound with
// empty arrays. OnActivate runs in both cases.
void HeightBrush::Activate(TOK::Terrain* pTerrain)
{
    Deactivate();
    m_pTerrain = pTerrain;
    if (pTerrain) {
        m_nVertsX = pTerrain->m_nVertsX;
        m_nVertsY = pTerrain->m_nVertsY;
        m_height = pTerrain->m_pHeight;
        m_visibleHeight = pTerrain->m_pVisibleHeight;
        m_water = pTerrain->m_pWater;
        m_weights.assign(pTerrain->VertexCount(), 0.0f);
    }
    OnActivate();
}

void HeightBrush::Deactivate()
{
    m_pTerrain = nullptr;
    m_nVertsX = m_nVertsY = 0;
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    for (std::vector<uint16_t>* pGrid : {&m_height, &m_visibleHeight, &m_water}) std::vector<uint16_t>().swap(*pGrid);
    std::vector<float>().swap(m_weights);
}

// Uses m_pTerrain without a test, so both Press methods check it first.
void HeightBrush::StartStroke(const BAS::Point& point)
{
    // A terrain resized under a bound brush gets arrays of its new size.
    if (m_pTerrain->m_nVertsX != m_nVertsX || m_pTerrain->m_nVertsY != m_nVertsY)
        Activate(m_pTerrain);
    m_height = m_pTerrain->m_pHeight;
    m_visibleHeight = m_pTerrain->m_pVisibleHeight;
    m_water = m_pTerrain->m_pWater;
    std::fill(m_weights.begin(), m_weights.end(), 0.0f);
    m_ptOlder = m_ptLast = BAS::Point(point.x, point.y);
    const EditorState state = StateNow();
    m_iOuter = state.iBrushSize;
    m_iInner = state.BrushRadius();
    m_iStrength = state.iStrength;
    m_dirty = BAS::Box(OffsetPoint(point, -int64_t{m_iOuter}), OffsetPoint(point, m_iOuter));
}

GridRect HeightBrush::DirtyVertexRect() const
{
    const BAS::Box vertices = WorldBoxToVertexBox(m_dirty);
    // The result is half open: the last vertex gets 1 added and is then cut to the grid. On a grid
    // 8 wide a last vertex of 7 gives x1 = 8, and so does one of 9.
    return {std::max(vertices.min.x, 0), std::max(vertices.min.y, 0), std::min(vertices.max.x + 1, m_nVertsX),
            std::min(vertices.max.y + 1, m_nVertsY)};
}

void HeightBrush::WriteHeight(size_t k, float fHeight)
{
    // The fraction is cut before clamping, so 1250.9 is stored as 1250 and 70000 as 64999.
    const auto h = static_cast<uint16_t>(std::clamp<int32_t>(BAS::TruncToInt32(fHeight), 0, kMaxBrushHeight));
    m_pTerrain->m_pHeight[k] = h;
    m_pTerrain->m_pVisibleHeight[k] = h;
}

void HeightBrush::Drag(const BAS::Point& point)
{
    // With OlderPoint the segments overlap. After a press at A, the drags to B, C and D cover A-B,
    // A-C and B-D, because the start lags one point behind the last one.
    const BAS::Point start = m_chain == Chain::OlderPoint ? m_ptOlder : m_ptLast;
    if (!m_pTerrain || !IsSet(point) || !IsSet(start))
        return;
    const BAS::Point p(point.x, point.y);
    AccumulateStrokeWeights(m_weights.data(), m_nVertsX, m_nVertsY, start, p, m_iInner, m_iOuter,
                            WeightRule::Add(m_iStrength, m_fWeightScale), kVertexSpacing);
    BAS::Box step = SegmentBox(start, p, m_iOuter);
    if (KeepsWater())
        FlushKeepingWater(*m_pTerrain, [this] { Flush(); }, step);
    else
        Flush();

    if (AddsStepBoxFirst())
        m_dirty.AddBox(step);
    m_pTerrain->MarkHeightsDirty(step);
    TOK::DropGroundHeightCaches(step);
    TOK::Realm* pRealm = CurrentEditRealm();
    // Surfaces belong to a realm, so they are reapplied only while the current realm uses the
    // bound terrain.
    if (pRealm && pRealm->GetTerrain() == m_pTerrain)
        TOK::ReapplySurfaces(step, pRealm, kBlockPassSurfaces);
    if (!AddsStepBoxFirst())
        m_dirty.AddBox(step);

    if (m_chain == Chain::OlderPoint)
        m_ptOlder = m_ptLast;
    m_ptLast = p;
    AfterStep(step);
}

EditOpPtr HeightBrush::Release(const BAS::Point&)
{
    if (!m_pTerrain)
        return nullptr;
    // The extents are in world units. Vertices sit at both ends of a row of tiles, so 101 vertices
    // span 100 spacings.
    return CreateHeightEditOp({m_height.data(), m_visibleHeight.data(), m_water.data()}, LiveHeightGrids(*m_pTerrain),
                              m_dirty, (m_nVertsX - 1) * kVertexSpacing, (m_nVertsY - 1) * kVertexSpacing);
}

void SetHeightBrush::Press(const BAS::Point& point)
{
    if (!m_pTerrain)
        return;
    StartStroke(point);
    // Sampled once per stroke, so ground passed later does not shift the target. Nothing is
    // flushed here, so a press alone leaves the terrain as it was.
    m_uTarget = TOK::SampleHeightGrid(BAS::Point(point.x, point.y), *m_pTerrain, m_pTerrain->m_pHeight);
}

void SetHeightBrush::Flush()
{
    const float fTarget = static_cast<float>(m_uTarget);
    // Vertices without weight are left unwritten. For the others the weight blends from old to
    // target: 1000 towards 2000 at 0.25 gives 1250.
    FlushDirtyVertices([&](int32_t, int32_t, size_t k) -> std::optional<float> {
        const float fWeight = m_weights[k];
        if (fWeight == 0.0f)
            return std::nullopt;
        const float fOld = static_cast<float>(m_height[k]);
        return (fTarget - fOld) * fWeight + fOld;
    });
}

void ChangeHeightBrush::Press(const BAS::Point& point)
{
    if (!m_pTerrain)
        return;
    StartStroke(point);
    // Has to be set before the Drag below, which reads it through KeepsWater and Flush.
    m_iChange = StateNow().iHeightChange;
    Drag(point);
}

void ChangeHeightBrush::Flush()
{
    const float fChange = static_cast<float>(m_iChange);
    // The weight scales the change: -200 at weight 0.5 takes a copied height of 1000 to 900.
    FlushDirtyVertices([&](int32_t, int32_t, size_t k) -> std::optional<float> {
        return fChange * m_weights[k] + static_cast<float>(m_height[k]);
    });
}

void ChangeHeightBrush::AfterStep(const BAS::Box& stepBox)
{
    TOK::Realm* pRealm = CurrentEditRealm();
    if (!pRealm || pRealm->GetTerrain() != m_pTerrain || !pRealm->GetMainMap())
        return;
    // Runs after the new heights are in the grid, so the flagged objects are those standing on
    // ground that has already changed.
    MoveTerrainObjects mover;
    pRealm->GetMainMap()->EnumBox(stepBox, mover);
}

EditBrushPtr CreateSetHeightBrush() { return EditBrushPtr(new SetHeightBrush()); }
EditBrushPtr CreateChangeHeightBrush() { return EditBrushPtr(new ChangeHeightBrush()); }

} // namespace EDIT
