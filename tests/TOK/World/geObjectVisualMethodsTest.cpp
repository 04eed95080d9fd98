// The visual settings and the owning player, run from script over a small
// flat realm with a real map: the defaults of a fresh object, each setter's
// encoding, the player flag in the map for odd player numbers, opacity down
// an attach chain, and the render object's services through recording
// renderer hooks.
#include <memory>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "tests/TOK/World/MethodRowFixture.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geRenderObj.h"

namespace {

using namespace TOK;
using BAS::Point;

// Script expressions are run as table rows through the base fixture's Check and CheckAll, each
// naming a call, the text it should answer and the report it should raise, if any. Rows share one
// object, so a setter's effect carries into the rows after it. What script can't show, such as the
// map's enum flags and the world opacity, is read from the C++ side afterwards. Renderer calls
// land in a vector of the running test, which the hooks reach through a file-wide pointer that is
// set only between SetUp and TearDown.
constexpr const char* kCount = kCountReport;

// The hook lambdas capture nothing, so they find the running test's vector through this pointer.
// The destroy hook dereferences it unchecked and may be installed only while it is set.
std::vector<std::string>* s_pRendererCalls = nullptr;

// The initialisers are positional, so their order has to follow the fields of RendererHooks. The
// last two answer 12 and 4, different numbers, so a vertex count read from the triangle hook would
// show.
const RendererHooks s_countingRenderer{
    [](GameObject&, bool) {}, [](GameObject&) {},
    [](GameObject& o) { s_pRendererCalls->push_back("queue destroy " + std::string(o.GetClass().c_str())); },
    [](GameObject&) { return 12; }, [](GameObject&) { return 4; }};

class VisualMethodsTest : public MethodRowFixture {
protected:
    void SetUp() override
    {
        MethodRowFixture::SetUp();
        AddEntity("Hut", false);
        m_pHut = &Make("hut", Point(100, 100, 0), "Hut");
        // An object without an entity: its counts stay 0 even with the hooks installed.
        Make("bare", Point(400, 500, 0), "");
        s_pRendererCalls = &m_rendererCalls;
    }

    void TearDown() override
    {
        // The hooks go before the pointer they write through, and both go before the base class
        // tears down, so nothing destroyed there can write to the recorder.
        g_pRendererHooks = nullptr;
        s_pRendererCalls = nullptr;
        MethodRowFixture::TearDown();
    }

    GameObject* m_pHut = nullptr;
    std::vector<std::string> m_rendererCalls;
};

TEST_F(VisualMethodsTest, FreshObjectReadsTheDefaults)
{
    // The std::to_string temporaries live until the CheckAll statement ends, so their c_str()
    // pointers hold while the rows run. The default modifier 0x646464 is 100 in each of its three
    // bytes.
    CheckAll({
        {"o.GetColor(hut)", "-1", ""},
        {"o.GetOpacity(hut)", "100", ""},
        {"o.GetColorModifier(hut)", std::to_string(0x646464).c_str(), ""},
        {"o.GetSIModulation(hut)", "100", ""},
        {"o.GetMaterialID(hut)", "", ""},
        {"o.GetParticlesName(hut)", "", ""},
        {"o.GetPlayer(hut)", "0", ""},
        {"o.GetCurrentLOD(hut)", "-1", ""},
        {"o.GetEnemies(hut)", "0", ""},
    });
}

TEST_F(VisualMethodsTest, SettersStoreTheirEncoding)
{
    // The order of the rows matters. Opacity clamps to 0..100 (150 reads 100, -5 reads 0), and the
    // modifier is read after opacity changed and the other way round, so neither may overwrite the
    // other. A modifier of -1 reads back as its low 24 bits, and a modulation of 300 keeps its low
    // byte: 300 - 256 = 44.
    CheckAll({
        {"o.SetColorModifier(hut, 0x102030)", "", ""},
        {"o.SetOpacity(hut, 150)", "", ""},
        {"o.GetOpacity(hut)", "100", ""},
        {"o.SetOpacity(hut, -5)", "", ""},
        {"o.GetOpacity(hut)", "0", ""},
        {"o.GetColorModifier(hut)", std::to_string(0x102030).c_str(), ""},
        {"o.SetOpacity(hut, 40)", "", ""},
        {"o.SetColorModifier(hut, -1)", "", ""},
        {"o.GetColorModifier(hut)", std::to_string(0xFFFFFF).c_str(), ""},
        {"o.GetOpacity(hut)", "40", ""},
        {"o.SetSIModulation(hut, 300)", "", ""},
        {"o.GetSIModulation(hut)", "44", ""},
        {"o.SetColor(hut, 0x12345678)", "", ""},
        {"o.GetColor(hut)", std::to_string(0x12345678).c_str(), ""},
        {"o.SetMaterialID(hut, 'Red')", "", ""},
        {"o.GetMaterialID(hut)", "Red", ""},
    });
}

TEST_F(VisualMethodsTest, BadCallsAnswerTheirFallback)
{
    // The fallback belongs to the method, not to the error: a wrong count gives 0 for numbers,
    // false for GetMaterialID and an empty answer for GetParticlesName.
    CheckAll({
        {"o.GetColor()", "0", kCount},
        {"o.GetOpacity(1)", "0", "arg 1 - "},
        {"o.GetSIModulation(hut, 1)", "0", kCount},
        {"o.GetColorModifier()", "0", kCount},
        {"o.GetMaterialID()", "false", kCount},
        {"o.GetParticlesName()", "", kCount},
        {"o.GetCurrentLOD()", "", kCount},
        {"o.GetPlayer()", "0", kCount},
        {"o.GetEnemies()", "0", kCount},
        {"o.GetNumVertices()", "0", kCount},
        {"o.GetNumTris()", "0", kCount},
        {"o.SetOpacity(hut)", "", kCount},
        {"o.SetColor(hut, 'red')", "", "arg 2 - "},
        {"o.SetMaterialID(hut, 3)", "", "arg 2 - "},
        {"o.SetPlayer(hut)", "", kCount},
        {"o.DestroyRenderObj()", "", kCount},
    });
    // The SetOpacity call without a value stored nothing.
    EXPECT_EQ(m_pHut->GetOpacity(), 100);
}

TEST_F(VisualMethodsTest, PlayerFlagMovesInTheMap)
{
    // Whatever the class gave it, and player 0's flag.
    const uint32_t uOthers = m_pMain->GetEnumFlags(*m_pHut) | 0x100;
    // The bit 0x100 belongs to no player and must survive each change of player below.
    m_pHut->SetEnumFlags(0x10000000 | uOthers);
    // The flag is bit (28 + stored player) modulo 32. Player 2 gives bit 30; 156 is stored as 156
    // - 256 = -100, and 28 - 100 = -72 wraps to bit 24; -29 gives -1, which wraps to bit 31, the
    // same bit as player 3.
    struct Case {
        int iPlayer;
        int iStored;
        uint32_t uFlag;
    };
    // A number is cut to its low byte, read signed; every player names a bit.
    for (const Case& c : {Case{2, 2, 0x40000000}, Case{-1, -1, 1u << 27}, Case{3, 3, 0x80000000},
                          Case{156, -100, 1u << 24}, Case{-29, -29, 0x80000000}, Case{0, 0, 0x10000000}}) {
        Check({("o.SetPlayer(hut, " + std::to_string(c.iPlayer) + ")").c_str(), "", ""});
        EXPECT_EQ(m_pHut->GetPlayer(), c.iStored) << c.iPlayer;
        // The cases run on one object, so this exact comparison also shows that the previous
        // player's flag was cleared.
        EXPECT_EQ(m_pMain->GetEnumFlags(*m_pHut), c.uFlag | uOthers) << c.iPlayer;
    }
}

TEST_F(VisualMethodsTest, WithoutRealmThePlayerMovesNoFlag)
{
    m_pHut->SetEnumFlags(0x10000000);
    const uint32_t uBefore = m_pMain->GetEnumFlags(*m_pHut);
    // With no realm the player number is still stored, but the map keeps bit 28 of player 0 and
    // the enemy mask reads 0.
    m_session.m_bRealm = false;
    CheckAll({
        {"o.SetPlayer(hut, 1)", "", ""},
        {"o.GetPlayer(hut)", "1", ""},
        {"o.GetEnemies(hut)", "0", ""},
    });
    m_session.m_bRealm = true;
    EXPECT_EQ(m_pMain->GetEnumFlags(*m_pHut), uBefore);
}

TEST_F(VisualMethodsTest, EnemiesComeFromTheRealmsDiplomacy)
{
    // An empty file system: the realm starts without mission scripts.
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8)), "");
    BAS::SetGlobalFS(pTable);
    auto* pRealm = new Realm;
    pRealm->m_pDiplomacy = std::make_unique<Diplomacy>();
    // Only the pair 1 and 3 is set hostile, so player 5 has no enemies to report.
    pRealm->m_pDiplomacy->SetRelation(1, 3, Diplomacy::kEnemies);
    m_session.StartMission(pRealm);
    CheckAll({
        {"o.SetPlayer(hut, 1)", "", ""},
        {"o.GetEnemies(hut)", std::to_string(static_cast<int32_t>(pRealm->m_pDiplomacy->GetEnemies(1))).c_str(), ""},
        {"o.SetPlayer(hut, 5)", "", ""},
        {"o.GetEnemies(hut)", "0", ""},
    });
    // Guards the first enemies row: with an empty mask it would pass for a getter that answers 0
    // whatever the player. It reads pRealm, so it stands before the mission ends.
    EXPECT_NE(pRealm->m_pDiplomacy->GetEnemies(1), 0u);
    m_session.EndMission();
    BAS::ShutdownGlobalFS();
}

TEST_F(VisualMethodsTest, OpacityMultipliesDownTheAttachChain)
{
    GameObject& parent = Make("parent", Point(200, 200, 0), "");
    GameObject& child = Make("child", Point(200, 200, 0), "");
    // The child hangs on the parent and the parent on the hut. With the hut still at 100 the child
    // gets 50 * 50 / 100 = 25; at 33 it gets 25 * 33 / 100 = 8.25, cut to 8.
    Hang(*m_pHut, parent, -1);
    Hang(parent, child, -1);
    child.SetOpacity(50);
    parent.SetOpacity(50);
    EXPECT_EQ(child.GetWorldOpacity(), 25);
    m_pHut->SetOpacity(33);
    EXPECT_EQ(child.GetWorldOpacity(), 8) << "truncated at each parent: 50 * 50 / 100 * 33 / 100";
    // Opacity passes down the chain only: the hut at its top keeps its own 33.
    EXPECT_EQ(m_pHut->GetWorldOpacity(), 33);
}

TEST_F(VisualMethodsTest, RenderObjectServicesGoThroughTheRenderer)
{
    // No hooks are installed yet, so the count falls back to 0 and the destroy call does nothing.
    CheckAll({
        {"o.GetNumVertices(hut)", "0", ""},
        {"o.DestroyRenderObj(hut)", "", ""},
    });
    EXPECT_TRUE(m_rendererCalls.empty());
    g_pRendererHooks = &s_countingRenderer;
    CheckAll({
        {"o.GetNumVertices(hut)", "12", ""},
        {"o.GetNumTris(hut)", "4", ""},
        {"o.GetNumVertices(bare)", "0", ""},
        {"o.GetNumTris(bare)", "0", ""},
        {"o.DestroyRenderObj(hut)", "", ""},
    });
    // One entry, though two destroy calls were made: the first came before the hooks. It names the
    // object's class, not its script name or entity.
    EXPECT_EQ(m_rendererCalls, std::vector<std::string>{"queue destroy CObject"});
}

} // namespace
