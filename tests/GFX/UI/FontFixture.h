#pragma once
// Font faces over a fontconfig configuration of the test's own: the core
// DejaVu folder, or (NoInstalledFonts) an empty one, so that only private
// fonts give faces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Fonts/FontConfig.h"
#include "tests/BAS/TempFolder.h"

inline constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

inline std::string DejaVuFile(const char* szName) { return std::string(kDejaVuFolder) + "/" + szName; }

class FontFixture : public TempFolder {
protected:
    void UseFontFolder(const std::string& strFolder)
    {
        const std::filesystem::path config = m_root / "fonts.conf";
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << strFolder << "</dir><cachedir>"
                              << (m_root / "fc-cache").string() << "</cachedir></fontconfig>\n";
        ASSERT_TRUE(Platform::Fonts::UseFontConfiguration(config.string()));
    }
    void SetUp() override
    {
        TempFolder::SetUp();
        UseFontFolder(kDejaVuFolder);
    }
};
