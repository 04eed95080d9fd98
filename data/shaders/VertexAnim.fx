// Vertex-animated meshes: each vertex holds its place and normal in the two
// frames of the current segment, and TweenFactor (1 - t, t) blends them.
// Defines: DIFFUSEMAP samples the diffuse texture, SHADOW darkens what the
// shadow map hides from the sun, POINTLIGHTS n (0 to 3) adds the light of
// the object's nearest n point lights. The shadow-map and z-pass
// companions add RT_SHADOWMAP or RT_ZBUFFER.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 TweenFactor = {1, 0, 0, 0};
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
string ShadowmapShader = "VertexAnim.fx";
string ZPassShader = "VertexAnim.fx";
#endif

glsl TweenVertex {
#include "lib/Mesh.fh"
#include "lib/ShadowCaster.fh"
layout(location = VL_POSITION) in vec4 inPosition0;
layout(location = VL_POSITION1) in vec4 inPosition1;
layout(location = VL_TEXCOORD0) in vec4 inUV;
out vec2 uv;
out vec4 shadowCoord;
out vec3 world;
void main()
{
    vec3 p = StaticPosition(inPosition0) * TweenFactor.x + StaticPosition(inPosition1) * TweenFactor.y;
    uv = MeshUV(inUV.xy);
#if POINTLIGHTS > 0
    world = (vec4(p, 1.0) * World).xyz;
#else
    world = vec3(0.0);
#endif
#ifdef SHADOW_RECEIVER
    shadowCoord = vec4(p, 1.0) * LightWorldViewProjectionPersp;
#else
    shadowCoord = vec4(0.0);
#endif
#ifdef RT_SHADOWMAP
    vl_Position(ShadowCasterPosition(vec4(p, 1.0) * LightWorldViewProjection));
#else
    vl_Position(vec4(p, 1.0) * WorldViewProjection);
#endif
}
}

#include "lib/MeshPixel.fh"

technique VertexAnim {
    pass P0 {
        VertexShader = TweenVertex;
        PixelShader = MeshPixel;
        ZEnable = true;
        ZFunc = LessEqual;
#include "lib/CompanionStates.fh"
    }
}
