#pragma once
// Two or three operations as one undo step: done in order, undone in the
// reverse order. Any part may be null.
#include "TOK/Editor/edEditOp.h"

namespace EDIT {

class TupleEditOp final : public IEditOp, public BAS::CRefCounted {
public:
    TupleEditOp(EditOpPtr pFirst, EditOpPtr pSecond, EditOpPtr pThird);
    void Do(TOK::Realm* pRealm) override;
    void Undo(TOK::Realm* pRealm) override;

private:
    EditOpPtr m_parts[3];
};

EditOpPtr CreateTupleEditOp(EditOpPtr pFirst, EditOpPtr pSecond, EditOpPtr pThird = nullptr);

} // namespace EDIT
