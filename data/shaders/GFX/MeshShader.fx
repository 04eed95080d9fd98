// Model meshes. The vertex format comes as V<name> (VNUV ... VSKINTSUVS),
// BONES<n> names the bones a skinned vertex blends, MAX_INST n the copies an
// instanced draw holds (each copy's index in the position's w). Rigid
// positions are dequantised by the object matrix; skinned ones by
// UnpackCoef (centre, step), then blended through the palette of three rows
// a bone, whose register offsets the vertices carry. DIFFUSEMAP samples the
// diffuse texture, SHADOW darkens what the shadow map hides from the sun;
// the shadow-map and z-pass companions add RT_SHADOWMAP or RT_ZBUFFER.
#if defined(VSKINNUVS) || defined(VSKINNUV2) || defined(VSKINTSUVS)
#define SKINNED 1
#endif
#if defined(VTSUVS) || defined(VTSUV2) || defined(VTSUV2S) || defined(VTSUV3S) || defined(VSKINTSUVS)
#define TANGENTFRAME 1
#endif

#ifdef MAX_INST
float4x4 WorldViewProjection[MAX_INST];
int InstancesSupported = MAX_INST;
#else
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
int InstancesSupported = 1;
#endif
float4 MaterialColor = {1, 1, 1, 1};

#include "../lib/ShadowMap.fh"
#ifdef MAX_INST
float4x4 LightWorldViewProjectionPersp[MAX_INST];
float4x4 LightWorldViewProjection[MAX_INST];
#else
float4x4 LightWorldViewProjectionPersp;
float4x4 LightWorldViewProjection;
#endif

#ifdef SKINNED
float4 UnpackCoef = {0, 0, 0, 1};
float4 Skeleton[384];
#if defined(BONES1)
#define BONES 1
#elif defined(BONES2)
#define BONES 2
#elif defined(BONES3)
#define BONES 3
#else
#define BONES 4
#endif
#endif

#if !defined(RT_SHADOWMAP) && !defined(RT_ZBUFFER)
string ShadowmapShader = "GFX/MeshShader.fx";
string ZPassShader = "GFX/MeshShader.fx";
#endif

#ifdef DIFFUSEMAP
texture DiffuseMap;
float4 DiffuseRemap = {0, 0, 1, 1};
sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
#endif

glsl MeshVertex {
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_TEXCOORD0) in vec4 inUV;
#ifdef SKINNED
layout(location = VL_BLENDINDICES) in vec4 inBones;
layout(location = VL_BLENDWEIGHT) in vec4 inWeights;
#endif
#ifdef TANGENTFRAME
layout(location = VL_COLOR0) in vec4 inTangent;
layout(location = VL_COLOR1) in vec4 inBinormal;
#elif defined(SKINNED)
layout(location = VL_NORMAL) in vec4 inNormal;
#else
layout(location = VL_COLOR0) in vec4 inNormal;
#endif
out vec2 uv;
out vec3 normal;
out vec4 shadowCoord;
#include "../lib/ShadowCaster.fh"

// The packed bytes stand for -1 .. 1.
vec3 Direction(vec4 bytes) { return bytes.xyz * (255.0 / 127.0) - 1.0; }

#ifdef SKINNED
vec3 ThroughBone(int first, vec4 p)
{
    return vec3(dot(p, Skeleton[first]), dot(p, Skeleton[first + 1]), dot(p, Skeleton[first + 2]));
}
#endif

void main()
{
    uv = inUV.xy / 4000.0;
#ifdef TANGENTFRAME
    normal = cross(Direction(inTangent), Direction(inBinormal));
#else
    normal = Direction(inNormal);
#endif
#ifdef SKINNED
    vec4 p = vec4(inPosition.xyz * UnpackCoef.w + UnpackCoef.xyz, 1.0);
    ivec4 first = ivec4(inBones * 255.0 + 0.5);
    vec3 skinned = vec3(0.0);
    for (int i = 0; i < BONES && i < 4; ++i) skinned += inWeights[i] * ThroughBone(first[i], p);
    vec4 position = vec4(skinned, 1.0);
#else
    vec4 position = vec4(inPosition.xyz, 1.0);
#endif
#ifdef MAX_INST
    int copy = int(inPosition.w);
    mat4 toScreen = WorldViewProjection[copy], toLight = LightWorldViewProjection[copy];
    mat4 toMap = LightWorldViewProjectionPersp[copy];
#else
    mat4 toScreen = WorldViewProjection, toLight = LightWorldViewProjection, toMap = LightWorldViewProjectionPersp;
#endif
#ifdef RT_SHADOWMAP
    vl_Position(ShadowCasterPosition(position * toLight));
#else
    vl_Position(position * toScreen);
#endif
    shadowCoord = position * toMap;
}
}

glsl MeshPixel {
#include "../lib/Static.fh"
#include "../lib/ShadowLight.fh"
in vec2 uv;
in vec3 normal;
in vec4 shadowCoord;
void main()
{
    vec4 colour = MaterialColor;
#ifdef DIFFUSEMAP
    colour *= texture(DiffuseSampler, RemapUV(uv, DiffuseRemap));
#endif
    // A little shading from above keeps the parts of a model apart.
    colour.rgb *= 0.75 + 0.25 * clamp(normalize(normal).z, 0.0, 1.0);
    colour.rgb *= ShadowLight(shadowCoord, SHADOW_AS_GROUND);
#if defined(RT_SHADOWMAP)
    colour = ShadowMapColour(false);
#elif defined(RT_ZBUFFER)
    colour = vec4(0.0);
#endif
    vl_Output(colour);
}
}

technique Mesh {
    pass P0 {
        VertexShader = MeshVertex;
        PixelShader = MeshPixel;
        ZEnable = true;
        ZFunc = LessEqual;
#include "../lib/CompanionStates.fh"
    }
}
