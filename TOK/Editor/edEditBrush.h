#pragma once
// What the editor does with the mouse, a brush does: it takes a press, drags
// and a release at terrain points (z unset) and answers with the undoable
// operation of the stroke, already applied.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "TOK/Editor/edEditOp.h"

namespace TOK {
class Terrain;
}

namespace EDIT {

class IEditBrush : public virtual BAS::IRefCounted {
public:
    // The stroke's Release below keeps the count's Release callable.
    using BAS::IRefCounted::Release;
    virtual void Activate(TOK::Terrain* pTerrain) = 0;
    virtual void Deactivate() = 0;
    virtual void Press(const BAS::Point& point) = 0;
    virtual void Drag(const BAS::Point& point) = 0;
    // Null when the stroke changed nothing.
    virtual EditOpPtr Release(const BAS::Point& point) = 0;
    virtual void Step(int32_t iSteps) { (void)iSteps; }
    virtual void Flush() {}
};

using EditBrushPtr = BAS::RCPtr<IEditBrush>;

} // namespace EDIT
