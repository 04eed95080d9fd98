// The OpenGL 4.5 core back end. Direct3D 9's conventions are kept on the GL
// side rather than in every caller: glClipControl gives its upper-left
// origin and zero-to-one depth, so rows read back top first; the program
// prelude moves geometry a shade under half a pixel to Direct3D 9's pixel
// centres, runs the alpha test and clip plane 0; formats read as Direct3D 9
// reads them.
// The back buffer is a texture behind a framebuffer object. States reach GL
// only when they differ from what GL already has.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3D9/DXTDecode.h"
#include "Platform/D3D9/GLContext.h"

namespace Platform::D3D9 {

namespace {

// An internal format of 0 means the format has no GL equivalent, and creation then fails.
// Compressed formats leave format and type at 0, because their uploads name only the internal
// format.
struct GLFormat {
    GLenum internal = 0, format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool bCompressed = false;
    // DXT kept as RGBA8, decoded at upload, where the driver takes no S3TC.
    bool bDecoded = false;
};

// The _REV types read whole machine words with the first component in the lowest bits, so GL_BGRA
// takes blue from the low byte of 0xAARRGGBB. Swizzles fill in the channels that a format lacks.
GLFormat FormatOf(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case D3DFMT_X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case D3DFMT_R8G8B8: return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    case D3DFMT_R5G6B5: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case D3DFMT_A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    // Direct3D 9 reads R32F as (r, 1, 1, 1).
    case D3DFMT_R32F: return {GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
    // Direct3D 9 reads L8 as (l, l, l, 1).
    case D3DFMT_L8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case D3DFMT_D16: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    case D3DFMT_D24S8: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    // DXT1 as the form with alpha, so punch-through texels read alpha 0 as in Direct3D 9.
    case D3DFMT_DXT1: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, true};
    // The blocks of DXT2 and DXT3 have the same layout, as do those of DXT4 and DXT5; the pairs
    // differ only in whether colours are meant as premultiplied, which GL doesn't need to know.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, true};
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, true};
    default: return {};
    }
}

// The choice every caller in the back end must go through: storage, upload and read-back have to
// agree on whether a DXT texture is held as blocks or as RGBA8.
GLFormat FormatOf(D3DFORMAT format, bool bDecodeDXT)
{
    GLFormat gl = FormatOf(format);
    if (gl.bCompressed && bDecodeDXT) {
        gl.internal = GL_RGBA8;
        gl.format = GL_RGBA;
        gl.type = GL_UNSIGNED_BYTE;
        gl.bCompressed = false;
        gl.bDecoded = true;
    }
    return gl;
}

// A core context has no single extension string, so the names are fetched one by one. Needs a
// current context.
bool HasS3TC()
{
    GLint iCount = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &iCount);
    for (GLint i = 0; i < iCount; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))),
                        "GL_EXT_texture_compression_s3tc") == 0)
            return true;
    return false;
}

// GL's eight comparison constants are consecutive in Direct3D's order. D3DCMP_LESSEQUAL, 4,
// becomes GL_NEVER + 3, which is GL_LEQUAL. The clamp turns 0 into never and anything above 8 into
// always.
GLenum CompareOf(uint32_t func) { return GL_NEVER + std::clamp<uint32_t>(func, 1, 8) - 1; }

GLenum StencilOpOf(uint32_t op)
{
    if (op == D3DSTENCILOP_ZERO) return GL_ZERO;
    if (op == D3DSTENCILOP_REPLACE) return GL_REPLACE;
    return GL_KEEP;
}

GLenum BlendOf(uint32_t blend)
{
    static const GLenum table[] = {GL_ZERO,      GL_ONE,           GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                   GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    if (blend == D3DBLEND_BLENDFACTOR) return GL_CONSTANT_COLOR;
    if (blend == D3DBLEND_INVBLENDFACTOR) return GL_ONE_MINUS_CONSTANT_COLOR;
    // The table starts at Direct3D's 1, hence the shift by one. Values outside 1 to 10, other than
    // the two handled above, become GL_ONE.
    return blend >= 1 && blend <= 10 ? table[blend - 1] : GL_ONE;
}

GLenum BlendOpOf(uint32_t op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum AddressOf(uint32_t address)
{
    switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// GL packs the filter within a level and the filter between levels into one value, where Direct3D
// has two states. Whatever is not point counts as linear, anisotropic included, and a mip filter
// of none keeps sampling to the base level.
GLenum MinFilterOf(uint32_t min, uint32_t mip)
{
    const bool bLinear = min != D3DTEXF_POINT;
    if (mip == D3DTEXF_NONE) return bLinear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT) return bLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return bLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// A type with no case of its own is drawn as a triangle list, the same as D3DPT_TRIANGLELIST.
GLenum PrimitiveOf(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Reinterprets the bits and converts nothing: 0x3F800000 becomes 1.0. Copying avoids reading an
// integer through a float pointer, which C++ does not allow.
float FloatOf(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Takes 0xAARRGGBB apart into the R, G, B, A order GL expects: 0x80FF0000 gives 1, 0, 0 and about
// 0.502.
void ColourOf(D3DCOLOR c, float rgba[4])
{
    rgba[0] = float((c >> 16) & 0xFF) / 255.0f;
    rgba[1] = float((c >> 8) & 0xFF) / 255.0f;
    rgba[2] = float(c & 0xFF) / 255.0f;
    rgba[3] = float(c >> 24) / 255.0f;
}

// Goes in front of every vertex program. The VL_ numbers must agree with what AttributeLocation
// returns, and names sharing a number, such as VL_POSITION1 and VL_BLENDWEIGHT, can't both be used
// by one program. A program sets its position through vl_Position: the clip distance comes from
// the unshifted position, and the shift is multiplied by w so that the perspective divide leaves
// it constant on screen. The closing #line makes compiler messages count from the program's own
// first line.
const char* const kVertexPrelude = R"(#version 450 core
#define VL_POSITION 0
#define VL_POSITION1 1
#define VL_BLENDWEIGHT 1
#define VL_BLENDINDICES 2
#define VL_NORMAL 3
#define VL_COLOR0 4
#define VL_COLOR1 5
#define VL_TANGENT 6
#define VL_BINORMAL 7
#define VL_TEXCOORD0 8
#define VL_PSIZE 15
uniform vec4 vl_PixelOffset;
uniform vec4 vl_ClipPlane0;
out gl_PerVertex { vec4 gl_Position; float gl_PointSize; float gl_ClipDistance[1]; };
void vl_Position(vec4 p)
{
    gl_ClipDistance[0] = dot(p, vl_ClipPlane0);
    gl_Position = vec4(p.xy + vl_PixelOffset.xy * p.w, p.zw);
}
#line 1
)";

// Goes in front of every pixel program, which must output through vl_Output for the alpha test to
// run. Alpha is rounded to a whole number from 0 to 255, so equality with the reference is exact:
// 0.5 becomes 128. The function numbers are D3DCMPFUNC's, with 0 for a test that is off; 1, never,
// matches no branch and so discards the pixel.
const char* const kPixelPrelude = R"(#version 450 core
layout(location = 0) out vec4 vl_FragColor;
uniform int vl_AlphaFunc;
uniform float vl_AlphaRef;
void vl_Output(vec4 c)
{
    float a = floor(clamp(c.a, 0.0, 1.0) * 255.0 + 0.5);
    bool pass = vl_AlphaFunc == 0 || vl_AlphaFunc == 8 ||
        (vl_AlphaFunc == 2 && a < vl_AlphaRef) || (vl_AlphaFunc == 3 && a == vl_AlphaRef) ||
        (vl_AlphaFunc == 4 && a <= vl_AlphaRef) || (vl_AlphaFunc == 5 && a > vl_AlphaRef) ||
        (vl_AlphaFunc == 6 && a != vl_AlphaRef) || (vl_AlphaFunc == 7 && a >= vl_AlphaRef);
    if (!pass) discard;
    vl_FragColor = c;
}
#line 1
)";

// The prelude's uniforms, after the program's own in m_locations.
enum PreludeUniform { kPixelOffset, kClipPlane, kAlphaFunc, kAlphaRef };
// The floats they take: the pixel offset's two, the plane's four, the function and the reference.
constexpr size_t kPreludeFloats = 8;

// Appends any compile errors to strLog and returns the shader even when it failed. The caller
// relies on the link failing in turn, so the logs of both stages are collected before the program
// is given up. Messages beyond 2047 characters are cut.
GLuint CompileStage(GLenum stage, const char* szPrelude, const std::string& strBody, std::string& strLog)
{
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {szPrelude, strBody.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint iOk = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &iOk);
    if (!iOk) {
        char szLog[2048] = {};
        glGetShaderInfoLog(shader, sizeof szLog, nullptr, szLog);
        strLog += szLog;
    }
    return shader;
}

// Direct3D 9's pixel centres sit half a pixel up and left of GL's, so geometry
// moves by half a pixel (a clip unit over the viewport's size). Exactly half
// would put edges on the integers straight onto GL's centres, where GL's
// tie-break and the texel edge under a 1:1 texture decide against Direct3D 9's
// top-left rule. Two sub-pixel steps short of half, an edge snaps to a point
// strictly up and left of the centre it meets: drawn on a top or left edge,
// not on a bottom or right one, and the sample falls inside its texel. Edges
// off the integers by more than that move as they did.
float CentreShift()
{
    GLint iSubpixelBits = 4;  // the least GL allows
    glGetIntegerv(GL_SUBPIXEL_BITS, &iSubpixelBits);
    // The result is in halves of a pixel, so two sub-pixel steps count as 4 / 2^bits. With 8 bits
    // the shift is 1 - 4/256 = 0.984375, with 4 bits it is 0.75.
    return 1.0f - 4.0f * std::ldexp(1.0f, -std::max(iSubpixelBits, 4));
}

// Bits of precision of a depth format, which Direct3D's bias is a fraction of.
float DepthUnits(const CSurface* pDepth)
{
    // The largest value of a 16-bit or 24-bit depth buffer. A null surface is treated as 24-bit,
    // so the function can be called when no depth is set.
    return pDepth && pDepth->Desc().Format == D3DFMT_D16 ? 65535.0f : 16777215.0f;
}

// Carries out the device's work on GL objects. Resources keep a copy of their contents in m_bytes
// and their GL name in m_uHandle; writes go from the bytes to GL, while drawing clears
// m_bBytesCurrent to say that GL now holds the newer contents. A draw binds targets, then states,
// program and inputs, each compared with a record of what GL was last told. Any code that changes
// GL state directly must therefore also update or invalidate that record, or later draws will skip
// a call they need.
class CGLBackend final : public IBackend {
public:
    // bWindow: the context draws into a window, which Present shows the back buffer in.
    // bDecodeDXT: DXT is decoded here even where the driver has S3TC.
    CGLBackend(std::unique_ptr<IGLWindowContext> context, bool bWindow, bool bDecodeDXT)
        : m_context(std::move(context)), m_bWindow(bWindow), m_bDecodeDXT(bDecodeDXT || !HasS3TC()),
          m_fCentreShift(CentreShift())
    {
        // The context must be current before construction, since the initialisers above already
        // query GL. This setting and the others made here hold for the context's whole life and
        // are not repeated.
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glCreateFramebuffers(1, &m_drawFbo);
        glCreateFramebuffers(1, &m_readFbo);
        glCreateVertexArrays(1, &m_vao);
        // Core GL can't draw without a vertex array object. This one stays bound, and ApplyInputs
        // edits it by name.
        glBindVertexArray(m_vao);
        glCreateBuffers(1, &m_userBuffer);
        glCreateSamplers(GLsizei(kSamplerCount), m_samplers);
        for (GLuint sampler : m_samplers) {
            // Makes sampling a depth texture return the result of a comparison with the reference
            // coordinate rather than the stored depth, as shadow lookups in Direct3D 9 programs
            // expect. It has no bearing on colour formats.
            glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        // The draw binding stays on m_drawFbo from here on. Other operations name their
        // framebuffers explicitly or use the read binding, so draws never need to bind it again.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_drawFbo);
        // Rows in m_bytes follow each other without padding. GL's default alignment of 4 would
        // expect 12 bytes for a row of three R8G8B8 texels, which has only 9.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glEnable(GL_PROGRAM_POINT_SIZE);
        // Marks each state as unknown to GL, so its first use finds a difference and sends the
        // value. The blend factor gets 0 instead because opaque white is itself ~0u and would look
        // as if it had been sent already.
        m_applied.renderStates.fill(~0u);
        // GL's constant colour starts at 0, Direct3D's blend factor at white.
        m_applied.renderStates[D3DRS_BLENDFACTOR] = 0;
        for (auto& sampler : m_applied.samplerStates) sampler.fill(~0u);
    }

    ~CGLBackend() override
    {
        // The context member is destroyed only after this body, so the GL objects can still be
        // deleted here, provided that their context is the current one.
        m_context->MakeCurrent();
        glDeleteFramebuffers(1, &m_drawFbo);
        glDeleteFramebuffers(1, &m_readFbo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_userBuffer);
        glDeleteSamplers(GLsizei(kSamplerCount), m_samplers);
    }

    // Gives a new resource its GL object. False means that the format has no equivalent, that GL
    // reported an error or that a program did not link; kinds that need no GL object succeed at
    // once.
    bool Created(CResourceCore& resource) override
    {
        m_context->MakeCurrent();
        switch (resource.Kind()) {
        case ResourceKind::Texture:
        case ResourceKind::CubeTexture: return CreateTexture(static_cast<CBaseTexture&>(resource));
        case ResourceKind::Surface: return CreateSurface(static_cast<CSurface&>(resource));
        case ResourceKind::VertexBuffer:
        case ResourceKind::IndexBuffer: {
            CBuffer& buffer = static_cast<CBuffer&>(resource);
            glCreateBuffers(1, &buffer.m_uHandle);
            // The buffer's whole size is allocated and filled now; BufferWritten later replaces
            // ranges inside it and never resizes. The usage flag only changes a hint to the
            // driver.
            glNamedBufferData(buffer.m_uHandle, buffer.Size(), buffer.m_bytes.data(),
                              (buffer.Usage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            return true;
        }
        case ResourceKind::Program: return CreateProgram(static_cast<CProgram&>(resource));
        default: return true;
        }
    }

    void Destroyed(CResourceCore& resource) override
    {
        m_context->MakeCurrent();
        switch (resource.Kind()) {
        case ResourceKind::Texture:
        case ResourceKind::CubeTexture: glDeleteTextures(1, &resource.m_uHandle); break;
        case ResourceKind::Surface:
            // A non-zero m_uHandle2 marks m_uHandle as the name of a renderbuffer, which is a
            // separate name space from textures. Surfaces without a GL object have name 0, which
            // GL ignores when deleting.
            if (resource.m_uHandle2) glDeleteRenderbuffers(1, &resource.m_uHandle);
            else glDeleteTextures(1, &resource.m_uHandle);
            break;
        case ResourceKind::VertexBuffer:
        case ResourceKind::IndexBuffer: glDeleteBuffers(1, &resource.m_uHandle); break;
        case ResourceKind::Program: glDeleteProgram(resource.m_uHandle); break;
        default: break;
        }
        resource.m_uHandle = 0;
        // A later object may get the same name; nothing cached may point at it.
        std::fill(std::begin(m_boundTextures), std::end(m_boundTextures), 0u);
        std::fill(std::begin(m_streams), std::end(m_streams), AppliedStream{});
        m_indices = 0;
        // These records are compared by address, and a new surface, declaration or program may be
        // allocated exactly where the old one was. Without the reset it would be taken for the one
        // already applied.
        m_pAttachedColour = m_pAttachedDepth = nullptr;
        m_pAppliedDecl = nullptr;
        m_pAppliedProgram = nullptr;
    }

    void SurfaceWritten(CSurface& surface) override
    {
        m_context->MakeCurrent();
        Upload(surface);
    }

    // Sends just the changed range, which has the same offset in m_bytes and in the GL buffer. The
    // range must lie inside the size the buffer was created with.
    void BufferWritten(CBuffer& buffer, uint32_t uOffset, uint32_t uSize) override
    {
        m_context->MakeCurrent();
        glNamedBufferSubData(buffer.m_uHandle, uOffset, uSize, buffer.m_bytes.data() + uOffset);
    }

    // Copies a surface's pixels from GL into m_bytes, which must already have room for all its
    // rows. Formats stored or decoded as DXT are left alone, as they are not rendered to and their
    // bytes remain the original. m_bBytesCurrent is not touched here.
    void ReadBack(CSurface& surface) override
    {
        m_context->MakeCurrent();
        const D3DSURFACE_DESC& desc = surface.Desc();
        const GLFormat format = FormatOf(desc.Format, m_bDecodeDXT);
        if (format.bCompressed || format.bDecoded) return;
        GLuint resolved = 0;
        // glReadPixels can't read a multisampled framebuffer, so the samples are first averaged
        // into a plain texture by a blit between rectangles of equal size.
        if (desc.MultiSampleType != D3DMULTISAMPLE_NONE) {
            // A multisampled surface is read through a resolve into a plain texture.
            glCreateTextures(GL_TEXTURE_2D, 1, &resolved);
            glTextureStorage2D(resolved, 1, format.internal, GLsizei(desc.Width), GLsizei(desc.Height));
            Attach(m_readFbo, &surface);
            GLuint temp = 0;
            glCreateFramebuffers(1, &temp);
            glNamedFramebufferTexture(temp, GL_COLOR_ATTACHMENT0, resolved, 0);
            glBlitNamedFramebuffer(m_readFbo, temp, 0, 0, GLint(desc.Width), GLint(desc.Height), 0, 0,
                                   GLint(desc.Width), GLint(desc.Height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glDeleteFramebuffers(1, &temp);
            // Replaces the multisampled attachment by the resolved copy, so that the read below is
            // the same for both cases.
            glNamedFramebufferTexture(m_readFbo, GL_COLOR_ATTACHMENT0, resolved, 0);
        } else {
            Attach(m_readFbo, &surface);
        }
        // Reading pixels has no form that names its framebuffer, so the read binding is set for
        // the call and then put back to 0.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
        glReadPixels(0, 0, GLsizei(desc.Width), GLsizei(desc.Height), format.format, format.type,
                     surface.m_bytes.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // Must precede the deletion: a texture that is still attached to an unbound framebuffer
        // stays alive after its name is deleted.
        DetachAll(m_readFbo);
        if (resolved) glDeleteTextures(1, &resolved);
    }

    void Clear(const DrawState& state, const std::vector<D3DRECT>& rects, uint32_t uFlags, D3DCOLOR colour,
               float fZ, uint32_t uStencil) override
    {
        m_context->MakeCurrent();
        BindTargets(state);
        const DeviceStates& s = state.states;
        const D3DVIEWPORT9& vp = s.viewport;
        // What gets cleared is the overlap of the viewport, the scissor rectangle if enabled, and
        // each given rectangle. With a viewport of 0 to 640 and a scissor from 100 to 300, a
        // rectangle from 200 to 400 clears columns 200 to 299.
        RECT area{int32_t(vp.X), int32_t(vp.Y), int32_t(vp.X + vp.Width), int32_t(vp.Y + vp.Height)};
        if (s.renderStates[D3DRS_SCISSORTESTENABLE]) {
            area.left = std::max(area.left, s.scissor.left);
            area.top = std::max(area.top, s.scissor.top);
            area.right = std::min(area.right, s.scissor.right);
            area.bottom = std::min(area.bottom, s.scissor.bottom);
        }
        std::vector<RECT> areas;
        if (rects.empty()) areas.push_back(area);
        for (const D3DRECT& r : rects)
            areas.push_back({std::max(area.left, r.x1), std::max(area.top, r.y1), std::min(area.right, r.x2),
                             std::min(area.bottom, r.y2)});
        // Clears write whatever the masks of drawing say.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // GL's clears obey the write masks, so a draw that had turned depth writes off would
        // otherwise block a depth clear. The record of both masks is then made unknown so the next
        // draw restores them. The stencil mask needs no record, since nothing sets it to another
        // value.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        m_applied.renderStates[D3DRS_COLORWRITEENABLE] = m_applied.renderStates[D3DRS_ZWRITEENABLE] = ~0u;
        // A clear of the whole target needs no scissor, which lets GL clear at full speed.
        const CSurface* pTarget = state.pRenderTarget ? state.pRenderTarget : state.pDepth;
        // One area that covers the target completely. The depth surface stands in for the size
        // when there is no colour target.
        const bool bWhole = pTarget && areas.size() == 1 && areas[0].left <= 0 && areas[0].top <= 0 &&
                            areas[0].right >= int32_t(pTarget->Desc().Width) &&
                            areas[0].bottom >= int32_t(pTarget->Desc().Height);
        Enable(GL_SCISSOR_TEST, !bWhole);
        // The test may now be on or off regardless of the device state, and the rectangle may have
        // been overwritten, so both have to be sent again by the next draw.
        m_applied.renderStates[D3DRS_SCISSORTESTENABLE] = ~0u;
        m_bScissorDirty = true;
        float rgba[4];
        ColourOf(colour, rgba);
        for (const RECT& rc : areas) {
            // Rectangles that don't overlap the area come out with a zero or negative size, and
            // glScissor rejects a negative one.
            if (rc.right <= rc.left || rc.bottom <= rc.top) continue;
            if (!bWhole) glScissor(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
            if ((uFlags & D3DCLEAR_TARGET) && state.pRenderTarget) glClearNamedFramebufferfv(m_drawFbo, GL_COLOR, 0, rgba);
            const bool bZ = (uFlags & D3DCLEAR_ZBUFFER) != 0, bStencil = (uFlags & D3DCLEAR_STENCIL) != 0;
            // Depth and stencil share the words of a D24S8 surface. Clearing both in one call
            // spares the driver from preserving one half while it writes the other.
            if (bZ && bStencil) glClearNamedFramebufferfi(m_drawFbo, GL_DEPTH_STENCIL, 0, fZ, GLint(uStencil));
            else if (bZ) glClearNamedFramebufferfv(m_drawFbo, GL_DEPTH, 0, &fZ);
            else if (bStencil) {
                const GLint iStencil = GLint(uStencil);
                glClearNamedFramebufferiv(m_drawFbo, GL_STENCIL, 0, &iStencil);
            }
        }
        MarkDrawn(state);
    }

    // Without a linked program nothing is drawn and no error is raised. The check has to come
    // first because ApplyStates reads the program's sampler list. The declaration, by contrast,
    // must be set, as ApplyInputs uses it without a test.
    void Draw(const DrawState& state, const DrawCall& call) override
    {
        CProgram* pProgram = state.pProgram;
        if (!pProgram || !pProgram->m_uHandle) return;
        m_context->MakeCurrent();
        BindTargets(state);
        ApplyStates(state);
        ApplyProgram(state, *pProgram);
        ApplyInputs(state, call);
        const GLenum mode = PrimitiveOf(call.type);
        if (call.bIndexed) {
            // GL takes the start as a byte offset into the bound index buffer, and indices are
            // 16-bit: starting at index 6 means byte 12. The base vertex is added to each index
            // after it is fetched.
            glDrawElementsBaseVertex(mode, GLsizei(call.uElements), GL_UNSIGNED_SHORT,
                                     reinterpret_cast<const void*>(uintptr_t(call.uStartVertex) * 2),
                                     call.iBaseVertex);
        } else {
            // Vertices passed with the call are copied to the start of their own buffer, so the
            // first vertex is 0 for them whatever uStartVertex says.
            glDrawArrays(mode, call.pUserVertices ? 0 : GLint(call.uStartVertex), GLsizei(call.uElements));
        }
        MarkDrawn(state);
    }

    void Stretch(CSurface& source, const RECT& rcSource, CSurface& dest, const RECT& rcDest,
                 D3DTEXTUREFILTERTYPE filter) override
    {
        m_context->MakeCurrent();
        Attach(m_readFbo, &source);
        GLuint target = 0;
        // A temporary framebuffer holds the destination, because attaching it to m_drawFbo would
        // make the targets remembered by BindTargets wrong.
        glCreateFramebuffers(1, &target);
        AttachTo(target, &dest);
        // Blits obey the scissor, which a clear of a rectangle may have left on.
        glDisable(GL_SCISSOR_TEST);
        m_applied.renderStates[D3DRS_SCISSORTESTENABLE] = ~0u;
        m_bScissorDirty = true;
        // Copies colour only, scaling when the rectangles differ in size. Both rectangles count
        // rows from the top, as the surfaces do, so nothing is flipped.
        glBlitNamedFramebuffer(m_readFbo, target, rcSource.left, rcSource.top, rcSource.right, rcSource.bottom,
                               rcDest.left, rcDest.top, rcDest.right, rcDest.bottom, GL_COLOR_BUFFER_BIT,
                               filter == D3DTEXF_POINT || filter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
        glDeleteFramebuffers(1, &target);
        DetachAll(m_readFbo);
        // The new pixels exist only in GL, so the surface's bytes are out of date until they are
        // read back.
        dest.m_bBytesCurrent = false;
    }

    void Present(CSurface& backBuffer) override
    {
        m_context->MakeCurrent();
        if (!m_bWindow) {
            // With no window there is nothing to swap; the flush just makes sure that the queued
            // commands get started.
            glFlush();
            return;
        }
        // The window's framebuffer has its origin at the bottom, the back buffer's rows run from the top.
        const GLint w = GLint(backBuffer.Desc().Width), h = GLint(backBuffer.Desc().Height);
        Attach(m_readFbo, &backBuffer);
        // Framebuffer 0 is the window. The destination runs from h down to 0, so row 0 of the back
        // buffer lands on the window's top row. The blit is one to one and takes the window's size
        // to be that of the back buffer.
        glBlitNamedFramebuffer(m_readFbo, 0, 0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        DetachAll(m_readFbo);
        m_context->Swap();
    }

    void LeaveThread() override { m_context->Leave(); }

private:
    bool CreateTexture(CBaseTexture& texture)
    {
        const D3DSURFACE_DESC& top = texture.TopDesc();
        const GLFormat format = FormatOf(top.Format, m_bDecodeDXT);
        if (!format.internal) return false;
        const GLenum target = texture.Kind() == ResourceKind::CubeTexture ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glCreateTextures(target, 1, &texture.m_uHandle);
        // Allocates every level at once with a size and format that can't change later, which is
        // why uploads only ever replace contents. For a cube map this one call covers all six
        // faces.
        glTextureStorage2D(texture.m_uHandle, GLsizei(texture.LevelCount()), format.internal, GLsizei(top.Width),
                           GLsizei(top.Height));
        glTextureParameteriv(texture.m_uHandle, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
        // Textures outside the default pool already have bytes worth sending. The handle is passed
        // along so that each level goes straight into the new texture.
        if (top.Pool != D3DPOOL_DEFAULT)
            for (uint32_t f = 0; f < texture.FaceCount(); ++f)
                for (uint32_t l = 0; l < texture.LevelCount(); ++l) Upload(*texture.Level(f, l), texture.m_uHandle);
        // Running out of memory is reported this way too, so a failed allocation also ends in
        // false.
        return glGetError() == GL_NO_ERROR;
    }

    bool CreateSurface(CSurface& surface)
    {
        const D3DSURFACE_DESC& desc = surface.Desc();
        const GLFormat format = FormatOf(desc.Format, m_bDecodeDXT);
        // Standalone surfaces can hold compressed or unknown formats only in system memory, where
        // they are just bytes and need no GL object.
        if (!format.internal || format.bCompressed || format.bDecoded) return desc.Pool == D3DPOOL_SYSTEMMEM;
        if (desc.Pool == D3DPOOL_SYSTEMMEM) return true;
        if (desc.MultiSampleType != D3DMULTISAMPLE_NONE) {
            glCreateRenderbuffers(1, &surface.m_uHandle);
            // Any multisample type gets four samples; the requested type and quality are not
            // looked at beyond none or not none.
            glNamedRenderbufferStorageMultisample(surface.m_uHandle, 4, format.internal, GLsizei(desc.Width),
                                                  GLsizei(desc.Height));
            // The marker that tells Destroyed, Upload and AttachTo to treat the name as a
            // renderbuffer's.
            surface.m_uHandle2 = 1;
        } else {
            glCreateTextures(GL_TEXTURE_2D, 1, &surface.m_uHandle);
            glTextureStorage2D(surface.m_uHandle, 1, format.internal, GLsizei(desc.Width), GLsizei(desc.Height));
        }
        // Fresh targets hold what their bytes say (zeros), as on the recording device.
        if (!surface.m_uHandle2) Upload(surface, surface.m_uHandle);
        return glGetError() == GL_NO_ERROR;
    }

    // Sends a surface's whole m_bytes to GL, whichever part of it changed. With no texture given,
    // a level of a texture goes to its container's object and a standalone surface to its own.
    void Upload(CSurface& surface, GLuint texture = 0)
    {
        const D3DSURFACE_DESC& desc = surface.Desc();
        const GLFormat format = FormatOf(desc.Format, m_bDecodeDXT);
        if (!texture) texture = surface.Container() ? surface.Container()->m_uHandle : surface.m_uHandle;
        // There is nowhere to upload to when no GL object exists, and GL has no call that writes
        // pixels into a renderbuffer. Levels of a system-memory texture do go through, because
        // their container has a GL texture.
        if (!texture || surface.m_uHandle2 || (desc.Pool == D3DPOOL_SYSTEMMEM && !surface.Container())) return;
        const bool bCube = surface.Container() && surface.Container()->Kind() == ResourceKind::CubeTexture;
        const GLint level = GLint(surface.Level());
        const GLsizei w = GLsizei(desc.Width), h = GLsizei(desc.Height);
        if (format.bDecoded) {
            // Four bytes for each texel, where DXT1 takes half a byte: a 256 x 256 level decodes
            // to 262144 bytes. The buffer lives only for this upload.
            std::vector<uint8_t> texels(size_t(desc.Width) * desc.Height * 4);
            DecodeDXT(desc.Format, surface.m_bytes.data(), desc.Width, desc.Height, texels.data());
            if (bCube)
                glTextureSubImage3D(texture, level, 0, 0, GLint(surface.Face()), w, h, 1, format.format, format.type,
                                    texels.data());
            else
                glTextureSubImage2D(texture, level, 0, 0, w, h, format.format, format.type, texels.data());
        } else if (format.bCompressed) {
            // By name, a cube map is addressed as a stack of six layers, so the face becomes the z
            // offset with a depth of 1. The byte count must match the blocks of the level exactly
            // or GL refuses the data.
            if (bCube)
                glCompressedTextureSubImage3D(texture, level, 0, 0, GLint(surface.Face()), w, h, 1, format.internal,
                                              GLsizei(surface.m_bytes.size()), surface.m_bytes.data());
            else
                glCompressedTextureSubImage2D(texture, level, 0, 0, w, h, format.internal,
                                              GLsizei(surface.m_bytes.size()), surface.m_bytes.data());
        } else if (bCube) {
            glTextureSubImage3D(texture, level, 0, 0, GLint(surface.Face()), w, h, 1, format.format, format.type,
                                surface.m_bytes.data());
        } else {
            glTextureSubImage2D(texture, level, 0, 0, w, h, format.format, format.type, surface.m_bytes.data());
        }
    }

    // The format alone decides the attachment point. D24S8 goes to the combined point, so that
    // stencil operations work as well as depth.
    static GLenum AttachmentOf(const CSurface& surface)
    {
        switch (surface.Desc().Format) {
        case D3DFMT_D24S8: return GL_DEPTH_STENCIL_ATTACHMENT;
        case D3DFMT_D16: return GL_DEPTH_ATTACHMENT;
        default: return GL_COLOR_ATTACHMENT0;
        }
    }

    // Handles the three places a surface can live: a renderbuffer, a level (and for cubes a face)
    // of a texture, or a texture of its own. pSurface must not be null, and whatever else is
    // attached to the framebuffer stays.
    static void AttachTo(GLuint fbo, const CSurface* pSurface)
    {
        const GLenum attachment = AttachmentOf(*pSurface);
        if (pSurface->m_uHandle2) {
            glNamedFramebufferRenderbuffer(fbo, attachment, GL_RENDERBUFFER, pSurface->m_uHandle);
        } else if (const CBaseTexture* pContainer = pSurface->Container()) {
            if (pContainer->Kind() == ResourceKind::CubeTexture)
                glNamedFramebufferTextureLayer(fbo, attachment, pContainer->m_uHandle, GLint(pSurface->Level()),
                                               GLint(pSurface->Face()));
            else
                glNamedFramebufferTexture(fbo, attachment, pContainer->m_uHandle, GLint(pSurface->Level()));
        } else {
            glNamedFramebufferTexture(fbo, attachment, pSurface->m_uHandle, 0);
        }
    }

    static void DetachAll(GLuint fbo)
    {
        glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0, 0, 0);
        // The combined point stands for both depth and stencil, so this also removes a D16 surface
        // attached to depth alone. Without it, a colour surface attached next would be joined to a
        // leftover depth buffer.
        glNamedFramebufferTexture(fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    }

    void Attach(GLuint fbo, const CSurface* pSurface)
    {
        DetachAll(fbo);
        AttachTo(fbo, pSurface);
    }

    // Rebuilds the attachments only when the pair of surfaces changes. The pair is remembered as
    // requested, even if the depth surface was left off, so an unsuitable one isn't examined again
    // on every draw.
    void BindTargets(const DrawState& state)
    {
        if (state.pRenderTarget == m_pAttachedColour && state.pDepth == m_pAttachedDepth) return;
        DetachAll(m_drawFbo);
        if (state.pRenderTarget) AttachTo(m_drawFbo, state.pRenderTarget);
        // A depth surface larger than the target is fine; one of another sample count is not drawn with.
        if (state.pDepth && state.pRenderTarget &&
            (state.pDepth->Desc().MultiSampleType != D3DMULTISAMPLE_NONE) ==
                (state.pRenderTarget->Desc().MultiSampleType != D3DMULTISAMPLE_NONE))
            AttachTo(m_drawFbo, state.pDepth);
        m_pAttachedColour = state.pRenderTarget;
        m_pAttachedDepth = state.pDepth;
    }

    // Marks both surfaces without checking which of them was written, so a later reader of the
    // bytes may fetch more than needed but never misses a change.
    static void MarkDrawn(const DrawState& state)
    {
        if (state.pRenderTarget) state.pRenderTarget->m_bBytesCurrent = false;
        if (state.pDepth) state.pDepth->m_bBytesCurrent = false;
    }

    // Compares and records in one step, so the caller has to pass the value on to GL whenever this
    // returns true. When one GL call depends on two states, each must be checked even if the first
    // has changed; otherwise the second stays unrecorded and causes a needless call later.
    bool Changed(const DeviceStates& s, D3DRENDERSTATETYPE state)
    {
        if (m_applied.renderStates[state] == s.renderStates[state]) return false;
        m_applied.renderStates[state] = s.renderStates[state];
        return true;
    }

    static void Enable(GLenum cap, bool bOn) { bOn ? glEnable(cap) : glDisable(cap); }

    void ApplyStates(const DrawState& state)
    {
        const DeviceStates& s = state.states;
        const auto& rs = s.renderStates;
        // Depth testing depends on the surface as well as the state, so it has a record of its own
        // instead of going through Changed. GL also writes no depth while the test is off.
        const bool bDepth = state.pDepth != nullptr && rs[D3DRS_ZENABLE] != 0;
        if (bDepth != m_bDepthTest) {
            Enable(GL_DEPTH_TEST, bDepth);
            m_bDepthTest = bDepth;
        }
        if (Changed(s, D3DRS_ZWRITEENABLE)) glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        if (Changed(s, D3DRS_ZFUNC)) glDepthFunc(CompareOf(rs[D3DRS_ZFUNC]));
        if (Changed(s, D3DRS_CULLMODE)) {
            // The upper-left origin turns windings over: Direct3D's clockwise is GL's counter-clockwise.
            Enable(GL_CULL_FACE, rs[D3DRS_CULLMODE] != D3DCULL_NONE);
            // The winding to be dropped is declared the front face, and front faces are culled:
            // D3DCULL_CW sets GL_CW, and other values set GL_CCW.
            glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_CW : GL_CCW);
            glCullFace(GL_FRONT);
        }
        if (Changed(s, D3DRS_FILLMODE))
            glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                             : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT : GL_FILL);
        if (Changed(s, D3DRS_STENCILENABLE)) Enable(GL_STENCIL_TEST, rs[D3DRS_STENCILENABLE] != 0);
        // Checked before the condition because || would skip it whenever the function has changed.
        // The blend source and the slope bias below are read early for the same reason.
        const bool bStencilRef = Changed(s, D3DRS_STENCILREF);
        if (Changed(s, D3DRS_STENCILFUNC) || bStencilRef)
            glStencilFunc(CompareOf(rs[D3DRS_STENCILFUNC]), GLint(rs[D3DRS_STENCILREF]), 0xFF);
        // Only the pass operation is a device state here; failing samples keep their value.
        if (Changed(s, D3DRS_STENCILPASS)) glStencilOp(GL_KEEP, GL_KEEP, StencilOpOf(rs[D3DRS_STENCILPASS]));
        if (Changed(s, D3DRS_ALPHABLENDENABLE)) Enable(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
        const bool bBlendFunc = Changed(s, D3DRS_SRCBLEND);
        if (Changed(s, D3DRS_DESTBLEND) || bBlendFunc) glBlendFunc(BlendOf(rs[D3DRS_SRCBLEND]), BlendOf(rs[D3DRS_DESTBLEND]));
        if (Changed(s, D3DRS_BLENDOP)) glBlendEquation(BlendOpOf(rs[D3DRS_BLENDOP]));
        if (Changed(s, D3DRS_BLENDFACTOR)) {
            float rgba[4];
            ColourOf(rs[D3DRS_BLENDFACTOR], rgba);
            glBlendColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
        if (Changed(s, D3DRS_COLORWRITEENABLE)) {
            const uint32_t m = rs[D3DRS_COLORWRITEENABLE];
            // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha, so 7 writes colour and
            // keeps the target's alpha.
            glColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
        }
        // Only plane 0 is supported, so the other bits of the mask have no effect.
        if (Changed(s, D3DRS_CLIPPLANEENABLE)) Enable(GL_CLIP_DISTANCE0, (rs[D3DRS_CLIPPLANEENABLE] & 1) != 0);
        const bool bSlope = Changed(s, D3DRS_SLOPESCALEDEPTHBIAS);
        const float fUnits = DepthUnits(state.pDepth);
        // Direct3D gives the bias as a fraction of the depth range, GL in the smallest steps of
        // the buffer. A bias of 0.0001 is about 1678 steps at 24 bits but only about 6.6 at 16, so
        // a change of depth format requires the offset to be sent again even when both states are
        // the same.
        if (Changed(s, D3DRS_DEPTHBIAS) || bSlope || fUnits != m_fDepthUnits) {
            const float fBias = FloatOf(rs[D3DRS_DEPTHBIAS]), fSlope = FloatOf(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
            // Fill and line have separate switches in GL; both are set so that wireframe drawing
            // is biased like solid drawing.
            Enable(GL_POLYGON_OFFSET_FILL, fBias != 0.0f || fSlope != 0.0f);
            Enable(GL_POLYGON_OFFSET_LINE, fBias != 0.0f || fSlope != 0.0f);
            glPolygonOffset(fSlope, fBias * fUnits);
            m_fDepthUnits = fUnits;
        }
        if (Changed(s, D3DRS_SCISSORTESTENABLE)) {
            Enable(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != 0);
            m_bScissorDirty = true;
        }
        // The rectangle is sent only while the test is on. If it is off, the dirty flag stays set
        // and the rectangle follows when the test is next enabled.
        if (rs[D3DRS_SCISSORTESTENABLE] && (m_bScissorDirty || std::memcmp(&m_applied.scissor, &s.scissor, sizeof s.scissor))) {
            glScissor(s.scissor.left, s.scissor.top, s.scissor.right - s.scissor.left, s.scissor.bottom - s.scissor.top);
            m_applied.scissor = s.scissor;
            m_bScissorDirty = false;
        }
        // The records hold nothing but 4-byte fields, so comparing bytes doesn't stumble over
        // padding. Two bit patterns of the same number, such as 0.0 and -0.0, merely cost an extra
        // call.
        if (std::memcmp(&m_applied.viewport, &s.viewport, sizeof s.viewport)) {
            glViewport(GLint(s.viewport.X), GLint(s.viewport.Y), GLsizei(s.viewport.Width), GLsizei(s.viewport.Height));
            glDepthRangef(s.viewport.MinZ, s.viewport.MaxZ);
            m_applied.viewport = s.viewport;
        }
        // Only the stages the program samples matter to the draw.
        const uint32_t uStages = uint32_t(state.pProgram->Desc().samplers.size());
        // Stages beyond the program's samplers keep whatever texture they had, which costs nothing
        // as the program can't read them. The count must not exceed kSamplerCount, the length of
        // the arrays indexed here.
        for (uint32_t stage = 0; stage < uStages; ++stage) {
            const CBaseTexture* pTexture = state.textures[stage];
            const GLuint texture = pTexture ? pTexture->m_uHandle : 0;
            if (texture != m_boundTextures[stage]) {
                glBindTextureUnit(stage, texture);
                m_boundTextures[stage] = texture;
            }
            // An empty stage has no use for filters, so its sampler waits until a texture is set.
            if (texture) ApplySampler(stage, s.samplerStates[stage]);
        }
    }

    void ApplySampler(uint32_t stage, const std::array<uint32_t, kSamplerStateCount>& ss)
    {
        auto& applied = m_applied.samplerStates[stage];
        // The states are compared as a set, and a single difference sends all of them. The record
        // starts out unknown, so the first use of a stage also gets to the bind at the end, and
        // after that the sampler stays on its unit.
        if (applied == ss) return;
        const GLuint sampler = m_samplers[stage];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(AddressOf(ss[D3DSAMP_ADDRESSU])));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(AddressOf(ss[D3DSAMP_ADDRESSV])));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(AddressOf(ss[D3DSAMP_ADDRESSW])));
        float border[4];
        ColourOf(ss[D3DSAMP_BORDERCOLOR], border);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        // Magnification never chooses between levels, so only nearest and linear exist and the mip
        // filter plays no part.
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, ss[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            GLint(MinFilterOf(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER])));
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, FloatOf(ss[D3DSAMP_MIPMAPLODBIAS]));
        // Direct3D's maximum level is the index of the most detailed level allowed, so it becomes
        // GL's minimum: 2 keeps levels 0 and 1 from being used. Unlike the bias above, it is
        // stored as an integer.
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(ss[D3DSAMP_MAXMIPLEVEL]));
        // GL raises an error for an anisotropy below 1, so a state of 0 is lifted to 1, which
        // means none.
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(std::max(1u, ss[D3DSAMP_MAXANISOTROPY])));
        glBindSampler(stage, sampler);
        applied = ss;
    }

    // Builds both stages and fills m_locations with the program's own uniforms first and the
    // prelude's four after them. ApplyProgram finds the second group by the count of the first, so
    // the order must be kept.
    bool CreateProgram(CProgram& program)
    {
        const ProgramDesc& desc = program.Desc();
        const GLuint vs = CompileStage(GL_VERTEX_SHADER, kVertexPrelude, desc.strVertex, program.m_strLog);
        const GLuint ps = CompileStage(GL_FRAGMENT_SHADER, kPixelPrelude, desc.strPixel, program.m_strLog);
        const GLuint handle = glCreateProgram();
        glAttachShader(handle, vs);
        glAttachShader(handle, ps);
        glLinkProgram(handle);
        // Attached shaders are only marked for deletion and disappear with the program, so nothing
        // has to remember their names.
        glDeleteShader(vs);
        glDeleteShader(ps);
        GLint iOk = 0;
        glGetProgramiv(handle, GL_LINK_STATUS, &iOk);
        // A stage that failed to compile is caught here too. m_uHandle is assigned only after this
        // test, and Draw checks it before using the program.
        if (!iOk) {
            char szLog[2048] = {};
            glGetProgramInfoLog(handle, sizeof szLog, nullptr, szLog);
            program.m_strLog += szLog;
            glDeleteProgram(handle);
            return false;
        }
        program.m_uHandle = handle;
        // A uniform the compiler removed gets location -1. It is kept so that positions still
        // match the description, and GL ignores values sent to it.
        for (const ProgramUniform& u : desc.uniforms)
            program.m_locations.push_back(glGetUniformLocation(handle, u.strName.c_str()));
        // Must follow the order of PreludeUniform, whose values index this group.
        for (const char* szName : {"vl_PixelOffset", "vl_ClipPlane0", "vl_AlphaFunc", "vl_AlphaRef"})
            program.m_locations.push_back(glGetUniformLocation(handle, szName));
        // Sampler i reads texture unit i, the same unit to which ApplyStates binds stage i. The
        // setting belongs to the program object, so it is made only once.
        for (size_t i = 0; i < desc.samplers.size(); ++i)
            glProgramUniform1i(handle, glGetUniformLocation(handle, desc.samplers[i].c_str()), GLint(i));
        return true;
    }

    void ApplyProgram(const DrawState& state, CProgram& program)
    {
        const GLuint handle = program.m_uHandle;
        if (&program != m_pAppliedProgram) {
            glUseProgram(handle);
            m_pAppliedProgram = &program;
        }
        // GL keeps uniform values in each program, so switching between programs needs no resend.
        // The flag covers the whole set: one changed value sends them all.
        if (program.m_bDirty) {
            const auto& uniforms = program.Desc().uniforms;
            for (size_t i = 0; i < uniforms.size(); ++i) {
                const GLint location = program.m_locations[i];
                const float* p = program.m_values.data() + program.Offsets()[i];
                // Sizes 1 to 4 are vectors; any other size is taken to be a 4 x 4 matrix, which
                // reads 16 floats.
                switch (uniforms[i].uFloats) {
                case 1: glProgramUniform1fv(handle, location, 1, p); break;
                case 2: glProgramUniform2fv(handle, location, 1, p); break;
                case 3: glProgramUniform3fv(handle, location, 1, p); break;
                case 4: glProgramUniform4fv(handle, location, 1, p); break;
                // Rows given, so GL's `v * M` is the row-vector product.
                default: glProgramUniformMatrix4fv(handle, location, 1, GL_TRUE, p); break;
                }
            }
            program.m_bDirty = false;
        }
        // The prelude's uniforms change seldom; GL is told only of changes.
        const DeviceStates& s = state.states;
        // Clip space is 2 units wide, so 1 / width is half a pixel. At 640 wide and a shift of
        // 0.984375 the offset is about 0.00154. The signs differ because x grows to the right but
        // y grows upward, and the move is right and down. The alpha function is stored as a float
        // so that one comparison covers all eight values.
        const float values[kPreludeFloats] = {m_fCentreShift / float(s.viewport.Width),
                                              -m_fCentreShift / float(s.viewport.Height),
                                              s.clipPlane0[0],
                                              s.clipPlane0[1],
                                              s.clipPlane0[2],
                                              s.clipPlane0[3],
                                              s.renderStates[D3DRS_ALPHATESTENABLE] ? float(s.renderStates[D3DRS_ALPHAFUNC]) : 0.0f,
                                              float(s.renderStates[D3DRS_ALPHAREF] & 0xFF)};
        std::vector<float>& applied = program.m_preludeValues;
        // The list is kept per program, as the uniforms are, and is empty until the first draw, so
        // the size test forces the first send.
        if (applied.size() == kPreludeFloats && std::equal(values, values + kPreludeFloats, applied.begin())) return;
        const GLint* prelude = program.m_locations.data() + program.Desc().uniforms.size();
        const float offset[4] = {values[0], values[1], 0.0f, 0.0f};
        glProgramUniform4fv(handle, prelude[kPixelOffset], 1, offset);
        glProgramUniform4fv(handle, prelude[kClipPlane], 1, values + 2);
        glProgramUniform1i(handle, prelude[kAlphaFunc], GLint(values[6]));
        glProgramUniform1f(handle, prelude[kAlphaRef], values[7]);
        applied.assign(values, values + kPreludeFloats);
    }

    // Sets up the vertex array in three steps: the attribute layout when the declaration changes,
    // then the buffer of each stream the declaration reads, then the index buffer.
    void ApplyInputs(const DrawState& state, const DrawCall& call)
    {
        if (state.pDecl != m_pAppliedDecl) {
            uint32_t uEnabled = 0;
            for (const D3DVERTEXELEMENT9& e : state.pDecl->Elements()) {
                const GLuint location = AttributeLocation(e.Usage, e.UsageIndex);
                uEnabled |= 1u << location;
                switch (e.Type) {
                case D3DDECLTYPE_D3DCOLOR:
                    // A D3DCOLOR lies in memory as B, G, R, A. Passing GL_BGRA as the size makes
                    // GL swap it to R, G, B, A, and the bytes are scaled to 0 to 1.
                    glVertexArrayAttribFormat(m_vao, location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, e.Offset);
                    break;
                case D3DDECLTYPE_UBYTE4:
                    // Not scaled, so the shader sees 0 to 255 as floats, which is what bone
                    // indices need.
                    glVertexArrayAttribFormat(m_vao, location, 4, GL_UNSIGNED_BYTE, GL_FALSE, e.Offset);
                    break;
                case D3DDECLTYPE_SHORT2:
                case D3DDECLTYPE_SHORT4:
                    glVertexArrayAttribFormat(m_vao, location, e.Type == D3DDECLTYPE_SHORT2 ? 2 : 4, GL_SHORT,
                                              GL_FALSE, e.Offset);
                    break;
                default:
                    // The float types are numbered from 0, so D3DDECLTYPE_FLOAT3 gives 2 - 0 + 1 =
                    // 3 components.
                    glVertexArrayAttribFormat(m_vao, location, GLint(e.Type - D3DDECLTYPE_FLOAT1 + 1), GL_FLOAT,
                                              GL_FALSE, e.Offset);
                    break;
                }
                // The layout refers to a stream number and not to a buffer, so later draws can
                // change buffers without touching the attributes.
                glVertexArrayAttribBinding(m_vao, location, e.Stream);
            }
            for (GLuint location = 0; location < 16; ++location) {
                const bool bOn = (uEnabled >> location) & 1;
                // Only attributes that differ from the last declaration are switched. One left
                // enabled would go on reading from a stream the new declaration may not supply.
                if (bOn != (((m_uEnabledAttributes >> location) & 1) != 0))
                    bOn ? glEnableVertexArrayAttrib(m_vao, location) : glDisableVertexArrayAttrib(m_vao, location);
            }
            m_uEnabledAttributes = uEnabled;
            m_pAppliedDecl = state.pDecl;
        }
        // Visits just the streams in the mask, lowest first, by clearing the lowest set bit each
        // time: 101 in binary gives stream 0, then stream 2.
        for (uint32_t uMask = state.pDecl->StreamMask(); uMask; uMask &= uMask - 1) {
            const uint32_t s = uint32_t(std::countr_zero(uMask));
            if (s == 0 && call.pUserVertices) {
                // The buffer gets new storage on each such draw, so GL need not wait for earlier
                // draws still using the old contents. Three vertices of 24 bytes copy 72 bytes.
                glNamedBufferData(m_userBuffer, GLsizeiptr(call.uElements) * call.uUserStride, call.pUserVertices,
                                  GL_STREAM_DRAW);
                glVertexArrayVertexBuffer(m_vao, 0, m_userBuffer, 0, GLsizei(call.uUserStride));
                // Stream 0 now points at the user buffer. Clearing the record makes the next draw
                // from a real buffer bind it again, even if it is the one used before.
                m_streams[0] = {};
                continue;
            }
            const StreamBinding& stream = state.streams[s];
            const GLuint buffer = stream.pBuffer ? stream.pBuffer->m_uHandle : 0;
            if (buffer != m_streams[s].buffer || stream.uOffset != m_streams[s].uOffset ||
                stream.uStride != m_streams[s].uStride) {
                glVertexArrayVertexBuffer(m_vao, s, buffer, stream.uOffset, GLsizei(stream.uStride));
                m_streams[s] = {buffer, stream.uOffset, stream.uStride};
            }
        }
        const GLuint indices = state.pIndices ? state.pIndices->m_uHandle : 0;
        // The index buffer binding is part of the vertex array, so it lasts from draw to draw and
        // is updated only on a change.
        if (indices != m_indices) {
            glVertexArrayElementBuffer(m_vao, indices);
            m_indices = indices;
        }
    }

    struct AppliedStream {
        GLuint buffer = 0;
        uint32_t uOffset = 0, uStride = 0;
    };

    // Declared first and therefore destroyed last among the members.
    std::unique_ptr<IGLWindowContext> m_context;
    bool m_bWindow;
    // True if the caller asked for decoding or the driver lacks S3TC. It must not change once
    // textures exist, because their storage was chosen by it.
    bool m_bDecodeDXT;
    // The move to Direct3D 9's pixel centres, in clip units times the viewport's size.
    float m_fCentreShift;
    GLuint m_drawFbo = 0, m_readFbo = 0, m_vao = 0, m_userBuffer = 0;
    GLuint m_samplers[kSamplerCount] = {};
    GLuint m_boundTextures[kSamplerCount] = {};
    AppliedStream m_streams[16] = {};
    GLuint m_indices = 0;
    uint32_t m_uEnabledAttributes = 0;
    // The values GL was last given, where ~0u in a render or sampler state stands for unknown.
    DeviceStates m_applied;
    bool m_bDepthTest = false;
    bool m_bScissorDirty = true;
    // Zero matches neither depth format, so the first draw always sends the depth bias.
    float m_fDepthUnits = 0.0f;
    // These four pointers are only compared with the wanted objects and own nothing; Destroyed
    // clears them.
    const CSurface* m_pAttachedColour = nullptr;
    const CSurface* m_pAttachedDepth = nullptr;
    const CDeclaration* m_pAppliedDecl = nullptr;
    const CProgram* m_pAppliedProgram = nullptr;
};

// The adapter as the GL strings describe it.
AdapterConfig GLAdapterConfig()
{
    // Begins with the defaults and replaces what GL can report. It must run while a context is
    // current, and strings too long for their fields are cut.
    AdapterConfig config = DefaultAdapterConfig();
    const char* szRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* szVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::snprintf(config.identifier.Description, sizeof config.identifier.Description, "%s", szRenderer);
    std::snprintf(config.identifier.Driver, sizeof config.identifier.Driver, "%s", szVersion);
    // A stable identifier from the strings, as a driver gives one per adapter.
    uint64_t uHash = 1469598103934665603ull;
    // Folds the bytes of both strings into one 64-bit number, whose overflow is intended. The
    // version is included, so a driver update gives a different identifier.
    for (const char* sz : {szRenderer, szVersion})
        for (; *sz; ++sz) uHash = (uHash ^ uint8_t(*sz)) * 1099511628211ull;
    config.identifier.DeviceIdentifier.Data1 = uint32_t(uHash);
    config.identifier.DeviceIdentifier.Data2 = uint16_t(uHash >> 32);
    config.identifier.DeviceIdentifier.Data3 = uint16_t(uHash >> 48);
    GLint iMaxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &iMaxSize);
    config.caps.MaxTextureWidth = config.caps.MaxTextureHeight = uint32_t(iMaxSize);
    // Stays at 1, meaning no anisotropy, if the driver doesn't know the query and leaves the
    // variable alone.
    GLfloat fMaxAnisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &fMaxAnisotropy);
    config.caps.MaxAnisotropy = uint32_t(fMaxAnisotropy);
    // Megabytes to bytes. Widening before the shift matters, since 4096 MB would already overflow
    // 32 bits.
    config.uDefaultPoolBudget = uint64_t(config.uDisplayMemoryMB) << 20;
    return config;
}

} // namespace

// Checks that GL works and describes the adapter first, then returns an object that can create
// back ends later. If no context can be made, the result is null and strWhy comes from the failed
// attempt.
CDirect3D9* CreateGLDirect3D(std::string& strWhy, IWindowSystem* pWindowSystem, uint32_t uDisplayMemoryMB)
{
    AdapterConfig config;
    {
        // This context exists only for the queries; the inner scope destroys it before a back end
        // makes its own.
        CGLContext probe;
        if (!probe.Create(strWhy)) return nullptr;
        config = GLAdapterConfig();
    }
    // The caller's memory size replaces the default, so the budget computed from that default has
    // to be worked out again.
    config.uDisplayMemoryMB = uDisplayMemoryMB;
    config.uDefaultPoolBudget = uint64_t(uDisplayMemoryMB) << 20;
    if (pWindowSystem) {
        const DisplayMode mode = pWindowSystem->GetCurrentDisplayMode();
        config.displayMode = {uint32_t(mode.m_iWidth), uint32_t(mode.m_iHeight), uint32_t(mode.m_iRefreshRate),
                              D3DFMT_X8R8G8B8};
    }
    // The function keeps pWindowSystem and uses it whenever a back end is created, so the window
    // system must outlive that use. The configuration is passed in at that time, which lets
    // bDecodeDXT be chosen after this function has returned.
    return new CDirect3D9(std::move(config), [pWindowSystem](AdapterConfig& config) -> std::unique_ptr<IBackend> {
        if (pWindowSystem) {
            if (std::unique_ptr<IGLWindowContext> window = pWindowSystem->CreateGLContext()) {
                // The back end's constructor queries GL at once, so the context has to be current
                // before it runs.
                window->MakeCurrent();
                return std::make_unique<CGLBackend>(std::move(window), true, config.bDecodeDXT);
            }
        }
        // Reached without a window system, or when it could not supply a context. The back end
        // then draws off screen and Present only flushes.
        auto context = std::make_unique<CGLContext>();
        std::string strWhy;
        // The reason stays in this local string, since the caller's strWhy may be gone by now; a
        // null back end is the only sign of failure.
        if (!context->Create(strWhy)) return nullptr;
        return std::make_unique<CGLBackend>(std::move(context), false, config.bDecodeDXT);
    });
}

} // namespace Platform::D3D9
