// Immediate-mode drawing against its bare minimum: 100,000 coloured,
// textured vertices given one by one and drawn by GrEnd, and the same floats
// pushed into a reserved std::vector and drawn by one user-pointer draw, both
// on the recording device with the same declaration bound.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "GFX/Scene/gfxGr.h"
#include "Platform/D3D9/D3D9Device.h"

using namespace Platform::D3D9;

namespace {

constexpr int kVertices = 100000;
constexpr int32_t kFormat = GFX::kGrDiffuse | GFX::kGrTexture;

// Each benchmark builds its own Device, before its timed loop starts. The constructor leaves a
// scene open with the declaration bound, and the destructor closes that scene.
struct Device {
    CDirect3D9* pD3D = CreateRecordingDirect3D();
    IDirect3DDevice9* pDevice = nullptr;
    IDirect3DVertexDeclaration9* pDecl = nullptr;

    Device()
    {
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = params.BackBufferHeight = 64;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice);
        // Position takes bytes 0 to 11, colour 12 to 15 and the texture coordinate 16 to 23. That
        // makes 24 bytes a vertex, which the plain benchmark must match with its six floats and
        // its stride.
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END};
        pDevice->CreateVertexDeclaration(elements, &pDecl);
        pDevice->SetVertexDeclaration(pDecl);
        pDevice->BeginScene();
        GFX::GrInit(pDevice);
    }
    ~Device()
    {
        // The immediate-mode layer was given this device, so it shuts down while the device still
        // exists; the releases then go in reverse order of creation.
        GFX::GrShutdown();
        pDevice->EndScene();
        pDecl->Release();
        pDevice->Release();
        pD3D->Release();
    }
};

void BM_GrVertices(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        GFX::GrBegin(kFormat, GFX::kGrTriangleList, false);
        for (int i = 0; i < kVertices; ++i) {
            // The index fills the low 24 bits under a full top byte: i = 99,999 gives 0xFF01869F,
            // so the index never spills into that byte.
            GFX::GrColor(0xFF000000u | uint32_t(i));
            GFX::GrTexCoord(float(i & 1), float(i & 2));
            GFX::GrVertex(float(i), float(i + 1), float(i + 2));
        }
        GFX::GrEnd();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_GrVertices)->Unit(benchmark::kMicrosecond);

void BM_ReservedVectorAndOneDraw(benchmark::State& state)
{
    Device device;
    std::vector<float> floats;
    // Reserving all 600,000 floats here, and clearing without giving up capacity in the loop,
    // keeps reallocation out of the timing.
    floats.reserve(size_t(kVertices) * 6);
    for (auto _ : state) {
        floats.clear();
        for (int i = 0; i < kVertices; ++i) {
            const uint32_t uColour = 0xFF000000u | uint32_t(i);
            float fColour;
            // The bits are copied, not converted: a cast to float would store the colour's numeric
            // value instead of its four bytes.
            std::memcpy(&fColour, &uColour, 4);
            floats.push_back(float(i));
            floats.push_back(float(i + 1));
            floats.push_back(float(i + 2));
            floats.push_back(fColour);
            floats.push_back(float(i & 1));
            floats.push_back(float(i & 2));
        }
        // Integer division gives 33,333 triangles, which use 99,999 vertices; the last one is
        // stored but not drawn. The stride of 24 is six floats of four bytes.
        device.pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, kVertices / 3, floats.data(), 24);
        benchmark::DoNotOptimize(floats.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ReservedVectorAndOneDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
