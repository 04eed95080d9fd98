#pragma once
// Sample contents for the compressed-file tests: text from a small vocabulary
// of ini and script words (compresses well), and noise (does not).
#include <cstdint>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes SampleText(size_t uSize, uint32_t uSeed)
{
    static constexpr std::string_view kWords[] = {"the ",   "house ",    "road ",        "builder ", "stone ",
                                                  "wood ",  "[Game]\n",  "World=Demo\n", "village ", "market ",
                                                  "of ",    "and ",      "42 ",          "\r\n",     "Volume=80\n"};
    std::mt19937 rng(uSeed);
    Bytes out;
    while (out.size() < uSize) {
        std::string_view word = kWords[rng() % std::size(kWords)];
        out.insert(out.end(), word.begin(), word.end());
    }
    out.resize(uSize);
    return out;
}

inline Bytes SampleNoise(size_t uSize, uint32_t uSeed)
{
    std::mt19937 rng(uSeed);
    Bytes out(uSize);
    for (auto& b : out)
        b = uint8_t(rng());
    return out;
}
