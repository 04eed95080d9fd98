// The desktop opener started for real, with a stand-in "xdg-open" first on
// the path that writes down its arguments: the address arrives as one
// argument, untouched by any shell, and the opener is reaped when it ends.
#include "Platform/Shell/OpenAddress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Children of this process that have ended and not been waited for.
int ZombieChildren()
{
    int iZombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string strLine;
        if (!std::getline(stat, strLine)) continue;
        std::istringstream fields(strLine.substr(strLine.rfind(')') + 2));
        char cState = 0;
        int iParent = 0;
        fields >> cState >> iParent;
        if (cState == 'Z' && iParent == ::getpid()) ++iZombies;
    }
    return iZombies;
}

TEST(OpenAddress, TheAddressIsTheOpenersOneArgumentAndTheOpenerIsReaped)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vl_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / "args.txt";
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << record.string() << ".part'\n"
               << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    const char* szPath = std::getenv("PATH");
    const std::string strOldPath = szPath ? szPath : "";
    ::setenv("PATH", (folder.string() + ":" + strOldPath).c_str(), 1);

    const std::string strAddress = "https://scores.example/p?a=1&b=$(touch x);echo `id` 'q'";
    EXPECT_TRUE(Platform::Shell::OpenAddress(strAddress));
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[" + strAddress + "]\n");
    int iZombies = ZombieChildren();
    for (int i = 0; i < 500 && iZombies > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        iZombies = ZombieChildren();
    }
    EXPECT_EQ(iZombies, 0);

    EXPECT_FALSE(Platform::Shell::OpenAddress("-x https://example"));
    ::setenv("PATH", strOldPath.c_str(), 1);
    std::filesystem::remove_all(folder);
}

} // namespace
