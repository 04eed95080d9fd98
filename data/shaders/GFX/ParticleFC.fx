// Camera-facing particles. A vertex holds its particle's centre at the last
// two ticks (16-bit, inside the operation's box: WorldView carries the
// dequantisation), the size times the cosine and sine of the rotation at
// both ticks (times 200), its corner in colour 1's red and green, the older
// alpha in colour 1's alpha and the newer colour in colour 0. The centre,
// the rotation terms and the alpha are tweened by TweenFactor; the corner
// is spread in view space, so the quad faces the camera however it moves
// between ticks.
//
// NORMALMAP: the normal map holds a normal in the quad's frame, which faces
// the camera; it is lit by the sun (SunDirWorld turned into view space by
// View) with SunColor, over SkyColor as the ambient light.
// VIEWDEPENDENTOPACITY: a particle fades out as it comes within 3 m of the
// eye, so the camera never flies through an opaque sheet.
float4x4 WorldView = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4x4 Projection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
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

glsl ParticleFCVertex {
layout(location = VL_POSITION) in vec4 inOlder;
layout(location = VL_POSITION1) in vec4 inNewer;
layout(location = VL_COLOR0) in vec4 inColour;
layout(location = VL_TEXCOORD0) in vec4 inTexAndTerms;
layout(location = VL_COLOR1) in vec4 inCornerAndAlpha;
out vec2 uv;
out vec4 colour;
out float fog;
#ifdef NORMALMAP
out vec3 sunInView;
#endif
void main()
{
    float t = TweenFactor;
    vec3 centre = mix(inOlder.xyz, inNewer.xyz, t);
    vec2 cosSin = mix(vec2(inOlder.w, inNewer.w), inTexAndTerms.zw, t) / 200.0;
    vec2 corner = inCornerAndAlpha.rg * 2.0 - 1.0;
    vec4 eye = vec4(centre, 1.0) * WorldView;
    eye.xy += 0.5 * vec2(corner.x * cosSin.x - corner.y * cosSin.y, corner.x * cosSin.y + corner.y * cosSin.x);
    uv = DiffuseRemap.xy + inTexAndTerms.xy / 5000.0 * DiffuseRemap.zw;
    float alpha = mix(inCornerAndAlpha.a, inColour.a, t);
#ifdef VIEWDEPENDENTOPACITY
    alpha *= clamp(eye.z / 3.0, 0.0, 1.0);
#endif
    colour = vec4(inColour.rgb, alpha);
    float f = eye.z * FogCoef.x + FogCoef.y;
    fog = isnan(f) ? 1.0 : clamp(f, 0.0, 1.0);
#ifdef NORMALMAP
    sunInView = normalize((vec4(-SunDirWorld.xyz, 0.0) * View).xyz);
#endif
    vl_Position(eye * Projection);
}
}

glsl ParticleFCPixel {
in vec2 uv;
in vec4 colour;
in float fog;
#ifdef NORMALMAP
in vec3 sunInView;
#endif
void main()
{
    vec4 c = texture(DiffuseSampler, uv) * colour;
#ifdef NORMALMAP
    vec2 nuv = NormalRemap.xy + (uv - DiffuseRemap.xy) / DiffuseRemap.zw * NormalRemap.zw;
    vec3 n = texture(NormalSampler, nuv).xyz * 2.0 - 1.0;
    // The quad faces the eye: its outward normal is -z in view space.
    vec3 normal = normalize(vec3(n.x, n.y, -n.z));
    c.rgb *= SkyColor.rgb + SunColor.rgb * max(dot(normal, sunInView), 0.0);
#endif
    vl_Output(vec4(mix(FogColor.rgb, c.rgb, fog), c.a));
}
}

technique ParticleFC {
    pass P0 {
        VertexShader = ParticleFCVertex;
        PixelShader = ParticleFCPixel;
        ZEnable = true;
        ZFunc = LessEqual;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
    }
}
