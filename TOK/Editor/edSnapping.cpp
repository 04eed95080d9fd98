/*
 * Finds the best pairing between an object's snap spots and those of its neighbours, then shows it
 * or moves the object by it. FindSnap gathers the neighbours' spots as records and scores them
 * through SnapFitness; SnapObject acts on the winner, and the drawing functions mark spots with
 * coloured cubes. The tolerances in s_limits are shared and recomputed when their script variables
 * change, while the cube and colours are built once by Prepare. GameLock is taken again by nested
 * calls, so it must allow re-entry by the thread that holds it.
 */
#include "TOK/Editor/edSnapping.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crMath.h"
#include "BAS/Core/crString.h"
#include "GFX/Scene/gfxGr.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Editor/edGizmoShapes.h"
#include "TOK/Script/luaTableEnum.h"
#include "TOK/Script/luaVar.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geRealm.h"

namespace EDIT {

namespace {

// iRadius is a plain distance, but iXY and iZ are stored squared, so SnapFitness can test them
// without a root. Script values of 20, 10 and 10 become 2000, 1000000 and 1000000.
struct SnapLimits {
    int64_t iRadius = 0;
    int64_t iXY = 0;
    int64_t iZ = 0;
};

SnapLimits s_limits;
// Lets the first user compute the limits if no variable has changed by then.
bool s_bLimitsKnown = false;

// Declared ahead because the variables below need LimitChanged as their callback, while the body
// of ComputeLimits reads those variables.
void ComputeLimits();
void LimitChanged(TOK::LuaVar&) { ComputeLimits(); }

// The variables that feed s_limits carry the callback. The tolerances, weights and threshold
// without one are read at each use, so they need none.
TOK::LuaInt s_varRadius("const.SnapRadius", LimitChanged, 20);
TOK::LuaFloat s_varBoxSize("const.SnapBoxSize", nullptr, 0.1f);
TOK::LuaInt s_varDistXYTolerance("const.SnapDistXYTolerance", LimitChanged, 10);
TOK::LuaInt s_varDistZTolerance("const.SnapDistZTolerance", LimitChanged, 10);
TOK::LuaInt s_varAngleTolerance("const.SnapAngleTolerance", nullptr, 180);
TOK::LuaInt s_varAxisAngleTolerance("const.SnapAxisAngleTolerance", nullptr, 10);
TOK::LuaInt s_varScaleTolerance("const.SnapScaleTolerance", nullptr, 20);
TOK::LuaInt s_varDistXYCoef("const.SnapDistXYCoef", nullptr, 1);
TOK::LuaInt s_varDistZCoef("const.SnapDistZCoef", nullptr, 1);
TOK::LuaInt s_varAngleCoef("const.SnapAngleCoef", nullptr, 3);
TOK::LuaInt s_varScaleCoef("const.SnapScaleCoef", nullptr, 2);
TOK::LuaInt s_varDrawThreshold("const.SnapDrawWarningFitnessTreshold", nullptr, 2000);

void ComputeLimits()
{
    const auto square = [](int64_t v) { return v * v; };
    s_limits.iRadius = static_cast<int64_t>(static_cast<double>(s_varRadius.Get()) * 100.0);
    s_limits.iXY = square(static_cast<int64_t>(s_varDistXYTolerance.Get()) * 100);
    s_limits.iZ = square(static_cast<int64_t>(s_varDistZTolerance.Get()) * 100);
    s_bLimitsKnown = true;
}

struct Prepared {
    GizmoStrip cube;
    std::map<std::string, uint32_t> colours;
};

// Builds a map from colour name to value. Names are lower-cased and their spaces turned to
// underscores, "Light Blue" becoming "light_blue", because SnapSpotColour looks for them inside
// lower-cased spot names.
std::map<std::string, uint32_t> LoadColours()
{
    std::map<std::string, uint32_t> colours;
    try {
        for (BAS::RCPtr<TOK::CValueEnum> pEnum = TOK::NewLuaValueEnum("const.CustomGameColors"); pEnum->IsValid();
             pEnum->Next()) {
            std::string strName = BAS::ToLower(TOK::GetLuaTopString());
            std::replace(strName.begin(), strName.end(), ' ', '_');
            // The number is the entry's key, read as decimal text, and the name is on top of the
            // Lua stack. emplace keeps the first of two entries whose names become equal.
            colours.emplace(strName, static_cast<uint32_t>(std::strtoll(TOK::GetLuaEnumKey().c_str(), nullptr, 10)));
        }
    } catch (const TOK::CLuaTableReaderException&) {
    }
    // A reader exception ends the loop but not the function: colours read before it are still
    // returned, possibly none.
    return colours;
}

// Once, under the game lock; only the limits follow later changes.
Prepared& Prepare()
{
    BAS::ScopedLock lock(&GameLock);
    static Prepared prepared = [] {
        Prepared p;
        GizmoBuildBox(s_varBoxSize.Get(), p.cube);
        p.colours = LoadColours();
        return p;
    }();
    if (!s_bLimitsKnown)
        ComputeLimits();
    return prepared;
}

// The test respects case: "Snap" and "Snaporient" pass anywhere in the name, "snap" does not.
bool IsSnapName(BAS::StringKey name) { return std::string_view(name.c_str()).find("Snap") != std::string_view::npos; }

// The world position of a spot; one without z takes the object's height.
BAS::Point SpotWorldPos(TOK::GameObject& object, int32_t iSpot)
{
    BAS::Point pos = object.GetSpotPos(iSpot);
    if (!pos.HasZ())
        pos.z = object.GetVisualPos(object.GetTime()).z;
    return pos;
}

// Calls visit(index, name) for the snap spots of the object's current state. The end of the range
// is exclusive, and an object without an entity has no visits.
template <typename Visit>
void ForEachSnapSpot(TOK::GameObject& object, Visit visit)
{
    const TOK::Entity* pEntity = object.GetEntity();
    if (!pEntity)
        return;
    const TOK::SpotRange range = object.GetAllSpotsRange(object.m_nState);
    for (int32_t i = range.m_nBegin; i < range.m_nEnd; ++i)
        if (const BAS::StringKey name = pEntity->GetSpotName(i); IsSnapName(name)) visit(i, name);
}

void DrawCube(const GizmoStrip& cube, const BAS::Point& at, uint32_t uColour)
{
    GFX::GrBegin(GFX::kGrDiffuse, GFX::kGrTriangleList, true);
    GFX::GrColor(uColour);
    // World units become drawing units at 100 to 1, and a point without z is drawn at height 0.
    const float fX = at.x * 0.01f, fY = at.y * 0.01f, fZ = at.HasZ() ? at.z * 0.01f : 0.0f;
    for (const D3DXVECTOR3& p : cube) GFX::GrVertex(p.x + fX, p.y + fY, p.z + fZ);
    GFX::GrEnd();
}

void DrawLine(const BAS::Point& a, const BAS::Point& b, uint32_t uColour)
{
    GFX::GrBegin(GFX::kGrDiffuse, GFX::kGrLineList, true);
    GFX::GrColor(uColour);
    for (const BAS::Point& p : {a, b}) GFX::GrVertex(p.x * 0.01f, p.y * 0.01f, p.HasZ() ? p.z * 0.01f : 0.0f);
    GFX::GrEnd();
}

// The heading of a spot's forward vector, whole degrees.
int32_t SpotHeading(const BAS::Point& at, const BAS::Point& axis, int32_t iDegrees)
{
    // The vector is 4096 long, so rounding its parts to whole units hardly bends the heading. Both
    // points passed on share at.z, leaving only the turn in the plane.
    const BAS::Point forward = BAS::Point::RotateAxisDegrees(BAS::Point(4096, 0, 0), axis, static_cast<float>(iDegrees));
    return TOK::AngleBetweenPoints(BAS::Point(at.x + forward.x, at.y + forward.y, at.z), at);
}

// The difference of two 32-bit coordinates can reach 2^32 - 1, whose square fits an unsigned
// 64-bit number but not a signed one.
uint64_t SquaredDistance(int64_t iDelta)
{
    const uint64_t uAbs = static_cast<uint64_t>(iDelta < 0 ? -iDelta : iDelta);
    return uAbs * uAbs;
}

} // namespace

// Rejects on height, plane distance, scale and angle in turn, then returns the weighted mean of
// what is left. With offsets of 300, 400 and 100, an angle difference of 30, equal scales and
// weights 1, 1, 3 and 2, the sum is 500 + 100 + 90 + 200 = 890, and 890 / 7 gives 127. Equal
// scales count as 100, so a perfect fit scores 200 / 7 = 28, not 0.
std::optional<int64_t> SnapFitness(const BAS::Point& spotPos, int32_t iSpotAngle, int32_t iSpotScale,
                                   const SnapRecord& candidate)
{
    if (!s_bLimitsKnown)
        ComputeLimits();
    const uint64_t uDz2 = SquaredDistance(static_cast<int64_t>(spotPos.z) - candidate.pos.z);
    if (uDz2 > static_cast<uint64_t>(s_limits.iZ))
        return std::nullopt;
    const uint64_t uDx2 = SquaredDistance(static_cast<int64_t>(spotPos.x) - candidate.pos.x);
    const uint64_t uDy2 = SquaredDistance(static_cast<int64_t>(spotPos.y) - candidate.pos.y);
    const uint64_t uLimitXY = static_cast<uint64_t>(s_limits.iXY);
    // Compares against the remainder because the sum of both squares could overflow 64 bits. The
    // first test must come first, or the subtraction would wrap below zero.
    if (uDx2 > uLimitXY || uDy2 > uLimitXY - uDx2)
        return std::nullopt;
    // A candidate of scale 0 would divide by zero: it never matches.
    if (candidate.iScale == 0)
        return std::nullopt;
    // The object's scale as a truncated percentage of the candidate's. With a tolerance of 20, 100
    // against 125 gives 80 and passes, while 100 against 130 gives 76 and fails.
    const int64_t iScaleRatio = static_cast<int64_t>(iSpotScale) * 100 / candidate.iScale;
    const int64_t iTolerance = s_varScaleTolerance.Get();
    if (iScaleRatio < 100 - iTolerance || iScaleRatio > 100 + iTolerance)
        return std::nullopt;
    const int64_t iAngle = std::llabs(static_cast<int64_t>(iSpotAngle) - candidate.iAngle);
    if (iAngle > s_varAngleTolerance.Get())
        return std::nullopt;
    const int64_t iXYCoef = s_varDistXYCoef.Get(), iZCoef = s_varDistZCoef.Get();
    const int64_t iAngleCoef = s_varAngleCoef.Get(), iScaleCoef = s_varScaleCoef.Get();
    const int64_t iWeights = iXYCoef + iZCoef + iAngleCoef + iScaleCoef;
    const int64_t iSum = static_cast<int64_t>(BAS::ISqrt64(uDx2 + uDy2)) * iXYCoef +
                         static_cast<int64_t>(BAS::ISqrt64(uDz2)) * iZCoef + iAngleCoef * iAngle +
                         iScaleCoef * iScaleRatio;
    // Scripts may zero the weights; then the sum itself ranks.
    return iWeights != 0 ? iSum / iWeights : iSum;
}

SnapSearch FindSnap(TOK::GameObject& object, TOK::IMap& map)
{
    SnapSearch search;
    BAS::ScopedLock lock(&GameLock);
    if (!s_bLimitsKnown)
        ComputeLimits();
    if ((object.GetEnumFlags() & TOK::efEditorSnappable) == 0)
        return search;
    // Each of the object's snap names once; neighbours' spots with other names are never recorded.
    std::vector<BAS::StringKey> names;
    ForEachSnapSpot(object, [&](int32_t, BAS::StringKey name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    });
    BAS::Point sphereCentre;
    int32_t iSphereRadius = 0;
    object.GetBoundingSphere(sphereCentre, iSphereRadius);
    // The search reaches beyond the object's own bounding sphere: 500 + 2000 = 2500. The clamp
    // keeps a negative or huge script value within what CollectCircle's 32-bit radius can hold.
    const int64_t iRadius = std::clamp<int64_t>(iSphereRadius + s_limits.iRadius, 0, INT32_MAX);
    TOK::MapObjectList candidates;
    map.CollectCircle(object.m_ptPos, static_cast<int32_t>(iRadius), candidates, TOK::efEditorSnappable,
                      TOK::kAnyEnumFlags);
    for (TOK::GameObject* pCandidate : candidates) {
        // The object lies within its own circle and must not snap to itself.
        if (pCandidate == &object)
            continue;
        ForEachSnapSpot(*pCandidate, [&](int32_t iSpot, BAS::StringKey name) {
            if (std::find(names.begin(), names.end(), name) == names.end())
                return;
            SnapRecord& record = search.records.emplace_back();
            record.name = name;
            record.pos = SpotWorldPos(*pCandidate, iSpot);
            pCandidate->GetSpotRotation(iSpot, record.axis, record.iAngle);
            record.iScale = pCandidate->GetSpotWorldScale(iSpot);
        });
    }
    // Every record is tried against each of the object's spots of the same name.
    for (size_t r = 0; r < search.records.size(); ++r)
        ForEachSnapSpot(object, [&](int32_t iSpot, BAS::StringKey name) {
            if (name != search.records[r].name)
                return;
            BAS::Point axis;
            int32_t iAngle = 0;
            object.GetSpotRotation(iSpot, axis, iAngle);
            const std::optional<int64_t> fitness = SnapFitness(SpotWorldPos(object, iSpot), iAngle,
                                                               object.GetSpotWorldScale(iSpot), search.records[r]);
            // The strict comparison keeps the earlier pair on a tie. The match stores the record's
            // index, which stays right when the search result is copied or moved.
            if (fitness && (!search.best || *fitness < search.best->iFitness))
                search.best = SnapMatch{*fitness, iSpot, r};
        });
    return search;
}

// Does nothing without a session, a realm or a main map. Otherwise the same search serves both
// modes, so the line drawn before a drop shows the pair that applying would use, as long as
// nothing has moved in between.
void SnapObject(TOK::GameObject& object, bool bApply)
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    if (!pRealm || !pRealm->GetMainMap())
        return;
    Prepared& prepared = Prepare();
    BAS::ScopedLock lock(&GameLock);
    const SnapSearch search = FindSnap(object, *pRealm->GetMainMap());
    // Despite its name the threshold governs the move as well as the line: a best pair at or above
    // it leads to neither.
    if (search.best && search.best->iFitness < s_varDrawThreshold.Get()) {
        const SnapRecord& record = search.records[search.best->uRecord];
        const int32_t iSpot = search.best->iSpot;
        BAS::Point spot = SpotWorldPos(object, iSpot);
        if (!bApply) {
            DrawLine(spot, record.pos, SnapSpotColour(record.name));
        } else {
            // Only spots with "Snaporient" in their name, in this exact case, turn the object;
            // others just shift it.
            if (std::string_view(record.name.c_str()).find("Snaporient") != std::string_view::npos) {
                BAS::Point axis;
                int32_t iDegrees = 0;
                object.GetSpotRotation(iSpot, axis, iDegrees);
                const int32_t iMine = SpotHeading(spot, axis, iDegrees);
                const int32_t iTheirs = SpotHeading(record.pos, record.axis, record.iAngle);
                // Angles of the object count 60 to the degree. Turning by iTheirs + 180 - iMine
                // makes the two spots face each other: an object at 90 with its spot heading 90,
                // against a spot heading 0, gets 180, and its spot then heads 180.
                object.SetAngle((object.GetAngle() / 60 - iMine + 180 + iTheirs) * 60, object.GetTime(), 0);
                // Turning the object swings the spot round, so the offset below needs its new
                // position.
                spot = SpotWorldPos(object, iSpot);
            }
            // Shifts the object by the gap between the two spots, so that its spot, not its
            // origin, lands on the neighbour's.
            object.PlaceAt(object.m_ptPos + (record.pos - spot));
        }
    }
    // The cubes are drawn in both modes, even when no pair was good enough.
    for (const SnapRecord& record : search.records) DrawCube(prepared.cube, record.pos, SnapSpotColour(record.name));
}

// efEditorSnappable is not tested here, so objects that FindSnap would pass over show their spots
// too.
void DrawSnapSpots(TOK::ObjList& objects)
{
    Prepared& prepared = Prepare();
    for (TOK::ObjList::ValidIterator it(objects, 0); !it.AtEnd(); ++it) {
        TOK::GameObject& object = *it.Get().GetObject();
        ForEachSnapSpot(object, [&](int32_t iSpot, BAS::StringKey name) {
            DrawCube(prepared.cube, SpotWorldPos(object, iSpot), SnapSpotColour(name));
        });
    }
}

uint32_t SnapSpotColour(BAS::StringKey name)
{
    const std::map<std::string, uint32_t>& colours = Prepare().colours;
    const std::string strName = BAS::ToLower(name.c_str());
    // The map is sorted, so the alphabet decides and not the longest match: "Snaplightblue" takes
    // "blue" before "lightblue" if both exist.
    for (const auto& [strColour, uColour] : colours)
        if (strName.find(strColour) != std::string::npos) return uColour;
    const auto red = colours.find("red");
    return red != colours.end() ? red->second : 0u;
}

} // namespace EDIT
