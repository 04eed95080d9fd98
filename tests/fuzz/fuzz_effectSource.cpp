// Effect sources come from the data: the preprocessor and the parser take
// any bytes, with includes answered from a file table in memory, and either
// compile or fail with messages, never touching anything outside the text.
// The input is the main file, then files of the form "name\ntext", each
// behind a NUL byte.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Platform/D3DX/D3DXEffect.h"
#include "tests/Platform/D3DX/MemoryInclude.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 65536)
        return 0;
    const std::string input(reinterpret_cast<const char*>(pData), uSize);
    std::string strMain;
    std::map<std::string, std::string> files;
    size_t uPos = 0;
    for (bool bFirst = true; uPos <= input.size(); bFirst = false) {
        size_t uEnd = input.find('\0', uPos);
        if (uEnd == std::string::npos)
            uEnd = input.size();
        const std::string chunk = input.substr(uPos, uEnd - uPos);
        uPos = uEnd + 1;
        if (bFirst) {
            strMain = chunk;
            continue;
        }
        const size_t uBreak = chunk.find('\n');
        if (uBreak != std::string::npos)
            files[chunk.substr(0, uBreak)] = chunk.substr(uBreak + 1);
    }
    MemoryInclude include(files);
    const D3DXMACRO defines[] = {{"GPU_DX9", "1"}, {"SM3", "1"}, {nullptr, nullptr}};
    ID3DXEffectCompiler* pCompiler = nullptr;
    ID3DXBuffer* pErrors = nullptr;
    const HRESULT hr = D3DXCreateEffectCompiler(strMain.data(), uint32_t(strMain.size()), "main.fx", defines, &include, 0,
                                                nullptr, &pCompiler, &pErrors);
    if (include.m_iOpen != 0)
        __builtin_trap();
    if (FAILED(hr) != (pErrors != nullptr))
        __builtin_trap();
    if (pErrors)
        pErrors->Release();
    if (pCompiler) {
        ID3DXBuffer* pCompiled = nullptr;
        if (FAILED(pCompiler->CompileEffect(0, &pCompiled, nullptr)))
            __builtin_trap();
        pCompiled->Release();
        pCompiler->Release();
    }
    return 0;
}
