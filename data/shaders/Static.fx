// Static meshes. Defines: DIFFUSEMAP samples the diffuse texture, AO or MAO
// multiplies the ambient-occlusion texture in, SHADOW darkens what the
// shadow map hides from the sun, NORMALMAP reads the 32-byte layout the
// render object picks for such materials (the 24-byte one otherwise). The
// shadow-map and z-pass companions are this effect again with RT_SHADOWMAP
// or RT_ZBUFFER added: the z pass writes depth only, the shadow map what
// its kind keeps. POINTLIGHTS n (0 to 3) adds the light of the object's
// nearest n point lights to what the sun's shadow leaves.
//
// A batch draws up to 16 copies of the mesh in one call; each vertex names
// its copy, which picks its matrix and opacity. Instanced effects fade by
// alpha, so the pass blends by it whenever the queue enables blending.
// Each copy has three entries of the light arrays, its own lights.
float4x4 WorldViewProjection[16];
float Opacity[16] = {1, 1, 1, 1,  1, 1, 1, 1,  1, 1, 1, 1,  1, 1, 1, 1};
float4 MaterialColor = {1, 1, 1, 1};
int InstancesSupported = 16;

#ifndef POINTLIGHTS
#define POINTLIGHTS 0
#endif
#if POINTLIGHTS > 0
// World places the pixel for the lights' distances.
float4x4 World[16];
float4 LightPos[48];
float4 LightParams[48];
#endif

#if !defined(RT_SHADOWMAP) && !defined(RT_ZBUFFER)
string ShadowmapShader = "Static.fx";
string ZPassShader = "Static.fx";
#endif

#if defined(AO) || defined(MAO)
#define AMBIENT_OCCLUSION 1
#endif

#include "lib/DiffuseMap.fh"
#include "lib/ShadowMap.fh"
#ifdef SHADOW_RECEIVER
float4x4 LightWorldViewProjectionPersp[16];
#endif
#ifdef RT_SHADOWMAP
float4x4 LightWorldViewProjection[16];
#endif

#ifdef AMBIENT_OCCLUSION
texture AOMap;
float4 AORemap = {0, 0, 1, 1};
sampler2D AOSampler = sampler_state {
    Texture = <AOMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    AddressU = Clamp;
    AddressV = Clamp;
};
#endif

glsl StaticVertex {
#include "lib/Mesh.fh"
#include "lib/ShadowCaster.fh"
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_TEXCOORD0) in vec4 inUV;
out vec2 uv;
out float opacity;
out vec4 shadowCoord;
out vec3 world;
flat out int lightBase;
void main()
{
#ifdef NORMALMAP
    // u, v, then 1 and the copy, or a second u, v: the 1 tells them apart.
    int copy = inUV.z == 1.0 ? int(inUV.w) : 0;
#else
    int copy = int(inPosition.w);
#endif
    copy = clamp(copy, 0, 15);
    lightBase = copy * 3;
    uv = MeshUV(inUV.xy);
    opacity = Opacity[copy];
    vec4 position = vec4(StaticPosition(inPosition), 1.0);
#if POINTLIGHTS > 0
    world = (position * World[copy]).xyz;
#else
    world = vec3(0.0);
#endif
#ifdef SHADOW_RECEIVER
    shadowCoord = position * LightWorldViewProjectionPersp[copy];
#else
    shadowCoord = vec4(0.0);
#endif
#ifdef RT_SHADOWMAP
    vl_Position(ShadowCasterPosition(position * LightWorldViewProjection[copy]));
#else
    vl_Position(position * WorldViewProjection[copy]);
#endif
}
}

glsl StaticPixel {
#include "lib/Static.fh"
#include "lib/ShadowLight.fh"
#include "lib/PointLights.fh"
in vec2 uv;
in float opacity;
in vec4 shadowCoord;
in vec3 world;
flat in int lightBase;
void main()
{
    vec4 colour = MaterialColor;
#ifdef DIFFUSEMAP
    colour *= texture(DiffuseSampler, RemapUV(uv, DiffuseRemap));
#endif
#ifdef AMBIENT_OCCLUSION
    colour.rgb *= texture(AOSampler, RemapUV(uv, AORemap)).rgb;
#endif
    colour.a *= opacity;
    colour.rgb *= ShadowLight(shadowCoord, SHADOW_AS_GROUND) + PointLightsAt(world, lightBase);
#if defined(RT_SHADOWMAP)
    colour = ShadowMapColour(false);
#elif defined(RT_ZBUFFER)
    colour = vec4(0.0);
#endif
    vl_Output(colour);
}
}

technique Static {
    pass P0 {
        VertexShader = StaticVertex;
        PixelShader = StaticPixel;
        ZEnable = true;
        ZFunc = LessEqual;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
#include "lib/CompanionStates.fh"
    }
}
