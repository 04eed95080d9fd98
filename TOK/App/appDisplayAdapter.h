#pragma once
// What the options need to know of the display adapter before any render
// engine exists: its description and shader versions, a signature that
// changes with the machine, and its display memory. The renderer installs
// its adapter; without one the answers are those of a machine without an
// adapter.
#include <cstdint>
#include <string>

namespace TOK {

struct AdapterFacts {
    std::string strDescription;
    uint32_t uVertexShader = 0;  // major * 256 + minor
    uint32_t uPixelShader = 0;
};

inline constexpr uint32_t kNoAdapterSignature = 0xFFFFFFFF;

class IDisplayAdapter {
public:
    virtual ~IDisplayAdapter() = default;
    // False when the adapter cannot be queried.
    virtual bool Probe(AdapterFacts& facts) = 0;
    virtual uint32_t GetHardwareSignature() = 0;
    // In whole megabytes.
    virtual int32_t QueryDisplayMemory() = 0;
};

// Installs the adapter (not owned); null removes it.
void SetDisplayAdapter(IDisplayAdapter* pAdapter);

// Empty facts and false without an adapter.
bool ProbeAdapter(AdapterFacts& facts);
uint32_t GetHardwareSignature();
int32_t QueryDisplayMemoryFromDxDiag();

} // namespace TOK
