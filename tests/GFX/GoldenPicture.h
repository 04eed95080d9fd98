#pragma once
// A picture, or the back buffer, against a golden picture of tests/data: a
// square of ARGB words (64 rows of 64 unless said), little-endian, every
// channel within a tolerance. With VL_WRITE_GOLDEN set the picture is
// written first, to renew the golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/D3D9/D3D9Device.h"

// Side x side ARGB words against the golden of that name.
inline void ExpectPictureMatchesGolden(const std::vector<uint32_t>& picture, const std::string& strName, int iTolerance,
                                       size_t uSide = 64)
{
    ASSERT_EQ(picture.size(), uSide * uSide);
    const char* szData = std::getenv("VL_TEST_DATA");
    ASSERT_NE(szData, nullptr) << "VL_TEST_DATA names tests/data";
    const std::string strPath = std::string(szData) + "/" + strName;
    if (std::getenv("VL_WRITE_GOLDEN"))
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size() * 4));
    std::vector<uint32_t> golden(picture.size());
    std::ifstream file(strPath, std::ios::binary);
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(golden.data()), std::streamsize(golden.size() * 4))) << strPath;
    int iWorst = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        for (int iShift : {0, 8, 16, 24})
            iWorst = std::max(iWorst, std::abs(int(picture[i] >> iShift & 0xFF) - int(golden[i] >> iShift & 0xFF)));
    EXPECT_LE(iWorst, iTolerance) << strName;
}

inline void ExpectBackBufferMatchesGolden(Platform::D3D9::CDevice9& device, const std::string& strName, int iTolerance,
                                          size_t uSide = 64)
{
    IDirect3DSurface9* pBack = nullptr;
    device.GetBackBuffer(0, 0, 0, &pBack);
    const std::vector<uint8_t>& bytes = device.ReadSurface(pBack);
    pBack->Release();
    std::vector<uint32_t> picture(uSide * uSide);
    ASSERT_GE(bytes.size(), picture.size() * 4);
    std::memcpy(picture.data(), bytes.data(), picture.size() * 4);
    ExpectPictureMatchesGolden(picture, strName, iTolerance, uSide);
}
