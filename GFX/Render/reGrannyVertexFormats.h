#pragma once
// The ten vertex formats a model mesh may be drawn in: the model-file layout
// each accepts, when it may be chosen, and how one model-file vertex becomes
// one compact GPU vertex. Positions are quantised over the whole model's box,
// so one dequantisation serves every mesh of it; directions go into colours.
#include <cstdint>
#include <vector>

#include "Platform/D3D9/D3D9.h"
#include "Platform/Models/GrannyTypes.h"

namespace GFX {

// Permission bits of a format.
inline constexpr uint32_t kGrannyFormatInstanced = 0x1;
inline constexpr uint32_t kGrannyFormatWind = 0x2;

inline constexpr uint32_t kGrannyFormatCount = 10;
// The largest bone index whose register offset (index x 3) fits a byte.
inline constexpr uint32_t kGrannyMaxBoneIndex = 85;

struct GrannyVertexFormat {
    const char* szName;
    uint32_t uFlags;
    uint32_t uGrannySize;
    uint32_t uGpuSize;
    granny_type layout;  // closed by its end member
    std::vector<D3DVERTEXELEMENT9> elements;
    bool bSkinned;
};

const GrannyVertexFormat& GetGrannyVertexFormat(uint32_t uFormat);

// The first format whose layout equals the given one member by member (kind,
// name with case ignored, width, and count) and whose flags hold every
// required bit; -1 when none does.
int32_t FindGrannyVertexFormat(const granny_data_type_definition* pLayout, uint32_t uRequiredFlags);

// Creates the declarations in table order; one that fails is logged in "GrVF" and stays null.
void GrannyVF_Init(IDirect3DDevice9* pDevice);
void GrannyVF_Done();
// Null outside Init and Done or for a format whose declaration failed.
IDirect3DVertexDeclaration9* GetGrannyVertexDeclaration(uint32_t uFormat);

// Per axis: a stored short q stands for q x step + centre.
struct GrannyQuantisation {
    float scale = 1.0f;
    float offset[3] = {};
    float centre[3] = {};
    float step = 1.0f;
};
// The box's half range rounded out to whole units on every axis; a box of
// no extent quantises with a half range of 1.
GrannyQuantisation QuantiseGrannyBox(const float boxMin[3], const float boxMax[3]);

// A model-file vertex taken apart by member name; what the layout lacks stays zero.
struct GrannySourceVertex {
    float position[3] = {}, normal[3] = {}, tangent[3] = {}, binormal[3] = {};
    float uv[3][2] = {};
    uint8_t weights[4] = {}, bones[4] = {};
};
GrannySourceVertex ReadGrannyVertex(const GrannyVertexFormat& format, const uint8_t* pVertex);

// One GPU vertex of the format (uGpuSize bytes) for the given instance number.
void EncodeGrannyVertex(const GrannyVertexFormat& format, const GrannySourceVertex& v, const GrannyQuantisation& q,
                        int16_t iInstance, uint8_t* pOut);

// The low 16 bits of trunc(v), taken exactly for any magnitude; 0 for what is no number.
int16_t TruncLow16(float fValue);
// A unit vector's colour bytes trunc((c + 1) x 127) in memory order z, y, x, then the fourth.
uint32_t PackGrannyDirection(const float v[3], uint8_t uFourth);

} // namespace GFX
