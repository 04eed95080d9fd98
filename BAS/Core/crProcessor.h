#pragma once
// The processor's description for the log header, the options and scripts.
// The facts come from the first processor of /proc/cpuinfo.
#include <cstdint>
#include <string>
#include <string_view>

namespace BAS {

struct ProcessorInfo {
    std::string m_strVendor;   // "GenuineIntel", "AuthenticAMD", ...
    uint32_t m_uSignature = 0; // stepping bits 0-3, model 4-7, family 8-11
    uint32_t m_uFeatures = 0;  // bit 23 MMX, bit 25 SSE
    std::string m_strName;
    uint32_t m_uMHz = 0;
};

inline constexpr uint32_t kFeatureMMX = 1u << 23;
inline constexpr uint32_t kFeatureSSE = 1u << 25;

// The facts of this machine; fields that cannot be read stay empty or zero.
ProcessorInfo GetProcessorRegistryInfo();

// The facts of the first processor listed in a /proc/cpuinfo text.
ProcessorInfo ParseProcessorInfo(std::string_view cpuInfo);

// The name when there is one, else the vendor's short name and the model.
std::string GetProcessorDescription(const ProcessorInfo& info);

} // namespace BAS
