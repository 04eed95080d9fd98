#pragma once
// The undoable operations on objects. Placing and deleting keep records,
// not handles: taking objects away finds them again by class and position,
// putting them back makes new objects. Transforms keep value lists and apply
// them to the editor's selection by list position, so the selection must
// hold the same objects in the same order when they are undone or redone.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "TOK/Editor/edEditOp.h"

namespace TOK {
class ObjList;
}

namespace EDIT {

EditOpPtr CreateChangeSelectionEditOp(TOK::ObjList& newSelection, TOK::ObjList& oldSelection);
EditOpPtr CreatePlaceObjectsEditOp(TOK::ObjList& objects);
EditOpPtr CreateDeleteObjectsEditOp(TOK::ObjList& objects);
// Built after the change, given the values from before it (angles in whole
// degrees, scales in percent, axes 4.12 fixed point), in the order of the
// list's live objects.
EditOpPtr CreateRotateObjectsEditOp(TOK::ObjList& objects, const std::vector<int32_t>& angles);
EditOpPtr CreateScaleObjectsEditOp(TOK::ObjList& objects, const std::vector<int32_t>& scales);
EditOpPtr CreateGizmoMoveObjectsEditOp(TOK::ObjList& objects, const std::vector<BAS::Point>& positions);
EditOpPtr CreateGizmoRotateObjectsEditOp(TOK::ObjList& objects, const std::vector<BAS::Point>& positions,
                                         const std::vector<BAS::Point>& axes, const std::vector<int32_t>& angles);

} // namespace EDIT
