#pragma once
// What a game object asks of the object map of its realm. The map keeps
// each object in a cell, or in its set of detached objects, together with
// the object's enum flags.
#include <cstdint>

#include "BAS/crPoint.h"
#include "BAS/psPersistStream.h"

namespace TOK {

class GameObject;

class IMap : public BAS::IPersistent {
public:
    // Files the object under the point before the object stores it.
    virtual void Move(GameObject& object, const BAS::Point& pt) = 0;
    // Out of its cell into the detached set, flags kept.
    virtual void Detach(GameObject& object) = 0;
    virtual void ForgetDetached(GameObject& object) = 0;
    virtual void SetEnumFlags(GameObject& object, uint32_t uFlags) = 0;
    virtual uint32_t GetEnumFlags(GameObject& object) = 0;
    virtual void AssignEnumFlags(GameObject& object, uint32_t uFlags) = 0;
    // Destroys the object after the frame, unless it is gofOwned.
    virtual void DestroyDeferred(GameObject& object) = 0;
    virtual BAS::Point GetDeferredPos(GameObject& object) = 0;
    virtual void AddAlwaysRenderable(GameObject& object) = 0;
};

} // namespace TOK
