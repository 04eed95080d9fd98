// The entity file reader: one row per rule of the format, from an XML text to
// the description records it leaves; then the point lists, the loads that
// fail part-way and the inputs the format leaves open.
#include <functional>
#include <string>
#include <vector>

#include "tests/TOK/World/EntityFixture.h"
#include "TOK/World/geEntityPersist.h"
#include "TOK/World/geSurfaceKind.h"

namespace {

using namespace TOK;
using Desc = EntityPersist;

class EntityPersistTest : public EntityFixture {
protected:
    // Goes through a real file, because Load takes a path. That path reappears in failures and log
    // lines, so tests that check those pass their own.
    bool Read(Desc& reader, const std::string& xml, const char* szPath = "e.ent.xml")
    {
        Write(szPath, xml);
        return reader.Load(szPath);
    }
};

// One row of the table: the name labels failures, the XML must load successfully, and check then
// inspects the reader.
struct Rule {
    const char* szName;
    const char* szXml;
    std::function<void(const Desc&)> check;
};

// Copies a plain array into a vector so that EXPECT_EQ compares the values and not the addresses.
std::vector<int32_t> Ints(const int32_t* p, size_t n) { return std::vector<int32_t>(p, p + n); }

// Rows don't depend on each other, since each is read by a new reader.
const Rule kRules[] = {
    {"entity path, the later one wins", "<entity path='A'><entity path='B/C'/></entity>",
     [](const Desc& d) { EXPECT_EQ(d.m_path, "B/C"); }},
    {"state ids lower their first capital only", "<entity><state id='Idle'/><state id='WORK'/><state id='_x'/></entity>",
     [](const Desc& d) {
         // The size is asserted before the elements are indexed. Inside a check, a failed ASSERT
         // leaves only that lambda, so the remaining rows still run.
         ASSERT_EQ(d.m_states.size(), 3u);
         EXPECT_EQ(d.m_states[0].m_id, "idle");
         // Only the first character changes: "WORK" becomes "wORK", and "_x" has no capital to
         // lower.
         EXPECT_EQ(d.m_states[1].m_id, "wORK");
         EXPECT_EQ(d.m_states[2].m_id, "_x");
     }},
    {"element names keep their case", "<entity><State id='a'/><Mesh file='m'/></entity>",
     [](const Desc& d) {
         // "State" and "Mesh" count as unknown elements, so neither a state nor a mesh file
         // results.
         EXPECT_TRUE(d.m_states.empty());
         EXPECT_EQ(d.m_default.m_meshFile, "");
     }},
    {"outside a state the default record is filled", "<entity><mesh file='m.dds'/><size width='3' height='4'/></entity>",
     [](const Desc& d) {
         EXPECT_EQ(d.m_default.m_meshFile, "m.dds");
         // Only the mesh leaves a bit; a size is stored without one, so m_given can't tell whether
         // a size was written.
         EXPECT_EQ(d.m_default.m_given, Desc::gvMesh);
         EXPECT_EQ(d.m_default.m_width, 3);
         EXPECT_EQ(d.m_default.m_height, 4);
     }},
    {"an inner state's end ends the outer one too",
     "<entity><state id='a'><state id='b'/><mesh file='x'/></state></entity>",
     [](const Desc& d) {
         ASSERT_EQ(d.m_states.size(), 2u);
         // There is no stack of open states. The end of 'b' closes 'a' as well, so the mesh that
         // follows lands in the default record although the text puts it inside 'a'.
         EXPECT_EQ(d.m_states[1].m_meshFile, "");
         EXPECT_EQ(d.m_default.m_meshFile, "x");
     }},
    {"mesh description: mesh, lod mesh and materials, own keys",
     "<entity><mesh_description id='Body'><mesh file='b.m'/><material id='s' file='s.mat'/>"
     "<lod idx='1' distance='3000'><mesh file='l.m'/><material id='t' file='t.mat'/></lod>"
     "<size width='9'/><flags noshadow='1' terraindecal='1'/></mesh_description></entity>",
     [](const Desc& d) {
         ASSERT_EQ(d.m_meshDescs.size(), 1u);
         const Desc::MeshDesc& md = d.m_meshDescs[0];
         // Unlike a state id, a mesh description's id keeps its capital.
         EXPECT_EQ(md.m_id, "Body");
         EXPECT_EQ(md.m_meshFile, "b.m");
         ASSERT_EQ(md.m_materials.size(), 1u);
         EXPECT_EQ(md.m_materials[0].m_file, "s.mat");
         ASSERT_EQ(md.m_lods.size(), 1u);
         EXPECT_EQ(md.m_lods[0].m_idx, 1);
         EXPECT_EQ(md.m_lods[0].m_distance, 3000);
         // Inside a description, the mesh and material of a lod go to the lod and leave the
         // description's own b.m and s.mat alone.
         EXPECT_EQ(md.m_lods[0].m_meshFile, "l.m");
         ASSERT_EQ(md.m_lods[0].m_materials.size(), 1u);
         EXPECT_EQ(md.m_lods[0].m_materials[0].m_id, "t");
         EXPECT_TRUE(md.m_noShadow);
         // The description takes noshadow for itself, while its size and terraindecal must not
         // leak into the default record.
         EXPECT_EQ(d.m_default.m_width, 0);
         EXPECT_FALSE(d.m_default.m_terrainDecal);
     }},
    {"a lod inside a state gives its mesh to the state",
     "<entity><state id='a'><lod idx='2' distance='5'><mesh file='x'/></lod></state></entity>",
     [](const Desc& d) {
         ASSERT_EQ(d.m_states[0].m_lods.size(), 1u);
         // In a state, the lod keeps only its index and distance; its mesh element sets the
         // state's mesh file instead.
         EXPECT_EQ(d.m_states[0].m_lods[0].m_meshFile, "");
         EXPECT_EQ(d.m_states[0].m_meshFile, "x");
     }},
    {"a lod after a state's end still goes to that state", "<entity><state id='a'/><lod idx='1'/></entity>",
     [](const Desc& d) { EXPECT_EQ(d.m_states[0].m_lods.size(), 1u); }},
    {"mesh_ref fills the state target", "<entity><state id='a'><mesh_ref ref='Body'/></state></entity>",
     [](const Desc& d) { EXPECT_EQ(d.m_states[0].m_meshRef, "Body"); }},
    {"anim: file when present, duration and moment 0 when absent",
     "<entity><state id='a'><anim file='a.anim' duration='700'/></state><state id='b'/></entity>",
     [](const Desc& d) {
         EXPECT_EQ(d.m_states[0].m_animFile, "a.anim");
         EXPECT_EQ(d.m_states[0].m_animDuration, 700);
         // An anim element without a moment gives 0, whereas a state with no anim element keeps
         // -1. The two values tell the cases apart.
         EXPECT_EQ(d.m_states[0].m_actionMoment, 0);
         EXPECT_EQ(d.m_states[1].m_actionMoment, -1);
     }},
    {"attach: names normalised, tuples and defaults",
     "<entity><state id='a'><attach name='fire_SPOT' bone='Hand' spot_pos='1,2,3' spot_angle='45' "
     "spot_rot='0,0,1,90'/><attach/></state></entity>",
     [](const Desc& d) {
         const auto& attaches = d.m_states[0].m_attaches;
         ASSERT_EQ(attaches.size(), 2u);
         // Attach names get a capital first letter and the rest in lower case: "fire_SPOT" becomes
         // "Fire_spot".
         EXPECT_EQ(attaches[0].m_name, "Fire_spot");
         EXPECT_EQ(attaches[0].m_bone, "Hand");
         EXPECT_EQ(Ints(attaches[0].m_pos, 3), (std::vector<int32_t>{1, 2, 3}));
         EXPECT_EQ(attaches[0].m_angle, 45);
         EXPECT_EQ(attaches[0].m_rot[2], 1.0f);
         EXPECT_EQ(attaches[0].m_rot[3], 90.0f);
         // An attach without attributes is still recorded, with an empty name, a first rotation
         // value of 1 and a scale of 100.
         EXPECT_EQ(attaches[1].m_name, "");
         EXPECT_EQ(attaches[1].m_rot[0], 1.0f);
         EXPECT_EQ(attaches[1].m_scale, 100);
         EXPECT_EQ(d.m_states[0].m_given, Desc::gvAttaches);
     }},
    {"spot_scale: fractions from single precision, integers as written",
     "<entity><attach spot_scale='0.7'/><attach spot_scale='0.5'/><attach spot_scale='1.5'/>"
     "<attach spot_scale='150'/><attach spot_scale='-0.5'/><attach spot_scale='-20'/></entity>",
     [](const Desc& d) {
         std::vector<int32_t> scales;
         for (const auto& a : d.m_default.m_attaches) scales.push_back(a.m_scale);
         // 0.7 in single precision is about 0.69999999; times 100 in wider precision that is
         // 69.999999, cut to 69. A product rounded to single precision would give 70. 0.5 and 1.5
         // are exact in binary. -0.5 is not turned into percent and ends as 0.
         EXPECT_EQ(scales, (std::vector<int32_t>{69, 50, 150, 150, 0, -20}));
     }},
    {"a tuple keeps its defaults past a mismatch", "<entity><attach spot_pos='5,x,7'/><step vector='1, 2 ,3'/></entity>",
     [](const Desc& d) {
         // Reading stops at the first mismatch: after 5 comes "x", so the 7 is never reached and
         // both remaining values stay 0.
         EXPECT_EQ(Ints(d.m_default.m_attaches[0].m_pos, 3), (std::vector<int32_t>{5, 0, 0}));
         // A blank before a number is skipped, but a blank before a comma ends the tuple, so the 3
         // is lost.
         EXPECT_EQ(Ints(d.m_default.m_stepVector, 3), (std::vector<int32_t>{1, 2, 0}));
     }},
    {"flags count only the value 1", "<entity><state id='a'><flags noshadow='2' terraindecal='1'/></state></entity>",
     [](const Desc& d) {
         EXPECT_FALSE(d.m_states[0].m_noShadow);
         // The value 2 is not 1, so noshadow sets neither the flag nor its bit. terraindecal is
         // accepted yet has no bit, which leaves m_given at 0.
         EXPECT_EQ(d.m_states[0].m_given, 0u);
         EXPECT_TRUE(d.m_states[0].m_terrainDecal);
     }},
    {"step: a length of 0 keeps the previous one", "<entity><step length='30'/><step length='0' vector=''/></entity>",
     [](const Desc& d) { EXPECT_EQ(d.m_default.m_stepLength, 30); }},
    {"bsphere and box mark the state's given bits",
     "<entity><state id='a'><bsphere value='1,2,3,4'/><box max='5,6,7'/></state></entity>",
     [](const Desc& d) {
         EXPECT_EQ(Ints(d.m_states[0].m_bsphere, 4), (std::vector<int32_t>{1, 2, 3, 4}));
         EXPECT_EQ(Ints(d.m_states[0].m_boxMax, 3), (std::vector<int32_t>{5, 6, 7}));
         // The box names only its max, and that alone is enough to set gvBox.
         EXPECT_EQ(d.m_states[0].m_given, Desc::gvBSphere | Desc::gvBox);
     }},
    {"collision shapes only inside a mesh description",
     "<entity><collision_sphere value='1,2,3,4'/><mesh_description id='m'><collision_sphere value='1,2,3,4'/>"
     "<collision_box value='1,2,3,4,5,6,7,8,9,10,11'/></mesh_description></entity>",
     [](const Desc& d) {
         const Desc::MeshDesc& md = d.m_meshDescs[0];
         // Only the sphere inside the description counts; the identical one before it is ignored.
         ASSERT_EQ(md.m_collisionSpheres.size(), 1u);
         EXPECT_EQ(md.m_collisionSpheres[0].m_centre, BAS::Point(1, 2, 3));
         EXPECT_EQ(md.m_collisionSpheres[0].m_radius, 4);
         ASSERT_EQ(md.m_collisionBoxes.size(), 1u);
         // Eleven numbers fill three corners of three values, and 10 and 11 go to x and y of the
         // fourth. Its z keeps the default of Point.
         EXPECT_EQ(md.m_collisionBoxes[0].m_corners[3], BAS::Point(10, 11));
     }},
    {"surf kinds without case, unknown types are blockpass, road and no type add nothing",
     "<entity><surf type='Terrain' points='0,0;1,0;0,1'/><surf type='lava' points='0,0;1,0;0,1'/>"
     "<surf type='ROAD' points='5,5;6,5;5,6'/><surf points='5,5;6,5;5,6'/></entity>",
     [](const Desc& d) {
         // Four surf elements leave two surfaces. "lava" is kept as a blocking surface, while the
         // road and the one without a type are dropped.
         ASSERT_EQ(d.m_default.m_surfaces.size(), 2u);
         EXPECT_EQ(d.m_default.m_surfaces[0].m_kind, skTerrain);
         EXPECT_EQ(d.m_default.m_surfaces[1].m_kind, skBlockPass);
     }},
    {"a surf without points repeats the last accepted ones",
     "<entity><state id='a'><surf type='terrain' name='Paving' points='-200,-200;200,-200;200,200'/>"
     "<surf type='road' points='9,9;9,9;9,9'/><surf type='blockpass' name='1'/></state></entity>",
     [](const Desc& d) {
         const auto& surfaces = d.m_states[0].m_surfaces;
         ASSERT_EQ(surfaces.size(), 2u);
         // The road in between is not accepted, so its 9,9 points don't replace the remembered
         // ones.
         EXPECT_EQ(surfaces[1].m_points, surfaces[0].m_points);
         EXPECT_EQ(surfaces[1].m_name, "1");
         EXPECT_EQ(surfaces[0].m_name, "Paving");
     }},
    {"surfaces inside a mesh description stay there",
     "<entity><mesh_description id='m'><surf type='gate' points='0,0;1,0;0,1'/></mesh_description></entity>",
     [](const Desc& d) {
         EXPECT_EQ(d.m_meshDescs[0].m_surfaces.size(), 1u);
         EXPECT_TRUE(d.m_default.m_surfaces.empty());
     }},
    {"inherits wherever they stand, three at most",
     "<entity><state id='a'><inherit entity='A' mesh_ref='m'/></state><inherit entity='B'/><inherit entity='C'/>"
     "<inherit entity='D'/></entity>",
     [](const Desc& d) {
         // Slots are filled in document order, even from inside a state: A, B, C. The fourth, D,
         // is dropped without failing the load.
         ASSERT_EQ(d.m_inherits.size(), 3u);
         EXPECT_EQ(d.m_inherits[0].m_meshRef, "m");
         EXPECT_EQ(d.m_inherits[2].m_entity, "C");
     }},
    {"sortkey, surf_hash and unknown elements change nothing; their insides are read",
     "<entity><sortkey value='3'/><surf_hash type='terrain' value='7'/><group><mesh file='x'/></group></entity>",
     [](const Desc& d) { EXPECT_EQ(d.m_default.m_meshFile, "x"); }},
};

TEST_F(EntityPersistTest, EveryRuleOfTheFormat)
{
    for (const Rule& rule : kRules) {
        SCOPED_TRACE(rule.szName);
        // A new reader per row is needed because Load adds to the records already there.
        Desc reader;
        ASSERT_TRUE(Read(reader, rule.szXml));
        rule.check(reader);
    }
}

TEST_F(EntityPersistTest, PointLists)
{
    struct Case {
        const char* szText;
        std::vector<BAS::Point> points;
        // Number of entries dropped from the list, which is what ParseSurfacePoints returns.
        int32_t nLeftOut;
    };
    // Lists are split at semicolons, and an entry needs a comma to count. "1,2;;3,4;" has four
    // entries, two of them empty, so 2 are left out. "10 ,20" does contain a comma and is kept,
    // but the blank stops the reading and y stays 0. Numbers too large are held at INT32_MAX.
    const Case cases[] = {
        {"0,0;400,0,25;400,400", {{0, 0}, {400, 0, 25}, {400, 400}}, 0},
        {"10 ,20", {{10, 0}}, 0},
        {"1,2,3,4;5,6", {{1, 2, 3}, {5, 6}}, 0},
        {"7;1,2", {{1, 2}}, 1},
        {"1,2;;3,4;", {{1, 2}, {3, 4}}, 2},
        {"99999999999,-5", {{INT32_MAX, -5}}, 0},
    };
    for (const Case& c : cases) {
        // The old point must vanish: the parser replaces the vector's contents, unlike Load, which
        // appends.
        std::vector<BAS::Point> points = {{9, 9, 9}};
        EXPECT_EQ(ParseSurfacePoints(c.szText, points), c.nLeftOut) << c.szText;
        EXPECT_EQ(points, c.points) << c.szText;
    }
}

TEST_F(EntityPersistTest, MissingFileLeavesTheReaderAlone)
{
    Desc reader;
    ASSERT_TRUE(Read(reader, "<entity><state id='a'/></entity>"));
    EXPECT_FALSE(reader.Load("missing.ent.xml"));
    EXPECT_EQ(reader.m_states.size(), 1u);
    // An empty failure text beside a false result marks a file that could not be found; a damaged
    // file gives a text with a position.
    EXPECT_EQ(reader.GetFailure(), "");
}

TEST_F(EntityPersistTest, SecondLoadAppends)
{
    Desc reader;
    ASSERT_TRUE(Read(reader, "<entity><state id='a'/></entity>", "a.ent.xml"));
    ASSERT_TRUE(Read(reader, "<entity><state id='b'/></entity>", "b.ent.xml"));
    // Records pile up across loads, so a caller that wants one file's contents needs a fresh
    // reader.
    ASSERT_EQ(reader.m_states.size(), 2u);
    EXPECT_EQ(reader.m_states[1].m_id, "b");
}

TEST_F(EntityPersistTest, DamagedFilesKeepWhatWasReadAndSayWhere)
{
    struct Case {
        const char* szXml;
        size_t nStates;
        const char* szFailure;
    };
    // Positions are line from 1 and column from 0: the first text ends after the 16 characters of
    // its mesh element, hence 4:16. A state counts from its start tag, so the unclosed 'b' is
    // included. A tag with a bad byte is never completed and adds nothing.
    const Case cases[] = {
        {"<entity>\n<state id='a'/>\n<state id='b'>\n<mesh file='x'/>", 2, "d.ent.xml:4:16: no element found"},
        {"not xml at all", 0, "d.ent.xml:1:0: syntax error"},
        {"<entity><state id='a'/>\n<state id='\xff'/></entity>", 1, "d.ent.xml:2:11: not well-formed (invalid token)"},
        {"<?xml version='1.0' encoding='UTF-8'?><entity><state id='\xc3'/></entity>", 0,
         "d.ent.xml:1:57: not well-formed (invalid token)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szXml);
        Desc reader;
        EXPECT_FALSE(Read(reader, c.szXml, "d.ent.xml"));
        EXPECT_EQ(reader.m_states.size(), c.nStates);
        EXPECT_EQ(reader.GetFailure(), c.szFailure);
    }
}

TEST_F(EntityPersistTest, OpenInputsAreSkippedAndReportedWithTheirLine)
{
    Desc reader;
    // Skipped input does not fail the load. The line breaks in the text are part of the test,
    // because the messages below quote line numbers.
    ASSERT_TRUE(Read(reader,
                     "<entity>\n"
                     "<lod idx='1'><mesh file='a'/></lod>\n"
                     "<state><mesh file='b'/><state id='c'/></state>\n"
                     "<mesh_description><mesh file='d'/></mesh_description>\n"
                     "<state id='s'><mesh/><bsphere/><surf type='gate' points='1,2;3;;4,5'/></state>\n"
                     "<mesh_description id='m'><collision_sphere value='1,2,3'/><collision_box/></mesh_description>\n"
                     "<inherit entity='a'/><inherit entity='b'/><inherit entity='c'/><inherit entity='d'/>\n"
                     "</entity>",
                     "o.ent.xml"));
    // The state 'c' disappears with the nameless state around it, so only 's' remains.
    ASSERT_EQ(reader.m_states.size(), 1u);
    EXPECT_EQ(reader.m_states[0].m_id, "s");
    // Skipping covers the contents too: none of the files a, b and d may fall through to the
    // default record.
    EXPECT_EQ(reader.m_default.m_meshFile, "");
    // A mesh without a file and a bsphere without a value set no given bit, as if they were not
    // there.
    EXPECT_EQ(reader.m_states[0].m_given, 0u);
    // "3" has no comma and the next entry is empty; both are dropped, but the surface gets one
    // message, not two.
    EXPECT_EQ(reader.m_states[0].m_surfaces[0].m_points, (std::vector<BAS::Point>{{1, 2}, {4, 5}}));
    ASSERT_EQ(reader.m_meshDescs.size(), 1u);
    // Three numbers give a centre but no radius, which is not enough for a sphere.
    EXPECT_TRUE(reader.m_meshDescs[0].m_collisionSpheres.empty());
    EXPECT_TRUE(reader.m_meshDescs[0].m_collisionBoxes.empty());
    EXPECT_EQ(reader.m_inherits.size(), 3u);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "[TOK_Entity] o.ent.xml:2: a lod outside any state and mesh_description is skipped with its contents",
                             "[TOK_Entity] o.ent.xml:3: a state without id is skipped with its contents",
                             "[TOK_Entity] o.ent.xml:4: a mesh_description without id is skipped with its contents",
                             "[TOK_Entity] o.ent.xml:5: a mesh without file is skipped",
                             "[TOK_Entity] o.ent.xml:5: a bsphere without value is skipped",
                             "[TOK_Entity] o.ent.xml:5: surface points without a comma or empty are left out",
                             "[TOK_Entity] o.ent.xml:6: a collision_sphere without radius is skipped",
                             "[TOK_Entity] o.ent.xml:6: a collision_box without value is skipped",
                             "[TOK_Entity] o.ent.xml:7: a fourth inherit is ignored",
                         }));
}

} // namespace
