// Models whose material has the water flag: a surface of the water colour,
// its alpha from the material, over any model format (every one stores the
// quantised position first and the first texture coordinates at TEXCOORD0;
// the object matrix dequantises). DIFFUSEMAP modulates it by the diffuse
// texture; a blended material blends.
#ifdef MAX_INST
float4x4 WorldViewProjection[MAX_INST];
int InstancesSupported = MAX_INST;
#else
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
int InstancesSupported = 1;
#endif
float4 MaterialColor = {1, 1, 1, 1};
float4 WaterColor = {0.2, 0.4, 0.55, 0.7};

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

glsl WaterVertex {
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_TEXCOORD0) in vec4 inUV;
out vec2 uv;
void main()
{
    uv = inUV.xy / 4000.0;
#ifdef MAX_INST
    vl_Position(vec4(inPosition.xyz, 1.0) * WorldViewProjection[int(inPosition.w)]);
#else
    vl_Position(vec4(inPosition.xyz, 1.0) * WorldViewProjection);
#endif
}
}

glsl WaterPixel {
#include "../lib/Static.fh"
in vec2 uv;
void main()
{
    vec4 colour = WaterColor * MaterialColor;
#ifdef DIFFUSEMAP
    colour *= texture(DiffuseSampler, RemapUV(uv, DiffuseRemap));
#endif
    vl_Output(colour);
}
}

technique Water {
    pass P0 {
        VertexShader = WaterVertex;
        PixelShader = WaterPixel;
        ZEnable = true;
        ZFunc = LessEqual;
#if defined(BBLEND) || defined(BPREMUL) || defined(BADD)
        AlphaBlendEnable = true;
        ZWriteEnable = false;
#if defined(BADD)
        SrcBlend = SrcAlpha;
        DestBlend = One;
#elif defined(BPREMUL)
        SrcBlend = One;
        DestBlend = InvSrcAlpha;
#else
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
#endif
#endif
    }
}
