// Building one entity from its file: what a state takes from its mesh
// description, its spots, boxes, levels of detail, surfaces and collision
// shapes, and the fallback to the error entity when a file cannot be read.
#include <string>
#include <vector>

#include "tests/TOK/World/EntityFixture.h"
#include "tests/TOK/World/ScriptTerrainTypes.h"
#include "TOK/World/geEntity.h"

namespace {

using namespace TOK;

// Entity descriptions are written as XML into a pack, loaded, and the resulting states, spots,
// meshes and surfaces are compared with what the text says. Most tests go through one helper that
// writes, loads and keeps the entity. Messages are collected by the fixture, so the tests can also
// check what is logged or shown in a box. The states of this error entity are added when another
// file fails, which is how the fallback is recognised.
const char kErrorEntity[] =
    "<entity path='Common/ui/system/erroranimatedmesh'><state id='idle'><mesh file='error.mesh'/></state>"
    "<state id='errorpulse'/></entity>";

class EntityBuildTest : public EntityFixture {
protected:
    // The returned reference lasts until the next call, which replaces the kept entity. Tests that
    // build twice must be done with the first result by then.
    Entity& Build(const std::string& xml, const std::string& strPath = "Buildings/House.ent.xml")
    {
        Write(strPath, xml);
        m_entity = std::make_unique<Entity>();
        EXPECT_TRUE(m_entity->Load(strPath));
        return *m_entity;
    }

    // The spots of all states lie in one array of the entity. A state holds the range from its
    // begin index up to, but not including, its end index.
    static std::vector<std::string> SpotNames(const Entity& entity, const EntityState& state)
    {
        std::vector<std::string> names;
        for (int i = state.m_nSpotsBegin; i < state.m_nSpotsEnd; ++i) names.push_back(entity.m_pSpots[i].m_name.c_str());
        return names;
    }

    static std::vector<std::string> StateNames(const Entity& entity)
    {
        std::vector<std::string> names;
        for (int i = 0; i < entity.m_nStates; ++i) names.push_back(entity.m_pStates[i].m_name.c_str());
        return names;
    }

    std::unique_ptr<Entity> m_entity;
};

TEST_F(EntityBuildTest, NameIsTheFileNameUpToItsFirstDot)
{
    // Everything after the first dot goes, so "Tree.old.ent.xml" loses ".old" as well as the
    // extension.
    EXPECT_EQ(std::string(Build("<entity/>", "Trees/Tree.old.ent.xml").m_name.c_str()), "Tree");
    EXPECT_EQ(std::string(Build("<entity/>", "Plain.ent.xml").m_name.c_str()), "Plain");
}

TEST_F(EntityBuildTest, OriginSpotsAndTheirOrder)
{
    // A state's spots are sorted by name, with the first letter made upper case and the rest lower
    // case. State a names no origin and gets one added; state b brings its own and keeps its
    // position. The default record gets none.
    const Entity& e = Build("<entity><attach name='Flag'/>"
                            "<state id='a'><attach name='door'/><attach name='Chimney' spot_pos='1,2,3' spot_angle='9' "
                            "spot_scale='50'/><attach name='door' spot_pos='7,0,0'/></state>"
                            "<state id='b'><attach name='ORIGIN' spot_pos='4,4,4'/></state></entity>");
    EXPECT_EQ(SpotNames(e, *e.m_pDefaultState), (std::vector<std::string>{"Flag"}));
    ASSERT_EQ(e.m_nStates, 2);
    EXPECT_EQ(SpotNames(e, e.m_pStates[0]), (std::vector<std::string>{"Chimney", "Door", "Door", "Origin"}));
    EXPECT_EQ(SpotNames(e, e.m_pStates[1]), (std::vector<std::string>{"Origin"}));
    // Equal names keep their file order.
    EXPECT_EQ(e.m_pSpots[2].m_ptPos, BAS::Point(0, 0, 0));
    EXPECT_EQ(e.m_pSpots[3].m_ptPos, BAS::Point(7, 0, 0));
    // The array holds Flag, Chimney, Door, Door, Origin, Origin, so index 1 is the first spot of
    // state a.
    const EntitySpot& chimney = e.m_pSpots[1];
    EXPECT_EQ(chimney.m_ptPos, BAS::Point(1, 2, 3));
    EXPECT_EQ(chimney.m_nAngle, 9);
    EXPECT_EQ(chimney.m_nScale, 50);
    // The added origin has the default scale of 100.
    EXPECT_EQ(e.m_pSpots[4].m_nScale, 100);
    EXPECT_EQ(e.m_pSpots[5].m_ptPos, BAS::Point(4, 4, 4));
    EXPECT_EQ(e.m_nSpots, 6);
    // Spot types are numbered in building order: default record first, then sorted per state.
    EXPECT_EQ(GetSpotTypeByName("Flag"), kSpotTypeBase);
    EXPECT_EQ(GetSpotTypeByName("Chimney"), kSpotTypeBase + 1);
    // Door took the number between Chimney and Origin once, although two spots bear the name.
    EXPECT_EQ(GetSpotTypeByName("Origin"), kSpotTypeBase + 3);
    EXPECT_EQ(GetSpotTypeByName("Nothing"), -1);
}

// One mesh description serves three states. The first adds only a size and surfaces, the second
// overrides parts of the description, and the third refers to it in capitals. The second level of
// detail names no mesh, and the blockpass surface gives no points.
const char kWell[] =
    "<entity path='Buildings/Well'>"
    "<mesh_description id='well_body'><mesh file='well.mesh'/><material id='stone' file='stone.mat'/>"
    "<lod idx='1' distance='3000'><mesh file='well_lod1.mesh'/></lod><lod idx='2' distance='1000'/>"
    "<attach name='bucket' bone='Rope' spot_pos='0,40,120'/><attach name='origin' spot_pos='5,5,5'/>"
    "<attach name='Handle'/><bsphere value='0,0,100,250'/><flags noshadow='1'/>"
    "<collision_box value='0,0,50,100,0,0,0,100,0,0,0,100'/></mesh_description>"
    "<state id='Idle'><mesh_ref ref='well_body'/><size width='400' height='300'/>"
    "<surf type='terrain' name='Paving' points='-200,-200;200,-200;200,200'/><surf type='blockpass' name='7'/></state>"
    "<state id='work'><mesh_ref ref='well_body'/><mesh file='own.mesh'/><bsphere value='1,1,1,10'/>"
    "<attach name='handle' spot_pos='3,3,3'/><lod idx='9' distance='1'/><material id='x' file='y'/></state>"
    "<state id='_inh'><mesh_ref ref='WELL_BODY'/></state>"
    "</entity>";

TEST_F(EntityBuildTest, StatesCombineWithTheirMeshDescription)
{
    // Only this mesh exists in the pack. It lies in the entity's own folder, so the name as given
    // is not found.
    Write("Buildings/Well/well.mesh", "");
    const Entity& e = Build(kWell, "Buildings/Well.ent.xml");
    ASSERT_EQ(e.m_nStates, 3);
    const EntityState& idle = e.m_pStates[0];
    EXPECT_EQ(std::string(idle.m_name.c_str()), "idle");
    EXPECT_EQ(std::string(idle.m_meshDesc.c_str()), "well_body");
    // The description's mesh and its two levels of detail. The levels are ordered by distance and
    // not by index: 1000 comes before 3000.
    ASSERT_EQ(idle.m_nMeshes, 3);
    EXPECT_EQ(idle.m_pMeshes[0].m_file, "Buildings/Well/well.mesh");
    ASSERT_EQ(idle.m_pMeshes[0].m_materials.size(), 1u);
    EXPECT_EQ(std::string(idle.m_pMeshes[0].m_materials[0].m_id.c_str()), "stone");
    EXPECT_EQ(idle.m_pMeshes[0].m_materials[0].m_file, "stone.mat");
    EXPECT_EQ(idle.m_pMeshes[1].m_nLodDistance, 1000);
    // The level without a mesh has an empty file name, and joining that to the entity path leaves
    // just the folder.
    EXPECT_EQ(idle.m_pMeshes[1].m_file, "Buildings/Well/");
    EXPECT_EQ(idle.m_pMeshes[2].m_nLodIndex, 1);
    EXPECT_EQ(idle.m_pMeshes[2].m_file, "Buildings/Well/well_lod1.mesh");
    EXPECT_EQ(idle.m_flags, 1u);
    EXPECT_EQ(idle.m_nWidth, 400);
    EXPECT_EQ(idle.m_nBSphereRadius, 250);
    // No own attach: exactly the description's spots.
    EXPECT_EQ(SpotNames(e, idle), (std::vector<std::string>{"Bucket", "Handle", "Origin"}));
    const EntitySpot& bucket = e.m_pSpots[idle.m_nSpotsBegin];
    EXPECT_EQ(std::string(bucket.m_bone.c_str()), "rope");
    // A spot on a bone keeps its position in the matrix, in hundredths: 40 and 120 become 0.4 and
    // 1.2. The plain position stays zero.
    EXPECT_EQ(bucket.m_ptPos, BAS::Point(0, 0, 0));
    EXPECT_EQ(bucket.m_nScale, 100);
    EXPECT_FLOAT_EQ(bucket.m_matrix[13], 0.4f);
    EXPECT_FLOAT_EQ(bucket.m_matrix[14], 1.2f);
    // Without a bone the position is kept as written.
    EXPECT_EQ(e.m_pSpots[idle.m_nSpotsBegin + 2].m_ptPos, BAS::Point(5, 5, 5));
    // Two ground triangles on the same points, of kinds terrain and blockpass.
    ASSERT_EQ(idle.m_surfaces[skTerrain].size(), 1u);
    ASSERT_EQ(idle.m_surfaces[skBlockPass].size(), 1u);
    // For a blockpass surface the name is read as a number and becomes the value.
    EXPECT_EQ(idle.m_surfaces[skBlockPass][0].m_value, 7);
    EXPECT_EQ(idle.m_surfaces[skTerrain][0].m_corners[2], BAS::Point(200, 200));
    EXPECT_EQ(idle.m_surfHash[skTerrain], idle.m_surfHash[skBlockPass]);
    ASSERT_EQ(idle.m_collisionBoxes.size(), 1u);

    const EntityState& work = e.m_pStates[1];
    // The state's own mesh replaces the file of the description's first mesh, while that mesh
    // keeps its material and the levels of detail remain.
    EXPECT_EQ(work.m_pMeshes[0].m_file, "Buildings/Well/own.mesh");
    EXPECT_EQ(work.m_nBSphereRadius, 10);
    EXPECT_EQ(work.m_nMeshes, 3);  // the state's own lod is not used
    EXPECT_EQ(std::string(work.m_pMeshes[0].m_materials[0].m_id.c_str()), "stone");
    // Own attaches replace the description's of the same name; the added origin too.
    EXPECT_EQ(SpotNames(e, work), (std::vector<std::string>{"Bucket", "Handle", "Origin"}));
    EXPECT_EQ(e.m_pSpots[work.m_nSpotsBegin + 1].m_ptPos, BAS::Point(3, 3, 3));
    // Having an attach of its own, the state was given an origin at zero, and this one displaces
    // the description's origin at (5, 5, 5).
    EXPECT_EQ(e.m_pSpots[work.m_nSpotsBegin + 2].m_ptPos, BAS::Point(0, 0, 0));

    // The distance of the sphere's centre plus its radius: 100 + 250 = 350. The second state's
    // small sphere stays far below that.
    EXPECT_EQ(e.m_nMaxRadius, 350);
    // The results of file lookups are remembered by path. The bare name was tried first and not
    // found, then the path joined to the folder.
    EXPECT_EQ(e.m_fileExists.count("Buildings/Well/well.mesh"), 1u);
    EXPECT_EQ(e.m_fileExists.at("well.mesh"), false);
}

TEST_F(EntityBuildTest, FilesAreJoinedToTheEntityPathWhenNotFoundAsGiven)
{
    Write("Shared/shared.mat", "");
    Write("Units/Cart/cart.anim", "");
    const Entity& e = Build("<entity path='Units/Cart'><state id='a'><mesh file='cart.mesh'/><anim file='cart.anim'/>"
                            "<material id='m' file='Shared/shared.mat'/><material id='n' file='none.mat'/></state>"
                            "</entity>");
    const EntityState& a = e.m_pStates[0];
    // The mesh exists under neither path and still gets the joined one, whereas a material that is
    // not found keeps its name as given.
    EXPECT_EQ(a.m_pMeshes[0].m_file, "Units/Cart/cart.mesh");
    EXPECT_EQ(a.m_animFile, "Units/Cart/cart.anim");
    EXPECT_EQ(a.m_pMeshes[0].m_materials[0].m_file, "Shared/shared.mat");
    EXPECT_EQ(a.m_pMeshes[0].m_materials[1].m_file, "none.mat");

    // Below a missing entity folder nothing is looked for one by one.
    const Entity& lost = Build("<entity path='Lost'><state id='a'><mesh file='x.mesh'/></state></entity>");
    EXPECT_EQ(lost.m_pStates[0].m_pMeshes[0].m_file, "Lost/x.mesh");
    // The folder is looked up once and remembered as absent, so the joined path needs no lookup of
    // its own.
    EXPECT_EQ(lost.m_fileExists.at("Lost"), false);
    EXPECT_EQ(lost.m_fileExists.count("Lost/x.mesh"), 0u);
}

// The value of a terrain surface is the index of its type in the script's table. Names are matched
// with their case: "Paving" gives 1, while "paving" is unknown, is reported in a box and falls
// back to 0.
TEST_F(EntityBuildTest, TerrainSurfacesNameTheirTerrainType)
{
    ScriptTerrainTypes script("TerrainTextures = { terrains = { [0] = { name = 'Grass' }, [1] = { name = 'Paving' } } }");
    LoadTerrainTextures(script);
    const Entity& e = Build("<entity><state id='a'><surf type='terrain' name='Paving' points='0,0;1,0;0,1'/>"
                            "<surf type='terrain' name='paving' points='0,0;1,0;0,1'/></state></entity>");
    ASSERT_EQ(e.m_pStates[0].m_surfaces[skTerrain].size(), 2u);
    EXPECT_EQ(e.m_pStates[0].m_surfaces[skTerrain][0].m_value, 1);
    EXPECT_EQ(e.m_pStates[0].m_surfaces[skTerrain][1].m_value, 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Error: Invalid terrain name \"paving\" in entity \"House\""}));
}

// The box reaches one radius from the centre on each axis: 100, 0, 50 with radius 30 gives 70 to
// 130, -30 to 30 and 20 to 80. It is derived only when the state gives no box and the radius is
// not zero.
TEST_F(EntityBuildTest, BoundingBoxFromTheSphere)
{
    const Entity& e = Build("<entity><state id='a'><bsphere value='100,0,50,30'/></state>"
                            "<state id='b'><bsphere value='100,0,50,30'/><box max='1,1,1'/></state>"
                            "<state id='c'><bsphere value='100,0,50,0'/></state></entity>");
    EXPECT_EQ(e.m_pStates[0].m_ptBoxMin, BAS::Point(70, -30, 20));
    EXPECT_EQ(e.m_pStates[0].m_ptBoxMax, BAS::Point(130, 30, 80));
    // A minimum the state's box leaves out is zero and is not filled in from the sphere.
    EXPECT_EQ(e.m_pStates[1].m_ptBoxMin, BAS::Point(0, 0, 0));
    EXPECT_EQ(e.m_pStates[2].m_ptBoxMax, BAS::Point(0, 0, 0));
}

TEST_F(EntityBuildTest, SurfaceAndCollisionBoxes)
{
    const Entity& e = Build(
        "<entity><mesh_description id='m'><collision_sphere value='0,0,0,10'/>"
        "<collision_box value='100,0,0,20,0,0,0,20,0,0,0,20'/></mesh_description>"
        "<state id='two'><surf type='gate' points='0,0;5,5'/></state>"
        "<state id='tri'><surf type='gate' points='0,0,5;10,-4;3,8,-2'/></state>"
        "<state id='shapes'><mesh_ref ref='m'/></state></entity>");
    const EntityState& two = e.m_pStates[0];
    // Two points make no triangle, so nothing is added and the box stays in its empty form, with
    // the minimum above the maximum. The first point added to such a box sets both ends.
    EXPECT_EQ(two.m_boxSurfaces, BAS::Box({999999999, 999999999, 999999999}, {-999999999, -999999999, -999999999}));
    EXPECT_TRUE(two.m_surfaces[skGate].empty());
    // Each end is the extreme over the three corners. The second corner gives no z, which counts
    // as 0, so z runs from -2 to 5.
    EXPECT_EQ(e.m_pStates[1].m_boxSurfaces, BAS::Box({0, -4, -2}, {10, 8, 5}));
    // The sphere sets the empty box, the cube's corners are added cell by cell.
    EXPECT_EQ(e.m_pStates[2].m_boxSurfaces, BAS::Box({-10, -10, -10}, {111, 11, 11}));
}

// An entity has three slots for inherited entities, and a fourth is logged and left out. A slot is
// paired with the state starting with '_' that has the same mesh description. Without a mesh_ref
// it takes the one that has no description.
TEST_F(EntityBuildTest, InheritSlotsAndTheirOverrideStates)
{
    const Entity& e = Build("<entity><mesh_description id='Roof'/><state id='_roof'><mesh_ref ref='Roof'/></state>"
                            "<state id='_bare'/><inherit entity='Base' mesh_ref='roof'/><inherit entity='Other'/>"
                            "<inherit entity='Third' mesh_ref='Roof'/><inherit entity='Fourth'/></entity>");
    EXPECT_EQ(e.m_inherits[0].m_inheritName, "Base");
    // "roof" names no description, so it matches a '_' state without one.
    EXPECT_EQ(e.m_inherits[0].m_pOverrideState, &e.m_pStates[1]);
    EXPECT_EQ(e.m_inherits[1].m_pOverrideState, &e.m_pStates[1]);
    EXPECT_EQ(e.m_inherits[2].m_pOverrideState, &e.m_pStates[0]);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"[TOK_Entity] Buildings/House.ent.xml:1: a fourth inherit is ignored"}));
}

// A bad name is only reported; the spot itself stays, and the origin is added as usual. The box
// names the entity by its path "P", not by its file. The nameless spot is reported first, in
// sorted order, although it comes second in the text.
TEST_F(EntityBuildTest, InvalidAttachNamesAreShownAndKept)
{
    const Entity& e = Build("<entity path='P'><state id='idle'><attach name='1st'/><attach/></state></entity>");
    EXPECT_EQ(SpotNames(e, e.m_pStates[0]), (std::vector<std::string>{"", "1st", "Origin"}));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Error: Invalid attach name \"\" in entity \"P\" state \"idle\"",
                                                     "Error: Invalid attach name \"1st\" in entity \"P\" state \"idle\""}));
}

TEST_F(EntityBuildTest, OwnSpotsStopAt2000)
{
    std::string xml = "<entity><state id='a'>";
    // 100 more than the limit. The total then is exactly 2000, so no added origin goes beyond it,
    // and the loss is logged once and not per spot.
    for (int i = 0; i < 2100; ++i) xml += "<attach name='S" + std::to_string(i) + "'/>";
    xml += "</state></entity>";
    const Entity& e = Build(xml);
    EXPECT_EQ(e.m_nSpots, 2000);
    EXPECT_EQ(e.m_pStates[0].m_nSpotsEnd, 2000);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"[TOK_Entity Error] Buildings/House.ent.xml: spots past the first 2000 are dropped"}));
}

// Loading still succeeds, because the error entity steps in. States read before the break are kept
// and the error entity's are added behind them. The cut text is 8 + 19 + 19 = 46 characters long,
// which is the column where the parser finds the end.
TEST_F(EntityBuildTest, UnreadableFilesFallBackToTheErrorEntity)
{
    Write(kErrorEntityPath, kErrorEntity);
    struct Case {
        const char* szName;
        const char* szXml;  // null: no file
        std::vector<std::string> states;
        std::string strFailure;
    };
    const Case cases[] = {
        {"missing", nullptr, {"idle", "errorpulse"}, "[TOK_Entity Error] Units/Bad.ent.xml: no such file"},
        {"cut in a state", "<entity><state id='first'/><state id='second'>", {"first", "second", "idle", "errorpulse"},
         "[TOK_Entity Error] Units/Bad.ent.xml:1:46: no element found"},
        {"not XML", "\x01\x02", {"idle", "errorpulse"}, "[TOK_Entity Error] Units/Bad.ent.xml:1:0: not well-formed (invalid token)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Removes the file of the case before, so that a case without text really finds no file.
        if (m_pPack->Exists("Units/Bad.ent.xml")) m_pPack->Delete("Units/Bad.ent.xml");
        if (c.szXml) Write("Units/Bad.ent.xml", c.szXml);
        Entity e;
        EXPECT_TRUE(e.Load("Units/Bad.ent.xml"));
        // The name stays that of the requested file and is not taken from the error entity.
        EXPECT_EQ(std::string(e.m_name.c_str()), "Bad");
        EXPECT_EQ(StateNames(e), c.states);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"[TOK_Entity Error] Entity 'Units/Bad.ent.xml' can not be loaded!",
                                                       c.strFailure}));
    }
}

TEST_F(EntityBuildTest, AFileThatCannotBeOpenedFailsAlone)
{
    Write(kErrorEntityPath, kErrorEntity);
    Write("Units/Locked.ent.xml", "<entity><state id='mine'/></entity>");
    // The handle must live until the load below is over, since it is what blocks the opening.
    BAS::RCPtr<BAS::IBlock> pHeld = m_pPack->Open("Units/Locked.ent.xml", 0x02);  // shares nothing
    Entity e;
    EXPECT_TRUE(e.Load("Units/Locked.ent.xml"));
    // The file's own state does not appear, as nothing of it could be read.
    EXPECT_EQ(StateNames(e), (std::vector<std::string>{"idle", "errorpulse"}));
    const std::vector<std::string> log = TakeLog();
    // The second message, with the cause, is counted but its text is not compared.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "[TOK_Entity Error] Entity 'Units/Locked.ent.xml' can not be loaded!");
}

TEST_F(EntityBuildTest, NoErrorEntityEither)
{
    Entity e;
    // Only when the error entity fails too does loading report failure. The entity then has no
    // name and no states, but its default record exists. Both files log the same pair of messages,
    // first that the entity cannot be loaded and then why.
    EXPECT_FALSE(e.Load("Units/Gone.ent.xml"));
    EXPECT_TRUE(e.m_name.IsEmpty());
    EXPECT_EQ(e.m_nStates, 0);
    EXPECT_NE(e.m_pDefaultState, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "[TOK_Entity Error] Entity 'Units/Gone.ent.xml' can not be loaded!",
                             "[TOK_Entity Error] Units/Gone.ent.xml: no such file",
                             "[TOK_Entity Error] Entity 'Common/ui/system/erroranimatedmesh/error.ent.xml' can not be loaded!",
                             "[TOK_Entity Error] Common/ui/system/erroranimatedmesh/error.ent.xml: no such file",
                         }));
}

} // namespace
