/*
 * Keeps one borrowed adapter pointer and answers each query through it, falling back to empty
 * facts, kNoAdapterSignature or 0 while none is installed.
 */
#include "TOK/App/appDisplayAdapter.h"

namespace TOK {
namespace {

IDisplayAdapter* s_pAdapter = nullptr;

} // namespace

void SetDisplayAdapter(IDisplayAdapter* pAdapter)
{
    s_pAdapter = pAdapter;
}

bool ProbeAdapter(AdapterFacts& facts)
{
    facts = AdapterFacts{};
    return s_pAdapter && s_pAdapter->Probe(facts);
}

uint32_t GetHardwareSignature()
{
    AdapterFacts facts;
    // The signature is asked for only after a successful probe.
    return ProbeAdapter(facts) ? s_pAdapter->GetHardwareSignature() : kNoAdapterSignature;
}

int32_t QueryDisplayMemoryFromDxDiag()
{
    return s_pAdapter ? s_pAdapter->QueryDisplayMemory() : 0;
}

} // namespace TOK
