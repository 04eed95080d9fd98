#pragma once
// The main script state over a fresh current folder that is the global file
// system as start-up builds it (the disk under the decompressing layer),
// with a pack mounted under "Pack" on demand, and helpers that run a chunk
// and show its results as one text.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"
#include "tests/TOK/ConsoleCapture.h"

// The temporary current folder of the file tests, held by the script
// fixture.
class ScriptFolder : public TempFolder {
public:
    using TempFolder::MakeFile;
    using TempFolder::ReadHostFile;
    using TempFolder::SetUp;
    using TempFolder::TearDown;
    void TestBody() override {}
};

class ScriptFiles : public ConsoleCapture {
protected:
    void SetUp() override
    {
        m_folder.SetUp();
        m_pMounts = BAS::CreateDispatchFS();
        m_pMounts->Mount(BAS::CreateWinFS(), "");
        BAS::RCPtr<BAS::IBlockDecompressFS> pFiles = BAS::CreateBlockDecompressFS(m_pMounts);
        BAS::RegisterPageCodecs(*pFiles);
        BAS::SetGlobalFS(pFiles);
        ConsoleCapture::SetUp();
        Run("function show(...)\n"
            "  local t = {}\n"
            "  for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
            "  return table.concat(t, '|')\n"
            "end\n"
            "function failure(a, b, c) return tostring(a) .. '|' .. tostring(b) .. '|' .. type(c) end");
    }

    void TearDown() override
    {
        ConsoleCapture::TearDown();
        m_pMounts = nullptr;
        BAS::ShutdownGlobalFS();
        m_folder.TearDown();
    }

    // The values the chunk returns, through show; a raised error gives
    // "error: " and its message.
    std::string Results(const std::string& strChunk)
    {
        const std::string strScript = "return show(" + strChunk + ")";
        if (luaL_loadbuffer(L, strScript.data(), strScript.size(), "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string strError = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return strError;
        }
        size_t uLength = 0;
        const char* p = lua_tolstring(L, -1, &uLength);
        std::string strResult(p, uLength);
        lua_pop(L, 1);
        return strResult;
    }

    struct ScriptCase {
        const char* szCall;
        std::string expected;
    };
    // Each call's results as Results shows them.
    void ExpectResults(std::initializer_list<ScriptCase> cases)
    {
        for (const ScriptCase& c : cases)
            EXPECT_EQ(Results(c.szCall), c.expected) << c.szCall;
    }

    static void MakeFile(const std::string& strPath, const std::string& strContent)
    {
        ScriptFolder::MakeFile(strPath, strContent);
    }
    static std::string ReadHostFile(const std::string& strPath) { return ScriptFolder::ReadHostFile(strPath); }

    // A pack file holding the files, mounted under "Pack".
    void MountPack(const std::vector<std::pair<std::string, std::string>>& files)
    {
        BAS::RCPtr<BAS::IFileSystem> pDisk = BAS::CreateWinFS();
        BAS::RCPtr<BAS::IFileSystem> pPack = BAS::CreatePackFS(BAS::CreateBlockPool(pDisk->Open("test.qpk", 0x0F), 8));
        for (const auto& [path, content] : files) {
            if (const size_t uSlash = path.rfind('/'); uSlash != std::string::npos)
                pPack->CreateDir(path.substr(0, uSlash).c_str());
            BAS::RCPtr<BAS::IBlock> pBlock = pPack->Open(path.c_str(), 0x0E);
            pBlock->SetSize(uint32_t(content.size()));
            pBlock->Write(0, content.data(), uint32_t(content.size()));
        }
        pPack->Flush();
        m_pMounts->Mount(pPack, "Pack");
    }

    ScriptFolder m_folder;
    BAS::RCPtr<BAS::IDispatchFS> m_pMounts;
};
