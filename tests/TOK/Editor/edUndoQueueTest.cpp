// The undo queue against a model of two stacks over random pushes, undos and
// redos; the dirty mask; and the tuple's order both ways.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TOK/Editor/edTupleEditOp.h"
#include "TOK/Editor/edUndoQueue.h"

namespace {

using EDIT::EditOpPtr;

// Logs "+name" on Do, "-name" on Undo, and "~name" when destroyed.
class LoggingOp final : public EDIT::IEditOp, public BAS::CRefCounted {
public:
    // Keeps a reference to the log, which must outlive the operation because the destructor still
    // writes to it.
    LoggingOp(std::string strName, std::vector<std::string>& log, uint32_t uFlags)
        : m_strName(std::move(strName)), m_log(log), m_uFlags(uFlags)
    {
    }
    ~LoggingOp() override { m_log.push_back("~" + m_strName); }
    void Do(TOK::Realm*) override { m_log.push_back("+" + m_strName); }
    void Undo(TOK::Realm*) override { m_log.push_back("-" + m_strName); }
    uint32_t DirtyFlags() const override { return m_uFlags; }

private:
    std::string m_strName;
    std::vector<std::string>& m_log;
    uint32_t m_uFlags;
};

class UndoQueueTest : public ::testing::Test {
protected:
    EditOpPtr Op(const std::string& strName, uint32_t uFlags = 0xFFFFFFFFu)
    {
        // The pointer returned is the only reference, so once the queue drops the operation its
        // "~" line appears at once.
        return EditOpPtr(new LoggingOp(strName, m_log, uFlags));
    }
    // Empties the log as it returns it, so each check sees only what happened since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(m_log, {}); }

    // Being a fixture member, it outlives the queues and operations local to a test body.
    std::vector<std::string> m_log;
};

TEST_F(UndoQueueTest, RandomSequencesFollowTwoStacks)
{
    // A fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 random(84);
    for (int iRun = 0; iRun < 20; ++iRun) {
        // Discards the "~" lines written when the previous run's queue was destroyed.
        Take();
        EDIT::UndoQueue queue;
        std::vector<std::string> undo, redo;
        int iNext = 0;
        for (int iStep = 0; iStep < 200; ++iStep) {
            const int iWhat = static_cast<int>(random() % 3);
            if (iWhat == 0) {
                const std::string strName = std::to_string(iNext++);
                queue.Push(Op(strName));
                std::vector<std::string> expected;
                // The back of redo is the operation undone last. After pushing 0, 1, 2 and undoing
                // twice it holds 2, 1, so a push must log "~1" and then "~2". The exact match also
                // proves that Push does not call Do.
                for (auto it = redo.rbegin(); it != redo.rend(); ++it) expected.push_back("~" + *it);
                ASSERT_EQ(Take(), expected) << "redo released newest first";
                redo.clear();
                undo.push_back(strName);
            } else if (iWhat == 1) {
                queue.Undo();
                // Undo on an empty stack must call nothing; the model stays as it is.
                if (undo.empty()) {
                    ASSERT_TRUE(Take().empty());
                    continue;
                }
                ASSERT_EQ(Take(), std::vector<std::string>{"-" + undo.back()});
                redo.push_back(undo.back());
                undo.pop_back();
            } else {
                queue.Redo();
                if (redo.empty()) {
                    ASSERT_TRUE(Take().empty());
                    continue;
                }
                ASSERT_EQ(Take(), std::vector<std::string>{"+" + redo.back()});
                undo.push_back(redo.back());
                redo.pop_back();
            }
            ASSERT_EQ(queue.GetUndoCount(), undo.size());
            ASSERT_EQ(queue.GetRedoCount(), redo.size());
        }
    }
}

TEST_F(UndoQueueTest, PushDoesNotRunAndNullIsIgnored)
{
    EDIT::UndoQueue queue;
    queue.Push(nullptr);
    queue.Push(Op("a", 0x4));
    EXPECT_TRUE(Take().empty());
    // Only the real operation counts; the null one leaves no entry that Undo would later run into.
    EXPECT_EQ(queue.GetUndoCount(), 1u);
    EXPECT_EQ(queue.GetDirtyFlags(), 0x4u);
}

TEST_F(UndoQueueTest, TheMaskGathersAndClearsOnlyTheGivenBits)
{
    EDIT::UndoQueue queue;
    queue.Push(Op("selection", 0));
    EXPECT_EQ(queue.GetDirtyFlags(), 0u) << "a selection change alone is clean";
    queue.Undo();
    EXPECT_EQ(queue.GetDirtyFlags(), 0u);
    queue.Redo();
    queue.Push(Op("place"));
    EXPECT_EQ(queue.GetDirtyFlags(), 0xFFFFFFFFu);
    queue.ClearDirtyFlags(0xF0);
    // Clearing 0xF0 removes those four bits and leaves the other 28 set.
    EXPECT_EQ(queue.GetDirtyFlags(), 0xFFFFFF0Fu);
    queue.ClearDirtyFlags(0xFFFFFFFFu);
    // The operation on top is "place", whose flags are all set, so undoing it fills the mask that
    // was just emptied.
    queue.Undo();
    EXPECT_EQ(queue.GetDirtyFlags(), 0xFFFFFFFFu) << "undo marks too";
}

TEST_F(UndoQueueTest, TupleDoesInOrderUndoesInReverseAndSkipsNull)
{
    EditOpPtr pTuple = EDIT::CreateTupleEditOp(nullptr, Op("b"), Op("c"));
    pTuple->Do(nullptr);
    pTuple->Undo(nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"+b", "+c", "-c", "-b"}));
    EXPECT_EQ(pTuple->DirtyFlags(), 0xFFFFFFFFu);
    // Drops the last reference to the tuple; the two log lines are the destructors of b and c, in
    // either order.
    pTuple = nullptr;
    EXPECT_EQ(Take().size(), 2u) << "the parts go with the tuple";
}

} // namespace
