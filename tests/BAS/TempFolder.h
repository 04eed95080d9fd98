#pragma once
// A fresh folder under the system's temporary folder that becomes the
// current folder for the test (the disk file system works relative to it),
// and is removed afterwards with everything in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BAS/Files/blk.h"

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_fs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_root = strTemplate;
        std::filesystem::current_path(m_root);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    // Writes a file below the folder, creating its parents.
    static void MakeFile(const std::string& strPath, const std::string& strContent)
    {
        std::filesystem::path path(strPath);
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << strContent;
    }

    static std::string ReadHostFile(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root;

private:
    std::filesystem::path m_previous;
};

// The whole content of a block.
inline std::string BlockText(const BAS::RCPtr<BAS::IBlock>& pBlock)
{
    std::string strText(pBlock->GetSize(), '\0');
    pBlock->Read(0, strText.data(), static_cast<uint32_t>(strText.size()));
    return strText;
}
