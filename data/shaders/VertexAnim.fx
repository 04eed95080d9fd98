// Vertex-animated meshes: each vertex holds its place and normal in the two
// frames of the current segment, and TweenFactor (1 - t, t) blends them.
// Defines: DIFFUSEMAP samples the diffuse texture, SHADOW marks a receiver
// (no shadow map exists yet). The shadow-map and z-pass companions add
// RT_SHADOWMAP or RT_ZBUFFER and write depth only.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 TweenFactor = {1, 0, 0, 0};
float4 MaterialColor = {1, 1, 1, 1};

#if !defined(RT_SHADOWMAP) && !defined(RT_ZBUFFER)
string ShadowmapShader = "VertexAnim.fx";
string ZPassShader = "VertexAnim.fx";
#endif

glsl TweenVertex {
#include "lib/Mesh.fh"
layout(location = VL_POSITION) in vec4 inPosition0;
layout(location = VL_POSITION1) in vec4 inPosition1;
layout(location = VL_TEXCOORD0) in vec4 inUV;
out vec2 uv;
void main()
{
    vec3 p = StaticPosition(inPosition0) * TweenFactor.x + StaticPosition(inPosition1) * TweenFactor.y;
    uv = MeshUV(inUV.xy);
    vl_Position(vec4(p, 1.0) * WorldViewProjection);
}
}

#include "lib/MeshPixel.fh"

technique VertexAnim {
    pass P0 {
        VertexShader = TweenVertex;
        PixelShader = MeshPixel;
        ZEnable = true;
        ZFunc = LessEqual;
#if defined(RT_SHADOWMAP) || defined(RT_ZBUFFER)
        ColorWriteEnable = 0;
        ZWriteEnable = true;
#else
        ColorWriteEnable = 15;
#endif
    }
}
