/*
 * Gives a test a global texture registry that reads from one data folder and makes its textures on
 * a recording device. A derived fixture calls Mount before anything else, since Registry and Entry
 * dereference the manager created there. TearDown destroys the registry before the file system it
 * reads from.
 */
#pragma once
// The texture registry on a recording device over a folder of the test data
// (or, through "../../data", the sample's), mounted as the global file system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsTrans.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/reTextureVars.h"
#include "tests/Platform/D3D9/RecordingDevice.h"
#include "tests/TOK/LogCapture.h"

class TextureFolderFixture : public ::testing::Test {
protected:
    void Mount(const std::string& strFolder)
    {
        // Without VL_TEST_DATA the folder is looked for below the working directory.
        const char* szData = std::getenv("VL_TEST_DATA");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateTransFS(std::string(szData ? szData : ".") + "/" + strFolder + "/", BAS::CreateWinFS()),
                      "");
        BAS::ShutdownGlobalFS();
        BAS::SetGlobalFS(pTable);
        GFX::CreateTextureManager();
        Registry().GetLowLevel().SetDevice(m_device.Get());
    }
    void TearDown() override
    {
        GFX::DestroyTextureManager();
        GFX::g_varTextureSet.Set("");
        // Setting a variable marks it as touched, so the mark is cleared after the reset.
        GFX::g_varTextureSet.ClearTouched();
        BAS::ShutdownGlobalFS();
    }

    static GFX::TextureManager& Registry() { return *GFX::g_pTextureManager; }
    static GFX::TextureEntry& Entry(int32_t iId) { return Registry().GetLowLevel().GetEntry(iId); }

    RecordingDevice m_device;
    LogCapture m_log;
};
