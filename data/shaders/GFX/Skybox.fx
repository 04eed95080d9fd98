// The sky band, its caps and its sprites. The geometry stands around the
// origin, so only the rotation of matView is used: the sky keeps its place
// around the eye wherever the camera moves. TexRemap picks a horizontal
// slice of the panorama for the band, u' = x + u * (y + z), and the whole
// texture for a sprite (0, 0, 1, 1). The caller sets blending.
float4x4 matView;
float4x4 matProj;
float4 TexRemap = {0, 1, 0, 0};
float4 diff_modulation = {1, 1, 1, 1};

texture DiffuseMap;
sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Clamp;
};

glsl SkyVertex {
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_TEXCOORD0) in vec2 inUV;
out vec2 uv;
void main()
{
    uv = vec2(TexRemap.x + inUV.x * (TexRemap.y + TexRemap.z), inUV.y);
    vec3 turned = (vec4(inPosition, 0.0) * matView).xyz;
    vl_Position(vec4(turned, 1.0) * matProj);
}
}

glsl SkyPixel {
in vec2 uv;
void main() { vl_Output(texture(DiffuseSampler, uv) * diff_modulation); }
}

technique Sky {
    // The band after the opaque scene, its depth range pinned to the far plane.
    pass Pinned {
        VertexShader = SkyVertex;
        PixelShader = SkyPixel;
        ZEnable = true;
        ZFunc = LessEqual;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
    }
    // The band before the scene.
    pass First {
        VertexShader = SkyVertex;
        PixelShader = SkyPixel;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
    }
    pass Sprites {
        VertexShader = SkyVertex;
        PixelShader = SkyPixel;
        ZEnable = true;
        ZFunc = LessEqual;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
    }
}
