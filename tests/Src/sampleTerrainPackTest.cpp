// The sample realm's terrain pack, written by tools/terrainpack, is what the
// realm's renderer builds: the game on the recording device loads its vertex
// caches and splat maps with no refusal. A realm edited without a new pack
// fails here; run tools/terrainpack again.
#include "Vellora2Run.h"

namespace {

TEST_F(Vellora2Run, TheSampleRealmsTerrainPackFitsItsRealm)
{
    const std::string strPack = (m_work / "Missions/Demo/Valley/terrain.qpk").string();
    const std::string strShipped = ReadHostFile(strPack);
    ASSERT_FALSE(strShipped.empty());
    WriteWork("Data/TOK/Global/autorun.lua", m_strSampleAutorun + R"(
terminal = terminal or {}
function terminal.OnRender()
  local folder = game.GetRealmFolder()
  terrain.LoadTerrainVb(folder)
  terrain.LoadSplatTextures(folder)
  lfs.mkdir('loaded')
  quit()
end
)");
    m_extraEnv.push_back("VL_RENDER=recording");
    m_extraEnv.push_back("SDL_VIDEODRIVER=offscreen");
    RunResult result = Run();
    ASSERT_EQ(result.iExitCode, 0) << result.strStderr;
    ASSERT_TRUE(InWork("loaded")) << Logs();
    EXPECT_EQ(Logs().find("not loaded"), std::string::npos) << Logs();
    EXPECT_EQ(ReadHostFile(strPack), strShipped);
}

} // namespace
