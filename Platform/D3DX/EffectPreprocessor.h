#pragma once
// The effect preprocessor: includes through the caller's include handler,
// object-like defines, and conditionals over integer expressions. Its output
// keeps every line where it stood and marks each change of file with a line
// `#line N "file"`, so messages and the compiled form can name file and line.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/D3DX/D3DXEffect.h"

namespace Platform::D3DX {

struct Define {
    std::string strName;
    std::string strValue;
};

// Includes nest at most this deep, so a file that includes itself fails.
inline constexpr int kMaxIncludeDepth = 32;
// The most text a source may grow to through its macros and includes.
inline constexpr size_t kMaxPreprocessedSize = 1u << 20;

// False with the first error in strMessages ("file(line): error: text\n").
bool Preprocess(std::string_view source, const std::string& strFile, const std::vector<Define>& defines,
                ID3DXInclude* pInclude, std::string& strOut, std::string& strMessages);

// The defines of a list that ends with a null name.
std::vector<Define> DefinesOf(const D3DXMACRO* pDefines);

} // namespace Platform::D3DX
