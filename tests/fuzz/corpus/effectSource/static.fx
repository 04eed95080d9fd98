// Static meshes. Defines: DIFFUSEMAP samples the diffuse texture, AO
// multiplies the ambient-occlusion texture in, SHADOW marks a receiver (no
// shadow map exists yet, so it changes nothing). The shadow-map and z-pass
// companions are this effect again with RT_SHADOWMAP or RT_ZBUFFER added:
// they write depth only.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 MaterialColor = {1, 1, 1, 1};
int InstancesSupported = 1;

#if !defined(RT_SHADOWMAP) && !defined(RT_ZBUFFER)
string ShadowmapShader = "Static.fx";
string ZPassShader = "Static.fx";
#endif

#ifdef DIFFUSEMAP
texture DiffuseMap;
float4 DiffuseRemap = {0, 0, 1, 1};
sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
#endif

#ifdef AO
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
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_TEXCOORD0) in vec2 inUV;
out vec2 uv;
void main()
{
    uv = inUV;
    vl_Position(vec4(inPosition, 1.0) * WorldViewProjection);
}
}

glsl StaticPixel {
#include "lib/Static.fh"
in vec2 uv;
void main()
{
    vec4 colour = MaterialColor;
#ifdef DIFFUSEMAP
    colour *= texture(DiffuseSampler, RemapUV(uv, DiffuseRemap));
#endif
#ifdef AO
    colour.rgb *= texture(AOSampler, RemapUV(uv, AORemap)).rgb;
#endif
#if defined(RT_SHADOWMAP) || defined(RT_ZBUFFER)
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
#if defined(RT_SHADOWMAP) || defined(RT_ZBUFFER)
        ColorWriteEnable = 0;
        ZWriteEnable = true;
#else
        ColorWriteEnable = 15;
#endif
    }
}
