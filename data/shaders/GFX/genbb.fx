// Billboard atlas cells. The generator swaps each operation's own effect for
// this one with that effect's defines, so the vertices are read the same
// way: V<format> (and BONES<n>, MAX_INST n) is a model mesh's layout, no
// V define the static mesh's (NORMALMAP: its 32-byte layout). The colour
// pass writes the lit diffuse colour with its alpha; GenerateNMap writes the
// normal as the cell sees it, packed into 0..1. The static layouts carry no
// normal: their cells show the unlit colour and face the eye in the normal
// map. Context defines (SHADOW, POINTLIGHTS, ...) are ignored: a cell is lit
// by the sun and the sky alone.
#if defined(VSKINNUVS) || defined(VSKINNUV2) || defined(VSKINTSUVS)
#define SKINNED 1
#endif
#if defined(VTSUVS) || defined(VTSUV2) || defined(VTSUV2S) || defined(VTSUV3S) || defined(VSKINTSUVS)
#define TANGENTFRAME 1
#endif
#if defined(VNUV) || defined(VNUV2) || defined(VNUVS) || defined(VTSUVS) || defined(VTSUV2) || defined(VTSUV2S) || defined(VTSUV3S) || defined(SKINNED)
#define MODELMESH 1
#else
#define NO_NORMAL 1
#endif

#if defined(MODELMESH) && !defined(MAX_INST)
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
int InstancesSupported = 1;
#else
float4x4 WorldViewProjection[16];
int InstancesSupported = 16;
#endif
float4x4 View = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 MaterialColor = {1, 1, 1, 1};
float4 ColorModifier = {1, 1, 1, 1};
float4 SunDirWorld = {0, 0, -1, 1};
float4 SunColor = {1, 1, 1, 1};
float4 SkyColor = {0.5, 0.5, 0.5, 1};
float TangentSpace = 0;
float Granny = 0;
float GenerateNMap = 0;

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

#include "../lib/DiffuseMap.fh"

glsl GenBBVertex {
#include "../lib/Mesh.fh"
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
#elif defined(MODELMESH)
layout(location = VL_COLOR0) in vec4 inNormal;
#endif
out vec2 uv;
out vec3 normal;

vec3 Direction(vec4 bytes) { return bytes.xyz * (255.0 / 127.0) - 1.0; }

#ifdef SKINNED
vec3 ThroughBone(int first, vec4 p)
{
    return vec3(dot(p, Skeleton[first]), dot(p, Skeleton[first + 1]), dot(p, Skeleton[first + 2]));
}
#endif

void main()
{
#ifdef MODELMESH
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
    mat4 toScreen = WorldViewProjection[clamp(int(inPosition.w), 0, 15)];
#else
    mat4 toScreen = WorldViewProjection;
#endif
#else
#ifdef NORMALMAP
    int copy = inUV.z == 1.0 ? int(inUV.w) : 0;
#else
    int copy = int(inPosition.w);
#endif
    mat4 toScreen = WorldViewProjection[clamp(copy, 0, 15)];
    uv = MeshUV(inUV.xy);
    // No normal in the layout: the surface faces the eye.
    normal = -View[1].xyz;
    vec4 position = vec4(StaticPosition(inPosition), 1.0);
#endif
    vl_Position(position * toScreen);
}
}

glsl GenBBPixel {
#include "../lib/Static.fh"
in vec2 uv;
in vec3 normal;
void main()
{
    vec4 colour = MaterialColor * ColorModifier;
#ifdef DIFFUSEMAP
    colour *= texture(DiffuseSampler, RemapUV(uv, DiffuseRemap));
#endif
    vec3 n = normalize(normal);
    if (GenerateNMap > 0.5) {
        // The normal in the cell's frame: x across, y towards the eye, z up.
        vec3 seen = normalize((vec4(n, 0.0) * View).xyz);
        vl_Output(vec4(seen * 0.5 + 0.5, colour.a));
        return;
    }
#ifndef NO_NORMAL
    float sun = clamp(dot(n, -SunDirWorld.xyz), 0.0, 1.0);
    colour.rgb *= clamp(SunColor.rgb * sun + SkyColor.rgb, 0.0, 1.0);
#endif
    vl_Output(colour);
}
}

technique GenBB {
    pass P0 {
        VertexShader = GenBBVertex;
        PixelShader = GenBBPixel;
        ZEnable = true;
        ZWriteEnable = true;
        ZFunc = LessEqual;
        AlphaBlendEnable = false;
        CullMode = None;
    }
}
