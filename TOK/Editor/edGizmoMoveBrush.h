#pragma once
// The move gizmo (brush type 11): three arrows that drag the selection, or
// the prefab being placed, along one of the gizmo's axes and three plane
// handles that drag it within a plane. The axes are the world's or, for a
// single selected object, its own as they were when the gizmo was built.
// A drag is one undo step.
#include <array>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "TOK/Editor/edGizmoBrush.h"
#include "TOK/Editor/edGizmoPicking.h"
#include "TOK/Editor/edGizmoShapes.h"

namespace EDIT {

class Editor;

class GizmoMoveBrush final : public IGizmoBrush, public BAS::CRefCounted {
public:
    enum HandleId { kX, kY, kZ, kXY, kXZ, kYZ, kHandleCount };

    GizmoMoveBrush();

    void Activate(TOK::Terrain* pTerrain) override;
    void Deactivate() override {}
    void Press(const BAS::Point& point) override;
    void Drag(const BAS::Point& point) override;
    EditOpPtr Release(const BAS::Point& point) override;
    void DrawGizmo(const D3DXVECTOR3& centre) override;
    bool IsHandleHot() const override;

    // Local axes only when wanted and exactly one object is selected.
    void Rebuild(bool bLocalWanted);
    // Which handles a ray from the eye hits; false for none. The picked
    // point is on the hot axis or plane, in metres.
    bool Pick(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, bool bEnlarge, D3DXVECTOR3& picked);
    // The press and drag with a ray given rather than the mouse's.
    bool PressAlong(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction);
    void DragAlong(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction);
    // Each frame while the brush is current: the centre, the handles and
    // the snapping preview.
    void Update();

    // Moves the selection (or the prefab's point) by the offset; an object
    // that would leave the terrain stays.
    void MoveSelection(const BAS::Point& offset);
    // The script's moves, each pushed as one undo step.
    void MoveObjects(const BAS::Point& offset);
    void SetObjectsOnTerrain();

    bool IsLocal() const { return m_bLocal; }
    bool IsHot(HandleId id) const { return m_hot[id]; }
    // X', Y', Z': the unit axes times "const.PlaneLineHeight".
    const D3DXVECTOR3& GetAxis(HandleId id) const { return m_axes[id]; }

private:
    struct Arrow {
        GizmoStrip shaft, head;
        GizmoSphere sphere;
    };
    struct PlaneHandle {
        GizmoStrip quad;
        const GizmoStrip* bars[2];
        GizmoSphere sphere;
        D3DXPLANE plane;
    };

    bool HitArrow(const Arrow& arrow, const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, bool bEnlarge) const;
    bool HitPlane(const PlaneHandle& handle, const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, bool bEnlarge,
                  D3DXVECTOR3& toHit) const;
    // The point the drag follows; false when the ray runs parallel.
    bool PointOnHotHandle(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, D3DXVECTOR3& point) const;
    bool AnyArrowHot() const { return m_hot[kX] || m_hot[kY] || m_hot[kZ]; }
    void RecordStartPositions();
    // The selection, centre and start positions for a script's move; null
    // without an editor.
    Editor* BeginScriptMove();
    void ClearHot() { m_hot.fill(false); }

    TOK::Terrain* m_pTerrain = nullptr;
    bool m_bLocal = false;
    D3DXVECTOR3 m_grabOffset;
    std::array<D3DXVECTOR3, 3> m_unitAxes;
    std::array<D3DXVECTOR3, 3> m_axes;
    std::array<Arrow, 3> m_arrows;
    // X'->X'+Z', X'->X'+Y', Y'->Y'+Z', Y'->Y'+X', Z'->Z'+X', Z'->Z'+Y'.
    std::array<GizmoStrip, 6> m_bars;
    std::array<PlaneHandle, 3> m_planes;
    std::array<bool, kHandleCount> m_hot{};
    std::vector<BAS::Point> m_startPositions;
};

EditBrushPtr CreateGizmoMoveBrush();
// The editor's current brush when it is the move gizmo, else null.
GizmoMoveBrush* GetCurrentGizmoMoveBrush();

} // namespace EDIT
