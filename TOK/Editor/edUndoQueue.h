#pragma once
// The history of one map: done operations and undone ones. No depth limit;
// a new operation forgets everything undone. The dirty mask gathers the
// flags of every operation done, undone or redone until scripts clear it.
#include <cstdint>
#include <deque>
#include <memory>

#include "TOK/Editor/edEditOp.h"

namespace EDIT {

class IUndoQueue {
public:
    virtual ~IUndoQueue() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Null is ignored; the operation is not run.
    virtual void Push(const EditOpPtr& pOp) = 0;
    virtual uint32_t GetDirtyFlags() const = 0;
    virtual void ClearDirtyFlags(uint32_t uMask) = 0;
};

class UndoQueue final : public IUndoQueue {
public:
    ~UndoQueue() override;
    void Undo() override;
    void Redo() override;
    void Push(const EditOpPtr& pOp) override;
    uint32_t GetDirtyFlags() const override { return m_uDirty; }
    void ClearDirtyFlags(uint32_t uMask) override { m_uDirty &= ~uMask; }

    size_t GetUndoCount() const { return m_undo.size(); }
    size_t GetRedoCount() const { return m_redo.size(); }

private:
    void ReleaseRedoNewestFirst();

    std::deque<EditOpPtr> m_undo;
    std::deque<EditOpPtr> m_redo;
    uint32_t m_uDirty = 0;
};

std::unique_ptr<IUndoQueue> CreateUndoQueue();

} // namespace EDIT
