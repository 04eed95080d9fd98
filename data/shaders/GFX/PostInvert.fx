// The sample post-processing effect: pass 0 writes the negative of its
// first input. "data" holds the target's width and height and the time in
// seconds, "params" the realm's four post-processing parameters.
float4 params;
float4 data;
float4x4 Projection;

texture tex0;
sampler2D Input0 = sampler_state {
    Texture = <tex0>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl PostVertex {
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_TEXCOORD0) in vec2 inUV;
out vec2 uv;
void main()
{
    uv = inUV;
    vl_Position(vec4(inPosition, 1.0));
}
}

glsl InvertPixel {
in vec2 uv;
void main()
{
    vec4 scene = texture(Input0, uv);
    vl_Output(vec4(1.0 - scene.rgb, 1.0));
}
}

technique Post {
    pass Invert {
        VertexShader = PostVertex;
        PixelShader = InvertPixel;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
