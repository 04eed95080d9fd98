#pragma once
// The main script state with the class library and the bundled base classes
// (data/Data/TOK/autorun.lua), a small handle table, and everything the class
// system and the objects keep process-wide cleared after each test.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/World/geHandle.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaStaticClassInfo.h"

class ClassFixture : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterClassLib(L);
        RunFile("../../data/Data/TOK/autorun.lua");
        TOK::HandleManager::Create(64, 16);
    }

    void TearDown() override
    {
        TOK::ClearStaticClassTable();
        TOK::HandleManager::FreeTables();
        LuaStateFixture::TearDown();
    }

    // A file below tests/data, run as a chunk.
    void RunFile(const std::string& strPath)
    {
        const char* szData = std::getenv("VL_TEST_DATA");
        std::ifstream file(std::string(szData ? szData : ".") + "/" + strPath);
        ASSERT_TRUE(file) << strPath;
        std::stringstream text;
        text << file.rdbuf();
        Run(text.str());
    }
};
