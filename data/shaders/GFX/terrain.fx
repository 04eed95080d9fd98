// The terrain surface. Patches draw from two streams: the shared 17 x 17
// grid (metres across the patch, the patch-local square, the map-wide splat
// coordinate) and the patch's own colour stream, which carries the height
// in centimetres as its high byte in blue and its low byte in alpha, and the
// normal's x and y in red and green. The world matrix scales z by 2.55, so
// blue * 256 + alpha (h / 255) becomes metres. The pass numbers are the
// renderer's: every pass keeps its place, the unused numbers too.
// Defines: POINTLIGHTS n (0 to 7), HFOG, SHADOW (the shadow map shades the
// sun's light), SHADOW_ON_WATER, LAYER_SHADOWING (the last two change
// nothing here yet).
#ifndef POINTLIGHTS
#define POINTLIGHTS 0
#endif

float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4x4 World = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 SunDirWorld = {0, 0, -1, 0};
float4 SunColor = {1, 1, 1, 1};
float4 SkyColor = {0, 0, 0, 0};
float4 FogColor = {0.5, 0.5, 0.5, 1};
float4 HeightFogColor = {1, 1, 1, 1};

// {splat u, splat v of the patch, tiling, 1}; the cloud pass {tiling, tiling, 0, 0}.
float4 PatchInfo = {0, 0, 1, 1};
// {patch x, patch y, cos, sin} of the layer's angle.
float4 AngleInfo = {0, 0, 1, 0};
float4 SplatCoef = {1, 1, 1, 1};
// {eye x, eye y, blend slope, blend offset}, metres.
float4 BakedData = {0, 0, 0, 1};
float InvWorldSize = 1;
// {patch x / patches x, patch y / patches y, map width, map height in metres}.
float4 DebugInfo = {0, 0, 1, 1};
// {1 / (a - b), b / (b - a), density, density}, a and b in patch height units.
float4 THeightFogCoef = {0, 0, 0, 0};
#include "../lib/ShadowMap.fh"
#ifdef SHADOW_RECEIVER
float4x4 LightWorldViewProjectionPersp = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
#endif
float4x4 LightWorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
#if POINTLIGHTS > 0
float4 LightPos[POINTLIGHTS];
float4 LightParams[POINTLIGHTS];
#endif

texture DiffuseMap;
texture SplatMap;
texture NormalMap;
texture IsoMap;
texture BakedTerrain;

sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = Linear;
    AddressU = Wrap; AddressV = Wrap;
};
sampler2D OverlaySampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Point; MagFilter = Point; MipFilter = None;
    AddressU = Clamp; AddressV = Clamp;
};
sampler2D SplatSampler = sampler_state {
    Texture = <SplatMap>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Clamp; AddressV = Clamp;
};
sampler2D NormalSampler = sampler_state {
    Texture = <NormalMap>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = Linear;
    AddressU = Wrap; AddressV = Wrap;
};
sampler2D IsoSampler = sampler_state {
    Texture = <IsoMap>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Wrap;
};
sampler2D BakedSampler = sampler_state {
    Texture = <BakedTerrain>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Clamp; AddressV = Clamp;
};

// Grid and patch stream: the layer's tiled, turned coordinate and the splat one.
glsl TerrainVertex {
layout(location = VL_POSITION) in vec4 inGrid;
layout(location = VL_TEXCOORD0) in vec2 inSplat;
layout(location = VL_COLOR0) in vec4 inPatch;
out vec2 uvLayer;
out vec2 uvSplat;
out vec3 world;
out vec3 normal;
out float fog;
out vec4 shadowCoord;
void main()
{
    float z = inPatch.b * 256.0 + inPatch.a;
    vec4 local = vec4(inGrid.xy, z, 1.0);
#ifdef SHADOW_RECEIVER
    shadowCoord = local * LightWorldViewProjectionPersp;
#else
    shadowCoord = vec4(0.0);
#endif
    vec2 tiled = (AngleInfo.xy + inGrid.zw) * PatchInfo.z;
    uvLayer = vec2(tiled.x * AngleInfo.z - tiled.y * AngleInfo.w, tiled.x * AngleInfo.w + tiled.y * AngleInfo.z);
    uvSplat = PatchInfo.xy + inSplat;
    world = (local * World).xyz;
    vec2 n = inPatch.rg * 2.0 - 1.0;
    normal = vec3(n, sqrt(max(1.0 - dot(n, n), 0.0)));
    fog = clamp(z * THeightFogCoef.x + THeightFogCoef.y, 0.0, 1.0) * THeightFogCoef.z;
    vl_Position(local * WorldViewProjection);
}
}

// Flat grid and patch stream, or a coarse block's own vertices (z already
// in patch height units): the baked texture over the map.
glsl FlatVertex {
layout(location = VL_POSITION) in vec2 inFlat;
layout(location = VL_COLOR0) in vec4 inPatch;
out vec2 uvBaked;
out float blend;
out float fog;
void main()
{
    float z = inPatch.b * 256.0 + inPatch.a;
    vec4 local = vec4(inFlat, z, 1.0);
    vec3 world = (local * World).xyz;
    uvBaked = world.xy * InvWorldSize;
    blend = clamp(distance(world.xy, BakedData.xy) * BakedData.z + BakedData.w, 0.0, 1.0);
    fog = clamp(z * THeightFogCoef.x + THeightFogCoef.y, 0.0, 1.0) * THeightFogCoef.z;
    vl_Position(local * WorldViewProjection);
}
}

glsl LODVertex {
layout(location = VL_POSITION) in vec3 inBlock;
out vec2 uvBaked;
out float blend;
out float fog;
void main()
{
    vec4 local = vec4(inBlock, 1.0);
    vec3 world = (local * World).xyz;
    uvBaked = world.xy * InvWorldSize;
    blend = clamp(distance(world.xy, BakedData.xy) * BakedData.z + BakedData.w, 0.0, 1.0);
    fog = clamp(inBlock.z * THeightFogCoef.x + THeightFogCoef.y, 0.0, 1.0) * THeightFogCoef.z;
    vl_Position(local * WorldViewProjection);
}
}

glsl FirstLayerPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
in vec4 shadowCoord;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vl_Output(vec4(TerrainFog(colour.rgb * TerrainLight(world, normal, shadowCoord), fog), 1.0));
}
}
glsl FirstLayerBumpPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
in vec4 shadowCoord;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vec3 bumped = normalize(normal + (texture(NormalSampler, uvLayer).rgb * 2.0 - 1.0) * vec3(1.0, 1.0, 0.0));
    vl_Output(vec4(TerrainFog(colour.rgb * TerrainLight(world, bumped, shadowCoord), fog), 1.0));
}
}
glsl FirstLayerSelfIllumPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vl_Output(vec4(TerrainFog(colour.rgb, fog), 1.0));
}
}
glsl FirstLayerBumpSelfIllumPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vec3 bumped = normalize(normal + (texture(NormalSampler, uvLayer).rgb * 2.0 - 1.0) * vec3(1.0, 1.0, 0.0));
    vl_Output(vec4(TerrainFog(colour.rgb, fog), 1.0));
}
}
glsl LayerPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
in vec4 shadowCoord;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vl_Output(vec4(TerrainFog(colour.rgb * TerrainLight(world, normal, shadowCoord), fog), texture(SplatSampler, uvSplat).g));
}
}
glsl LayerBumpPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
in vec4 shadowCoord;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vec3 bumped = normalize(normal + (texture(NormalSampler, uvLayer).rgb * 2.0 - 1.0) * vec3(1.0, 1.0, 0.0));
    vl_Output(vec4(TerrainFog(colour.rgb * TerrainLight(world, bumped, shadowCoord), fog), texture(SplatSampler, uvSplat).g));
}
}
glsl LayerSelfIllumPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vl_Output(vec4(TerrainFog(colour.rgb, fog), texture(SplatSampler, uvSplat).g));
}
}
glsl LayerBumpSelfIllumPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vec3 bumped = normalize(normal + (texture(NormalSampler, uvLayer).rgb * 2.0 - 1.0) * vec3(1.0, 1.0, 0.0));
    vl_Output(vec4(TerrainFog(colour.rgb, fog), texture(SplatSampler, uvSplat).g));
}
}
glsl LayerTransparentPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
in vec4 shadowCoord;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vl_Output(vec4(TerrainFog(colour.rgb * TerrainLight(world, normal, shadowCoord), fog), texture(SplatSampler, uvSplat).g * colour.a));
}
}
glsl LayerBumpTransparentPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
in vec4 shadowCoord;
#include "TerrainLight.fh"
void main()
{
    vec4 colour = texture(DiffuseSampler, uvLayer);
    vec3 bumped = normalize(normal + (texture(NormalSampler, uvLayer).rgb * 2.0 - 1.0) * vec3(1.0, 1.0, 0.0));
    vl_Output(vec4(TerrainFog(colour.rgb * TerrainLight(world, bumped, shadowCoord), fog), texture(SplatSampler, uvSplat).g * colour.a));
}
}

// Darkens what is drawn: the blend multiplies by the cloud texture.
glsl CloudPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
void main() { vl_Output(vec4(texture(DiffuseSampler, world.xy / 32.0 / max(PatchInfo.x, 0.001)).rgb, 1.0)); }
}

glsl OverlayPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
void main() { vl_Output(texture(OverlaySampler, world.xy / DebugInfo.zw) * vec4(1.0, 1.0, 1.0, 0.5)); }
}

// The patch as the sun sees it, for the shadow map.
glsl TerrainShadowVertex {
layout(location = VL_POSITION) in vec4 inGrid;
layout(location = VL_COLOR0) in vec4 inPatch;
#include "../lib/ShadowCaster.fh"
void main()
{
    float z = inPatch.b * 256.0 + inPatch.a;
    vl_Position(ShadowCasterPosition(vec4(inGrid.xy, z, 1.0) * LightWorldViewProjection));
}
}

glsl ShadowPixel {
#include "../lib/ShadowLight.fh"
void main() { vl_Output(ShadowMapColour(true)); }
}

glsl BakedPixel {
in vec2 uvBaked;
in float blend;
in float fog;
#include "TerrainLight.fh"
void main() { vl_Output(vec4(TerrainFog(texture(BakedSampler, uvBaked).rgb, fog), blend)); }
}

// Beyond the fog limit only the fog shows.
glsl BakedFoggedPixel {
in vec2 uvBaked;
in float blend;
in float fog;
void main() { vl_Output(vec4(FogColor.rgb, 1.0)); }
}

glsl IsoPixel {
in vec2 uvLayer;
in vec2 uvSplat;
in vec3 world;
in vec3 normal;
in float fog;
void main() { vl_Output(vec4(texture(IsoSampler, world.xy / 32.0).rgb, 1.0)); }
}

// The blocks' blending is the renderer's: it turns alpha blending on near the eye.
technique Terrain {
    pass FirstLayer { // 0
        VertexShader = TerrainVertex; PixelShader = FirstLayerPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = false;
    }
    pass Layer { // 1
        VertexShader = TerrainVertex; PixelShader = LayerPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass Unused2 { // 2
        VertexShader = TerrainVertex; PixelShader = LayerPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass Unused3 { // 3
        VertexShader = TerrainVertex; PixelShader = LayerPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass CloudShadow { // 4
        VertexShader = TerrainVertex; PixelShader = CloudPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; ZWriteEnable = false;
    }
    pass Overlay { // 5
        VertexShader = TerrainVertex; PixelShader = OverlayPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; ZWriteEnable = false;
    }
    pass Unused6 { // 6
        VertexShader = TerrainVertex; PixelShader = OverlayPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; ZWriteEnable = false;
    }
    pass ShadowMap { // 7
        VertexShader = TerrainShadowVertex; PixelShader = ShadowPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = false;
    }
    pass BakedPatch { // 8
        VertexShader = FlatVertex; PixelShader = BakedPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true;
    }
    pass FirstLayerBump { // 9
        VertexShader = TerrainVertex; PixelShader = FirstLayerBumpPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = false;
    }
    pass LayerBump { // 10
        VertexShader = TerrainVertex; PixelShader = LayerBumpPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass Unused11 { // 11
        VertexShader = TerrainVertex; PixelShader = LayerBumpPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass LayerVertical { // 12
        VertexShader = TerrainVertex; PixelShader = LayerPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass Unused13 { // 13
        VertexShader = TerrainVertex; PixelShader = LayerPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass CloudShadowBake { // 14
        VertexShader = TerrainVertex; PixelShader = CloudPixel;
        CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; ZEnable = false; ZWriteEnable = false;
    }
    pass BakedPatchFogged { // 15
        VertexShader = FlatVertex; PixelShader = BakedFoggedPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = false;
    }
    pass LayerBumpVertical { // 16
        VertexShader = TerrainVertex; PixelShader = LayerBumpPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass LayerSelfIllum { // 17
        VertexShader = TerrainVertex; PixelShader = LayerSelfIllumPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass LayerBumpSelfIllum { // 18
        VertexShader = TerrainVertex; PixelShader = LayerBumpSelfIllumPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass FirstLayerSelfIllum { // 19
        VertexShader = TerrainVertex; PixelShader = FirstLayerSelfIllumPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = false;
    }
    pass FirstLayerBumpSelfIllum { // 20
        VertexShader = TerrainVertex; PixelShader = FirstLayerBumpSelfIllumPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = false;
    }
    pass LayerTransparent { // 21
        VertexShader = TerrainVertex; PixelShader = LayerTransparentPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; ZWriteEnable = false;
    }
    pass LayerBumpTransparent { // 22
        VertexShader = TerrainVertex; PixelShader = LayerBumpTransparentPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; ZWriteEnable = false;
    }
    pass BakedBlock { // 23
        VertexShader = LODVertex; PixelShader = BakedPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; 
    }
    pass BakedBlockFogged { // 24
        VertexShader = LODVertex; PixelShader = BakedFoggedPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; 
    }
    pass Iso { // 25
        VertexShader = TerrainVertex; PixelShader = IsoPixel;
        ZEnable = true; ZFunc = LessEqual; CullMode = None; AlphaTestEnable = false; AlphaBlendEnable = false;
    }
}
