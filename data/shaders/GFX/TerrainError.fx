// What draws in the place of a terrain or water effect that cannot be
// built: opaque magenta over the patch, from the patch's own streams (the
// grid's position, the height in the colour stream), so a broken terrain
// effect shows as the landscape's shape rather than as nothing. Every pass
// number the terrain and water passes use exists.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};

glsl ErrorVertex {
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_COLOR0) in vec4 inHeight;
void main()
{
    float z = inHeight.b * 256.0 + inHeight.a;
    vl_Position(vec4(inPosition.xy, z, 1.0) * WorldViewProjection);
}
}

glsl ErrorPixel {
void main() { vl_Output(vec4(1.0, 0.0, 1.0, 1.0)); }
}

technique Error {
    pass P0 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P1 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P2 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P3 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P4 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P5 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P6 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P7 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P8 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P9 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P10 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P11 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P12 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P13 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P14 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P15 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P16 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P17 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P18 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P19 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P20 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P21 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P22 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P23 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P24 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
    pass P25 { VertexShader = ErrorVertex; PixelShader = ErrorPixel; AlphaBlendEnable = false; AlphaTestEnable = false; }
}
