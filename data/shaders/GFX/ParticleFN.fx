// Oriented particles. A vertex holds one corner at the last two ticks,
// built on the processor (16-bit, inside the operation's box:
// WorldViewProjection carries the dequantisation), the texture coordinate
// and the older alpha (0..255) in the texture coordinate, the newer colour
// in colour 0 and the particle's axis packed in colour 1. Corner and alpha
// are tweened by TweenFactor.
//
// NORMALMAP: the particle's axis is the normal; it is lit by the sun
// (SunDirWorld, SunColor, both sides alike) over SkyColor as the ambient
// light, and the normal map's z, how much a texel faces out of the quad,
// scales the sun's share.
// VIEWDEPENDENTOPACITY: the opacity follows how squarely the quad faces the
// eye, so a quad seen edge-on vanishes instead of showing as a line.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4x4 ViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4x4 View = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float TweenFactor = 1;
float4 FogColor = {0, 0, 0, 0};
float4 FogCoef = {0, 1, 0, 0};
float4 SunDirWorld = {0, 0, -1, 0};
float4 SunColor = {1, 1, 1, 1};
float4 SkyColor = {0, 0, 0, 1};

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

#ifdef NORMALMAP
texture NormalMap;
float4 NormalRemap = {0, 0, 1, 1};
sampler2D NormalSampler = sampler_state {
    Texture = <NormalMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
#endif

glsl ParticleFNVertex {
layout(location = VL_POSITION) in vec4 inOlder;
layout(location = VL_POSITION1) in vec4 inNewer;
layout(location = VL_COLOR0) in vec4 inColour;
layout(location = VL_TEXCOORD0) in vec4 inTexAndAlpha;
layout(location = VL_COLOR1) in vec4 inAxis;
out vec2 uv;
out vec4 colour;
out float fog;
out vec3 axis;
void main()
{
    float t = TweenFactor;
    vec4 clip = vec4(mix(inOlder.xyz, inNewer.xyz, t), 1.0) * WorldViewProjection;
    uv = DiffuseRemap.xy + inTexAndAlpha.xy / 5000.0 * DiffuseRemap.zw;
    axis = inAxis.rgb * 2.0 - 1.0;
    float alpha = mix(inTexAndAlpha.w / 255.0, inColour.a, t);
#ifdef VIEWDEPENDENTOPACITY
    vec3 axisInView = (vec4(axis, 0.0) * View).xyz;
    float facing = length(axisInView) > 0.0 ? abs(normalize(axisInView).z) : 1.0;
    alpha *= facing;
#endif
    colour = vec4(inColour.rgb, alpha);
    float f = clip.w * FogCoef.x + FogCoef.y;
    fog = isnan(f) ? 1.0 : clamp(f, 0.0, 1.0);
    vl_Position(clip);
}
}

glsl ParticleFNPixel {
in vec2 uv;
in vec4 colour;
in float fog;
in vec3 axis;
void main()
{
    vec4 c = texture(DiffuseSampler, uv) * colour;
#ifdef NORMALMAP
    vec2 nuv = NormalRemap.xy + (uv - DiffuseRemap.xy) / DiffuseRemap.zw * NormalRemap.zw;
    float outwards = texture(NormalSampler, nuv).z * 2.0 - 1.0;
    vec3 n = length(axis) > 0.0 ? normalize(axis) : vec3(0.0, 0.0, 1.0);
    c.rgb *= SkyColor.rgb + SunColor.rgb * abs(dot(n, SunDirWorld.xyz)) * max(outwards, 0.0);
#endif
    vl_Output(vec4(mix(FogColor.rgb, c.rgb, fog), c.a));
}
}

technique ParticleFN {
    pass P0 {
        VertexShader = ParticleFNVertex;
        PixelShader = ParticleFNPixel;
        ZEnable = true;
        ZFunc = LessEqual;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
    }
}
