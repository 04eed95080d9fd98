#include "Platform/Models/ModelFileWriter.h"

#include <cstring>

#include "Platform/Models/ModelFileFormat.h"

namespace ModelFile {
namespace {

class Bytes {
public:
    void U32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_out.push_back(uint8_t(v >> shift));
    }
    void U16(uint16_t v)
    {
        m_out.push_back(uint8_t(v));
        m_out.push_back(uint8_t(v >> 8));
    }
    void F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Floats(const float* p, int count)
    {
        for (int i = 0; i < count; ++i)
            F32(p[i]);
    }
    void Raw(const void* p, size_t size)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_out.insert(m_out.end(), b, b + size);
    }
    void Name(const std::string& name)
    {
        U32(uint32_t(name.size()));
        Raw(name.data(), name.size());
    }
    void Transform(const granny_transform& t)
    {
        Floats(t.Position, 3);
        Floats(t.Orientation, 4);
        Floats(t.Scale, 3);
    }
    template <class Record, class WriteOne> void Table(const std::vector<Record>& records, WriteOne writeOne)
    {
        U32(uint32_t(records.size()));
        for (const Record& r : records)
            writeOne(r);
    }
    std::vector<uint8_t> Take() { return std::move(m_out); }

private:
    std::vector<uint8_t> m_out;
};

void WriteType(Bytes& out, const granny_type& type)
{
    for (const granny_data_type_definition& member : type) {
        out.U32(member.Type);
        out.Name(member.Name);
        out.U32(member.ArrayWidth);
        if (member.Type == GrannyEndMember)
            return;
    }
    out.U32(GrannyEndMember);
    out.Name({});
    out.U32(0);
}

} // namespace

std::vector<uint8_t> Write(const granny_file_info& info)
{
    Bytes out;
    out.Raw(kMagic, 4);
    out.U32(kVersion);
    out.Table(info.TypeDefinitions, [&](const granny_type& t) { WriteType(out, t); });
    out.Table(info.Skeletons, [&](const granny_skeleton& s) {
        out.Table(s.Bones, [&](const granny_bone& b) {
            out.Name(b.Name);
            out.U32(b.ParentIndex);
            out.Transform(b.LocalTransform);
            out.Floats(b.InverseWorld4x4, 16);
        });
    });
    out.Table(info.Materials, [&](const granny_material& m) {
        out.U32(m.ExtendedDataType);
        out.U32(uint32_t(m.ExtendedDataObject.size()));
        out.Raw(m.ExtendedDataObject.data(), m.ExtendedDataObject.size());
    });
    out.Table(info.Meshes, [&](const granny_mesh& m) {
        out.Name(m.Name);
        out.U32(m.VertexType);
        out.U32(m.VertexCount);
        out.U32(uint32_t(m.Vertices.size()));
        out.Raw(m.Vertices.data(), m.Vertices.size());
        out.Table(m.Indices, [&](uint16_t i) { out.U16(i); });
        out.Table(m.MaterialBindings, [&](uint32_t i) { out.U32(i); });
        out.Table(m.BoneBindings, [&](const std::string& name) { out.Name(name); });
    });
    out.Table(info.Models, [&](const granny_model& m) {
        out.Name(m.Name);
        out.U32(m.Skeleton);
        out.Table(m.MeshBindings, [&](uint32_t i) { out.U32(i); });
    });
    out.Table(info.Animations, [&](const granny_animation& a) {
        out.F32(a.Duration);
        out.Table(a.TrackGroups, [&](const granny_track_group& g) {
            out.Name(g.Name);
            out.Transform(g.InitialPlacement);
            out.Table(g.TransformTracks, [&](const granny_transform_track& t) {
                out.Name(t.BoneName);
                out.Table(t.Keys, [&](const granny_transform_key& k) {
                    out.F32(k.Time);
                    out.Transform(k.Transform);
                });
            });
        });
    });
    return out.Take();
}

} // namespace ModelFile
