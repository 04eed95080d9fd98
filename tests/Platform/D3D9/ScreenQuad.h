#pragma once
// Drawing in screen pixels on a device with programs: vertices in pixels
// (Direct3D 9's pixel centres sit on the integers), depth, colour and
// texture coordinates; a program of the screen vertex stage and a pixel
// stage; quads of two triangles.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/D3D9/D3D9.h"

namespace DeviceTest {

struct ScreenVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

inline const D3DVERTEXELEMENT9 kScreenVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END,
};

inline const char* const kScreenVertexStage = R"(
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_COLOR0) in vec4 inColour;
layout(location = VL_TEXCOORD0) in vec2 inUV;
uniform vec4 Screen;
out vec4 colour;
out vec2 uv;
void main()
{
    colour = inColour;
    uv = inUV;
    vl_Position(vec4(inPosition.x / Screen.x * 2.0 - 1.0, 1.0 - inPosition.y / Screen.y * 2.0, inPosition.z, 1.0));
}
)";

inline const char* const kColourStage = R"(
in vec4 colour;
void main() { vl_Output(colour); }
)";

// Sampler "Diffuse" of stage 0.
inline const char* const kTextureStage = R"(
in vec4 colour;
in vec2 uv;
uniform sampler2D Diffuse;
void main() { vl_Output(texture(Diffuse, uv)); }
)";

// The uniform "Screen" holds the target's size.
inline IProgram* MakeScreenProgram(IDirect3DDevice9* pDevice, const char* szPixel, std::vector<std::string> samplers)
{
    ProgramDesc desc;
    desc.strVertex = kScreenVertexStage;
    desc.strPixel = szPixel;
    desc.uniforms = {{"Screen", 4}};
    desc.samplers = std::move(samplers);
    IProgram* pProgram = nullptr;
    EXPECT_EQ(pDevice->CreateProgram(desc, &pProgram), D3D_OK) << (pProgram ? pProgram->GetLog() : "");
    return pProgram;
}

inline void UseScreenProgram(IDirect3DDevice9* pDevice, IProgram* pProgram, float fWidth, float fHeight)
{
    pDevice->SetProgram(pProgram);
    const float screen[4] = {fWidth, fHeight, 0, 0};
    pDevice->SetProgramConstantF(0, screen, 4);
}

// Over [x0, x1) x [y0, y1), texture corners 0 and 1.
inline void DrawScreenQuad(IDirect3DDevice9* pDevice, float x0, float y0, float x1, float y1, float z, D3DCOLOR colour)
{
    const ScreenVertex v[6] = {{x0, y0, z, colour, 0, 0}, {x1, y0, z, colour, 1, 0}, {x0, y1, z, colour, 0, 1},
                               {x1, y0, z, colour, 1, 0}, {x1, y1, z, colour, 1, 1}, {x0, y1, z, colour, 0, 1}};
    ASSERT_EQ(pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(ScreenVertex)), D3D_OK);
}

} // namespace DeviceTest
