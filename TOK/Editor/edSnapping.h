#pragma once
// Snapping a dropped object onto a matching spot of a neighbour: spots
// whose names hold "Snap" pair with spots of the same name on nearby
// objects flagged efEditorSnappable; the fittest pair (distance, height,
// angle and scale weighted by the "const.Snap..." variables) moves the
// object onto it, and "Snaporient" spots turn it to face the other.
#include <cstdint>
#include <optional>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"

namespace TOK {
class GameObject;
class IMap;
class ObjList;
}

namespace EDIT {

// A candidate spot of a neighbour: world position, axis (4.12), angle in
// whole degrees, scale in percent.
struct SnapRecord {
    BAS::StringKey name;
    BAS::Point pos;
    BAS::Point axis;
    int32_t iAngle = 0;
    int32_t iScale = 100;
};

// Lower is fitter; none when a tolerance is exceeded or the candidate's
// scale is 0.
std::optional<int64_t> SnapFitness(const BAS::Point& spotPos, int32_t iSpotAngle, int32_t iSpotScale,
                                   const SnapRecord& candidate);

struct SnapMatch {
    int64_t iFitness;
    int32_t iSpot;
    size_t uRecord;
};

struct SnapSearch {
    std::vector<SnapRecord> records;
    // The first fittest pair, records in order, then the object's spots.
    std::optional<SnapMatch> best;
};

// The candidates round the object in the map and its fittest pair; nothing
// for an object without efEditorSnappable.
SnapSearch FindSnap(TOK::GameObject& object, TOK::IMap& map);
// Draws the candidates and the line to the fittest (apply false), or moves
// the object onto it (apply true), in the current realm.
void SnapObject(TOK::GameObject& object, bool bApply);
void DrawSnapSpots(TOK::ObjList& objects);
// The first colour, in name order, whose name the lower-cased spot name
// holds; else "red"; 0 without either.
uint32_t SnapSpotColour(BAS::StringKey name);

} // namespace EDIT
