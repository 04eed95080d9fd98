// The sample realm as the program draws it offscreen: the screenshot its
// picture script writes, compared with the reference in tests/data within a
// tolerance per channel. VL_WRITE_GOLDEN=1 writes the reference anew.
#include <stb_image.h>

#include "Vellora2Run.h"

namespace {

struct Image {
    int iWidth = 0, iHeight = 0;
    // Three bytes a pixel, row after row; stays empty when decoding fails.
    std::vector<uint8_t> rgb;
};

Image Decode(const std::filesystem::path& path)
{
    Image image;
    int iComponents = 0;
    // The last argument has stb convert to three channels whatever the file holds, so 400 x 300
    // gives 360000 bytes.
    if (stbi_uc* p = stbi_load(path.c_str(), &image.iWidth, &image.iHeight, &iComponents, 3)) {
        image.rgb.assign(p, p + size_t(image.iWidth) * size_t(image.iHeight) * 3);
        stbi_image_free(p);
    }
    return image;
}

// Where the program's file system put a file named so under the home folder.
std::filesystem::path FindUnder(const std::filesystem::path& folder, const std::string& strName)
{
    std::error_code error;
    // With the error code, a folder that can't be opened gives an end iterator, and the empty path
    // is returned.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.path().filename() == strName) return entry.path();
    return {};
}

TEST_F(Vellora2Run, TheSamplePictureMatchesItsReference)
{
    const char* szData = std::getenv("VL_TEST_DATA");
    ASSERT_NE(szData, nullptr);
    // Width and Height must agree with the size asserted on the screenshot below.
    WriteWork("config.ini", "[Engine]\nLuaMemory=32\nXInput=0\nWidth=400\nHeight=300\n[Game]\nWorld=Demo\n[System]\n"
                            "RunUnfocused=1\n[HandleManager]\nPoolSize=4096\nAsyncHandles=1024\n");
    WriteWork("Data/TOK/Global/autorun.lua",
              m_strSampleAutorun + "\n" + ReadHostFile((m_work / "Data/TOK/Tests/sample_picture.lua").string()));
    m_extraEnv.push_back("SDL_VIDEODRIVER=offscreen");
    RunResult result = Run();
    ASSERT_EQ(result.iExitCode, 0) << result.strStderr;
    // The run can exit with 0 and still have drawn nothing, so the log decides; under CI a skip
    // would hide that.
    if (Logs().find("[GFX] No OpenGL context (") != std::string::npos) {
        if (std::getenv("CI")) FAIL() << "no GL context under CI";
        GTEST_SKIP() << "no GL context: the game drew nothing";
    }
    const std::filesystem::path shot = FindUnder(m_home, "sample.png");
    ASSERT_FALSE(shot.empty()) << Logs();
    const Image picture = Decode(shot);
    ASSERT_EQ(picture.iWidth, 400);
    ASSERT_EQ(picture.iHeight, 300);

    const std::filesystem::path reference = std::filesystem::path(szData) / "Src" / "sample-picture.png";
    // Copied before the reference is decoded, so a run that writes it compares the picture with
    // itself.
    if (std::getenv("VL_WRITE_GOLDEN"))
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    const Image expected = Decode(reference);
    // Keeps the loop within both buffers; an unreadable reference has size 0 and stops here.
    ASSERT_EQ(expected.rgb.size(), picture.rgb.size()) << reference;
    int iWorst = 0;
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        iWorst = std::max(iWorst, std::abs(int(picture.rgb[i]) - int(expected.rgb[i])));
    // The single worst channel decides: 120 against 124 passes, 120 against 125 fails.
    EXPECT_LE(iWorst, 4);
}

} // namespace
