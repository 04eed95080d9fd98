// Billboard objects: one quad an object, its vertices packed as 16-bit
// numbers in world units relative to the billboard patch (PatchOffset puts
// the patch back). The quad stands on the vertical edge vector from the
// bottom to the top of the object's sphere and is widened across the
// direction to the eye, so it faces the camera about the vertical: w is +r
// on the bottom left and top right corners, -r on the others, so w times
// the sign of the edge's height puts the cell's left side at -r. Of the
// eight views of its atlas slot the one seen from the eye's side is taken,
// measured from the object's heading. The billboard fades in beyond the
// class's fade distance, squared in position.w (/ 1024) and scaled by
// DistanceModifier, which grows as the camera looks down.
float4x4 ViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 EyePosWorld = {0, 0, 0, 1};
float4 PatchOffset = {0, 0, 0, 0};
float DistanceModifier = 1024;

texture Tex;
texture Nmap;
sampler2D TexSampler = sampler_state {
    Texture = <Tex>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl BillboardObjectVertex {
layout(location = VL_POSITION) in vec4 inPosition;
layout(location = VL_TEXCOORD0) in vec4 inCell;
layout(location = VL_COLOR0) in vec4 inColor;
layout(location = VL_TEXCOORD0 + 1) in vec4 inEdge;
out vec2 uv;
out vec4 tint;
out float fade;
void main()
{
    vec3 centre = inPosition.xyz + PatchOffset.xyz;
    vec3 toEye = EyePosWorld.xyz * 100.0 - centre;
    vec2 across = vec2(-toEye.y, toEye.x);
    float acrossLength = length(across);
    across = acrossLength > 0.0 ? across / acrossLength : vec2(1.0, 0.0);
    float side = inEdge.z < 0.0 ? -inEdge.w : inEdge.w;
    vec3 world = centre + inEdge.xyz + vec3(across * side, 0.0);

    // The views are 45 degrees apart; the heading's angle is moved half a
    // step already, so flooring picks the nearest view.
    float seen = atan(toEye.y, toEye.x) - atan(inCell.w, inCell.z);
    float view = mod(floor(seen / 0.7853982), 8.0);
    uv = vec2(inCell.x + view * 256.0, inCell.y) / 8192.0;

    float fadeDistance = sqrt(max(inPosition.w * DistanceModifier, 0.0));
    fade = clamp((length(toEye.xy) - fadeDistance) / max(fadeDistance * 0.1, 1.0), 0.0, 1.0);
    tint = vec4(inColor.rgb * 2.0, 1.0);
    vl_Position(vec4(world * 0.01, 1.0) * ViewProjection);
}
}

glsl BillboardObjectPixel {
in vec2 uv;
in vec4 tint;
in float fade;
void main()
{
    vec4 colour = texture(TexSampler, uv);
    if (colour.a * fade < 0.5) discard;
    vl_Output(vec4(colour.rgb * tint.rgb, 1.0));
}
}

technique BillboardObjects {
    pass P0 {
        VertexShader = BillboardObjectVertex;
        PixelShader = BillboardObjectPixel;
        ZEnable = true;
        ZFunc = LessEqual;
        ZWriteEnable = true;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
