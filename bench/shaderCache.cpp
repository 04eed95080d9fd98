// The shader cache: a hit of GetShader against a std::unordered_map find of
// the same keys (asked: at most 1.5 times), and the sample's shaders built
// from the compiled-effect pack against compiling them, on the recording
// device (asked: at most half the time). Runs in a temporary folder with a
// copy of the sample's shaders.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "Platform/D3D9/D3D9Device.h"

namespace {

// The shader names of the sample: each effect with the defines materials add.
const std::vector<std::string> kSampleShaders = {
    "Static.fx", "Static.fx|DIFFUSEMAP", "Static.fx|DIFFUSEMAP|AO", "Static.fx|DIFFUSEMAP|SHADOW",
    "Static.fx|DIFFUSEMAP|AO|SHADOW", "Static.fx|AO", "Static.fx|DIFFUSEMAP|RED", "GFX/ErrorShader.fx"};

class ShaderWorld {
public:
    ShaderWorld() : m_previous(std::filesystem::current_path())
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bench_XXXXXX").string();
        m_root = ::mkdtemp(strTemplate.data());
        std::filesystem::copy(std::filesystem::path(__FILE__).parent_path() / ".." / "data" / "shaders", m_root / "shaders",
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_root);
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        pTable->Mount(BAS::CreateWinFS(), "write");
        BAS::SetGlobalFS(pTable);
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = params.BackBufferHeight = 64;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &m_pDevice);
        GFX::GetShaderSystem() = {m_pDevice, "GPU_DX9", 30, -1, nullptr};
    }
    ~ShaderWorld()
    {
        GFX::GetShaderSystem() = {};
        m_pDevice->Release();
        m_pD3D->Release();
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }

    // A cache whose life loads every sample shader once.
    static void LoadAll()
    {
        GFX::ShaderCache cache(1);
        cache.SetNamePrefix("shaders/");
        for (const std::string& strName : kSampleShaders) benchmark::DoNotOptimize(cache.GetShader(strName));
    }

private:
    std::filesystem::path m_previous, m_root;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
};

void BM_GetShaderHit(benchmark::State& state)
{
    ShaderWorld world;
    GFX::ShaderCache cache(1);
    cache.SetNamePrefix("shaders/");
    for (const std::string& strName : kSampleShaders) cache.GetShader(strName);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.GetShader(kSampleShaders[i]));
        i = (i + 1) % kSampleShaders.size();
    }
}
BENCHMARK(BM_GetShaderHit);

// The same keys, the prefix put in front as GetShader does, into a reference pointer.
void BM_UnorderedMapFind(benchmark::State& state)
{
    ShaderWorld world;
    std::unordered_map<std::string, BAS::RCPtr<GFX::Shader>> map;
    for (const std::string& strName : kSampleShaders) map.emplace("shaders/" + strName, new GFX::Shader);
    const std::string strPrefix = "shaders/";
    size_t i = 0;
    for (auto _ : state) {
        BAS::RCPtr<GFX::Shader> p = map.find(strPrefix + kSampleShaders[i])->second;
        benchmark::DoNotOptimize(p);
        i = (i + 1) % kSampleShaders.size();
    }
}
BENCHMARK(BM_UnorderedMapFind);

// A first start: every shader compiled and stored, the pack written; the
// pack is removed again outside the measured time.
void BM_SampleShadersCompiled(benchmark::State& state)
{
    ShaderWorld world;
    for (auto _ : state) {
        ShaderWorld::LoadAll();
        state.PauseTiming();
        std::filesystem::remove_all("ShaderCache");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SampleShadersCompiled)->Unit(benchmark::kMicrosecond);

// A later start: every shader from the pack, which is read and written back.
void BM_SampleShadersFromPack(benchmark::State& state)
{
    ShaderWorld world;
    ShaderWorld::LoadAll();
    for (auto _ : state) ShaderWorld::LoadAll();
}
BENCHMARK(BM_SampleShadersFromPack)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
