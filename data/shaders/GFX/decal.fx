// Terrain decals: a strip over the terrain's own grid. Positions are world
// units from the decal's origin vertex, the height comes in COLOR1 (red the
// low byte, green the high one, in world units), the texture coordinates in
// 1/8192 run 0..1 over the decal and past it over its margin, where the
// clip texture, clamped, is clear.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};

texture DiffuseMap;
float4 DiffuseRemap = {0, 0, 1, 1};
sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
    AddressU = Clamp;
    AddressV = Clamp;
};

texture ClipTexture;
sampler2D ClipSampler = sampler_state {
    Texture = <ClipTexture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl DecalVertex {
layout(location = VL_POSITION) in vec2 inPosition;
layout(location = VL_TEXCOORD0) in vec2 inUV;
layout(location = VL_COLOR1) in vec4 inHeight;
out vec2 uv;
void main()
{
    uv = inUV / 8192.0;
    float z = (inHeight.r + inHeight.g * 256.0) * 255.0;
    vl_Position(vec4(inPosition, z, 1.0) * WorldViewProjection);
}
}

glsl DecalPixel {
in vec2 uv;
void main()
{
    vec4 colour = texture(DiffuseSampler, DiffuseRemap.xy + clamp(uv, 0.0, 1.0) * DiffuseRemap.zw);
    vl_Output(vec4(colour.rgb, colour.a * texture(ClipSampler, uv).a));
}
}

technique Decal {
    pass P0 {
        VertexShader = DecalVertex;
        PixelShader = DecalPixel;
        ZEnable = true;
        ZFunc = LessEqual;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
