#pragma once
// One undoable change to a map. The change is already in the map when the
// operation is made; Do applies it again (redo), Undo takes it back.
#include <cstdint>

#include "BAS/Core/crRefCount.h"

namespace TOK {
class Realm;
}

namespace EDIT {

class IEditOp : public virtual BAS::IRefCounted {
public:
    virtual void Do(TOK::Realm* pRealm) = 0;
    virtual void Undo(TOK::Realm* pRealm) = 0;
    // The kinds of map data the change touches; only a selection change
    // touches none.
    virtual uint32_t DirtyFlags() const { return 0xFFFFFFFFu; }
};

using EditOpPtr = BAS::RCPtr<IEditOp>;

} // namespace EDIT
