// realmgen: writes the sample world's realm "Valley", 64 x 64 tiles of rolling
// hills around a lake, through the engine's own terrain writers, and the
// world's realms.xml beside it.
//
//   realmgen WORLD_FOLDER      e.g. data/Missions/Demo
//
// Everything is integer arithmetic, so every run on every machine writes the
// same bytes. Terrain types by index: 0 Grass, 1 Sand, 2 Rock, 3 Mud (the
// lake bed); the game's TerrainTextures table names them in this order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "BAS/Core/crException.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainException.h"

namespace {

// Builds the terrain of one realm from a few round bumps and saves it with the index files beside
// it. HillHeight, LakeDepth and InLake are pure functions of a vertex position; FillGrids samples
// them into the height and water grids, then derives each tile's type from the finished heights.
// WriteRealm creates the folders, sizes and fills the terrain, and saves it. Its file calls go
// through the global file system, so main sets that up first and shuts it down last.
constexpr int32_t kVerts = 65;
constexpr int32_t kGround = 1000;
// 50 below kGround, so the water surface shows only where the bowl has sunk deeper than that; on
// the flat rim it lies under the ground.
constexpr uint16_t kLakeLevel = 950;
// Names the folder and the files in it, and goes into realms.xml unescaped, so a new name must
// suit both.
constexpr const char* kRealm = "Valley";

enum TerrainTypeIndex : uint8_t { kGrass, kSand, kRock, kMud };

// Centre and radius are in vertices, iHeight in height units. It is a rise for a hill but a
// positive depth for the lake, which FillGrids subtracts. A radius of 0 adds nothing, as no
// squared distance is below 0.
struct Bump {
    int32_t x, y, iRadius, iHeight;
};

// Smooth hills: height * (1 - d²/r²)², zero outside the radius.
constexpr Bump kHills[] = {{16, 16, 14, 500}, {48, 20, 12, 700}, {44, 50, 10, 400}, {58, 58, 8, 250}};
// The lake: a bowl 300 deep with a flat rim of water two vertices wide.
constexpr Bump kLake = {22, 44, 9, 300};

int64_t Dist2(int32_t x, int32_t y, const Bump& bump)
{
    int64_t dx = x - bump.x, dy = y - bump.y;
    return dx * dx + dy * dy;
}

// Sums the hills, so overlapping ones add up. The product is formed before the division because
// (r2 - d2) / r2 alone would truncate to 0 off the centre: 6 vertices from the hill of radius 12
// and height 700 it gives 700 * 108 * 108 / 20736 = 393.
int32_t HillHeight(int32_t x, int32_t y)
{
    int64_t iSum = 0;
    for (const Bump& hill : kHills) {
        int64_t r2 = int64_t(hill.iRadius) * hill.iRadius, d2 = Dist2(x, y, hill);
        if (d2 < r2)
            iSum += hill.iHeight * (r2 - d2) * (r2 - d2) / (r2 * r2);
    }
    return static_cast<int32_t>(iSum);
}

// Falls off with the squared distance, not its square as the hills do, so the bowl meets the flat
// ground at an edge. At 6 vertices from the centre the depth is 300 * 45 / 81 = 166.
int32_t LakeDepth(int32_t x, int32_t y)
{
    int64_t r2 = int64_t(kLake.iRadius) * kLake.iRadius, d2 = Dist2(x, y, kLake);
    return d2 < r2 ? static_cast<int32_t>(kLake.iHeight * (r2 - d2) / r2) : 0;
}

// Strictly closer than 11 vertices, while the bowl itself ends at 9.
bool InLake(int32_t x, int32_t y)
{
    int64_t r = kLake.iRadius + 2;
    return Dist2(x, y, kLake) < r * r;
}

// Expects grids already sized for kVerts by kVerts vertices.
void FillGrids(TOK::Terrain& terrain)
{
    for (int32_t y = 0; y < kVerts; ++y)
        for (int32_t x = 0; x < kVerts; ++x) {
            size_t k = static_cast<size_t>(y * kVerts + x);
            // The sum must stay within 0 to 65535 or the cast wraps; the present bumps give 700 to
            // 1700.
            terrain.m_pHeight[k] = static_cast<uint16_t>(kGround + HillHeight(x, y) - LakeDepth(x, y));
            terrain.m_pWater[k] = InLake(x, y) ? kLakeLevel : 0;
        }
    terrain.m_pVisibleHeight = terrain.m_pHeight;
    int32_t nTiles = kVerts - 1;
    for (int32_t y = 0; y < nTiles; ++y)
        for (int32_t x = 0; x < nTiles; ++x) {
            // Reaches one vertex right and down, which exists for every tile since there is one
            // tile fewer than vertices each way.
            auto h = [&](int32_t dx, int32_t dy) { return int32_t(terrain.m_pHeight[(y + dy) * kVerts + x + dx]); };
            int32_t iLow = std::min({h(0, 0), h(1, 0), h(0, 1), h(1, 1)});
            int32_t iHigh = std::max({h(0, 0), h(1, 0), h(0, 1), h(1, 1)});
            // The order decides: mud wins over sand, and sand over rock on the steep bowl sides.
            // Flat ground at 1000 is also below 950 + 60, so only the InLake test, made at the
            // tile's low corner, keeps the open plain grass.
            uint8_t uType = kGrass;
            if (iLow < kLakeLevel)
                uType = kMud;
            else if (iLow < kLakeLevel + 60 && InLake(x, y))
                uType = kSand;
            else if (iHigh - iLow > 70)
                uType = kRock;
            // Tile rows are 64 long, not 65 as in the vertex grids.
            terrain.m_pType[static_cast<size_t>(y * nTiles + x)] = uType;
        }
    terrain.m_pTypeShown = terrain.m_pType;
}

// The world folder is created before the realm folder inside it, and the grids are filled before
// any save.
void WriteRealm(const std::string& strWorld)
{
    std::string strFolder = strWorld + "/" + kRealm;
    std::string strBase = strFolder + "/" + kRealm;
    BAS::FSCreateDir(strWorld.c_str());
    BAS::FSCreateDir(strFolder.c_str());

    TOK::Terrain terrain;
    terrain.Resize(kVerts, kVerts);
    FillGrids(terrain);
    terrain.SaveHeightsUncompressed(strBase + ".terrain", false);
    terrain.WriteTerrainIni(strBase + ".visible.terrain", true);
    terrain.SaveWater(strBase + ".water");
    terrain.SaveTypes(strBase + ".type");
    terrain.SaveRoads(strBase + ".road");

    // The type list is the game's scripts' business; name the base layer here.
    std::string strIni = strFolder + "/terrain.ini";
    // Loaded, changed and saved, whereas realms.xml below is written anew on each run.
    BAS::RCPtr<BAS::IIni> pIni = BAS::LoadIniFile(strIni.c_str());
    pIni->Set("Textures", "BaseLayer", "Grass");
    if (!pIni->Save(strIni.c_str()))
        throw std::runtime_error("cannot write " + strIni);

    std::string strXml = std::string("<realms>\n  <realm name=\"") + kRealm + "\" dir=\"" + kRealm +
                         "\" desc=\"Rolling hills around a lake\"/>\n  <default realm=\"" + kRealm +
                         "\"/>\n</realms>\n";
    std::string strXmlPath = strWorld + "/realms.xml";
    BAS::RCPtr<BAS::IBlock> pXml = BAS::FSOpen(strXmlPath.c_str(), BAS::FS::omRead | BAS::FS::omWrite |
                                                                       BAS::FS::omCreate | BAS::FS::omTruncate);
    pXml->SetSize(static_cast<uint32_t>(strXml.size()));
    pXml->Write(0, strXml.data(), static_cast<uint32_t>(strXml.size()));
    pXml->Flush();
}

} // namespace

// Returns 0 on success, 1 when writing fails and 2 on wrong arguments.
int main(int iArgs, char** ppArgs)
{
    if (iArgs != 2) {
        std::fprintf(stderr, "usage: realmgen WORLD_FOLDER\n");
        return 2;
    }
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
    int iResult = 0;
    try {
        WriteRealm(ppArgs[1]);
    } catch (const TOK::ExTerrain& ex) {
        std::fprintf(stderr, "realmgen: %s\n", ex.GetMessage().c_str());
        iResult = 1;
    } catch (const BAS::Exception& ex) {
        std::fprintf(stderr, "realmgen: failed at %s(%d)\n", ex.GetFile(), ex.GetLine());
        iResult = 1;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "realmgen: %s\n", ex.what());
        iResult = 1;
    }
    // No handler returns early, so this runs after success and after each caught error, when
    // WriteRealm's own objects are already gone.
    BAS::ShutdownGlobalFS();
    return iResult;
}
