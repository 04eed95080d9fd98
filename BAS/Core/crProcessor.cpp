// Processor facts. The first processor's block of /proc/cpuinfo stands in for
// the registry key the description was designed around: "vendor_id",
// "model name" and "cpu MHz"; family, model, stepping and the MMX and SSE
// flags fill the signature and feature bits.
#include "BAS/Core/crProcessor.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "BAS/Core/crString.h"

namespace BAS {

namespace {

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    // Without this exit, substr would be given npos as its start and throw on blank text.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

uint32_t LeadingNumber(std::string_view text)
{
    uint32_t uValue = 0;
    // Parsing stops at the first character that is not a digit, so "2894.561" gives 2894. No
    // leading digit, or a number too large for 32 bits, leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), uValue);
    return uValue;
}

bool HasFlag(std::string_view flags, std::string_view flag)
{
    while (!flags.empty()) {
        const auto end = flags.find(' ');
        // Whole words are compared, so "sse" is not found in "sse2" or "ssse3". At the last word
        // end is npos and substr takes the rest.
        if (flags.substr(0, end) == flag)
            return true;
        if (end == std::string_view::npos)
            break;
        flags.remove_prefix(end + 1);
    }
    return false;
}

struct ModelName {
    uint32_t uFamilyModel;
    const char* szName;
};

// Keys are the signature with the stepping masked off: 0x580 is family 5, model 8.
constexpr ModelName kAmdModels[] = {
    {0x400, "486 or 5X86"},     {0x500, "K5 (Model 0)"},   {0x510, "K5 (Model 1)"},
    {0x520, "K5 (Model 2)"},    {0x530, "K5 (Model 3)"},   {0x560, "K6 (Model 6)"},
    {0x570, "K6 (Model 7)"},    {0x580, "K6-2 (Model 8)"}, {0x590, "K6-3 (Model 9)"},
    {0x600, "K7 (Model 0) Engineering sample"},            {0x610, "K7 (Model 1)"},
};

constexpr ModelName kCyrixModels[] = {
    {0x440, "MediaGX (Model 4)"},
    {0x520, "6x86 (L) (Model 5)"},
    {0x540, "MediaGX MMX Enhaced (Model 4)"},
    {0x600, "M II (Model 0)"},
};

constexpr const char* kUnknownModel = "unknown family and model";

template <size_t N>
std::string FindModel(const ModelName (&models)[N], uint32_t uFamilyModel)
{
    for (const ModelName& model : models) {
        if (model.uFamilyModel == uFamilyModel)
            return model.szName;
    }
    return kUnknownModel;
}

std::string IntelModel(const ProcessorInfo& info)
{
    const uint32_t uFamilyModel = info.m_uSignature & 0xFF0;
    const int iModel = int((info.m_uSignature >> 4) & 0xF);
    // Must come before the family switch, which would name this one a Pentium II.
    if (uFamilyModel == 0x610)
        return "Pentium Pro";
    // Family 6 covers both names and only the SSE flag parts them, so it is tested first: 0x673
    // gives "Pentium III (Model 7)" with SSE and "Pentium II (Model 7)" without.
    if (info.m_uFeatures & kFeatureSSE)
        return FormatString("Pentium III (Model %d)", iModel);
    switch ((info.m_uSignature >> 8) & 0xF) {
    case 5:
        return FormatString("Pentium (Model %d)", iModel);
    case 6:
        return FormatString("Pentium II (Model %d)", iModel);
    default:
        return kUnknownModel;
    }
}

} // namespace

ProcessorInfo ParseProcessorInfo(std::string_view cpuInfo)
{
    ProcessorInfo info;
    uint32_t uFamily = 0, uModel = 0, uStepping = 0;
    while (!cpuInfo.empty()) {
        const auto end = cpuInfo.find('\n');
        const std::string_view line = cpuInfo.substr(0, end);
        // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        cpuInfo.remove_prefix(end == std::string_view::npos ? cpuInfo.size() : end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            // Blank lines before the vendor is known are skipped. A text that names no vendor is
            // read to its end, later values replacing earlier ones.
            if (Trim(line).empty() && !info.m_strVendor.empty())
                break; // the first processor's block is over
            continue;
        }
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        // Keys must match in full, which keeps "model" apart from "model name".
        if (key == "vendor_id")
            info.m_strVendor = value;
        else if (key == "model name")
            info.m_strName = value;
        else if (key == "cpu MHz")
            info.m_uMHz = LeadingNumber(value);
        else if (key == "cpu family")
            uFamily = LeadingNumber(value);
        else if (key == "model")
            uModel = LeadingNumber(value);
        else if (key == "stepping")
            uStepping = LeadingNumber(value);
        else if (key == "flags")
            info.m_uFeatures = (HasFlag(value, "mmx") ? kFeatureMMX : 0) | (HasFlag(value, "sse") ? kFeatureSSE : 0);
    }
    // Built after the loop, so the order of the lines does not matter. Each number is cut to four
    // bits to stay in its own field: family 6, model 158 (0x9E) and stepping 10 give 0x6EA.
    info.m_uSignature = (uStepping & 0xF) | (uModel & 0xF) << 4 | (uFamily & 0xF) << 8;
    return info;
}

ProcessorInfo GetProcessorRegistryInfo()
{
    std::ifstream file("/proc/cpuinfo");
    // Read to the end of the stream, because files under /proc report no useful size. If the file
    // did not open, the text is empty and the default facts result. The extra parentheses stop the
    // line from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseProcessorInfo(text);
}

std::string GetProcessorDescription(const ProcessorInfo& info)
{
    if (!info.m_strName.empty())
        return info.m_strName;
    // The stepping must go before the table search: 0x58C becomes 0x580 and gives "AMD K6-2 (Model
    // 8)".
    const uint32_t uFamilyModel = info.m_uSignature & 0xFF0;
    const std::string& vendor = info.m_strVendor;
    if (vendor == "AuthenticAMD")
        return "AMD " + FindModel(kAmdModels, uFamilyModel);
    if (vendor == "CyrixInstead")
        return "Cyrix " + FindModel(kCyrixModels, uFamilyModel);
    if (vendor == "GenuineIntel")
        return "Intel " + IntelModel(info);
    return "Unknown processor ";
}

} // namespace BAS
