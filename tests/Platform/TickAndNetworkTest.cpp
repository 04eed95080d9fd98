// The tick and the network probe, and the seams that replace them.
#include <gtest/gtest.h>

#include "Platform/Clock/TickCount.h"
#include "Platform/Network/ConnectedState.h"

namespace {

uint32_t FixedTick() { return 0xFFFFFFF0u; }
bool AlwaysConnected() { return true; }

} // namespace

TEST(TickCountTest, TheSystemTickRunsForwardAndASourceReplacesIt)
{
    const uint32_t uFirst = Platform::GetTickCount();
    const uint32_t uSecond = Platform::GetTickCount();
    // Modulo 2^32: a wrap between the reads still counts forward.
    EXPECT_LT(uSecond - uFirst, 0x80000000u);
    Platform::SetTickSource(FixedTick);
    EXPECT_EQ(Platform::GetTickCount(), 0xFFFFFFF0u);
    Platform::SetTickSource(nullptr);
}

TEST(ConnectedStateTest, AProbeReplacesTheInterfaceScan)
{
    Platform::SetConnectedStateProbe(AlwaysConnected);
    EXPECT_TRUE(Platform::InternetGetConnectedState());
    Platform::SetConnectedStateProbe(nullptr);
    // The machine's own answer may be either; asking must not fail.
    (void)Platform::InternetGetConnectedState();
}
