// The water surface. Patches draw from the shared 17 x 17 grid (metres
// across the patch) and the patch's water stream, which carries the water
// height in centimetres as its high byte in blue and its low byte in alpha,
// and the mean depth around the vertex in green (high) and red (low). The
// world matrix scales z by 2.55, so blue * 256 + alpha becomes metres. The
// pass numbers are the renderer's: 0 the minimap, 1 the water texture, 2 its
// cross-fade, 3 the reflection, 4 and up the reflection with refraction, one
// a quality step. Under GPU_DX81 the texture passes read WaterRefl and
// WaterRefl2, elsewhere WaterEnv and WaterEnv2. INSHADOWRANGE changes
// nothing here yet.
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4x4 World = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 SkyColor = {0, 0, 0, 0};
float4 SunColor = {1, 1, 1, 1};
float Time = 0;

// The weight of the previous texture during a fade.
float WaterBlendFactor = 0;
// The camera's sub-pixel jitter in its first two components.
float4 BullOffset = {0, 0, 0, 0};

texture WaterBump;
texture WaterRefl;
texture WaterRefl2;
texture WaterRefr;
texture WaterSpec;
texture WaterEnv;
texture WaterEnv2;

sampler2D BumpSampler = sampler_state {
    Texture = <WaterBump>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = Linear;
    AddressU = Wrap; AddressV = Wrap;
};
sampler2D ReflSampler = sampler_state {
    Texture = <WaterRefl>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Clamp;
};
sampler2D Refl2Sampler = sampler_state {
    Texture = <WaterRefl2>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Clamp;
};
sampler2D RefrSampler = sampler_state {
    Texture = <WaterRefr>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Clamp; AddressV = Clamp;
};
sampler2D SpecSampler = sampler_state {
    Texture = <WaterSpec>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Clamp;
};
sampler2D EnvSampler = sampler_state {
    Texture = <WaterEnv>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Clamp;
};
sampler2D Env2Sampler = sampler_state {
    Texture = <WaterEnv2>;
    MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Clamp;
};

glsl WaterVertex {
layout(location = VL_POSITION) in vec4 inGrid;
layout(location = VL_COLOR0) in vec4 inWater;
out vec2 uvWave;
out vec4 clip;
out float depth;
void main()
{
    float z = inWater.b * 256.0 + inWater.a;
    vec4 local = vec4(inGrid.xy, z, 1.0);
    vec3 world = (local * World).xyz;
    uvWave = world.xy / 16.0;
    // Metres of water under the vertex, up to 2.
    depth = clamp((inWater.g * 256.0 + inWater.r) * 2.55, 0.0, 2.0);
    clip = local * WorldViewProjection;
    vl_Position(clip);
}
}

glsl MinimapPixel {
in vec2 uvWave;
in vec4 clip;
in float depth;
void main() { vl_Output(vec4(0.15, 0.3, 0.55, 0.5 + 0.25 * depth)); }
}

glsl TexturePixel {
in vec2 uvWave;
in vec4 clip;
in float depth;
#include "WaterSurface.fh"
void main() { vl_Output(vec4(Lit(CurrentTexture()), Opacity())); }
}

glsl FadePixel {
in vec2 uvWave;
in vec4 clip;
in float depth;
#include "WaterSurface.fh"
void main() { vl_Output(vec4(Lit(mix(CurrentTexture(), PreviousTexture(), WaterBlendFactor)), Opacity())); }
}

// The mirrored scene, tinted by the sky's water texture.
glsl ReflectionPixel {
in vec2 uvWave;
in vec4 clip;
in float depth;
#include "WaterSurface.fh"
void main()
{
    vec3 mirrored = texture(ReflSampler, ScreenCoordinate()).rgb;
    vec3 tint = texture(SpecSampler, SkyCoordinate()).rgb;
    vl_Output(vec4(mix(mirrored, tint, 0.25), Opacity()));
}
}

// The mirrored scene over the refracted one, opaque: the refraction target
// already holds what lies under the water.
glsl RefractionPixel {
in vec2 uvWave;
in vec4 clip;
in float depth;
#include "WaterSurface.fh"
void main()
{
    vec2 screen = ScreenCoordinate();
    vec3 mirrored = mix(texture(ReflSampler, screen).rgb, texture(SpecSampler, SkyCoordinate()).rgb, 0.25);
    vec3 under = texture(RefrSampler, screen).rgb;
    vl_Output(vec4(mix(under, mirrored, clamp(0.3 + depth * 0.3, 0.0, 1.0)), 1.0));
}
}

technique Water {
    pass Minimap { // 0
        VertexShader = WaterVertex; PixelShader = MinimapPixel;
        ZEnable = true; ZFunc = LessEqual; ZWriteEnable = false; CullMode = None; AlphaTestEnable = false;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass Texture { // 1
        VertexShader = WaterVertex; PixelShader = TexturePixel;
        ZEnable = true; ZFunc = LessEqual; ZWriteEnable = false; CullMode = None; AlphaTestEnable = false;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass TextureFade { // 2
        VertexShader = WaterVertex; PixelShader = FadePixel;
        ZEnable = true; ZFunc = LessEqual; ZWriteEnable = false; CullMode = None; AlphaTestEnable = false;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass Reflection { // 3
        VertexShader = WaterVertex; PixelShader = ReflectionPixel;
        ZEnable = true; ZFunc = LessEqual; ZWriteEnable = false; CullMode = None; AlphaTestEnable = false;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
    pass Refraction { // 4: gfx.WaterQuality 0
        VertexShader = WaterVertex; PixelShader = RefractionPixel;
        ZEnable = true; ZFunc = LessEqual; ZWriteEnable = false; CullMode = None; AlphaTestEnable = false;
        AlphaBlendEnable = false;
    }
    pass RefractionWrite { // 5: gfx.WaterQuality 1 and above, writing depth
        VertexShader = WaterVertex; PixelShader = RefractionPixel;
        ZEnable = true; ZFunc = LessEqual; ZWriteEnable = true; CullMode = None; AlphaTestEnable = false;
        AlphaBlendEnable = false;
    }
}
