// The two reporters: the name of the result, the categories that gate them,
// the buffer that keeps the message either way.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "BAS/Core/crException.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reLogCategories.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

class DXError : public ::testing::Test {
protected:
    // The categories are globals that some tests switch off, so both are switched on again even
    // when a check has failed.
    void TearDown() override
    {
        g_catDX9.m_bEnabled = true;
        g_catGFX.m_bEnabled = true;
    }
    LogCapture m_log;
};

TEST_F(DXError, AReportNamesItsResult)
{
    ReportDXError(D3DERR_INVALIDCALL, "failed to allocate IDirect3DVertexBuffer9 (%u bytes)", 4096u);
    EXPECT_STREQ(GetDXErrorText(), "failed to allocate IDirect3DVertexBuffer9 (4096 bytes) 'D3DERR_INVALIDCALL'.\n");
    EXPECT_EQ(m_log.Take("IDirect3DVertexBuffer9").size(), 1u);

    // A result without a known name is printed as its hexadecimal value.
    ReportDXError(static_cast<HRESULT>(0x80001234u), "odd");
    EXPECT_STREQ(GetDXErrorText(), "odd 'UNKNOWN 0x80001234'.\n");
    // For D3D_OK neither a name nor a line end is appended.
    ReportDXError(D3D_OK, "VertexBuffer lock failed");
    EXPECT_STREQ(GetDXErrorText(), "VertexBuffer lock failed");
}

TEST_F(DXError, WithDX9OffNothingIsLoggedButTheBufferHoldsTheMessage)
{
    g_catDX9.m_bEnabled = false;
    ReportDXError(D3DERR_DEVICELOST, "IndexBuffer unlock failed");
    EXPECT_TRUE(m_log.Take("IndexBuffer").empty());
    EXPECT_STREQ(GetDXErrorText(), "IndexBuffer unlock failed 'D3DERR_DEVICELOST'.\n");
}

TEST_F(DXError, ALongMessageIsCut)
{
    ReportDXError(D3DERR_INVALIDCALL, "%s", std::string(20000, 'x').c_str());
    // The kept text fills the buffer up to its terminator, so the result's name and the line end
    // fall away with the rest.
    EXPECT_EQ(std::string(GetDXErrorText()).size(), kDXErrorTextSize - 1);
}

TEST_F(DXError, TheFatalPathEndsWhileGFXIsOn_AndLogsItsCause)
{
    try {
        // Has to throw while the GFX category is on. The exception carries only the general text;
        // the specific cause goes to the log.
        FatalDXError("RenderDevice::Init(): can not create D3D9 device");
        FAIL() << "no critical error";
    } catch (const BAS::ExCritical& e) {
        EXPECT_NE(e.GetMessage().find("[[TOK_1650][Unspecified DirectX9 Error."), std::string::npos);
    }
    EXPECT_EQ(m_log.Take("RenderDevice::Init(): can not create D3D9 device").size(), 1u);

    g_catGFX.m_bEnabled = false;
    // With the category off the call returns to its caller, and the cause is left in the buffer
    // alone.
    FatalDXError("SkinMesh vertex declaration failed");
    EXPECT_STREQ(GetDXErrorText(), "SkinMesh vertex declaration failed");
}

TEST_F(DXError, EachThreadKeepsItsOwnMessage)
{
    ReportDXError(D3D_OK, "main");
    // Joined at once, so the other thread has surely written its message before this thread reads
    // its own.
    std::thread([] { ReportDXError(D3D_OK, "render"); }).join();
    EXPECT_STREQ(GetDXErrorText(), "main");
}

} // namespace
