// Softens the shadow map's edges: pass 0 blurs the map across into the
// intermediate target, pass 1 blurs that down into the map again. The quad
// covers the target; HalfTexel is half a texel of the target in uv.
float4 HalfTexel;

texture Map;
sampler2D MapSampler = sampler_state {
    Texture = <Map>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl BlurVertex {
layout(location = VL_POSITION) in vec3 inPosition;
out vec2 uv;
void main()
{
    uv = vec2(inPosition.x * 0.5 + 0.5, 0.5 - inPosition.y * 0.5);
    vl_Position(vec4(inPosition, 1.0));
}
}

glsl BlurAcross {
in vec2 uv;
void main()
{
    vec2 step = vec2(HalfTexel.x * 2.0, 0.0);
    vec4 sum = texture(MapSampler, uv - 2.0 * step) + 4.0 * texture(MapSampler, uv - step) +
               6.0 * texture(MapSampler, uv) + 4.0 * texture(MapSampler, uv + step) +
               texture(MapSampler, uv + 2.0 * step);
    vl_Output(sum / 16.0);
}
}

glsl BlurDown {
in vec2 uv;
void main()
{
    vec2 step = vec2(0.0, HalfTexel.y * 2.0);
    vec4 sum = texture(MapSampler, uv - 2.0 * step) + 4.0 * texture(MapSampler, uv - step) +
               6.0 * texture(MapSampler, uv) + 4.0 * texture(MapSampler, uv + step) +
               texture(MapSampler, uv + 2.0 * step);
    vl_Output(sum / 16.0);
}
}

technique Blur {
    pass Across {
        VertexShader = BlurVertex;
        PixelShader = BlurAcross;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
    pass Down {
        VertexShader = BlurVertex;
        PixelShader = BlurDown;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
