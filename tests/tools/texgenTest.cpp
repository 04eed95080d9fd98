// The picture tool run as a program: what it writes is, byte for byte, what
// the sample's data and the texture fixtures hold, so neither drifts from
// the tool that makes them.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <tuple>
#include <vector>
#include <filesystem>
#include <string>

#include "tests/BAS/TempFolder.h"
#include "tests/RunProgram.h"

namespace {

// Runs the texture generator in a temporary folder and examines the files it leaves there. Each
// test starts the program afresh, stops if the exit code is wrong, and then reads the output under
// data and fixtures. One test compares the output with the files held in the source tree; the
// others decode pictures or look at header bytes for size, depth and hotspot. The last one checks
// the call with too few arguments.
class TexgenTool : public TempFolder {};

TEST_F(TexgenTool, WritesWhatTheDataAndTheFixturesHold)
{
    ASSERT_EQ(RunProgram({VL_TEXGEN_PROGRAM, "data", "fixtures"}, "", "out.txt", "err.txt"), 0) << ReadHostFile("err.txt");
    const char* szTestData = std::getenv("VL_TEST_DATA");
    // Must come before the paths are built, as a path cannot be made from a null pointer.
    ASSERT_NE(szTestData, nullptr);
    const std::filesystem::path committed[] = {std::filesystem::path(szTestData) / ".." / ".." / "data",
                                               std::filesystem::path(szTestData) / "Textures"};
    size_t uFiles = 0;
    // Pairs each folder the tool wrote with the one that holds the same files. The walk follows
    // the written side, so a held file the tool does not write is not compared.
    for (const auto& [written, held] : {std::pair{m_root / "data", committed[0]}, {m_root / "fixtures", committed[1]}})
        for (const auto& item : std::filesystem::recursive_directory_iterator(written)) {
            if (!item.is_regular_file()) continue;
            // The path below the written folder, looked up under the held one, so subfolders must
            // match as well.
            const std::filesystem::path relative = std::filesystem::relative(item.path(), written);
            EXPECT_EQ(ReadHostFile(item.path()), ReadHostFile(held / relative)) << relative;
            ++uFiles;
        }
    // Without a lower bound, a run that wrote nothing would pass with no comparison made.
    EXPECT_GE(uFiles, 30u);
}

// The status line names these files; each is a 32 x 32 picture of 32 bits.
TEST_F(TexgenTool, WritesTheEditorStatusPictograms)
{
    ASSERT_EQ(RunProgram({VL_TEXGEN_PROGRAM, "data", "fixtures"}, "", "out.txt", "err.txt"), 0) << ReadHostFile("err.txt");
    for (const char* szName : {"set height", "change height up", "change height down", "smooth terrain", "add water",
                               "remove water", "select objects", "delete objects", "place objects", "place single object"}) {
        const std::string strBytes = ReadHostFile(m_root / "data/Common/ui/editor/status" / (std::string(szName) + ".tga"));
        // A TGA header is 18 bytes long; the reads below index into it without a check of their
        // own.
        ASSERT_GE(strBytes.size(), 18u) << szName;
        // Goes through uint8_t because char may be signed, and a byte above 127 would then spoil
        // the combined value.
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(strBytes[i]); };
        // Width and height are stored low byte first: 32 is the bytes 32 and 0. Byte 16 is the
        // bits per pixel.
        EXPECT_EQ(byte(12) | byte(13) << 8, 32) << szName;
        EXPECT_EQ(byte(14) | byte(15) << 8, 32) << szName;
        EXPECT_EQ(byte(16), 32) << szName;
    }
}

// The arrow points with its top-left corner, the hourglass with its middle;
// each hotspot picture lights exactly that pixel, where the cursor is opaque.
TEST_F(TexgenTool, WritesTheCursorsWithTheirHotspots)
{
    ASSERT_EQ(RunProgram({VL_TEXGEN_PROGRAM, "data", "fixtures"}, "", "out.txt", "err.txt"), 0) << ReadHostFile("err.txt");
    // Answers the pixels as RGBA, or an empty vector if the picture cannot be decoded or is not 32
    // x 32.
    const auto load = [&](const std::string& strName) {
        const std::string strBytes = ReadHostFile(m_root / "data/Common/ui" / strName);
        int w = 0, h = 0, n = 0;
        // The final 4 asks for four channels whatever the file has, so the size of the copy below
        // holds.
        stbi_uc* p = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(strBytes.data()), int(strBytes.size()), &w,
                                           &h, &n, 4);
        std::vector<uint8_t> rgba;
        if (p && w == 32 && h == 32) rgba.assign(p, p + 32 * 32 * 4);
        stbi_image_free(p);
        return rgba;
    };
    for (const auto& [szName, iHotX, iHotY] : {std::tuple{"cursor", 1, 1}, std::tuple{"waitcursor", 15, 15}}) {
        const std::vector<uint8_t> image = load(std::string(szName) + ".tga");
        // The decoder goes by the bytes and not by the file name, so the .hotspot ending does not
        // matter.
        const std::vector<uint8_t> hotspot = load(std::string(szName) + ".hotspot");
        ASSERT_FALSE(image.empty()) << szName << " is 32 x 32";
        ASSERT_FALSE(hotspot.empty()) << szName;
        for (int i = 0; i < 32 * 32; ++i) {
            // Any colour counts as lit; alpha is left out.
            const bool bLit = hotspot[i * 4] | hotspot[i * 4 + 1] | hotspot[i * 4 + 2];
            // Rows are 32 pixels long, so the arrow's spot (1, 1) is pixel 33 and the hourglass's
            // (15, 15) is pixel 495. All other pixels must be dark.
            EXPECT_EQ(bLit, i == iHotY * 32 + iHotX) << szName << " pixel " << i;
        }
        EXPECT_EQ(image[(iHotY * 32 + iHotX) * 4 + 3], 255) << szName;
        // Pixel 31 is the top right corner, which neither shape covers.
        EXPECT_EQ(image[31 * 4 + 3], 0) << szName << ": clear around the shape";
    }
}

// The type brush's patterns: a white default first, then grey pictures.
TEST_F(TexgenTool, WritesTheTerrainBrushPatterns)
{
    ASSERT_EQ(RunProgram({VL_TEXGEN_PROGRAM, "data", "fixtures"}, "", "out.txt", "err.txt"), 0) << ReadHostFile("err.txt");
    const std::filesystem::path folder = m_root / "data/Common/ui/editor/TerrainBrushes";
    // The first four bytes mark a DDS file, with a blank as the fourth.
    EXPECT_EQ(ReadHostFile(folder / "default.dds").substr(0, 4), "DDS ");
    for (const char* szName : {"patches.tga", "stripes.tga", "flecks.tga"}) {
        const std::string strBytes = ReadHostFile(folder / szName);
        ASSERT_GE(strBytes.size(), 18u) << szName;
        EXPECT_EQ(static_cast<uint8_t>(strBytes[16]), 32) << szName;
    }
}

TEST_F(TexgenTool, WithoutItsTwoFoldersItSaysHowToUseIt)
{
    // One folder is missing, and the exit code is 2, so a wrong call can be told from success.
    EXPECT_EQ(RunProgram({VL_TEXGEN_PROGRAM, "data"}, "", "out.txt", "err.txt"), 2);
    EXPECT_NE(ReadHostFile("err.txt").find("usage: texgen DATA_FOLDER FIXTURE_FOLDER"), std::string::npos);
}

} // namespace
