/*
 * Forwards Do and Undo to up to three held operations, skipping null ones.
 */
#include "TOK/Editor/edTupleEditOp.h"

#include <utility>

namespace EDIT {

TupleEditOp::TupleEditOp(EditOpPtr pFirst, EditOpPtr pSecond, EditOpPtr pThird)
    : m_parts{std::move(pFirst), std::move(pSecond), std::move(pThird)}
{
}

void TupleEditOp::Do(TOK::Realm* pRealm)
{
    for (EditOpPtr& pPart : m_parts)
        if (pPart) pPart->Do(pRealm);
}

void TupleEditOp::Undo(TOK::Realm* pRealm)
{
    // Where parts overlap, a later one's saved state already includes the earlier one's change, so
    // it must be restored first.
    for (int i = 2; i >= 0; --i)
        if (m_parts[i]) m_parts[i]->Undo(pRealm);
}

EditOpPtr CreateTupleEditOp(EditOpPtr pFirst, EditOpPtr pSecond, EditOpPtr pThird)
{
    return EditOpPtr(new TupleEditOp(std::move(pFirst), std::move(pSecond), std::move(pThird)));
}

} // namespace EDIT
