/*
 * Builds the two GLSL sources of an effect pass, with the uniform and sampler lists that go with
 * them. The declaration text, the uniform list and the value offsets each come from a walk over
 * desc.parameters from front to back, so a parameter's place in that list ties its floats to its
 * uniform. A change to the naming or skipping in one walk has to be matched in the others.
 */
#include "Platform/D3DX/EffectPrograms.h"

#include <string>

namespace Platform::D3DX {
namespace {

// Bool and int parameters are no sampler case, so they fall through to the float types. A row
// matrix becomes mat4 whatever its size. Otherwise uColumns indexes the table and must be 0 to 4:
// 3 gives vec3, while 0 and 1 both give float.
const char* GlslType(const EffectParameter& p)
{
    switch (p.type) {
    case D3DXPT_SAMPLER1D: return "sampler1D";
    case D3DXPT_SAMPLER3D: return "sampler3D";
    case D3DXPT_SAMPLERCUBE: return "samplerCube";
    case D3DXPT_SAMPLER:
    case D3DXPT_SAMPLER2D: return "sampler2D";
    default: break;
    }
    if (p.cls == D3DXPC_MATRIX_ROWS) return "mat4";
    static const char* const vectors[] = {"float", "float", "vec2", "vec3", "vec4"};
    return vectors[p.uColumns];
}

// The GLSL name of a parameter's uniform.
std::string UniformName(const EffectParameter& p)
{
    if (p.type == D3DXPT_INT) return "vl_int_" + p.strName;
    if (p.type == D3DXPT_BOOL) return "vl_bool_" + p.strName;
    return p.strName;
}

std::string Declarations(const EffectDesc& desc)
{
    std::string text;
    for (const EffectParameter& p : desc.parameters) {
        if (!p.IsNumeric() && !p.IsSampler()) continue;
        text += "uniform ";
        text += GlslType(p);
        text += ' ';
        text += UniformName(p);
        if (p.uElements) {
            text += '[';
            text += std::to_string(p.uElements);
            text += ']';
        }
        text += ";\n";
        // The body keeps the parameter's own name: a scalar int called count is declared as
        // vl_int_count, and count in the body then expands to int(vl_int_count).
        if (p.type == D3DXPT_INT) text += "#define " + p.strName + " int(vl_int_" + p.strName + ")\n";
        if (p.type == D3DXPT_BOOL) text += "#define " + p.strName + " (vl_bool_" + p.strName + " != 0.0)\n";
    }
    return text;
}

} // namespace

// Parameters of 16 and 4 floats give 0, 16, 20. The closing entry lets entry i + 1 end the range
// of parameter i, even for the last one.
std::vector<uint32_t> ValueOffsets(const EffectDesc& desc)
{
    std::vector<uint32_t> offsets;
    uint32_t uOffset = 0;
    for (const EffectParameter& p : desc.parameters) {
        offsets.push_back(uOffset);
        uOffset += p.FloatCount();
    }
    offsets.push_back(uOffset);
    return offsets;
}

std::vector<uint32_t> SamplerParameters(const EffectDesc& desc)
{
    std::vector<uint32_t> samplers;
    for (size_t i = 0; i < desc.parameters.size(); ++i)
        if (desc.parameters[i].IsSampler()) samplers.push_back(static_cast<uint32_t>(i));
    return samplers;
}

ProgramDesc MakeProgramDesc(const EffectDesc& desc, const EffectPass& pass)
{
    ProgramDesc program;
    const std::string declarations = Declarations(desc);
    // Both indices must name an existing body, since the cast would turn a negative one into a
    // huge subscript.
    program.strVertex = declarations + desc.bodies[size_t(pass.iVertex)].strText;
    program.strPixel = declarations + desc.bodies[size_t(pass.iPixel)].strText;
    for (const EffectParameter& p : desc.parameters) {
        if (p.IsSampler()) program.samplers.push_back(p.strName);
        if (!p.IsNumeric()) continue;
        const std::string name = UniformName(p);
        if (!p.uElements) {
            program.uniforms.push_back({name, p.ElementFloats()});
            continue;
        }
        // An array of 3 is listed as name[0], name[1] and name[2], each with the floats of a
        // single element.
        for (uint32_t i = 0; i < p.uElements; ++i)
            program.uniforms.push_back({name + "[" + std::to_string(i) + "]", p.ElementFloats()});
    }
    return program;
}

} // namespace Platform::D3DX
