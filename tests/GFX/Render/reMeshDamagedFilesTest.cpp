// Damaged and hostile mesh files: every reader refuses them whole, with a
// "GFX" error naming the file, and leaves nothing behind in its cache or on
// the device.
#include <functional>
#include <limits>

#include "tests/GFX/MeshFixture.h"

using namespace GFX;
using namespace MeshGen;

namespace {

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Names the cache that Load goes through. The component format has no value of its own, since its
// files are read as static meshes.
enum class Reader { StaticMesh, SkinMesh, SkinAnim, VertexMesh, VertexAnim };

// The Good functions give the smallest files that load: one triangle, and one bone or two frames
// where the format has them. A case then changes one thing, so a refusal can be put down to that
// change.
StaticMeshFile GoodStatic() { return {kStaticMeshMagic, 3, kStaticFormatNormal, {}, SampleTriangle(), {0, 1, 2}}; }

SkinMeshFile GoodSkin()
{
    SkinMeshFile file;
    file.bones = {MakeBone("Root", -1, kIdentity)};
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    return file;
}

SkinAnimFile GoodSkinAnim()
{
    SkinAnimFile file;
    file.uFrameCount = 2;
    file.uBoneCount = 1;
    file.iDuration = 500;
    file.bones = {MakeBone("Root", -1, kIdentity)};
    // Two frames of one bone, each a matrix of twelve floats in rows of four. The second frame has
    // a 1 at the end of its first row, the element the NaN case overwrites.
    file.frames = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0}};
    return file;
}

VertexMeshFile GoodVertexMesh() { return {kVertexMeshMagic, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}}; }

VertexAnimFile GoodVertexAnim()
{
    VertexAnimFile file;
    file.uVertexCount = 3;
    file.uFrameCount = 2;
    file.iDuration = 500;
    // Three vertices times two frames makes six entries, laid out in one flat list. A case that
    // changes either count has to resize the list to match, or it tests a file that is cut short
    // instead.
    file.frames.resize(6, {{0, 0, 1}, {0, 0, 1}});
    return file;
}

// The counts are stored apart from the arrays and the flags, which lets a case claim vertices or
// indices that no block supplies.
CommonMeshData GoodComponents()
{
    CommonMeshData d;
    d.uFlags = kComponentPositions | kComponentIndices;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    d.indices = {0, 1, 2};
    d.uVertexCount = d.uIndexCount = 3;
    return d;
}

// Takes the file by value, so the change touches this copy alone, and writes it out with the
// format's own writer. It serves for damage that can be expressed in the file's fields; Patched is
// for counts and versions the writer would otherwise fill in.
template <class T, class Fn>
std::vector<uint8_t> Changed(T file, Fn change, std::vector<uint8_t> (*write)(const T&))
{
    change(file);
    return write(file);
}

// A 32-bit word of the file replaced.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t uOffset, uint32_t uValue)
{
    // The caller must keep uOffset + 4 within the bytes, as nothing here checks it. memcpy also
    // allows an offset that is not aligned.
    std::memcpy(bytes.data() + uOffset, &uValue, 4);
    return bytes;
}

struct Case {
    const char* szWhat;
    Reader reader;
    std::vector<uint8_t> bytes;
};

class MeshDamagedFiles : public MeshFixture {
protected:
    // Loads the bytes through the reader's cache; true when an object came back.
    bool Load(Reader reader, const std::vector<uint8_t>& bytes)
    {
        Write("f", bytes);
        // A vertex animation is read against a mesh, so a good one is written on each call,
        // whatever the reader.
        Write("mesh.vmsh", WriteVertexMesh(GoodVertexMesh()));
        switch (reader) {
        case Reader::StaticMesh: return bool(GetStaticMesh("f", 4));
        case Reader::SkinMesh: return bool(GetSkinMesh("f"));
        case Reader::SkinAnim: return bool(GetSkinAnim("f"));
        case Reader::VertexMesh: return bool(GetVertexMesh("f"));
        // The temporary pointer lives until the end of the full expression and so keeps the mesh
        // alive while the animation is read against it.
        case Reader::VertexAnim: return bool(GetVertexAnim("f", GetVertexMesh("mesh.vmsh").Get()));
        }
        return false;
    }
    // Called after a refused load, to check that neither a cache entry nor a vertex or index
    // buffer stays behind. The vertex mesh cache is not in the sum, because the good mesh an
    // animation is read against may rightly be there.
    void ExpectNothingLeft(const std::string& strWhat)
    {
        EXPECT_EQ(GetStaticMeshCache()->GetEntryCount() + GetSkinMeshCache()->GetEntryCount() +
                      GetSkinAnimCache()->GetEntryCount() + GetVertexAnimCache()->GetEntryCount(),
                  0u)
            << strWhat;
        // Has to come before the buffer check: the good mesh's buffers would otherwise be counted
        // as leftovers.
        GetVertexMeshCache()->Clear();
        EXPECT_EQ(m_vertexLists.GetBufferCount() + m_indexLists.GetBufferCount(), 0u) << strWhat;
    }
};

// Tries each length from 8 bytes up to one short of the whole file. Each must give exactly one
// error, so a reader that reports a cut twice fails just like one that stays silent.
TEST_F(MeshDamagedFiles, AFileCutAnywhereIsRefusedNamingTheBlock)
{
    const std::pair<Reader, std::vector<uint8_t>> files[] = {
        {Reader::StaticMesh, WriteStaticMesh(GoodStatic())},
        {Reader::StaticMesh, WriteComponentMesh(GoodComponents())},
        {Reader::SkinMesh, WriteSkinMesh(GoodSkin())},
        {Reader::SkinAnim, WriteSkinAnim(GoodSkinAnim())},
        {Reader::VertexMesh, WriteVertexMesh(GoodVertexMesh())},
        {Reader::VertexAnim, WriteVertexAnim(GoodVertexAnim())},
    };
    for (const auto& [reader, whole] : files) {
        // Proves the uncut file is accepted; without it the refusals below could have some other
        // cause.
        ASSERT_TRUE(Load(reader, whole)) << "the whole file loads";
        // The accepted file may still be cached under the same name, f, so the caches are emptied
        // before damaged bytes are loaded under it.
        GetStaticMeshCache()->Clear();
        GetSkinMeshCache()->Clear();
        GetSkinAnimCache()->Clear();
        GetVertexAnimCache()->Clear();
        GetVertexMeshCache()->Clear();
        m_log.Take("");
        // Starts after the magic and the version, which take four bytes each. Bad values in those
        // two words have a test and a message of their own.
        for (size_t uLength = 8; uLength < whole.size(); ++uLength) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + uLength);
            const std::string strWhat = "cut at " + std::to_string(uLength) + " of " + std::to_string(whole.size());
            EXPECT_FALSE(Load(reader, cut)) << strWhat;
            const std::vector<std::string> errors = m_log.Take("Mesh file 'f' is cut short in its ");
            EXPECT_EQ(errors.size(), 1u) << strWhat;
            ExpectNothingLeft(strWhat);
        }
    }
    const std::vector<uint8_t> whole = WriteStaticMesh(GoodStatic());
    // 104 bytes end inside the vertex data, so the message has to name that block and no other.
    Load(Reader::StaticMesh, std::vector<uint8_t>(whole.begin(), whole.begin() + 64 + 40));
    EXPECT_EQ(m_log.Take("Mesh file 'f' is cut short in its vertices").size(), 1u);
}

// Each case changes one thing in a good file, and the reader must refuse it with one error before
// anything reaches a cache or the device. The indices sit right on the border: with three
// vertices, 3 is the first value out of range.
TEST_F(MeshDamagedFiles, HugeCountsBadIndicesFormatsAndValuesAreRefused)
{
    const std::vector<uint8_t> component = WriteComponentMesh(GoodComponents());
    // Huge counts would overflow a size worked out in 32 bits. The component index 65,537 would
    // turn into 1 if cut to 16 bits, a valid index, so it has to be checked at full width. In the
    // unbacked cases the count is large but the flags leave out the block that would supply it, so
    // running out of file data cannot catch it.
    const Case cases[] = {
        {"static vertex count", Reader::StaticMesh, Patched(WriteStaticMesh(GoodStatic()), 8, 0xFFFFFFFFu)},
        {"static index count", Reader::StaticMesh, Patched(WriteStaticMesh(GoodStatic()), 12, 0x7FFFFFFFu)},
        {"static index at V", Reader::StaticMesh, Changed(GoodStatic(), [](auto& f) { f.indices[2] = 3; }, WriteStaticMesh)},
        {"static format 4", Reader::StaticMesh, Changed(GoodStatic(), [](auto& f) { f.uFormat = 4; }, WriteStaticMesh)},
        {"static NaN", Reader::StaticMesh, Changed(GoodStatic(), [](auto& f) { f.vertices[1].normal[0] = kNaN; }, WriteStaticMesh)},
        {"static past 32 bits", Reader::StaticMesh,
         Changed(GoodStatic(), [](auto& f) { f.vertices[0].position[0] = 1e8f; }, WriteStaticMesh)},
        {"static sphere NaN", Reader::StaticMesh, Changed(GoodStatic(), [](auto& f) { f.bounds.fRadius = kNaN; }, WriteStaticMesh)},
        {"component index past 65,535", Reader::StaticMesh,
         Changed(GoodComponents(), [](auto& d) { d.indices[0] = 65536 + 1; }, WriteComponentMesh)},
        {"component flag count", Reader::StaticMesh, Patched(component, 8, 0x40000000u)},
        {"component unbacked vertices", Reader::StaticMesh,
         Changed(GoodComponents(), [](auto& d) { d.uFlags = kComponentIndices; d.uVertexCount = 0x10000000; }, WriteComponentMesh)},
        {"component unbacked indices", Reader::StaticMesh,
         Changed(GoodComponents(), [](auto& d) { d.uFlags = kComponentPositions; d.uIndexCount = 0x10000000; }, WriteComponentMesh)},
        {"skin bone count", Reader::SkinMesh, Patched(WriteSkinMesh(GoodSkin()), 8, 0xFFFFFFFFu)},
        {"skin 71 bones", Reader::SkinMesh,
         Changed(GoodSkin(), [](auto& f) { f.bones.resize(71, MakeBone("b", 0, kIdentity)); }, WriteSkinMesh)},
        {"skin bone index past the bones", Reader::SkinMesh,
         Changed(GoodSkin(), [](auto& f) { f.vertices[0].bones[0] = 1; }, WriteSkinMesh)},
        {"skin legacy format 2", Reader::SkinMesh, Changed(GoodSkin(), [](auto& f) { f.uFormat = 2; }, WriteSkinMesh)},
        {"skin matrix NaN", Reader::SkinMesh, Changed(GoodSkin(), [](auto& f) { f.bones[0].matrix[5] = kNaN; }, WriteSkinMesh)},
        {"skin weight NaN", Reader::SkinMesh, Changed(GoodSkin(), [](auto& f) { f.vertices[2].weights[0] = kNaN; }, WriteSkinMesh)},
        {"skin index at V", Reader::SkinMesh, Changed(GoodSkin(), [](auto& f) { f.indices[0] = 3; }, WriteSkinMesh)},
        {"anim no frames", Reader::SkinAnim, Changed(GoodSkinAnim(), [](auto& f) { f.uFrameCount = 0; f.frames.clear(); }, WriteSkinAnim)},
        {"anim negative duration", Reader::SkinAnim, Changed(GoodSkinAnim(), [](auto& f) { f.iDuration = -1; }, WriteSkinAnim)},
        {"anim huge frames", Reader::SkinAnim, Changed(GoodSkinAnim(), [](auto& f) { f.uFrameCount = 0x80000000u; }, WriteSkinAnim)},
        {"anim legacy looped single frame", Reader::SkinAnim, Changed(GoodSkinAnim(), [](auto& f) {
             // The older layout keeps its frames in oldFrames as full matrices of sixteen floats.
             // The data matches its counts; what is refused is a looped animation with a single
             // frame.
             f.uVersion = 2; f.uFlags = 1; f.uFrameCount = 1; f.oldFrames = {kIdentity}; }, WriteSkinAnim)},
        {"anim matrix NaN", Reader::SkinAnim, Changed(GoodSkinAnim(), [](auto& f) { f.frames[1][3] = kNaN; }, WriteSkinAnim)},
        {"vertex mesh count", Reader::VertexMesh, Patched(WriteVertexMesh(GoodVertexMesh()), 8, 0xFFFFFFFFu)},
        {"vertex mesh index at V", Reader::VertexMesh, Changed(GoodVertexMesh(), [](auto& f) { f.indices[1] = 3; }, WriteVertexMesh)},
        {"vertex mesh NaN", Reader::VertexMesh, Changed(GoodVertexMesh(), [](auto& f) { f.texCoords[0][1] = kNaN; }, WriteVertexMesh)},
        {"vertex anim not the mesh's count", Reader::VertexAnim, Changed(GoodVertexAnim(), [](auto& f) {
             // The list shrinks to 2 * 2 = 4 entries, so the file agrees with itself and only the
             // comparison with the mesh's three vertices can refuse it.
             f.uVertexCount = 2; f.frames.resize(4); }, WriteVertexAnim)},
        {"vertex anim one frame", Reader::VertexAnim, Changed(GoodVertexAnim(), [](auto& f) {
             // Three entries match three vertices times one frame, so the refusal comes from the
             // frame count and not from missing data.
             f.uFrameCount = 1; f.frames.resize(3); }, WriteVertexAnim)},
        {"vertex anim huge frames", Reader::VertexAnim, Changed(GoodVertexAnim(), [](auto& f) { f.uFrameCount = 0xFFFFFFFFu; }, WriteVertexAnim)},
        {"vertex anim negative duration", Reader::VertexAnim, Changed(GoodVertexAnim(), [](auto& f) { f.iDuration = -5; }, WriteVertexAnim)},
        {"vertex anim NaN", Reader::VertexAnim, Changed(GoodVertexAnim(), [](auto& f) { f.frames[4].position[2] = kNaN; }, WriteVertexAnim)},
    };
    for (const Case& c : cases) {
        m_log.Take("");
        EXPECT_FALSE(Load(c.reader, c.bytes)) << c.szWhat;
        // Checks the common start of the message and not the reason after it, since the reasons
        // differ from case to case.
        EXPECT_EQ(m_log.Take("Mesh file 'f' is ").size(), 1u) << c.szWhat;
        ExpectNothingLeft(c.szWhat);
    }
}

// A header from a mod is data like the rest: refused the same way, never the end of the game.
TEST_F(MeshDamagedFiles, ABadMagicOrVersionIsRefusedWithoutEndingTheGame)
{
    // Most of the wrong magics are valid ones of another format, so a reader has to compare with
    // its own and not just recognize the family.
    const Case cases[] = {
        {"static magic", Reader::StaticMesh, Changed(GoodStatic(), [](auto& f) { f.uMagic = kSkinMeshMagic; }, WriteStaticMesh)},
        {"static version", Reader::StaticMesh, Changed(GoodStatic(), [](auto& f) { f.uVersion = 2; }, WriteStaticMesh)},
        {"component version", Reader::StaticMesh, Patched(WriteComponentMesh(GoodComponents()), 4, 2)},
        {"skin magic", Reader::SkinMesh, Changed(GoodSkin(), [](auto& f) { f.uMagic = kSkinAnimMagic; }, WriteSkinMesh)},
        {"anim magic", Reader::SkinAnim, Changed(GoodSkinAnim(), [](auto& f) { f.uMagic = kSkinMeshMagic; }, WriteSkinAnim)},
        {"vertex mesh magic", Reader::VertexMesh,
         Changed(GoodVertexMesh(), [](auto& f) { f.uMagic = kVertexAnimMagic; }, WriteVertexMesh)},
        {"vertex anim magic", Reader::VertexAnim,
         Changed(GoodVertexAnim(), [](auto& f) { f.uMagic = kVertexMeshMagic; }, WriteVertexAnim)},
    };
    // The error lines counted below go through this category, so it is checked to be on before the
    // loop starts.
    ASSERT_TRUE(g_catGFX.m_bEnabled);
    for (const Case& c : cases) {
        m_log.Take("");
        // Starts as true so that a load that throws, and so never assigns the result, also fails
        // the check for a refusal.
        bool bLoaded = true;
        EXPECT_NO_THROW(bLoaded = Load(c.reader, c.bytes)) << c.szWhat;
        EXPECT_FALSE(bLoaded) << c.szWhat;
        // Header errors are worded with has, where the damage in the tests above is reported with
        // is, so this also shows that the header check is what refused the file.
        EXPECT_EQ(m_log.Take("'f' has ").size(), 1u) << c.szWhat;
        ExpectNothingLeft(c.szWhat);
    }
}

} // namespace
