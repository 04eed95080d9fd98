#pragma once
// A temporary working folder holding one small effect as "shaders/Q.fx"
// (and as the error shader) with the engine file system over it; and the
// same with the recording device and a shader cache that compiles from
// there. Made and removed with the object.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchRecordingDevice.h"
#include "bench/BenchWorkFolder.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"

inline constexpr const char* kBenchEffect = R"(
float4x4 WorldViewProjection;
glsl V {
layout(location = VL_POSITION) in vec3 inPosition;
void main() { vl_Position(vec4(inPosition, 1.0) * WorldViewProjection); }
}
glsl P { void main() { vl_Output(vec4(1.0)); } }
technique T { pass A { VertexShader = V; PixelShader = P; } }
)";

class BenchShaderFolder {
public:
    BenchShaderFolder()
    {
        std::filesystem::create_directories("shaders/GFX");
        std::ofstream("shaders/Q.fx") << kBenchEffect;
        std::ofstream("shaders/GFX/ErrorShader.fx") << kBenchEffect;
    }

private:
    BenchWorkFolder m_folder;
};

class BenchShaderCache {
public:
    BenchShaderCache()
    {
        m_device.Start();
        GFX::GetShaderSystem() = {GFX::g_pD3DDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_varUseShaderCache.Set(0);
        m_pCache = std::make_unique<GFX::ShaderCache>(1);
        m_pCache->SetNamePrefix("shaders/");
    }
    ~BenchShaderCache()
    {
        m_pCache.reset();
        GFX::GetShaderSystem() = {};
        m_device.Stop();
    }
    BenchShaderCache(const BenchShaderCache&) = delete;
    BenchShaderCache& operator=(const BenchShaderCache&) = delete;

    GFX::ShaderCache& Cache() { return *m_pCache; }

private:
    BenchShaderFolder m_folder;
    BenchRecordingDevice m_device;
    std::unique_ptr<GFX::ShaderCache> m_pCache;
};
