// The device interface's cost over GL: 2,000 indexed draws of two triangles
// into 256 x 256, with a state change every tenth draw, through the
// interface and as the same GL calls made directly, on llvmpipe offscreen.
// Both end with glFinish, so the GPU work is inside the measured time. Also
// the read-back of a 1280 x 720 target.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3D9/GLContext.h"

using namespace Platform::D3D9;

namespace {

// Both draw benchmarks loop over this count, which gives 200 state settings a frame at one for
// every ten draws.
constexpr int kDraws = 2000;

// Twelve bytes of position and four of colour make a stride of 16. The offset 12 is repeated in
// the vertex declaration and in the direct GL attribute format, so a new field means changing
// both.
struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
};

const Vertex kQuad[4] = {{-0.25f, -0.25f, 0.5f, 0xFFFF0000}, {0.25f, -0.25f, 0.5f, 0xFF00FF00},
                         {-0.25f, 0.25f, 0.5f, 0xFF0000FF}, {0.25f, 0.25f, 0.5f, 0xFFFFFFFF}};
// The triangles share the edge between vertices 1 and 2 and run the same way round, so face
// culling treats them alike.
const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};

// Only a body: the version line, the VL_ locations and vl_Position are not defined here, so the
// device has to supply them ahead of it.
const char* const kVertexBody = R"(
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_COLOR0) in vec4 inColour;
out vec4 colour;
void main() { colour = inColour; vl_Position(vec4(inPosition, 1.0)); }
)";
const char* const kPixelBody = R"(
in vec4 colour;
void main() { vl_Output(colour); }
)";

// Owns the device and what is drawn with it. The pointers start as null, so the destructor can run
// after Make has stopped at any of its returns.
struct InterfaceScene {
    CDirect3D9* pD3D = nullptr;
    IDirect3DDevice9* pDevice = nullptr;
    IDirect3DVertexBuffer9* pVertices = nullptr;
    IDirect3DIndexBuffer9* pIndices = nullptr;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    IProgram* pProgram = nullptr;

    bool Make(uint32_t uWidth, uint32_t uHeight, std::string& strWhy)
    {
        pD3D = CreateGLDirect3D(strWhy);
        if (!pD3D) return false;
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = uWidth;
        params.BackBufferHeight = uHeight;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        params.EnableAutoDepthStencil = 1;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (FAILED(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice))) return false;
        void* p = nullptr;
        pDevice->CreateVertexBuffer(sizeof kQuad, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pVertices, nullptr);
        pVertices->Lock(0, 0, &p, 0);
        std::memcpy(p, kQuad, sizeof kQuad);
        pVertices->Unlock();
        pDevice->CreateIndexBuffer(sizeof kIndices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices,
                                   nullptr);
        pIndices->Lock(0, 0, &p, 0);
        std::memcpy(p, kIndices, sizeof kIndices);
        pIndices->Unlock();
        // Position as three floats at offset 0, colour at offset 12, matching Vertex; the end
        // marker closes the list.
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              D3DDECL_END};
        pDevice->CreateVertexDeclaration(elements, &pDecl);
        ProgramDesc desc;
        desc.strVertex = kVertexBody;
        desc.strPixel = kPixelBody;
        if (FAILED(pDevice->CreateProgram(desc, &pProgram))) return false;
        pDevice->SetVertexDeclaration(pDecl);
        pDevice->SetStreamSource(0, pVertices, 0, sizeof(Vertex));
        pDevice->SetIndices(pIndices);
        pDevice->SetProgram(pProgram);
        // The blend factors are set once, so the drawing loop only switches blending on and off.
        pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        return true;
    }
    ~InterfaceScene()
    {
        if (pDevice) {
            // Unbinding first lets the device drop its hold on these objects before they are
            // released. The device follows, and the Direct3D object that made it goes last.
            pDevice->SetVertexDeclaration(nullptr);
            pDevice->SetStreamSource(0, nullptr, 0, 0);
            pDevice->SetIndices(nullptr);
            pDevice->SetProgram(nullptr);
            // The null test matters when Make returned before creating the program.
            for (IUnknown* r : std::initializer_list<IUnknown*>{pVertices, pIndices, pDecl, pProgram})
                if (r) r->Release();
            pDevice->Release();
        }
        if (pD3D) pD3D->Release();
    }
};

void BM_DrawsThroughTheInterface(benchmark::State& state)
{
    InterfaceScene scene;
    std::string strWhy;
    if (!scene.Make(256, 256, strWhy)) {
        state.SkipWithError(("no GL 4.5 context: " + strWhy).c_str());
        return;
    }
    IDirect3DDevice9* pDevice = scene.pDevice;
    for (auto _ : state) {
        pDevice->BeginScene();
        pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        for (int i = 0; i < kDraws; ++i) {
            // Draws 0 to 9 run without blending, 10 to 19 with it, and so on. The last ten of a
            // frame blend, so the first setting of the next frame is a real change too.
            if (i % 10 == 0) pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, (i / 10) & 1);
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
        }
        pDevice->EndScene();
        // Called directly on the context that the interface's device made, so the scene has to be
        // alive here.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DrawsThroughTheInterface)->Unit(benchmark::kMillisecond);

GLuint Compile(GLenum stage, const char* szSource)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &szSource, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same work as GL calls of one's own: a framebuffer object, one program, the same states.
void BM_DrawsAsDirectGL(benchmark::State& state)
{
    // Declared first and so destroyed last: the deletions at the end of the function still need
    // the context.
    CGLContext context;
    std::string strWhy;
    if (!context.Create(strWhy)) {
        state.SkipWithError(("no GL 4.5 context: " + strWhy).c_str());
        return;
    }
    GLuint colour, depth, fbo, vao, vbo, ibo;
    glCreateTextures(GL_TEXTURE_2D, 1, &colour);
    glTextureStorage2D(colour, 1, GL_RGBA8, 256, 256);
    glCreateTextures(GL_TEXTURE_2D, 1, &depth);
    glTextureStorage2D(depth, 1, GL_DEPTH24_STENCIL8, 256, 256);
    glCreateFramebuffers(1, &fbo);
    glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0, colour, 0);
    glNamedFramebufferTexture(fbo, GL_DEPTH_STENCIL_ATTACHMENT, depth, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glCreateBuffers(1, &vbo);
    glNamedBufferData(vbo, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glCreateBuffers(1, &ibo);
    glNamedBufferData(ibo, sizeof kIndices, kIndices, GL_STATIC_DRAW);
    glCreateVertexArrays(1, &vao);
    glVertexArrayAttribFormat(vao, 0, 3, GL_FLOAT, GL_FALSE, 0);
    // The colour 0xFFFF0000 lies in memory as the bytes 00 00 FF FF, which GL_BGRA reads as blue,
    // green, red, alpha, giving opaque red. Normalising turns 255 into 1.0. Location 4 is the one
    // the vertex shader below names.
    glVertexArrayAttribFormat(vao, 4, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 12);
    glVertexArrayAttribBinding(vao, 0, 0);
    glVertexArrayAttribBinding(vao, 4, 0);
    glEnableVertexArrayAttrib(vao, 0);
    glEnableVertexArrayAttrib(vao, 4);
    // The stride is 16 bytes, and both attributes draw from this one binding.
    glVertexArrayVertexBuffer(vao, 0, vbo, 0, sizeof(Vertex));
    glVertexArrayElementBuffer(vao, ibo);
    glBindVertexArray(vao);
    const GLuint program = glCreateProgram();
    // The device's prelude does the same: Direct3D's pixel centres, clip plane 0, the alpha test.
    glAttachShader(program, Compile(GL_VERTEX_SHADER, R"(#version 450 core
layout(location = 0) in vec3 inPosition;
layout(location = 4) in vec4 inColour;
uniform vec4 vl_PixelOffset;
uniform vec4 vl_ClipPlane0;
out gl_PerVertex { vec4 gl_Position; float gl_ClipDistance[1]; };
out vec4 colour;
void main()
{
    colour = inColour;
    vec4 p = vec4(inPosition, 1.0);
    gl_ClipDistance[0] = dot(p, vl_ClipPlane0);
    gl_Position = vec4(p.xy + vl_PixelOffset.xy * p.w, p.zw);
}
)"));
    // Alpha is brought to a whole number from 0 to 255 before the test: 0.5 becomes 128.
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, R"(#version 450 core
in vec4 colour;
layout(location = 0) out vec4 outColour;
uniform int vl_AlphaFunc;
uniform float vl_AlphaRef;
void main()
{
    float a = floor(clamp(colour.a, 0.0, 1.0) * 255.0 + 0.5);
    if (!(vl_AlphaFunc == 0 || vl_AlphaFunc == 8 || (vl_AlphaFunc == 5 && a > vl_AlphaRef))) discard;
    outColour = colour;
}
)"));
    // No uniform is set after linking, so all of them hold GL's initial 0. The pixel offset then
    // moves nothing, and an alpha function of 0 lets every pixel through.
    glLinkProgram(program);
    glUseProgram(program);
    // Gives Direct3D's upper left origin and depth range of 0 to 1. The quad's z of 0.5 is stored
    // as depth 0.5, where GL's default range would make it 0.75.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glViewport(0, 0, 256, 256);
    glEnable(GL_DEPTH_TEST);
    // Every draw lies at the same depth, so equal has to pass. With GL_LESS only the first draw of
    // a frame would be shaded and the rest rejected.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float black[4] = {0, 0, 0, 1};
    const float one = 1.0f;
    for (auto _ : state) {
        glClearNamedFramebufferfv(fbo, GL_COLOR, 0, black);
        glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &one);
        for (int i = 0; i < kDraws; ++i) {
            // The same pattern as through the interface: off for draws 0 to 9, on for 10 to 19.
            if (i % 10 == 0) ((i / 10) & 1) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        // Waits for the drawing to end, as the interface's loop does, so both times cover the same
        // work.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
    glDeleteTextures(1, &depth);
}
BENCHMARK(BM_DrawsAsDirectGL)->Unit(benchmark::kMillisecond);

void BM_ReadBack1280x720(benchmark::State& state)
{
    InterfaceScene scene;
    std::string strWhy;
    if (!scene.Make(1280, 720, strWhy)) {
        state.SkipWithError(("no GL 4.5 context: " + strWhy).c_str());
        return;
    }
    // ReadSurface is called on CDevice9, hence the cast down; it holds only while the scene's
    // device is of that class.
    CDevice9& device = *static_cast<CDevice9*>(scene.pDevice);
    IDirect3DSurface9* pBack = nullptr;
    // GetBackBuffer adds a reference, which is released after the loop and before the scene takes
    // the device down.
    device.GetBackBuffer(0, 0, 0, &pBack);
    for (auto _ : state) {
        // A fresh clear gives each read-back a newly written target. Its cost is part of the
        // measured time.
        device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
        // The clear is finished before the read begins, so the read does not have to wait for it.
        glFinish();
        benchmark::DoNotOptimize(device.ReadSurface(pBack).data());
    }
    pBack->Release();
}
BENCHMARK(BM_ReadBack1280x720)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
