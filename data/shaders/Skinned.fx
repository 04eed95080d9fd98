// Skinned meshes. Defines: BONES1 to BONES4 the bones that move a vertex
// (all four without one), DIFFUSEMAP samples the diffuse texture, SHADOW
// darkens what the shadow map hides from the sun, NORMALMAP reads the
// 40-byte layout the render object picks for such materials (the 32-byte
// one otherwise). POINTLIGHTS n (0 to 3) adds the light of the object's
// nearest n point lights to what the sun's shadow leaves. The shadow-map
// and z-pass companions add RT_SHADOWMAP or RT_ZBUFFER.
//
// The palette holds three rows per bone, each a row of the bone's 3 x 4
// matrix; a vertex names its bones by their first row. Weights are used as
// stored: the loader drops the small ones without spreading them.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 Skeleton[210];
float4 MaterialColor = {1, 1, 1, 1};
#include "lib/MeshPointLights.fh"
#include "lib/ShadowMap.fh"
#ifdef SHADOW_RECEIVER
float4x4 LightWorldViewProjectionPersp;
#endif
#ifdef RT_SHADOWMAP
float4x4 LightWorldViewProjection;
#endif

#if !defined(RT_SHADOWMAP) && !defined(RT_ZBUFFER)
string ShadowmapShader = "Skinned.fx";
string ZPassShader = "Skinned.fx";
#endif

#if defined(BONES1)
#define INFLUENCES 1
#elif defined(BONES2)
#define INFLUENCES 2
#elif defined(BONES3)
#define INFLUENCES 3
#else
#define INFLUENCES 4
#endif

glsl SkinnedVertex {
#include "lib/Mesh.fh"
#include "lib/ShadowCaster.fh"
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_TEXCOORD0) in vec2 inUV;
#ifdef NORMALMAP
layout(location = VL_COLOR0) in vec4 inBoneRows;
#else
layout(location = VL_COLOR1) in vec4 inBoneRows;
#endif
layout(location = VL_TEXCOORD0 + 1) in vec4 inWeights;
out vec2 uv;
out vec4 shadowCoord;
out vec3 world;

vec3 ByBone(int row, vec4 p) { return vec3(dot(Skeleton[row], p), dot(Skeleton[row + 1], p), dot(Skeleton[row + 2], p)); }

void main()
{
    vec4 p = vec4(SkinnedPosition(inPosition), 1.0);
    ivec4 rows = clamp(BoneRows(inBoneRows), 0, 207);
    vec4 w = BoneWeights(inWeights);
    vec3 skinned = ByBone(rows.x, p) * w.x;
#if INFLUENCES > 1
    skinned += ByBone(rows.y, p) * w.y;
#endif
#if INFLUENCES > 2
    skinned += ByBone(rows.z, p) * w.z;
#endif
#if INFLUENCES > 3
    skinned += ByBone(rows.w, p) * w.w;
#endif
    uv = MeshUV(inUV);
#if POINTLIGHTS > 0
    world = (vec4(skinned, 1.0) * World).xyz;
#else
    world = vec3(0.0);
#endif
#ifdef SHADOW_RECEIVER
    shadowCoord = vec4(skinned, 1.0) * LightWorldViewProjectionPersp;
#else
    shadowCoord = vec4(0.0);
#endif
#ifdef RT_SHADOWMAP
    vl_Position(ShadowCasterPosition(vec4(skinned, 1.0) * LightWorldViewProjection));
#else
    vl_Position(vec4(skinned, 1.0) * WorldViewProjection);
#endif
}
}

#include "lib/MeshPixel.fh"

technique Skinned {
    pass P0 {
        VertexShader = SkinnedVertex;
        PixelShader = MeshPixel;
        ZEnable = true;
        ZFunc = LessEqual;
#include "lib/CompanionStates.fh"
    }
}
