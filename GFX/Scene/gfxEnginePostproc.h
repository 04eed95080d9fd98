#pragma once
// Full-screen post-processing: a script defines the table pp_effect, of
// which the effect for the current render path gives registers (the back
// buffer, a copy of the scene, textures and render targets sized after the
// back buffer) and stages, each drawing one full-screen quad with one pass
// of the effect's shader into a register from up to four others. Render
// targets move between the registers and a pool kept by size and format,
// so reloading a script reuses what the last one made. Everything runs on
// the device thread.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crRefCount.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

class Shader;

inline constexpr size_t kMaxPostRegisters = 10;
inline constexpr size_t kMaxPostStages = 20;
inline constexpr int32_t kPostRegisterTarget = 0;
inline constexpr int32_t kPostRegisterTexture = 1;

struct PostRegister {
    int32_t iKind = kPostRegisterTarget;
    int32_t iTarget = 0;
    int32_t iTexture = -1;
    std::string strName;
    // The format asked for, which the pool matches: a device without it as
    // a target makes another.
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

struct PooledPostTarget {
    int32_t iTarget;
    D3DFORMAT format;
};

struct PostStage {
    int32_t aiInputs[4] = {-1, -1, -1, -1};
    int32_t iOutput = -1;
};

struct PostprocessChain {
    std::vector<PostRegister> registers;
    std::vector<PostStage> stages;
    // Render targets not in use.
    std::vector<PooledPostTarget> pool;
    BAS::RCPtr<Shader> pShader;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    bool bLoaded = false;
};

const PostprocessChain& GetPostprocessChain();

// The pre-render's step: loads gfx.Postprocess when post-processing is on
// and nothing was loaded yet or the variable's changed mark is set.
void PreparePostprocess();
// Runs the file in the main script state under the game lock, then builds
// the chain from its pp_effect as LoadPostprocessTables does.
void LoadPostprocess(const std::string& strFile);
// The load from a pp_effect already in the main script state, which it
// clears. The chain changes only when an effect for the render path with a
// first stage is found.
void LoadPostprocessTables();
// Runs the stages; called by the main pass or by the scene render.
void RenderPostprocess();
// A pooled target of that size and format, else a new one; -1 when none
// can be made.
int32_t GetPostTarget(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format);
// Frees the shader, the chain's targets and the pool; the next frame with
// post-processing on loads again.
void ReleasePostprocess();

// The quad of a w x h target: the screen moved half a pixel left and up,
// so that texels fall on pixels. Four vertices of x, y, z, u, v.
void BuildPostQuad(float fWidth, float fHeight, float* pVertices20);

} // namespace GFX
