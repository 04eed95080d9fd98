// A screen-aligned quad: the vertices are corner offsets in normalised
// device coordinates around "position", the projected centre, so the quad
// keeps its size in pixels wherever it stands. The texture is tinted by
// "color" and blended over the scene; the caller sets the depth test.
float4 position = {0, 0, 0, 1};
float4 color = {1, 1, 1, 1};
texture image;
sampler2D imageSampler = sampler_state {
    Texture = <image>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl BillboardVertex {
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_TEXCOORD0) in vec2 inUV;
out vec2 uv;
void main()
{
    uv = inUV;
    vl_Position(vec4(position.xy + inPosition.xy, position.z, 1.0));
}
}

glsl BillboardPixel {
in vec2 uv;
void main() { vl_Output(texture(imageSampler, uv) * color); }
}

technique Billboard {
    pass P0 {
        VertexShader = BillboardVertex;
        PixelShader = BillboardPixel;
        CullMode = None;
        ZWriteEnable = false;
        ZFunc = LessEqual;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = false;
    }
}
