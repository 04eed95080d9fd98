/*
 * Turns a screen pixel into a ground point and then into the object hit there. PickTerrainPoint
 * builds the eye ray, stores it in the record and tries its sources for a ground point in turn.
 * PickAtScreenPos runs it first, because the ground point and the stored ray bound and drive the
 * object search. The record carries state between calls: UpdateCursorPick refreshes the eye, while
 * a direct pick fills it just when it is unset. Transforms are in metres and game points in
 * hundredths of a metre, hence the factors of 100.
 */
#include "GFX/Scene/gfxPicking.h"

#include <cfloat>
#include <cmath>

#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxFrameController.h"
#include "GFX/Scene/gfxVector.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geGrassPack.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectRay.h"
#include "TOK/World/geRealm.h"

namespace GFX {

namespace {

// In squared game units: a hit some 31.6 million units or more from the eye does not become the
// nearest, though pAllHits still gets it.
constexpr int64_t kFarDistance = 999999999999999;
constexpr float kCeiling = 655.35f;

const BAS::Point kUnset(BAS::Point::kNoZ, BAS::Point::kNoZ, BAS::Point::kNoZ);

TOK::Terrain* RecordTerrain(const TOK::CursorRecord& record)
{
    return record.pRealm ? record.pRealm->GetTerrain() : nullptr;
}

// Replaces whatever height p had. PickMapVolume depends on this, since its hit may lie high on a
// wall or below the terrain.
BAS::Point WithGroundHeight(BAS::Point p, const TOK::Terrain& terrain)
{
    p.z = TOK::SampleHeightGrid(p, terrain, terrain.m_pHeight);
    return p;
}

// The border point nearest to (iX, iY) on screen of the ground segment ahead.
bool PickMapBorder(const TOK::Terrain& terrain, const D3DXVECTOR3& origin, const D3DXVECTOR3& ray, int32_t iX,
                   int32_t iY, const CameraParams& camera, BAS::Point& out)
{
    // Only the ground direction counts here: a ray of (3, 4) gives 1 / 5 and so (0.6, 0.8). A
    // vertical ray has none, and the zero inverse then makes s and e one point instead of dividing
    // by zero.
    const float fGround = ray.x * ray.x + ray.y * ray.y;
    const float fInverse = fGround > 0.0f ? 1.0f / std::sqrt(fGround) : 0.0f;
    const float dx = ray.x * fInverse, dy = ray.y * fInverse;
    const int32_t w = terrain.m_nSizeX, h = terrain.m_nSizeY;
    const BAS::Point s(SaturatingTruncate(origin.x), SaturatingTruncate(origin.y));
    const BAS::Point e(SaturatingTruncate(origin.x + 2.0f * static_cast<float>(w) * dx),
                       SaturatingTruncate(origin.y + 2.0f * static_cast<float>(h) * dy));
    const BAS::Point corners[4] = {BAS::Point(0, 0), BAS::Point(w, 0), BAS::Point(w, h), BAS::Point(0, h)};
    int64_t iBest = INT64_MAX;
    bool bFound = false;
    for (int i = 0; i < 4; ++i) {
        float t = 0.0f;
        if (!BAS::IntersectLineSegment2D(s, e, corners[i], corners[(i + 1) % 4], t) || t < 0.0f)
            continue;
        // The differences are taken in 64 bits because saturated ends can lie further apart than
        // an int32_t can hold.
        const BAS::Point p = WithGroundHeight(
            BAS::Point(SaturatingTruncate(static_cast<float>(s.x) + static_cast<float>(int64_t(e.x) - s.x) * t),
                       SaturatingTruncate(static_cast<float>(s.y) + static_cast<float>(int64_t(e.y) - s.y) * t)),
            terrain);
        int32_t sx = 0, sy = 0;
        // A border point behind the near plane would still yield pixel coordinates and could win
        // by accident.
        if (!ProjectGameToScreen(p, camera, sx, sy))
            continue;
        const int64_t ddx = int64_t(sx) - iX, ddy = int64_t(sy) - iY;
        const int64_t d = ddx * ddx + ddy * ddy;
        if (d < iBest) {
            iBest = d;
            out = p;
            bFound = true;
        }
    }
    return bFound;
}

// The view axis against the ceiling and the four walls of the map's volume.
BAS::Point PickMapVolume(const TOK::Terrain& terrain, const Transform& t)
{
    const float w = static_cast<float>(terrain.m_nSizeX) / 100.0f, h = static_cast<float>(terrain.m_nSizeY) / 100.0f;
    const D3DXVECTOR3 walls[5][2] = {
        {{0, 0, kCeiling}, {0, 0, -1}}, {{0, 0, 0}, {0, 1, 0}}, {{w, 0, 0}, {-1, 0, 0}},
        {{0, h, 0}, {0, -1, 0}},        {{0, 0, 0}, {1, 0, 0}},
    };
    const D3DXVECTOR3 ahead = Vec3Add(t.P, t.R2);
    // No floor is among the planes, so an axis pointing straight down meets no wall and the answer
    // is the ground below the eye.
    D3DXVECTOR3 best = t.P;
    float fBest = FLT_MAX;
    for (const auto& wall : walls) {
        D3DXPLANE plane;
        D3DXPlaneFromPointNormal(&plane, &wall[0], &wall[1]);
        D3DXVECTOR3 x;
        if (!D3DXPlaneIntersectLine(&x, &plane, &t.P, &ahead))
            continue;
        const D3DXVECTOR3 toX = Vec3Sub(x, t.P);
        // The plane is met by the whole line, so hits behind the eye come back too; a dot product
        // of zero or less drops them.
        if (D3DXVec3Dot(&toX, &t.R2) <= 0.0f)
            continue;
        const float d = D3DXVec3Dot(&toX, &toX);
        if (d < fBest) {
            fBest = d;
            best = x;
        }
    }
    BAS::Point p = MetresToGamePoint(best);
    return WithGroundHeight(p, terrain);
}

} // namespace

// iX and iY are written even when the result is false, so test it before using them. Clip
// coordinates run from -1 to 1: the middle of a window 1920 wide gives (0 + 1) * 0.5 * 1920 = 960.
// The y axis is flipped because pixels count downwards.
bool ProjectGameToScreen(const BAS::Point& point, const CameraParams& camera, int32_t& iX, int32_t& iY)
{
    const D3DXVECTOR4 metres{static_cast<float>(point.x) * 0.01f, static_cast<float>(point.y) * 0.01f,
                             static_cast<float>(point.z) * 0.01f, 1.0f};
    D3DXVECTOR4 viewed, clip;
    D3DXVec4Transform(&viewed, &metres, &camera.view);
    D3DXVec4Transform(&clip, &viewed, &camera.projection);
    const float fWidth = static_cast<float>(BAS::Terminal::GetWidth()), fHeight = static_cast<float>(BAS::Terminal::GetHeight());
    iX = SaturatingTruncate((clip.x / clip.w + 1.0f) * 0.5f * fWidth);
    iY = SaturatingTruncate((1.0f - clip.y / clip.w) * 0.5f * fHeight);
    return viewed.z > camera.fNear;
}

BAS::Point PickTerrainPoint(TOK::CursorRecord& record, int32_t iX, int32_t iY, const Transform& t,
                            const CameraParams& camera)
{
    const TOK::Terrain* pTerrain = RecordTerrain(record);
    // A camera position that is not a number is treated like a missing terrain; the record's ray
    // then keeps its former value.
    if (!pTerrain || std::isnan(t.P.x))
        return kUnset;
    D3DXVECTOR3 forward;
    D3DXVec3Normalize(&forward, &t.R2);
    const float tx = std::tan(camera.fFovX / 2.0f), ty = std::tan(camera.fFovY / 2.0f);
    const int32_t iHalfWidth = BAS::Terminal::GetWidth() / 2, iHalfHeight = BAS::Terminal::GetHeight() / 2;
    // The offset from the window's middle as a share of half its size: pixel 1440 of 1920 gives
    // (1440 - 960) / 960 = 0.5. With a 90 degree field of view tx is 1, so the ray leans by half
    // of R0. A window without size picks along the view axis.
    const float sx = iHalfWidth > 0 ? static_cast<float>(iX - iHalfWidth) / static_cast<float>(iHalfWidth) : 0.0f;
    const float sy = iHalfHeight > 0 ? static_cast<float>(iY - iHalfHeight) / static_cast<float>(iHalfHeight) : 0.0f;
    const D3DXVECTOR3 nearVector =
        Vec3Scale(Vec3Sub(Vec3Add(forward, Vec3Scale(t.R0, sx * tx)), Vec3Scale(t.R1, sy * ty)), camera.fNear);
    const D3DXVECTOR3 origin = Vec3Scale(t.P, 100.0f), ray = Vec3Scale(nearVector, 100.0f);
    // Stored before the tests below, so it is set whichever of them gives the point. The factor
    // keeps the direction through truncation to whole units: a component of 0.5 becomes 250
    // instead of 0.
    record.points[kRay] = BAS::Point(SaturatingTruncate(ray.x * 500.0f), SaturatingTruncate(ray.y * 500.0f), SaturatingTruncate(ray.z * 500.0f));

    BAS::Vector3f hit;
    if (TOK::Terrain::IntersectRayWithSurface(*pTerrain, {origin.x, origin.y, origin.z}, {ray.x, ray.y, ray.z}, hit))
        return BAS::Point(SaturatingTruncate(hit.x), SaturatingTruncate(hit.y), SaturatingTruncate(hit.z));
    BAS::Point border;
    if (PickMapBorder(*pTerrain, origin, ray, iX, iY, camera, border))
        return border;
    return PickMapVolume(*pTerrain, t);
}

TOK::GameObject* SelectableAncestor(TOK::GameObject& object)
{
    if (object.GetEnumFlags() & kEnumSelectable)
        return &object;
    for (TOK::GameObject* p = object.GetParent(); p; p = p->GetParent()) {
        const uint32_t uFlags = p->GetEnumFlags();
        // The nearest selectable ancestor settles the matter: if it refuses its children, the
        // climb stops without looking higher. The refusing flag is not tested on the object
        // itself.
        if (uFlags & kEnumSelectable)
            return uFlags & kEnumDontSelectByChildren ? nullptr : p;
    }
    return nullptr;
}

TOK::PickResult PickAtScreenPos(TOK::CursorRecord& record, int32_t iX, int32_t iY, const Transform& transform,
                                const CameraParams& camera, TOK::PickFilter filter,
                                std::vector<TOK::GameObject*>* pAllHits)
{
    TOK::PickResult result;
    const BAS::Point cursor = PickTerrainPoint(record, iX, iY, transform, camera);
    record.points[kCursorPoint] = cursor;
    result.terrainPoint = result.hitPoint = cursor;
    TOK::Terrain* pTerrain = RecordTerrain(record);
    if (!pTerrain || !cursor.HasZ())
        return result;
    // A camera that does not track the cursor leaves the eye to the pick.
    if (!record.points[kEye].HasZ())
        record.points[kEye] = MetresToGamePoint(transform.P);
    const bool bSelectable = filter == TOK::PickFilter::eSelectable;
    const BAS::Point& eye = record.points[kEye];
    const BAS::Point& ray = record.points[kRay];
    const int32_t r = TOK::GetMaxEntityRadius();
    // The margin of two maximum radii lets in objects beside the cursor point: with r = 300 and
    // cursor.x = 1000 the box spans 400 to 1601. Adding the eye then covers the way between them.
    BAS::Box box{BAS::Point(cursor.x - 2 * r, cursor.y - 2 * r), BAS::Point(cursor.x + 2 * r + 1, cursor.y + 2 * r + 1)};
    box.AddPoint(eye);
    if (!bSelectable)
        TOK::UnpackGrassToObjects(box, *pTerrain);

    TOK::MapObjectList candidates;
    const uint32_t uRequired = bSelectable ? TOK::efVisible : 0;
    for (TOK::IMap* pMap : {record.pRealm->m_pMap.get(), record.pRealm->m_pSmallMap.get()})
        if (pMap)
            pMap->CollectBox(box, candidates, uRequired, 0xFFFFFFFFu);

    int64_t iBest = kFarDistance, iBestSelected = kFarDistance;
    for (TOK::GameObject* pCandidate : candidates) {
        TOK::GameObject* pReported = pCandidate;
        if (bSelectable) {
            if (pCandidate->m_gofFlags & TOK::gofPointLight)
                continue;
            // The ray is tested against the candidate but the ancestor is reported, so pAllHits
            // can hold one ancestor several times.
            pReported = SelectableAncestor(*pCandidate);
            if (!pReported)
                continue;
        }
        BAS::Point hit;
        if (!TOK::IntersectRayWithObject(*pCandidate, eye, ray, hit, filter == TOK::PickFilter::eWalkable))
            continue;
        if (pAllHits)
            pAllHits->push_back(pReported);
        const int64_t d = BAS::Point::Dist2(eye, hit);
        if (d < iBest) {
            iBest = d;
            result.hitPoint = hit;
            result.pNearest = pReported;
        }
        // Tracked apart from the nearest hit, so a selected object behind another one is still
        // found; hitPoint stays with the nearest.
        if (d < iBestSelected && (pReported->m_gofFlags & TOK::gofEditorSelection)) {
            iBestSelected = d;
            result.pNearestEditorSelected = pReported;
        }
    }
    return result;
}

void UpdateCursorPick(TOK::CursorRecord& record, const Transform& transform, const CameraParams& camera)
{
    if (!BAS::Terminal::IsActive()) {
        record.points[kCursorPoint] = kUnset;
        return;
    }
    record.points[kEye] = MetresToGamePoint(transform.P);
    int32_t iX = 0, iY = 0;
    BAS::Terminal::GetCursorClientPos(iX, iY);
    record.points[kCursorPoint] = PickTerrainPoint(record, iX, iY, transform, camera);
}

} // namespace GFX
