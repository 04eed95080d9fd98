/*
 * Runs short Lua chunks between profiler.start and profiler.stop and checks what the recorder
 * gathered. Entries are looked up by a key of name, source and line, such as "leaf - =test(1)", so
 * moving a function to another line of a chunk changes its key. Call counts are compared exactly;
 * times come from a real clock, so they are checked only by inequalities. The recorder does not
 * belong to the Lua state and is destroyed before and after each test.
 */
#include "TOK/External/LuaProfiler/luaProfiler.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TOK/Script/CoreLuaState.h"
#include "TOK/Script/luaProfileReport.h"

namespace {

class LuaProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DestroyScriptProfileRecorder();
        ASSERT_NE(m_state.L(), nullptr);
        m_state.Open(luaopen_profiler);
    }

    void TearDown() override { DestroyScriptProfileRecorder(); }

    // A missing entry answers 0, so "not recorded" and "no calls" look the same to the tests.
    static uint32_t Calls(const std::string& strKey)
    {
        const ScriptProfileEntry* pEntry = FindScriptProfileEntry(strKey);
        return pEntry ? pEntry->m_uCalls : 0;
    }

    CoreLuaState m_state;
};

TEST_F(LuaProfilerTest, CountsEachCallWhileOn)
{
    // The chunk calls leaf five times, but the calls before start and after stop must not count.
    // start itself was entered before profiling was on, so its return has no call to match and
    // adds no entry.
    EXPECT_EQ(m_state.Run("local function leaf() return 1 end\n"
                          "leaf()\n"
                          "profiler.start()\n"
                          "for i = 1, 3 do leaf() end\n"
                          "local s = tostring(5)\n"
                          "profiler.stop()\n"
                          "leaf()\n"),
              "");
    EXPECT_EQ(Calls("leaf - =test(1)"), 3u);
    EXPECT_EQ(Calls("tostring - =[C]"), 1u);
    EXPECT_EQ(Calls("start - =[C]"), 0u);
    const ScriptProfileEntry* pLeaf = FindScriptProfileEntry("leaf - =test(1)");
    ASSERT_NE(pLeaf, nullptr);
    EXPECT_GE(pLeaf->m_fMinLocal, 0.0f);
    // Local time is a part of the total, so its sum can equal the total but not exceed it.
    EXPECT_LE(pLeaf->m_fSumLocal, pLeaf->m_fSumTotal);
    EXPECT_LE(pLeaf->m_fMinTotal, pLeaf->m_fMaxTotal);
}

// The caller's time includes its callees', its local time does not.
TEST_F(LuaProfilerTest, NestedAndTailCallsAreTimedWithTheirCaller)
{
    // viaTail ends in a tail call, where Lua reuses the caller's frame for inner. The profiler
    // must still charge inner's time to viaTail's total.
    EXPECT_EQ(m_state.Run("local function inner() local t = {} for i = 1, 200 do t[i] = i end return #t end\n"
                          "local function viaTail() return inner() end\n"
                          "local function outer() local n = inner() return n + 1 end\n"
                          "profiler.start()\n"
                          "outer()\n"
                          "viaTail()\n"
                          "profiler.stop()\n"),
              "");
    const ScriptProfileEntry* pInner = FindScriptProfileEntry("inner - =test(1)");
    const ScriptProfileEntry* pTail = FindScriptProfileEntry("viaTail - =test(2)");
    const ScriptProfileEntry* pOuter = FindScriptProfileEntry("outer - =test(3)");
    ASSERT_NE(pInner, nullptr);
    ASSERT_NE(pTail, nullptr);
    ASSERT_NE(pOuter, nullptr);
    // One call comes from outer and one through viaTail.
    EXPECT_EQ(pInner->m_uCalls, 2u);
    EXPECT_EQ(pTail->m_uCalls, 1u);
    EXPECT_EQ(pOuter->m_uCalls, 1u);
    // It is not known which of inner's two calls was the shorter, so the smaller total serves as a
    // lower bound for both callers.
    EXPECT_GE(pOuter->m_fSumTotal, pInner->m_fMinTotal);
    EXPECT_GE(pTail->m_fSumTotal, pInner->m_fMinTotal);
    // Local time is the total less the callee's time; the 1e-6 allows for float rounding.
    EXPECT_LE(pTail->m_fSumLocal, pTail->m_fSumTotal - pInner->m_fMinTotal + 1e-6f);
}

// An error unwinds without return events; the calls after it still match.
TEST_F(LuaProfilerTest, ErrorsDoNotConfuseLaterCalls)
{
    // A function is recorded when it returns. fails leaves by an error and gets no entry, while
    // pcall catches the error, returns normally and is counted four times.
    EXPECT_EQ(m_state.Run("local function fails() error('x') end\n"
                          "local function ok() return 2 end\n"
                          "profiler.start()\n"
                          "for i = 1, 4 do pcall(fails) ok() end\n"
                          "profiler.stop()\n"),
              "");
    EXPECT_EQ(Calls("fails - =test(1)"), 0u);
    // Had frames of fails stayed on the profiler's stack, the returns of ok would be matched with
    // the wrong calls.
    EXPECT_EQ(Calls("ok - =test(2)"), 4u);
    EXPECT_EQ(Calls("pcall - =[C]"), 4u);
}

TEST_F(LuaProfilerTest, CoroutinesMadeWhileOnAreProfiled)
{
    // Lua keeps a hook per coroutine, and a new one takes over its creator's, so co must be
    // created after start. step counts once before the yield, once in the main chunk and once
    // after the second resume; the coroutine made after stop adds nothing.
    EXPECT_EQ(m_state.Run("local function step() return 3 end\n"
                          "profiler.start()\n"
                          "local co = coroutine.create(function() step() coroutine.yield() step() end)\n"
                          "coroutine.resume(co)\n"
                          "step()\n"
                          "coroutine.resume(co)\n"
                          "profiler.stop()\n"
                          "coroutine.wrap(function() step() end)()\n"),
              "");
    EXPECT_EQ(Calls("step - =test(1)"), 3u);
}

} // namespace
