// What draws in the place of an effect that cannot be built: opaque magenta,
// whatever the defines, so the fault shows on screen.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};

glsl ErrorVertex {
layout(location = VL_POSITION) in vec3 inPosition;
void main() { vl_Position(vec4(inPosition, 1.0) * WorldViewProjection); }
}

glsl ErrorPixel {
void main() { vl_Output(vec4(1.0, 0.0, 1.0, 1.0)); }
}

technique Error {
    pass P0 {
        VertexShader = ErrorVertex;
        PixelShader = ErrorPixel;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
