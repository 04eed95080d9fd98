// Trails: a ribbon whose rows are world positions already. Each vertex
// carries its row's place in the ring (u) and its column across the ribbon
// (v), both in units of 1/2048. Phase is the newest row's place and
// LengthScale stretches the rows written so far over the whole ring, so the
// ribbon fades from opaque at the newest row to clear at the oldest.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float Phase = 0;
float LengthScale = 1;

texture DiffuseMap;
float4 DiffuseRemap = {0, 0, 1, 1};
sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl TrailVertex {
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_TEXCOORD0) in vec2 inRingAndColumn;
out vec2 uv;
out float fade;
void main()
{
    vec2 ringAndColumn = inRingAndColumn / 2048.0;
    float age = Phase - ringAndColumn.x;
    if (age < 0.0) age += 1.0;
    float along = clamp(age * LengthScale, 0.0, 1.0);
    uv = vec2(along, ringAndColumn.y);
    fade = 1.0 - along;
    vl_Position(vec4(inPosition, 1.0) * WorldViewProjection);
}
}

glsl TrailPixel {
in vec2 uv;
in float fade;
void main()
{
    vec4 colour = texture(DiffuseSampler, DiffuseRemap.xy + uv * DiffuseRemap.zw);
    vl_Output(vec4(colour.rgb, colour.a * fade));
}
}

technique Trail {
    pass P0 {
        VertexShader = TrailVertex;
        PixelShader = TrailPixel;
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
