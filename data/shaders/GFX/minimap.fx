// The minimap, drawn into the minimap command's viewport. Vertices come in
// clip space. Pass 0 (TEX2): the terrain's own minimap picture, lit by the
// sky and by the sun through the per-tile normals. Pass 2: the objects layer
// blended over it. Passes 3 and 4 (DIFFUSE): the camera's view on the
// ground, a faint fill fading out over its ring, then a bright rim along
// the inner edge. The screen quad's texture coordinates run reversed:
// (1, 1) at the top left, where world (width, height) lies.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 sky_col = {1, 1, 1, 0};
float4 sun_col = {0, 0, 0, 0};
float4 sun_dir = {0, 0, 1, 0};

texture Terrain;
sampler2D TerrainSampler = sampler_state {
    Texture = <Terrain>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
texture NormalMap;
sampler2D NormalSampler = sampler_state {
    Texture = <NormalMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
texture Objects;
sampler2D ObjectsSampler = sampler_state {
    Texture = <Objects>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl MinimapVertex {
layout(location = VL_POSITION) in vec3 inPosition;
layout(location = VL_COLOR0) in vec4 inColour;
layout(location = VL_TEXCOORD0) in vec2 inUV;
out vec4 colour;
out vec2 uv;
void main()
{
    colour = inColour;
    uv = inUV;
    vl_Position(vec4(inPosition, 1.0) * WorldViewProjection);
}
}

// The terrain picture has world x = 0 on its right and y = 0 at its
// bottom, the normals one texel a tile from world (0, 0) on.
glsl TerrainPixel {
in vec4 colour;
in vec2 uv;
void main()
{
    vec3 albedo = texture(TerrainSampler, vec2(1.0) - uv).rgb;
    vec3 n = normalize(texture(NormalSampler, uv).rgb * 2.0 - 1.0);
    vec3 light = sky_col.rgb + sun_col.rgb * max(dot(n, sun_dir.xyz), 0.0);
    vl_Output(vec4(albedo * light, 1.0));
}
}

glsl ObjectsPixel {
in vec4 colour;
in vec2 uv;
void main()
{
    vl_Output(texture(ObjectsSampler, uv));
}
}

glsl ViewFillPixel {
in vec4 colour;
in vec2 uv;
void main()
{
    vl_Output(vec4(colour.rgb, min(colour.a * 3.0, 1.0)));
}
}

// uv is 0.05 from the border at the inner edge and 0 at the ring's outside.
glsl ViewRimPixel {
in vec4 colour;
in vec2 uv;
void main()
{
    float edge = min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y));
    float rim = clamp(1.0 - abs(edge - 0.05) * 40.0, 0.0, 1.0);
    vl_Output(vec4(vec3(1.0), rim * 0.8));
}
}

technique Minimap {
    pass P0 {
        VertexShader = MinimapVertex;
        PixelShader = TerrainPixel;
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
    pass P1 {
        VertexShader = MinimapVertex;
        PixelShader = TerrainPixel;
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
    pass P2 {
        VertexShader = MinimapVertex;
        PixelShader = ObjectsPixel;
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = false;
    }
    pass P3 {
        VertexShader = MinimapVertex;
        PixelShader = ViewFillPixel;
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = false;
    }
    pass P4 {
        VertexShader = MinimapVertex;
        PixelShader = ViewRimPixel;
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        AlphaTestEnable = false;
    }
}
