/*
 * Keeps the history as two stacks of shared operations, each worked at the back: Undo and Redo
 * move one operation across and run it on the session's realm, which is null without a session.
 */
#include "TOK/Editor/edUndoQueue.h"

#include "TOK/App/appGameSession.h"

namespace EDIT {

namespace {

TOK::Realm* CurrentRealm() { return TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr; }

} // namespace

UndoQueue::~UndoQueue()
{
    ReleaseRedoNewestFirst();
    while (!m_undo.empty())
        m_undo.pop_back();
}

// Newest means last undone: after undoing C and then B, B is released before C.
void UndoQueue::ReleaseRedoNewestFirst()
{
    while (!m_redo.empty())
        m_redo.pop_back();
}

void UndoQueue::Push(const EditOpPtr& pOp)
{
    if (!pOp)
        return;
    ReleaseRedoNewestFirst();
    m_undo.push_back(pOp);
    m_uDirty |= pOp->DirtyFlags();
}

void UndoQueue::Undo()
{
    if (m_undo.empty())
        return;
    // This reference keeps the operation alive while it changes stacks.
    EditOpPtr pOp = m_undo.back();
    m_undo.pop_back();
    m_redo.push_back(pOp);
    pOp->Undo(CurrentRealm());
    m_uDirty |= pOp->DirtyFlags();
}

void UndoQueue::Redo()
{
    if (m_redo.empty())
        return;
    EditOpPtr pOp = m_redo.back();
    m_redo.pop_back();
    m_undo.push_back(pOp);
    pOp->Do(CurrentRealm());
    m_uDirty |= pOp->DirtyFlags();
}

std::unique_ptr<IUndoQueue> CreateUndoQueue() { return std::make_unique<UndoQueue>(); }

} // namespace EDIT
