#pragma once
// A named sound: weighted sample files, perhaps a chance of silence, with its
// type, start offset, delay and looping flag, as one description file gives
// them. Shared by reference: an alias is the same object under another name.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Data/dtXMLParser.h"

namespace BAS {

class CSound : public virtual CRefCounted {
public:
    StringKey GetType() const { return m_type; }
    int32_t GetOffset() const { return m_iOffset; }
    int32_t GetDelay() const { return m_iDelay; }
    bool IsLooping() const { return m_bLooping; }

    void SetType(StringKey type) { m_type = type; }
    void SetOffset(int32_t iOffsetMs) { m_iOffset = iOffsetMs; }
    void SetDelay(int32_t iDelayMs) { m_iDelay = iDelayMs; }
    void SetLooping(bool bLooping) { m_bLooping = bLooping; }

    // Weights of 0 or less add nothing.
    void AddSample(const char* szFile, int32_t iWeight);
    void AddSilence(int32_t iWeight);

    // A file drawn by weight over the whole weight range, or null for
    // silence. With more than two samples the one drawn last is left out,
    // so a sound does not repeat itself.
    const char* PickSample(IRandomGenerator& random);

private:
    void AddWeight(int32_t iWeight);

    StringKey m_type;
    int32_t m_iOffset = 0;
    int32_t m_iDelay = 0;
    bool m_bLooping = false;
    int32_t m_iLastSample = -1;
    int32_t m_iTotalWeight = 0;
    std::vector<std::string> m_vSampleFiles;
    std::vector<int32_t> m_vSampleWeights;
};

// Reads one sound description file: a sound, or an alias naming another.
class CSoundXmlReader : public IXmlReader {
public:
    CSoundXmlReader();

    void OnElementBegin(IXmlElement* pElement) override;
    void OnElementEnd(IXmlElement*) override {}

    const RCPtr<CSound>& GetSound() const { return m_pSound; }
    // The empty key unless the file is an alias.
    StringKey GetReference() const { return m_reference; }

private:
    RCPtr<CSound> m_pSound;
    StringKey m_reference;
};

} // namespace BAS
