// Baked grass. Positions come quantised in the cell's cube (x 300) and the
// world matrix undoes the cube; w is the terrain-shading word (x 300) of
// terrain-shaded materials, 1 otherwise. TEXCOORD0 is the sway pair
// (sin, cos of the phase, times the height in the mesh, x 2048), TEXCOORD1
// the texture coordinates x 5000. GrassCoef = {-min² a, a, deviation in
// cube units, 0}: the fade factor of a point at squared distance d² is
// d² a - min² a. Pass 0 draws the alpha-tested tufts; without SINGLE_PASS
// pass 1 blends their soft edges over them.
// Defines: SINGLE_PASS, TERRAINSHADED, POINTLIGHTS n, the material's map
// and blend defines (which change nothing here).
#ifndef POINTLIGHTS
#define POINTLIGHTS 0
#endif

float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4x4 World = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 SunDirWorld = {0, 0, -1, 0};
float4 SunColor = {1, 1, 1, 1};
float4 SkyColor = {0, 0, 0, 0};
float4 EyePosWorld = {0, 0, 0, 1};
float4 SceneGrassWindSinCos = {0, 0, 0, 0};
float4 GrassCoef = {0, 0, 0, 0};
float4 UnpackCoef = {0, 0, 0, 1};
float4 ColorModifier = {1, 1, 1, 1};
float Opacity = 1;
float ShadowRangeSq = 0;
float4 LightPos[3];
float4 LightParams[3];

texture DiffuseMap;
float4 DiffuseRemap = {0, 0, 1, 1};
sampler2D DiffuseSampler = sampler_state {
    Texture = <DiffuseMap>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = Linear;
    AddressU = Wrap; AddressV = Wrap;
};

glsl GrassVertex {
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_COLOR0) in vec4 inNormal;
layout(location = VL_TEXCOORD0) in vec2 inWind;
layout(location = VL_TEXCOORD0 + 1) in vec2 inUv;
out vec2 uv;
out vec3 light;
out float fade;
void main()
{
    // The wind turns the sway pair's phase; its amplitude follows the height.
    vec2 sway = vec2(inWind.x * SceneGrassWindSinCos.y + inWind.y * SceneGrassWindSinCos.x,
                     inWind.y * SceneGrassWindSinCos.y - inWind.x * SceneGrassWindSinCos.x) * GrassCoef.z;
    vec4 cube = vec4(inPosition.xyz / 300.0 + vec3(sway, 0.0), 1.0);
    vec3 world = (cube * World).xyz;
    vec3 toEye = world - EyePosWorld.xyz;
    fade = clamp(dot(toEye, toEye) * GrassCoef.y + GrassCoef.x, 0.0, 1.0);
    vec3 normal = normalize(inNormal.rgb * 2.0 - 1.0);
    float sun = max(dot(normal, -SunDirWorld.xyz), 0.0);
#ifdef TERRAINSHADED
    sun *= inPosition.w / 300.0;
#endif
    light = SkyColor.rgb + SunColor.rgb * sun;
    uv = DiffuseRemap.xy + inUv / 5000.0 * DiffuseRemap.zw;
    vl_Position(cube * WorldViewProjection);
}
}

glsl GrassPixel {
in vec2 uv;
in vec3 light;
in float fade;
void main()
{
    vec4 colour = texture(DiffuseSampler, uv) * ColorModifier;
    vl_Output(vec4(colour.rgb * light, colour.a * Opacity * (1.0 - fade)));
}
}

technique Grass {
    pass P0 {
        VertexShader = GrassVertex;
        PixelShader = GrassPixel;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaFunc = Greater;
        AlphaRef = 128;
    }
#ifndef SINGLE_PASS
    pass P1 {
        VertexShader = GrassVertex;
        PixelShader = GrassPixel;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = Less;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
#endif
}
