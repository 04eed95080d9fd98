// The render settings read from a section: keys present, missing and odd,
// the registry's application name in place of the caption, and the mesh
// buffer defaults.
#include <gtest/gtest.h>

#include "BAS/Core/crReg.h"
#include "BAS/Data/dtIni.h"
#include "Platform/Registry/Registry.h"
#include "TOK/App/appRenderSettings.h"
#include "tests/BAS/Data/TextBlock.h"
#include "tests/BAS/TempFolder.h"

using namespace TOK;

namespace {

// Points the registry at a file in the temporary folder, so the caption does not depend on the
// host's settings. Both the store file and the key name are process-wide and are put back after
// each test.
class RenderSettingsTest : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        Platform::Registry::SetStoreFile((m_root / "registry.ini").string());
        BAS::SetAppKeyName("Vellora2");
    }
    void TearDown() override
    {
        Platform::Registry::SetStoreFile("");
        BAS::SetAppKeyName("Vellora2");
        TempFolder::TearDown();
    }

    // Parses the text as an ini and reads its Engine section into a record that was already used,
    // which shows that old values do not survive.
    static RenderSettings Read(const char* szIni)
    {
        BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
        pIni->Read(TextBlock(szIni));
        RenderSettings settings;
        settings.iWindowIcon = 7; // the reader starts from a cleared record
        ReadRenderSettings(settings, *pIni, "Engine");
        return settings;
    }
};

TEST_F(RenderSettingsTest, KeysPresentMissingAndOdd)
{
    struct Case {
        const char* szWhat;
        const char* szIni;
        int32_t iWidth, iHeight;
        uint32_t uWindowFlags, uDeviceFlags;
        int32_t iRefresh;
        uint32_t uMeshVertexBytes;
        int32_t iMaxVram;
    };
    // Width and height are accepted only together, each from 1 to 16384; otherwise both fall back
    // to 1024 x 768, so 640 x 16385 loses its valid width too. Words in place of numbers act like
    // missing keys. A nonzero IsFullscreen counts as full screen, and colour bits matter only
    // then. Buffer sizes are given in kilobytes: 100 * 1024 = 102400 bytes.
    const Case cases[] = {
        {"nothing", "[Engine]\n", 1024, 768, 0, 0x2, 0, 0, 0},
        {"windowed, colour bits not read", "[Engine]\nIsFullscreen=0\nColorBits=16\nWidth=800\nHeight=600\n", 800,
         600, 0, 0x2, 0, 0, 0},
        {"full screen, 16 bits", "[Engine]\nIsFullscreen=1\nColorBits=16\nDepthBits=16\n", 1024, 768, 0x3,
         0x1 | 0x4 | 0x400, 0, 0, 0},
        {"full screen, other bits", "[Engine]\nIsFullscreen=2\nColorBits=24\n", 1024, 768, 0x5, 0x2 | 0x8 | 0x400, 0,
         0, 0},
        {"sync, reference, rate, buffers, memory",
         "[Engine]\nVSync=1\nRefRast=1\nFrequency=75\nMeshVertexBufferSizeKb=100\nMaxVramMb=64\n", 1024, 768, 0,
         0x2 | 0x100 | 0x200, 75, 102400, 64},
        {"a width without a height", "[Engine]\nWidth=640\n", 1024, 768, 0, 0x2, 0, 0, 0},
        {"a negative size", "[Engine]\nWidth=-640\nHeight=480\n", 1024, 768, 0, 0x2, 0, 0, 0},
        {"a width past any device", "[Engine]\nWidth=100000\nHeight=480\n", 1024, 768, 0, 0x2, 0, 0, 0},
        {"a height past any device", "[Engine]\nWidth=640\nHeight=16385\n", 1024, 768, 0, 0x2, 0, 0, 0},
        {"the largest size", "[Engine]\nWidth=16384\nHeight=16384\n", 16384, 16384, 0, 0x2, 0, 0, 0},
        {"words for numbers", "[Engine]\nWidth=wide\nVSync=yes\nDepthBits=many\n", 1024, 768, 0, 0x2, 0, 0, 0},
        {"another section", "[Other]\nWidth=640\nHeight=480\nIsFullscreen=1\n", 1024, 768, 0, 0x2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const RenderSettings s = Read(c.szIni);
        EXPECT_EQ(s.iWidth, c.iWidth) << c.szWhat;
        EXPECT_EQ(s.iHeight, c.iHeight) << c.szWhat;
        EXPECT_EQ(s.uWindowFlags, c.uWindowFlags) << c.szWhat;
        EXPECT_EQ(s.uDeviceFlags, c.uDeviceFlags) << c.szWhat;
        EXPECT_EQ(s.iRefreshRate, c.iRefresh) << c.szWhat;
        EXPECT_EQ(s.uMeshVertexBufferBytes, c.uMeshVertexBytes) << c.szWhat;
        // No case sets the index buffer key. The reader leaves 0, and the default is filled in by
        // a separate call.
        EXPECT_EQ(s.uMeshIndexBufferBytes, 0u) << c.szWhat;
        EXPECT_EQ(s.iMaxVideoMemoryMb, c.iMaxVram) << c.szWhat;
        EXPECT_EQ(s.iWindowIcon, 0) << c.szWhat;
    }
}

TEST_F(RenderSettingsTest, TheCaptionComesFromTheRegistryFirst)
{
    EXPECT_EQ(Read("[Engine]\nCaption=Vellora 2\n").strCaption, "Vellora 2");
    EXPECT_EQ(Read("[Engine]\n").strCaption, "");
    // An overlong caption is cut to the limit, not refused.
    EXPECT_EQ(Read(("[Engine]\nCaption=" + std::string(400, 'c') + "\n").c_str()).strCaption.size(),
              kMaxCaptionLength);
    MakeFile("registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Corvane Games\\Vellora2]\nAppName=Vellora Deluxe\n");
    // The file was written directly, so the store and the key name are set again before the next
    // read.
    Platform::Registry::SetStoreFile((m_root / "registry.ini").string());
    BAS::SetAppKeyName("Vellora2");
    EXPECT_EQ(Read("[Engine]\nCaption=Vellora 2\n").strCaption, "Vellora Deluxe");
}

TEST_F(RenderSettingsTest, ZeroMeshBuffersTakeTheirDefaults)
{
    // The vertex buffer has no key here and gets its default of 26 MB, while the given 8 KB for
    // indices stays as 8192 bytes.
    RenderSettings settings = Read("[Engine]\nMeshIndexBufferSizeKb=8\n");
    ApplyMeshBufferDefaults(settings);
    EXPECT_EQ(settings.uMeshVertexBufferBytes, 0x1A00000u);
    EXPECT_EQ(settings.uMeshIndexBufferBytes, 8192u);
    // A size of 0 written in the file is treated like a missing key and becomes 4 MB.
    settings = Read("[Engine]\nMeshIndexBufferSizeKb=0\n");
    ApplyMeshBufferDefaults(settings);
    EXPECT_EQ(settings.uMeshIndexBufferBytes, 0x400000u);
}

} // namespace
