#pragma once
// The terrain renderer's fixture over a realm folder "R/" whose terrain pack
// the test reads and changes file by file, with maps rebuilt at other sizes,
// heights and settings.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trTerrainPack.h"
#include "Platform/D3D9/D3D9Resources.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"

class TerrainPackFixture : public TerrainRendererFixture {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override
    {
        TerrainRendererFixture::SetUp();
        std::filesystem::create_directories(m_root / "R");
    }
    void TearDown() override
    {
        GFX::g_varBuildTerrainLOD.Set(m_iBuildLOD);
        GFX::g_varLODSkirts.Set(m_iSkirts);
        TerrainRendererFixture::TearDown();
    }

    // A map of random heights with water at some vertices, built anew.
    void MakeMap(int32_t w, int32_t h, uint32_t uSeed, bool bLOD)
    {
        m_pRenderer.reset();
        m_pQuadTree.reset();
        m_terrain.Resize(w, h);
        std::mt19937 rng(uSeed);
        for (size_t i = 0; i < m_terrain.m_pVisibleHeight.size(); ++i) {
            m_terrain.m_pVisibleHeight[i] = uint16_t(4000 + rng() % 3000);
            m_terrain.m_pWater[i] = rng() % 3 == 0 ? uint16_t(5000 + rng() % 2000) : 0;
        }
        GFX::g_varBuildTerrainLOD.Set(bLOD ? 1 : 0);
        Rebuild();
    }
    // The renderer computes everything again from the grids as they are.
    void Rebuild()
    {
        m_pRenderer.reset();
        m_pQuadTree.reset();
        GFX::InitPatchWaterLevels(m_water, m_terrain);
        m_pQuadTree = std::make_unique<GFX::TerrainQuadTree>(m_terrain);
        MakeRenderer();
    }

    // The settings the tests change, as they were before.
    const int32_t m_iBuildLOD = GFX::g_varBuildTerrainLOD.Get();
    const int32_t m_iSkirts = GFX::g_varLODSkirts.Get();

    std::string PackPath() const { return (m_root / "R" / "terrain.qpk").string(); }

    static Bytes ReadPackFile(const std::string& strName)
    {
        BAS::RCPtr<BAS::IFileSystem> pPack = GFX::OpenTerrainPack("R/");
        Bytes bytes;
        if (pPack->Exists(strName.c_str())) {
            BAS::RCPtr<BAS::IBlock> pFile = pPack->Open(strName.c_str(), BAS::FS::omRead);
            bytes.resize(pFile->GetSize());
            pFile->Read(0, bytes.data(), uint32_t(bytes.size()));
        }
        pPack = nullptr;
        GFX::CloseTerrainPack();
        return bytes;
    }
    static void WritePackFile(const std::string& strName, const Bytes& bytes)
    {
        BAS::RCPtr<BAS::IFileSystem> pPack = GFX::OpenTerrainPack("R/");
        BAS::RCPtr<BAS::IBlock> pFile = pPack->Open(strName.c_str(), BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
        pFile->SetSize(uint32_t(bytes.size()));
        pFile->Write(0, bytes.data(), uint32_t(bytes.size()));
        pFile = nullptr;
        pPack = nullptr;
        GFX::CloseTerrainPack();
    }
    static void DeletePackFile(const std::string& strName)
    {
        BAS::RCPtr<BAS::IFileSystem> pPack = GFX::OpenTerrainPack("R/");
        pPack->Delete(strName.c_str());
        pPack = nullptr;
        GFX::CloseTerrainPack();
    }
};
