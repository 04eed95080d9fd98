// Immediate-mode batches. The defines name what a vertex carries (NORMAL,
// PSIZE, DIFFUSE, TEX0) and where colour and alpha come from (CLR_TEX or
// CLR_DIFF, ALPHA_TEX or ALPHA_DIFF; neither: white, opaque). The batch sets
// its depth test, depth writes and blending through the three state
// parameters, so one variant serves every combination.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
int ZFunc = 8;
bool ZWriteEnable = false;
bool AlphaBlendEnable = false;

#ifdef TEX0
texture DiffuseMap;
sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
#endif

glsl GrVertex {
layout(location = VL_POSITION) in vec3 inPosition;
#ifdef PSIZE
layout(location = VL_PSIZE) in float inPointSize;
#endif
#ifdef DIFFUSE
layout(location = VL_COLOR0) in vec4 inColour;
#endif
#ifdef TEX0
layout(location = VL_TEXCOORD0) in vec2 inUV;
#endif
out vec4 colour;
out vec2 uv;
void main()
{
#ifdef DIFFUSE
    colour = inColour;
#else
    colour = vec4(1.0);
#endif
#ifdef TEX0
    uv = inUV;
#else
    uv = vec2(0.0);
#endif
#ifdef PSIZE
    gl_PointSize = inPointSize;
#else
    gl_PointSize = 1.0;
#endif
    vl_Position(vec4(inPosition, 1.0) * WorldViewProjection);
}
}

glsl GrPixel {
in vec4 colour;
in vec2 uv;
void main()
{
#ifdef TEX0
    vec4 texel = texture(DiffuseSampler, uv);
#else
    vec4 texel = vec4(1.0);
#endif
    vec4 result = vec4(1.0);
#if defined(CLR_TEX)
    result.rgb = texel.rgb;
#elif defined(CLR_DIFF)
    result.rgb = colour.rgb;
#endif
#if defined(ALPHA_TEX)
    result.a = texel.a;
#elif defined(ALPHA_DIFF)
    result.a = colour.a;
#endif
    vl_Output(result);
}
}

technique Gr {
    pass P0 {
        VertexShader = GrVertex;
        PixelShader = GrPixel;
        CullMode = None;
        ZEnable = true;
        ZFunc = <ZFunc>;
        ZWriteEnable = <ZWriteEnable>;
        AlphaBlendEnable = <AlphaBlendEnable>;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = false;
    }
}
