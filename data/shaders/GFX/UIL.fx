// The interface layer. A vertex carries (x, y, u, v) as one position, x and y
// already in clip space but with y = -1 on the top row, and a colour. Pass 0
// multiplies the colour by "tex", blended over the scene; pass 1 turns the
// three video planes into colour (studio-range BT.601).
texture tex;
sampler2D UiSampler = sampler_state {
    Texture = <tex>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

texture tex_Y;
texture tex_Cr;
texture tex_Cb;
sampler2D LumaSampler = sampler_state {
    Texture = <tex_Y>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler2D CrSampler = sampler_state {
    Texture = <tex_Cr>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler2D CbSampler = sampler_state {
    Texture = <tex_Cb>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl UilVertex {
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_COLOR0) in vec4 inColour;
out vec4 colour;
out vec2 uv;
void main()
{
    colour = inColour;
    uv = inPosition.zw;
    vl_Position(vec4(inPosition.x, -inPosition.y, 0.0, 1.0));
}
}

glsl UilPixel {
in vec4 colour;
in vec2 uv;
void main()
{
    vl_Output(colour * texture(UiSampler, uv));
}
}

glsl VideoPixel {
in vec4 colour;
in vec2 uv;
void main()
{
    float y = 1.164 * (texture(LumaSampler, uv).r - 16.0 / 255.0);
    float cr = texture(CrSampler, uv).r - 0.5;
    float cb = texture(CbSampler, uv).r - 0.5;
    vec3 rgb = vec3(y + 1.596 * cr, y - 0.813 * cr - 0.391 * cb, y + 2.018 * cb);
    vl_Output(vec4(clamp(rgb, 0.0, 1.0), 1.0));
}
}

technique Uil {
    pass P0 {
        VertexShader = UilVertex;
        PixelShader = UilPixel;
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = false;
    }
    pass P1 {
        VertexShader = UilVertex;
        PixelShader = VideoPixel;
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
